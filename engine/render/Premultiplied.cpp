#include "engine/render/Premultiplied.h"

#include <algorithm>

namespace engine {

Image straightImage(const std::uint32_t* pixels, int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    const std::size_t count
        = static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
    image.rgba.resize(count * 4);
    std::uint8_t* out = image.rgba.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = pixels[i];
        const unsigned alpha = pixel >> 24;
        for (int c = 0; c < 3; ++c) {
            const unsigned value = (pixel >> (c * 8)) & 0xFF;
            *out++ = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (value * 255 + alpha / 2) / alpha));
        }
        *out++ = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

AffineTransform viewportTransform(Size designSize, const Rect& viewportPixels)
{
    const float scaleX = designSize.width > 0 ? viewportPixels.size.width / designSize.width : 0;
    const float scaleY = designSize.height > 0 ? viewportPixels.size.height / designSize.height : 0;
    return {scaleX, 0, 0, -scaleY, viewportPixels.minX(), viewportPixels.maxY()};
}

} // namespace engine
