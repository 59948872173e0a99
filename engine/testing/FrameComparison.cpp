#include "engine/testing/FrameComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string FrameDifference::describe() const
{
    if (!sameSize)
        return "frames of different sizes";
    char text[160];
    std::snprintf(text, sizeof text, "mean difference %.3f/255, worst region %.3f/255 at (%d, %d)", mean, worstRegion,
        worstX, worstY);
    return text;
}

FrameDifference compareFrames(const Image& a, const Image& b, int regionSide)
{
    FrameDifference result;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.empty() || regionSide <= 0) {
        result.sameSize = false;
        return result;
    }
    double total = 0;
    for (int top = 0; top < a.height; top += regionSide) {
        for (int left = 0; left < a.width; left += regionSide) {
            const int right = std::min(a.width, left + regionSide);
            const int bottom = std::min(a.height, top + regionSide);
            long sum = 0;
            for (int y = top; y < bottom; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * a.width;
                for (std::size_t i = (row + left) * 4; i < (row + right) * 4; ++i)
                    sum += std::abs(a.rgba[i] - b.rgba[i]);
            }
            total += static_cast<double>(sum);
            const double regionMean = static_cast<double>(sum) / ((right - left) * (bottom - top) * 4);
            if (regionMean > result.worstRegion) {
                result.worstRegion = regionMean;
                result.worstX = left;
                result.worstY = top;
            }
        }
    }
    result.mean = total / (static_cast<double>(a.width) * a.height * 4);
    return result;
}

} // namespace engine
