#include "engine/data/String.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <strings.h>

namespace engine {

String* String::create(std::string text) { return autoreleased(new String(std::move(text))); }

std::optional<double> String::numberValue() const
{
    const char* first = text_.data();
    const char* last = first + text_.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    // from_chars takes a leading minus but not a plus.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<bool> String::truthValue() const
{
    const char* word = text_.c_str();
    while (std::isspace(static_cast<unsigned char>(*word)))
        ++word;
    if (strcasecmp(word, "true") == 0 || strcasecmp(word, "yes") == 0)
        return true;
    if (strcasecmp(word, "false") == 0 || strcasecmp(word, "no") == 0)
        return false;
    if (const auto number = numberValue())
        return *number != 0;
    return std::nullopt;
}

int String::intValue() const
{
    const double value = doubleValue();
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lowest, highest));
}

float String::floatValue() const { return static_cast<float>(doubleValue()); }

double String::doubleValue() const { return numberValue().value_or(0.0); }

bool String::boolValue() const { return truthValue().value_or(false); }

} // namespace engine
