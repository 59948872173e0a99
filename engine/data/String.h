#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Immutable text held by containers and property lists. The numeric readers
// are lenient, like reading a number a person typed: leading spaces are
// skipped, text after the number is ignored, and text that is not a number
// reads as 0.
class String : public Ref {
public:
    static String* create(std::string text);

    const std::string& getText() const { return text_; }
    const char* c_str() const { return text_.c_str(); }

    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "true" and "yes" (any case) and non-zero numbers are true.
    bool boolValue() const;

    // The leading number, or nullopt when the text does not start with one.
    std::optional<double> numberValue() const;
    // True or false for a number or a word such as "yes"; nullopt otherwise.
    std::optional<bool> truthValue() const;

private:
    explicit String(std::string text)
        : text_(std::move(text))
    {
    }

    const std::string text_;
};

} // namespace engine
