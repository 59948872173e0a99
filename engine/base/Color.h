#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Color3B, Color3B) = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color4B, Color4B) = default;
};

// Components 0..1, as particle definitions give them.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

} // namespace engine
