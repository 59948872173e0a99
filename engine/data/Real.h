#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Immutable floating-point number for containers and property lists.
class Real : public Ref {
public:
    static Real* create(double value);

    double getValue() const { return value_; }
    // Shortest text that reads back as the same double ("0.1", "1e+300", "inf").
    std::string toText() const;

private:
    explicit Real(double value)
        : value_(value)
    {
    }

    const double value_;
};

} // namespace engine
