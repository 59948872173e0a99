#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// What a texture's texels hold, two bits each (any colour at all, fully
// opaque), kept where the pixels themselves may be let go: a renderer asks of
// any frame region whether drawing it replaces what is under it and where its
// visible texels lie. Answers are kept per region.
class TexelCoverage {
public:
    // Premultiplied RGBA words, alpha in the top byte, top row first.
    TexelCoverage(const std::uint32_t* pixels, int width, int height);
    // Every texel clear until its rows are added.
    TexelCoverage(int width, int height);
    // Rows of pixels as above, from firstRow on; those past the texture are left out.
    void addRows(const std::uint32_t* rows, int firstRow, int count);

    // Every texel of the region fully opaque; false for a region that is
    // empty or reaches past the texture.
    bool isOpaque(const FrameTexels& texels);
    // The smallest region inside the given one that holds each of its
    // texels with any alpha; empty when none has. A region reaching past the
    // texture is given back as it is.
    FrameTexels inked(const FrameTexels& texels);
    // A large opaque rectangle inside the region, found by peeling off the
    // side with the most translucent texels until every side is opaque:
    // the inside of a panel with a soft edge, say. Empty when what is left
    // is under half of the region.
    FrameTexels opaqueCore(const FrameTexels& texels);

private:
    bool inside(const FrameTexels& texels) const;
    bool rowAll(const std::vector<std::uint64_t>& bits, int row, int from, int to) const;
    // The first and last set bit of the row within [from, to], or -1, -1.
    std::pair<int, int> rowSpan(const std::vector<std::uint64_t>& bits, int row, int from, int to) const;
    int opaqueInRow(int row, int from, int to) const;
    int opaqueInColumn(int column, int from, int to) const;
    FrameTexels peel(FrameTexels core) const;

    int width_;
    int height_;
    int wordsPerRow_;
    std::vector<std::uint64_t> opaque_;
    std::vector<std::uint64_t> inked_;
    std::unordered_map<std::uint64_t, bool> knownOpaque_;
    std::unordered_map<std::uint64_t, FrameTexels> knownInked_;
    std::unordered_map<std::uint64_t, FrameTexels> knownCores_;
};

} // namespace engine
