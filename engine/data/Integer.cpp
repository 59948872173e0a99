#include "engine/data/Integer.h"

namespace engine {

Integer* Integer::create(std::int64_t value) { return autoreleased(new Integer(value)); }

std::string Integer::toText() const { return std::to_string(value_); }

} // namespace engine
