#include "engine/data/Date.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;

// Reads `width` decimal digits at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t width)
{
    int value = 0;
    for (std::size_t i = position; i < position + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

double firstRepresentableSecond()
{
    return static_cast<double>(sys_days{year{0} / January / 1}.time_since_epoch().count()) * kSecondsPerDay;
}

double lastRepresentableSecond()
{
    return static_cast<double>(sys_days{year{9999} / December / 31}.time_since_epoch().count()) * kSecondsPerDay
        + (kSecondsPerDay - 1);
}

} // namespace

Date* Date::create(double secondsSinceEpoch) { return autoreleased(new Date(secondsSinceEpoch)); }

std::optional<double> Date::parseIso8601(std::string_view text)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != 'Z')
        return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s)
        return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // 60 admits a leap second, which lands on the next minute.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 60)
        return std::nullopt;
    const std::int64_t dayCount = sys_days{date}.time_since_epoch().count();
    return static_cast<double>(dayCount * kSecondsPerDay + *h * 3600 + *mi * 60 + *s);
}

std::string Date::formatIso8601(double secondsSinceEpoch)
{
    double seconds = std::floor(secondsSinceEpoch);
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::fmin(std::fmax(seconds, firstRepresentableSecond()), lastRepresentableSecond());

    const auto whole = static_cast<std::int64_t>(seconds);
    std::int64_t dayCount = whole / kSecondsPerDay;
    std::int64_t rest = whole % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --dayCount;
    }
    const year_month_day date{sys_days{std::chrono::days{dayCount}}};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(rest / 3600),
        static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buffer;
}

} // namespace engine
