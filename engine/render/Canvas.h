#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

// Normal: premultiplied source-over. Additive: the (alpha-weighted) source
// colour is added to what is there, saturating; alpha still composes as
// source-over so the frame stays a valid premultiplied picture.
enum class BlendMode { Normal, Additive };

// What part of a texture goes where.
// source: the frame in texture pixels, top-left origin, in the frame's upright
// size. When rotated, the texture stores it at source.origin with size
// (source.height, source.width), turned 90 degrees clockwise.
// destination: the rectangle the frame covers in the node's local space
// (points, y up).
struct TextureQuad {
    Rect source;
    bool rotated = false;
    Rect destination;
};

// The software frame everything is drawn into. Pixels are premultiplied RGBA8,
// bytes in memory order R, G, B, A (SDL_PIXELFORMAT_RGBA32), top row first.
// The design space (points, y up, origin bottom-left) is stretched over the
// whole pixel area, x and y scaled independently. Main thread only.
class Canvas {
public:
    Canvas(int widthPixels, int heightPixels, Size designSize);

    // Keeps the design size; the content is cleared to transparent black.
    void resize(int widthPixels, int heightPixels);
    int width() const { return width_; }
    int height() const { return height_; }
    Size designSize() const { return designSize_; }
    // width() * height() pixels, valid until the next resize.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // Straight (not premultiplied) colour.
    void clear(Color4B color);
    // Straight-alpha copy of the frame, for saving as PNG.
    Image snapshot() const;
    // Design points to canvas pixels (y down).
    AffineTransform designToPixel() const;

    // Draws one textured quad. tint multiplies colour and alpha; tint.a is the
    // opacity. Samples only inside the quad's frame region of the texture.
    void drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
                     Color4B tint, BlendMode blend);
    // Fills a rectangle of the node's local space with a straight-alpha colour.
    void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend);

private:
    int width_ = 0;
    int height_ = 0;
    Size designSize_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace engine
