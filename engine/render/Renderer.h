#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/data/Image.h"

namespace engine {

class Texture2D;

// Pixels whose centre an edge passes exactly through are decided as if the
// geometry lay this far right and down (in frame pixels), by both renderers.
// A power of two that GL rasterisers with 8 bits of sub-pixel precision keep.
inline constexpr double kCoverageNudge = 1.0 / 128;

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

    friend bool operator==(const TextureQuad&, const TextureQuad&) = default;
};

// The texels a quad's frame occupies in its texture, inclusive; what both
// renderers keep their samples within, so atlas neighbours never bleed in.
struct FrameTexels {
    int loU = 0, hiU = -1, loV = 0, hiV = -1;

    static FrameTexels of(const TextureQuad& quad, int textureWidth, int textureHeight);
    bool empty() const { return hiU < loU || hiV < loV; }
};

// Where the design area lands in a frame: a rectangle of pixels (y down from
// the frame's top-left). Outside it, the frame shows the bar colour.
struct Viewport {
    Rect pixels;
    Color4B bars{0, 0, 0, 255};

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// What nodes draw into: texture quads and fills, landing in call order.
class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    // tint multiplies colour and alpha; tint.a is the opacity. Samples only
    // inside the quad's frame region of the texture.
    virtual void drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
        Color4B tint, BlendMode blend)
        = 0;
    // Fills a rectangle of the node's local space with a straight-alpha colour.
    virtual void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend) = 0;
    // A frame of the given width inside the rectangle's edges (the whole
    // rectangle when it is that narrow), in bands that do not overlap, so a
    // translucent frame is even.
    void fillFrame(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, float width, BlendMode blend);
};

// A picture's premultiplied pixels handed over a band of rows at a time, top
// rows first, so that a renderer with a copy of its own never needs all of
// them in memory at once.
class TextureRows {
public:
    virtual ~TextureRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills out, whole rows of width() words, with the next rows; false,
    // after one log line, when they cannot be read (the picture is damaged).
    virtual bool read(std::span<std::uint32_t> out) = 0;
};

// A renderer's copy of a texture being made from rows a band at a time, so
// that the work can be spread over frames. The rows must outlive it; dropping
// it unfinished drops the copy.
class RowUpload {
public:
    enum class Step { More, Done, Failed };
    virtual ~RowUpload() = default;
    // Takes the next band. Done: the texture has its copy. Failed (after one
    // log line): the rows could not be read or the renderer is gone, and the
    // texture has nothing.
    virtual Step step() = 0;
};

// Makes frames of pixels. Drawing happens between beginFrame() and
// endFrame(), with the blending both implementations (the software canvas,
// the GL renderer) agree on to within rounding. Main thread only.
class Renderer : public DrawTarget {
public:
    // "canvas", "gl", ...
    virtual const char* name() const = 0;
    // A frame of the given pixel size, cleared to the bars' colour outside the
    // viewport and to clearColor (straight alpha) inside it. Only the redraw
    // rectangle (frame pixels, y down) is cleared and drawn into; the rest
    // keeps the last frame's pixels, which a renderer must say it keeps.
    virtual void beginFrame(int widthPixels, int heightPixels, Size designSize, const Viewport& viewport,
        Color4B clearColor, const Rect& redraw)
        = 0;
    // Whether the pixels outside a redraw rectangle are still the last
    // frame's; when not, the director always redraws the whole frame.
    virtual bool keepsLastFrame() const = 0;
    // The longest side of a texture it draws, in pixels.
    virtual int maxTextureSide() const = 0;
    // Whether it keeps a copy of each texture that it can make from rows,
    // with uploadRows(); the texture then needs no pixels of its own.
    virtual bool uploadsRows() const { return false; }
    // Makes the texture's copy (of rows' size) from all of rows; false,
    // keeping nothing, when they cannot be read.
    virtual bool uploadRows(const Texture2D&, TextureRows&) { return false; }
    // The same a band at each step; null (after one log line) when rows do
    // not fit the texture or the renderer makes no copies from rows.
    virtual std::unique_ptr<RowUpload> startRowUpload(const Texture2D&, TextureRows&) { return nullptr; }
    // Everything drawn so far is in the frame.
    virtual void endFrame() = 0;
    // Straight-alpha copy of the last frame, for saving as PNG and comparing.
    virtual Image snapshot() const = 0;
};

} // namespace engine
