#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"

namespace engine {

// Immutable moment in time: seconds since 1970-01-01T00:00:00Z (UTC), as
// property lists store dates.
class Date : public Ref {
public:
    static Date* create(double secondsSinceEpoch);

    double getValue() const { return seconds_; }
    // "YYYY-MM-DDTHH:MM:SSZ", whole seconds rounded down.
    std::string toText() const { return formatIso8601(seconds_); }

    // Reads exactly "YYYY-MM-DDTHH:MM:SSZ"; nullopt for anything else or an
    // impossible date.
    static std::optional<double> parseIso8601(std::string_view text);
    // Years are kept within 0000-9999, the range the text form can hold.
    static std::string formatIso8601(double secondsSinceEpoch);

private:
    explicit Date(double seconds)
        : seconds_(seconds)
    {
    }

    const double seconds_;
};

} // namespace engine
