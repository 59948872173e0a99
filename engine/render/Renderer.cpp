#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameTexels FrameTexels::of(const TextureQuad& quad, int textureWidth, int textureHeight)
{
    const Rect& source = quad.source;
    // A rotated frame is stored turned, its sides swapped.
    const double storedWidth = quad.rotated ? source.size.height : source.size.width;
    const double storedHeight = quad.rotated ? source.size.width : source.size.height;
    const auto bound = [](double value, int limit) {
        return static_cast<int>(std::clamp(std::lround(value), 0L, static_cast<long>(limit)));
    };
    return {bound(source.minX(), textureWidth), bound(source.minX() + storedWidth, textureWidth) - 1,
        bound(source.minY(), textureHeight), bound(source.minY() + storedHeight, textureHeight) - 1};
}

} // namespace engine
