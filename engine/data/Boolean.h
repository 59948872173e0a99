#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Immutable truth value for containers and property lists.
class Boolean : public Ref {
public:
    static Boolean* create(bool value);

    bool getValue() const { return value_; }
    // "true" or "false".
    std::string toText() const { return value_ ? "true" : "false"; }

private:
    explicit Boolean(bool value)
        : value_(value)
    {
    }

    const bool value_;
};

} // namespace engine
