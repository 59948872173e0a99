#include "engine/data/Data.h"

namespace engine {

Data* Data::create(std::vector<std::uint8_t> bytes) { return autoreleased(new Data(std::move(bytes))); }

} // namespace engine
