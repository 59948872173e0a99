#include "engine/data/Real.h"

#include <charconv>

namespace engine {

Real* Real::create(double value) { return autoreleased(new Real(value)); }

std::string Real::toText() const
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value_);
    return std::string(buffer, result.ptr);
}

} // namespace engine
