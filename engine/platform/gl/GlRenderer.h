#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gl/GlFunctions.h"
#include "engine/render/HiddenQuads.h"
#include "engine/render/Renderer.h"

namespace engine {

// The renderer on OpenGL ES 2.0 (or desktop OpenGL 2.1 and later, which has
// the same calls): quads are batched per texture and blend mode, textures are
// uploaded once (again after they change) and freed with them, and frames go
// into the framebuffer bound when the frame begins. Its pixels match the
// software canvas's to within rounding: bilinear sampling clamped to each
// frame's texels, premultiplied source-over and saturating additive blending.
// Where the context has a depth buffer, opaque quads are drawn first, nearest
// first, and the blended ones after them in order, each quad at a depth of its
// own: a fragment under a later opaque quad is never sampled or blended, and
// the pixels stay those of drawing everything in order.
// Main thread only, with its context current whenever it is called, also
// when it is destroyed; textures outliving it free nothing.
class GlRenderer final : public Renderer {
public:
    // Null, after one log line, when the current context lacks an entry point
    // or cannot build the shaders. A texture larger than the context takes is
    // not drawn (one log line for it).
    static std::unique_ptr<GlRenderer> create(GlFunctions::Loader loader);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    const char* name() const override { return "gl"; }
    // The context went away with everything in it (a phone's surface was
    // re-created): from now on nothing of it is deleted, by the renderer or
    // by its textures.
    void contextLost();
    // "<GL_RENDERER>, <GL_VERSION>" of the context, for the log.
    const std::string& description() const { return description_; }

    void beginFrame(int widthPixels, int heightPixels, Size designSize, const Viewport& viewport, Color4B clearColor,
        const Rect& redraw) override;
    // Only the surface's owner knows whether a swap keeps the pixels
    // (a pbuffer, an EGL window surface asked to preserve them); not by default.
    bool keepsLastFrame() const override { return keepsLastFrame_; }
    int maxTextureSide() const override { return maxTextureSide_; }
    bool uploadsRows() const override { return true; }
    bool uploadRows(const Texture2D& texture, TextureRows& rows) override;
    std::unique_ptr<RowUpload> startRowUpload(const Texture2D& texture, TextureRows& rows) override;
    void setKeepsLastFrame(bool keeps) { keepsLastFrame_ = keeps; }
    void drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
        Color4B tint, BlendMode blend) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend) override;
    void endFrame() override;
    Image snapshot() const override;
    // Waits until the GL has drawn everything handed to it (for timing).
    void finish() const;

    // What the textures it uploaded share with it: its functions and whether it still lives.
    struct Shared;
    // Part of a frame's upright unit square (0 to 1 across and down).
    struct UnitArea {
        float left = 0, top = 0, right = 1, bottom = 1;
    };

private:
    class GlTexture;
    class GlRowUpload;
    // How a batch's fragments meet the frame: replacing it (the quads are opaque), or blended.
    enum class Blending { Replace, SourceOver, Additive };

    struct Vertex {
        float x, y; // frame pixels, y down
        float u, v;
        float minU, minV, maxU, maxV; // where sampling stays: the frame's outer texel centres
        std::uint8_t colour[4]; // premultiplied tint
        float depth = 0; // later quads nearer; set when the frame ends
    };

    GlRenderer(std::shared_ptr<Shared> shared, GLuint program);
    // Its copy in this context, uploaded now if need be; name 0 when it cannot be.
    GlTexture& uploaded(const Texture2D& texture);
    // A new texture name of the texture's size, sampled linearly and clamped,
    // holding pixels (null: its contents still to come).
    GLuint makeTexture(const Texture2D& texture, const std::uint32_t* pixels);
    static void nudgeCoverage(Vertex (&corners)[4]);
    static Blending blendingOf(BlendMode blend);
    // A frame as drawn: its texels, the transform to frame pixels, the premultiplied tint.
    struct FramePlacement {
        const TextureQuad& quad;
        FrameTexels texels;
        int textureWidth, textureHeight;
        AffineTransform toPixel;
        std::uint8_t colour[4];
        GLuint texture;
    };
    void addTexturePart(const FramePlacement& placement, const UnitArea& part, Blending blending);
    // Kept until the frame ends, when what is hidden is left out.
    void addQuad(GLuint texture, Blending blending, const Vertex (&corners)[4]);
    void pointAttributesAt(std::size_t offset);
    void applyBlending(Blending blending);
    // Hands the shown quads to GL, grouped into runs of one texture and blending.
    void drawQuads(const std::vector<std::size_t>& order);

    std::shared_ptr<Shared> shared_;
    const GlFunctions& gl_;
    std::string description_;
    GLuint program_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    GLint frameScale_ = -1;
    GLint maxTextureSide_ = 0;
    bool ordersByDepth_ = false;
    int width_ = 0;
    int height_ = 0;
    bool keepsLastFrame_ = false;
    AffineTransform designToPixel_;
    struct QuadKind {
        GLuint texture;
        Blending blending;
    };
    // Quads drawn in one call: the same texture and blending, one after another.
    struct Run {
        QuadKind kind;
        std::size_t firstQuad;
        std::size_t quads;
    };
    // The frame's quads so far, four vertices each.
    std::vector<Vertex> vertices_;
    std::vector<QuadKind> quads_;
    std::vector<QuadFootprint> footprints_;
    // The frame's scissor box, in frame pixels.
    QuadFootprint clip_;
    std::vector<Vertex> shown_;
};

} // namespace engine
