#pragma once

#include <string>
#include <vector>

namespace art {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackedAtlas {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;
};

// Skyline packing, tallest first then widest then by name, so the layout depends only on
// the sizes and names. Frames keep a gap of padding pixels; the texture is
// the smallest power-of-two square or 2:1 rectangle that holds them.
PackedAtlas packFrames(std::vector<PackedFrame> frames, int padding);

} // namespace art
