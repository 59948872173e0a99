#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Immutable whole number for containers and property lists.
class Integer : public Ref {
public:
    static Integer* create(std::int64_t value);

    std::int64_t getValue() const { return value_; }
    // Decimal digits.
    std::string toText() const;

private:
    explicit Integer(std::int64_t value)
        : value_(value)
    {
    }

    const std::int64_t value_;
};

} // namespace engine
