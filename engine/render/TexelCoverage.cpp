#include "engine/render/TexelCoverage.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace engine {

namespace {

// Texture sides fit in 16 bits (GL's largest textures are far smaller).
std::uint64_t key(const FrameTexels& texels)
{
    const auto side = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(value)); };
    return side(texels.loU) | side(texels.hiU) << 16 | side(texels.loV) << 32 | side(texels.hiV) << 48;
}

// Bits [from, to] of a word, both within 0..63.
std::uint64_t bitsBetween(int from, int to)
{
    const std::uint64_t upTo = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
    return upTo & ~((std::uint64_t{1} << from) - 1);
}

} // namespace

TexelCoverage::TexelCoverage(const std::uint32_t* pixels, int width, int height)
    : TexelCoverage(pixels != nullptr ? width : 0, pixels != nullptr ? height : 0)
{
    addRows(pixels, 0, height_);
}

TexelCoverage::TexelCoverage(int width, int height)
    : width_(std::max(0, width))
    , height_(std::max(0, height))
    , wordsPerRow_((width_ + 63) / 64)
    , opaque_(static_cast<std::size_t>(wordsPerRow_) * height_)
    , inked_(opaque_.size())
{
}

void TexelCoverage::addRows(const std::uint32_t* rows, int firstRow, int count)
{
    // Alpha is the top byte of each pixel word.
    constexpr std::uint32_t kOpaque = 0xFF000000;
    const int end = std::min(height_, firstRow + count);
    for (int y = std::max(0, firstRow); y < end; ++y) {
        const std::uint32_t* row = rows + static_cast<std::ptrdiff_t>(y - firstRow) * width_;
        std::uint64_t* opaqueRow = &opaque_[static_cast<std::size_t>(y) * wordsPerRow_];
        std::uint64_t* inkedRow = &inked_[static_cast<std::size_t>(y) * wordsPerRow_];
        for (int x = 0; x < width_; ++x) {
            const std::uint64_t bit = std::uint64_t{1} << (x % 64);
            if (row[x] >= kOpaque)
                opaqueRow[x / 64] |= bit;
            if (row[x] > 0x00FFFFFF)
                inkedRow[x / 64] |= bit;
        }
    }
}

bool TexelCoverage::inside(const FrameTexels& texels) const
{
    return !texels.empty() && texels.loU >= 0 && texels.loV >= 0 && texels.hiU < width_ && texels.hiV < height_;
}

bool TexelCoverage::rowAll(const std::vector<std::uint64_t>& bits, int row, int from, int to) const
{
    const std::uint64_t* words = &bits[static_cast<std::size_t>(row) * wordsPerRow_];
    for (int word = from / 64; word <= to / 64; ++word) {
        const std::uint64_t wanted = bitsBetween(word == from / 64 ? from % 64 : 0, word == to / 64 ? to % 64 : 63);
        if ((words[word] & wanted) != wanted)
            return false;
    }
    return true;
}

std::pair<int, int> TexelCoverage::rowSpan(const std::vector<std::uint64_t>& bits, int row, int from, int to) const
{
    const std::uint64_t* words = &bits[static_cast<std::size_t>(row) * wordsPerRow_];
    int first = -1;
    int last = -1;
    for (int word = from / 64; word <= to / 64; ++word) {
        const std::uint64_t set
            = words[word] & bitsBetween(word == from / 64 ? from % 64 : 0, word == to / 64 ? to % 64 : 63);
        if (set == 0)
            continue;
        if (first < 0)
            first = word * 64 + std::countr_zero(set);
        last = word * 64 + 63 - std::countl_zero(set);
    }
    return {first, last};
}

bool TexelCoverage::isOpaque(const FrameTexels& texels)
{
    const auto [entry, added] = knownOpaque_.try_emplace(key(texels), false);
    if (added && inside(texels)) {
        bool all = true;
        for (int v = texels.loV; all && v <= texels.hiV; ++v)
            all = rowAll(opaque_, v, texels.loU, texels.hiU);
        entry->second = all;
    }
    return entry->second;
}

FrameTexels TexelCoverage::inked(const FrameTexels& texels)
{
    if (!inside(texels))
        return texels;
    const auto [entry, added] = knownInked_.try_emplace(key(texels));
    if (!added)
        return entry->second;
    FrameTexels found{texels.hiU + 1, texels.loU - 1, texels.hiV + 1, texels.loV - 1};
    for (int v = texels.loV; v <= texels.hiV; ++v) {
        const auto [first, last] = rowSpan(inked_, v, texels.loU, texels.hiU);
        if (first < 0)
            continue;
        found.loU = std::min(found.loU, first);
        found.hiU = std::max(found.hiU, last);
        found.loV = std::min(found.loV, v);
        found.hiV = v;
    }
    if (found.empty())
        found = {0, -1, 0, -1};
    entry->second = found;
    return found;
}

int TexelCoverage::opaqueInRow(int row, int from, int to) const
{
    const std::uint64_t* words = &opaque_[static_cast<std::size_t>(row) * wordsPerRow_];
    int count = 0;
    for (int word = from / 64; word <= to / 64; ++word)
        count += std::popcount(
            words[word] & bitsBetween(word == from / 64 ? from % 64 : 0, word == to / 64 ? to % 64 : 63));
    return count;
}

int TexelCoverage::opaqueInColumn(int column, int from, int to) const
{
    const std::uint64_t bit = std::uint64_t{1} << (column % 64);
    int count = 0;
    for (int row = from; row <= to; ++row)
        count += (opaque_[static_cast<std::size_t>(row) * wordsPerRow_ + column / 64] & bit) != 0 ? 1 : 0;
    return count;
}

FrameTexels TexelCoverage::peel(FrameTexels core) const
{
    const auto areaOf = [](const FrameTexels& texels) {
        return texels.empty() ? 0L : static_cast<long>(texels.hiU - texels.loU + 1) * (texels.hiV - texels.loV + 1);
    };
    const long least = (areaOf(core) + 1) / 2;
    constexpr FrameTexels kNone{0, -1, 0, -1};
    while (true) {
        if (areaOf(core) < least)
            return kNone;
        const int width = core.hiU - core.loU + 1;
        const int height = core.hiV - core.loV + 1;
        // Translucent share of each side, as a fraction of its length.
        const double sides[4] = {1 - opaqueInRow(core.loV, core.loU, core.hiU) / double(width),
            1 - opaqueInRow(core.hiV, core.loU, core.hiU) / double(width),
            1 - opaqueInColumn(core.loU, core.loV, core.hiV) / double(height),
            1 - opaqueInColumn(core.hiU, core.loV, core.hiV) / double(height)};
        const int worst = static_cast<int>(std::max_element(sides, sides + 4) - sides);
        if (sides[worst] == 0)
            break;
        switch (worst) {
        case 0:
            ++core.loV;
            break;
        case 1:
            --core.hiV;
            break;
        case 2:
            ++core.loU;
            break;
        default:
            --core.hiU;
            break;
        }
    }
    // Opaque sides may still hold a translucent inside (a frame, a ring).
    for (int v = core.loV; v <= core.hiV; ++v) {
        if (!rowAll(opaque_, v, core.loU, core.hiU))
            return kNone;
    }
    return core;
}

FrameTexels TexelCoverage::opaqueCore(const FrameTexels& texels)
{
    if (!inside(texels))
        return {0, -1, 0, -1};
    const auto [entry, added] = knownCores_.try_emplace(key(texels));
    if (added)
        entry->second = peel(texels);
    return entry->second;
}

} // namespace engine
