#include "engine/platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/HiddenQuads.h"
#include "engine/render/Premultiplied.h"
#include "engine/render/TexelCoverage.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct GlRenderer::Shared {
    GlFunctions gl;
    bool alive = true;
};

namespace {

// No #version line: GLSL ES 1.00 and desktop GLSL 1.10 both read this.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute float aDepth;
attribute vec2 aTexCoord;
attribute vec4 aBounds;
attribute vec4 aColour;
uniform vec2 uFrameScale;
varying vec2 vTexCoord;
varying vec4 vBounds;
varying vec4 vColour;
void main()
{
    gl_Position = vec4(aPosition * uFrameScale + vec2(-1.0, 1.0), aDepth, 1.0);
    vTexCoord = aTexCoord;
    vBounds = aBounds;
    vColour = aColour;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vBounds;
varying vec4 vColour;
void main()
{
    gl_FragColor = texture2D(uTexture, clamp(vTexCoord, vBounds.xy, vBounds.zw)) * vColour;
}
)";

enum Attribute : GLuint { kPosition, kTexCoord, kBounds, kColour, kDepth };
constexpr GLuint kAttributes[] = {kPosition, kTexCoord, kBounds, kColour, kDepth};

// Indices are 16 bits: four vertices a quad.
constexpr std::size_t kMaxQuads = 16384;

// A 16-bit depth buffer tells this many levels apart exactly: level k is
// written as k / 65535, and one is kept for the cleared background.
constexpr std::size_t kDepthLevels = 65535;

} // namespace

// The texture's name in this renderer's context; frees it with the texture.
class GlRenderer::GlTexture final : public RendererTexture {
public:
    GlTexture(std::shared_ptr<GlRenderer::Shared> shared, GLuint name, TexelCoverage coverage)
        : shared_(std::move(shared))
        , name_(name)
        , coverage_(std::move(coverage))
    {
    }
    ~GlTexture() override
    {
        if (shared_->alive && name_ != 0)
            shared_->gl.DeleteTextures(1, &name_);
    }
    const GlRenderer::Shared* owner() const { return shared_.get(); }
    GLuint name() const { return name_; }
    TexelCoverage& coverage() { return coverage_; }

private:
    std::shared_ptr<GlRenderer::Shared> shared_;
    GLuint name_;
    TexelCoverage coverage_;
};

namespace {

// Exact rounding of x / 255, as the canvas does it.
std::uint8_t div255(unsigned x)
{
    x += 128;
    return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

GLuint compile(const GlFunctions& gl, GLenum type, const char* source)
{
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    char log[512] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    ENGINE_LOG_ERROR(
        "GL renderer: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    gl.DeleteShader(shader);
    return 0;
}

GLuint buildProgram(const GlFunctions& gl)
{
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = vertex != 0 ? compile(gl, GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (fragment == 0) {
        if (vertex != 0)
            gl.DeleteShader(vertex);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.BindAttribLocation(program, kPosition, "aPosition");
    gl.BindAttribLocation(program, kTexCoord, "aTexCoord");
    gl.BindAttribLocation(program, kBounds, "aBounds");
    gl.BindAttribLocation(program, kColour, "aColour");
    gl.BindAttribLocation(program, kDepth, "aDepth");
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    char log[512] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    ENGINE_LOG_ERROR("GL renderer: the shaders do not link: %s", log);
    gl.DeleteProgram(program);
    return 0;
}

std::string text(const GlFunctions& gl, GLenum name)
{
    const auto* value = reinterpret_cast<const char*>(gl.GetString(name));
    return value != nullptr ? value : "?";
}

// Premultiplied tint bytes, as the canvas multiplies them.
void premultipliedTint(Color4B tint, std::uint8_t (&out)[4])
{
    out[0] = div255(tint.r * tint.a);
    out[1] = div255(tint.g * tint.a);
    out[2] = div255(tint.b * tint.a);
    out[3] = tint.a;
}

} // namespace

void GlRenderer::nudgeCoverage(Vertex (&corners)[4])
{
    // The geometry moves by the nudge; the texels stay where they were, so
    // texture coordinates follow along the quad's own axes.
    const float ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y;
    const float bx = corners[2].x - corners[0].x, by = corners[2].y - corners[0].y;
    const float determinant = ax * by - ay * bx;
    const auto nudge = static_cast<float>(kCoverageNudge);
    float s = 0, t = 0;
    if (determinant != 0) {
        s = (nudge * by - nudge * bx) / determinant;
        t = (ax * nudge - ay * nudge) / determinant;
    }
    const float du = s * (corners[1].u - corners[0].u) + t * (corners[2].u - corners[0].u);
    const float dv = s * (corners[1].v - corners[0].v) + t * (corners[2].v - corners[0].v);
    for (Vertex& corner : corners) {
        corner.x += nudge;
        corner.y += nudge;
        corner.u += du;
        corner.v += dv;
    }
}

std::unique_ptr<GlRenderer> GlRenderer::create(GlFunctions::Loader loader)
{
    auto shared = std::make_shared<Shared>();
    const char* missing = nullptr;
    if (loader == nullptr || !shared->gl.load(loader, &missing)) {
        ENGINE_LOG_ERROR("GL renderer: the context has no %s", missing != nullptr ? missing : "loader");
        return nullptr;
    }
    if (shared->gl.GetString(GL_VERSION) == nullptr) {
        ENGINE_LOG_ERROR("GL renderer: no GL context is current");
        return nullptr;
    }
    const GLuint program = buildProgram(shared->gl);
    if (program == 0)
        return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(shared), program));
}

GlRenderer::GlRenderer(std::shared_ptr<Shared> shared, GLuint program)
    : shared_(std::move(shared))
    , gl_(shared_->gl)
    , program_(program)
{
    description_ = text(gl_, GL_RENDERER) + ", " + text(gl_, GL_VERSION);
    frameScale_ = gl_.GetUniformLocation(program_, "uFrameScale");
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    GLint depthBits = 0;
    gl_.GetIntegerv(GL_DEPTH_BITS, &depthBits);
    ordersByDepth_ = depthBits >= 16;
    gl_.UseProgram(program_);
    gl_.Uniform1i(gl_.GetUniformLocation(program_, "uTexture"), 0);

    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        for (const int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(first + corner));
    }
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
        GL_STATIC_DRAW);
    gl_.GenBuffers(1, &vertexBuffer_);

    const std::uint32_t white = 0xFFFFFFFF;
    gl_.GenTextures(1, &whiteTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(1024);
}

void GlRenderer::contextLost() { shared_->alive = false; }

GlRenderer::~GlRenderer()
{
    if (!shared_->alive)
        return;
    // Textures that outlive the renderer must not reach into a context that may be gone.
    shared_->alive = false;
    gl_.DeleteTextures(1, &whiteTexture_);
    gl_.DeleteBuffers(1, &vertexBuffer_);
    gl_.DeleteBuffers(1, &indexBuffer_);
    gl_.DeleteProgram(program_);
}

void GlRenderer::beginFrame(int widthPixels, int heightPixels, Size designSize, const Viewport& viewport,
    Color4B clearColor, const Rect& redraw)
{
    width_ = std::max(0, widthPixels);
    height_ = std::max(0, heightPixels);
    designToPixel_ = viewportTransform(designSize, viewport.pixels);
    vertices_.clear();
    quads_.clear();
    footprints_.clear();

    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_SCISSOR_TEST);
    // Scissor boxes count rows from the bottom; everything stays inside the redraw rectangle.
    const auto scissor = [this](const Rect& area) {
        const GLint left = static_cast<GLint>(std::lround(area.minX()));
        const GLint right = static_cast<GLint>(std::lround(area.maxX()));
        const GLint top = static_cast<GLint>(std::lround(area.minY()));
        const GLint bottom = static_cast<GLint>(std::lround(area.maxY()));
        gl_.Scissor(left, height_ - bottom, std::max(0, right - left), std::max(0, bottom - top));
    };
    const auto clearTo = [this](Color4B colour) {
        const float alpha = colour.a / 255.0f;
        gl_.ClearColor(colour.r / 255.0f * alpha, colour.g / 255.0f * alpha, colour.b / 255.0f * alpha, alpha);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    };
    const Rect& inside = viewport.pixels;
    scissor(redraw);
    if (ordersByDepth_) {
        gl_.DepthMask(GL_TRUE);
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
    }
    clearTo(viewport.bars);
    const float left = std::max(redraw.minX(), inside.minX());
    const float top = std::max(redraw.minY(), inside.minY());
    const float right = std::min(redraw.maxX(), inside.maxX());
    const float bottom = std::min(redraw.maxY(), inside.maxY());
    if (right > left && bottom > top) {
        scissor({{left, top}, {right - left, bottom - top}});
        clearTo(clearColor);
    }
    scissor(redraw);
    clip_ = {static_cast<float>(std::lround(redraw.minX())), static_cast<float>(std::lround(redraw.minY())),
        static_cast<float>(std::lround(redraw.maxX())), static_cast<float>(std::lround(redraw.maxY()))};

    gl_.UseProgram(program_);
    gl_.Uniform2f(frameScale_, width_ > 0 ? 2.0f / width_ : 0, height_ > 0 ? -2.0f / height_ : 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const GLuint attribute : kAttributes)
        gl_.EnableVertexAttribArray(attribute);
}

void GlRenderer::pointAttributesAt(std::size_t offset)
{
    // Indices are 16 bits, so each run's vertices start where the attributes point.
    const auto attribute = [this, offset](GLuint index, GLint size, GLenum type, GLboolean normalised, std::size_t at) {
        gl_.VertexAttribPointer(
            index, size, type, normalised, sizeof(Vertex), reinterpret_cast<const void*>(offset + at));
    };
    attribute(kPosition, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attribute(kTexCoord, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, u));
    attribute(kBounds, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, minU));
    attribute(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, colour));
    attribute(kDepth, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex, depth));
}

GlRenderer::GlTexture& GlRenderer::uploaded(const Texture2D& texture)
{
    if (auto* known = dynamic_cast<GlTexture*>(texture.rendererTexture());
        known != nullptr && known->owner() == shared_.get())
        return *known;
    // Remembered as nothing, so that a line comes once.
    const auto nothing = [this, &texture]() -> GlTexture& {
        auto none = std::make_unique<GlTexture>(shared_, 0, TexelCoverage(nullptr, 0, 0));
        GlTexture& kept = *none;
        texture.setRendererTexture(std::move(none));
        return kept;
    };
    if (texture.getPixelsWide() > maxTextureSide_ || texture.getPixelsHigh() > maxTextureSide_) {
        ENGINE_LOG_ERROR("GL renderer: texture '%s' of %dx%d is larger than this GL takes (%d); not drawn",
            texture.getPath().c_str(), texture.getPixelsWide(), texture.getPixelsHigh(), maxTextureSide_);
        return nothing();
    }
    const std::uint32_t* pixels = texture.pixels();
    if (pixels == nullptr)
        return nothing();
    const GLuint name = makeTexture(texture, pixels);
    auto made = std::make_unique<GlTexture>(
        shared_, name, TexelCoverage(pixels, texture.getPixelsWide(), texture.getPixelsHigh()));
    // GL keeps its own copy; the file gives the pixels again if something reads them.
    texture.releasePixels();
    GlTexture& kept = *made;
    texture.setRendererTexture(std::move(made));
    return kept;
}

GLuint GlRenderer::makeTexture(const Texture2D& texture, const std::uint32_t* pixels)
{
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, pixels);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// A texture's copy made a band of rows at a time; binds it again at each
// step, since frames between steps bind others.
class GlRenderer::GlRowUpload final : public RowUpload {
public:
    // With nothing to read, the first step gives Done.
    GlRowUpload(GlRenderer& renderer, const Texture2D& texture, TextureRows& rows, bool nothingToRead)
        : renderer_(renderer)
        , shared_(renderer.shared_)
        , texture_(texture)
        , rows_(rows)
        , coverage_(rows.width(), rows.height())
        , row_(nothingToRead ? rows.height() : 0)
    {
    }
    ~GlRowUpload() override
    {
        if (shared_->alive && name_ != 0)
            shared_->gl.DeleteTextures(1, &name_);
    }
    Step step() override
    {
        if (!shared_->alive) {
            ENGINE_LOG_ERROR("GL renderer: gone before texture '%s' was uploaded", texture_.getPath().c_str());
            return Step::Failed;
        }
        const int width = rows_.width();
        const int height = rows_.height();
        if (row_ >= height && name_ == 0)
            return Step::Done;
        if (name_ == 0)
            name_ = renderer_.makeTexture(texture_, nullptr);
        // About a megabyte at a time.
        const int bandRows = std::max(1, (1 << 18) / width);
        const int count = std::min(bandRows, height - row_);
        band_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(count));
        if (!rows_.read(band_))
            return Step::Failed;
        const GlFunctions& gl = shared_->gl;
        gl.BindTexture(GL_TEXTURE_2D, name_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, row_, width, count, GL_RGBA, GL_UNSIGNED_BYTE, band_.data());
        coverage_.addRows(band_.data(), row_, count);
        row_ += count;
        if (row_ < height)
            return Step::More;
        texture_.setRendererTexture(
            std::make_unique<GlTexture>(shared_, std::exchange(name_, 0), std::move(coverage_)));
        band_ = {};
        return Step::Done;
    }

private:
    GlRenderer& renderer_;
    std::shared_ptr<Shared> shared_;
    const Texture2D& texture_;
    TextureRows& rows_;
    TexelCoverage coverage_;
    std::vector<std::uint32_t> band_;
    GLuint name_ = 0;
    int row_;
};

std::unique_ptr<RowUpload> GlRenderer::startRowUpload(const Texture2D& texture, TextureRows& rows)
{
    const int width = rows.width();
    const int height = rows.height();
    if (width != texture.getPixelsWide() || height != texture.getPixelsHigh()) {
        ENGINE_LOG_ERROR("GL renderer: %dx%d rows for the %dx%d texture '%s'", width, height, texture.getPixelsWide(),
            texture.getPixelsHigh(), texture.getPath().c_str());
        return nullptr;
    }
    const bool tooLarge = width > maxTextureSide_ || height > maxTextureSide_;
    if (tooLarge)
        uploaded(texture); // never drawn, as uploaded() has it
    return std::make_unique<GlRowUpload>(*this, texture, rows, tooLarge);
}

bool GlRenderer::uploadRows(const Texture2D& texture, TextureRows& rows)
{
    const std::unique_ptr<RowUpload> upload = startRowUpload(texture, rows);
    if (!upload)
        return false;
    RowUpload::Step step = RowUpload::Step::More;
    while (step == RowUpload::Step::More)
        step = upload->step();
    return step == RowUpload::Step::Done;
}

namespace {

// Part of a frame in stored texel edges (x along the texture's rows).
struct TexelArea {
    float fromX, toX, fromY, toY;
};

// Where a stored part lies in the frame's upright unit square.
GlRenderer::UnitArea unitAreaOf(const TextureQuad& quad, const TexelArea& part)
{
    const Rect& source = quad.source;
    const float fromX = part.fromX - source.minX();
    const float toX = part.toX - source.minX();
    const float fromY = part.fromY - source.minY();
    const float toY = part.toY - source.minY();
    const float width = source.size.width;
    const float height = source.size.height;
    const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    // A rotated frame is stored turned clockwise: its top edge is the stored right edge.
    if (quad.rotated)
        return {unit(fromY / width), unit(1 - toX / height), unit(toY / width), unit(1 - fromX / height)};
    return {unit(fromX / width), unit(fromY / height), unit(toX / width), unit(toY / height)};
}

bool sameRegion(const FrameTexels& a, const FrameTexels& b)
{
    return a.loU == b.loU && a.hiU == b.hiU && a.loV == b.loV && a.hiV == b.hiV;
}

// Opaque insides are looked for only in frames this large.
constexpr int kSmallestCoreSide = 32;

} // namespace

void GlRenderer::drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
    Color4B tint, BlendMode blend)
{
    const int textureWidth = texture.getPixelsWide();
    const int textureHeight = texture.getPixelsHigh();
    if (tint.a == 0 || textureWidth <= 0 || textureHeight <= 0)
        return;
    const FrameTexels texels = FrameTexels::of(quad, textureWidth, textureHeight);
    if (texels.empty())
        return;
    GlTexture& uploadedTexture = uploaded(texture);
    if (uploadedTexture.name() == 0)
        return;
    TexelCoverage& coverage = uploadedTexture.coverage();
    FramePlacement placement{
        quad, texels, textureWidth, textureHeight, nodeToWorld.then(designToPixel_), {}, uploadedTexture.name()};
    premultipliedTint(tint, placement.colour);
    // Opaque texels at full opacity replace what is under them, blended or not.
    const bool replaces = blend == BlendMode::Normal && tint.a == 255;
    if (replaces && coverage.isOpaque(texels)) {
        addTexturePart(placement, {}, Blending::Replace);
        return;
    }
    const Blending blending = blendingOf(blend);
    const FrameTexels inked = coverage.inked(texels);
    if (inked.empty())
        return;
    // Beyond the inked texels and the one more that bilinear samples reach, every sample is clear.
    const TexelArea drawn{static_cast<float>(std::max(texels.loU, inked.loU - 1)),
        static_cast<float>(std::min(texels.hiU + 1, inked.hiU + 2)),
        static_cast<float>(std::max(texels.loV, inked.loV - 1)),
        static_cast<float>(std::min(texels.hiV + 1, inked.hiV + 2))};
    const bool large = texels.hiU - texels.loU >= kSmallestCoreSide && texels.hiV - texels.loV >= kSmallestCoreSide;
    const FrameTexels core = replaces && large ? coverage.opaqueCore(texels) : FrameTexels{0, -1, 0, -1};
    if (core.empty()) {
        addTexturePart(placement, sameRegion(inked, texels) ? UnitArea{} : unitAreaOf(quad, drawn), blending);
        return;
    }
    // Samples between the core's outer texel centres read only its texels; around them the frame blends.
    const TexelArea inside{std::max(drawn.fromX, static_cast<float>(core.loU) + 0.5f),
        std::min(drawn.toX, static_cast<float>(core.hiU) + 0.5f),
        std::max(drawn.fromY, static_cast<float>(core.loV) + 0.5f),
        std::min(drawn.toY, static_cast<float>(core.hiV) + 0.5f)};
    addTexturePart(placement, unitAreaOf(quad, inside), Blending::Replace);
    for (const TexelArea& band : {TexelArea{drawn.fromX, drawn.toX, drawn.fromY, inside.fromY},
             TexelArea{drawn.fromX, drawn.toX, inside.toY, drawn.toY},
             TexelArea{drawn.fromX, inside.fromX, inside.fromY, inside.toY},
             TexelArea{inside.toX, drawn.toX, inside.fromY, inside.toY}}) {
        if (band.toX > band.fromX && band.toY > band.fromY)
            addTexturePart(placement, unitAreaOf(quad, band), blending);
    }
}

void GlRenderer::addTexturePart(const FramePlacement& placement, const UnitArea& part, Blending blending)
{
    const TextureQuad& quad = placement.quad;
    const FrameTexels& texels = placement.texels;
    const auto width = static_cast<float>(placement.textureWidth);
    const auto height = static_cast<float>(placement.textureHeight);
    const Rect& source = quad.source;
    const float frameWidth = source.size.width;
    const float frameHeight = source.size.height;
    const Rect& area = quad.destination;
    // Corners in unit-square order: top-left, top-right, bottom-left, bottom-right of the upright frame.
    const float unit[4][2]
        = {{part.left, part.top}, {part.right, part.top}, {part.left, part.bottom}, {part.right, part.bottom}};
    const std::uint8_t* colour = placement.colour;
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        const float u = unit[i][0];
        const float v = unit[i][1];
        const Point pixel
            = placement.toPixel.apply(Point{area.minX() + area.size.width * u, area.maxY() - area.size.height * v});
        // A rotated frame is stored turned clockwise: its top edge is the stored right edge.
        const float texelX
            = quad.rotated ? source.minX() + frameHeight - frameHeight * v : source.minX() + frameWidth * u;
        const float texelY = quad.rotated ? source.minY() + frameWidth * u : source.minY() + frameHeight * v;
        corners[i] = {pixel.x, pixel.y, texelX / width, texelY / height,
            // Sampling stays between the frame's outer texel centres, as in the canvas.
            (static_cast<float>(texels.loU) + 0.5f) / width, (static_cast<float>(texels.loV) + 0.5f) / height,
            (static_cast<float>(texels.hiU) + 0.5f) / width, (static_cast<float>(texels.hiV) + 0.5f) / height,
            {colour[0], colour[1], colour[2], colour[3]}};
    }
    nudgeCoverage(corners);
    addQuad(placement.texture, blending, corners);
}

void GlRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend)
{
    if (color.a == 0)
        return;
    const AffineTransform toPixel = nodeToWorld.then(designToPixel_);
    const Point local[4] = {
        {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()}, {rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}};
    std::uint8_t colour[4];
    premultipliedTint(color, colour);
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        const Point pixel = toPixel.apply(local[i]);
        corners[i]
            = {pixel.x, pixel.y, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, {colour[0], colour[1], colour[2], colour[3]}};
    }
    nudgeCoverage(corners);
    addQuad(
        whiteTexture_, blend == BlendMode::Normal && color.a == 255 ? Blending::Replace : blendingOf(blend), corners);
}

void GlRenderer::addQuad(GLuint texture, Blending blending, const Vertex (&corners)[4])
{
    QuadFootprint footprint{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vertex& corner : corners) {
        footprint.left = std::min(footprint.left, corner.x);
        footprint.right = std::max(footprint.right, corner.x);
        footprint.top = std::min(footprint.top, corner.y);
        footprint.bottom = std::max(footprint.bottom, corner.y);
    }
    // Only what lies inside the scissor box is drawn, and no pixel centre lies on its whole-pixel sides.
    footprint.left = std::max(footprint.left, clip_.left);
    footprint.top = std::max(footprint.top, clip_.top);
    footprint.right = std::min(footprint.right, clip_.right);
    footprint.bottom = std::min(footprint.bottom, clip_.bottom);
    if (footprint.right <= footprint.left || footprint.bottom <= footprint.top)
        return;
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    quads_.push_back({texture, blending});
    // Corners in unit-square order: upright when the top side is level and the left one plumb, or turned a quarter.
    const Vertex& a = corners[0];
    const Vertex& b = corners[1];
    const Vertex& c = corners[2];
    footprint.rectangle = (a.y == b.y && a.x == c.x) || (a.x == b.x && a.y == c.y);
    footprint.opaque = blending == Blending::Replace;
    footprints_.push_back(footprint);
}

GlRenderer::Blending GlRenderer::blendingOf(BlendMode blend)
{
    return blend == BlendMode::Normal ? Blending::SourceOver : Blending::Additive;
}

void GlRenderer::applyBlending(Blending blending)
{
    // Unblended fragments cost the rasteriser least, and llvmpipe drops what
    // an unblended quad covers a whole tile of.
    if (blending == Blending::Replace) {
        gl_.Disable(GL_BLEND);
        return;
    }
    gl_.Enable(GL_BLEND);
    // Colour and alpha as the canvas composes them: source-over, or added colour with source-over alpha.
    if (blending == Blending::SourceOver)
        gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        gl_.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::endFrame()
{
    // What later opaque pictures hide wholly is not drawn at all.
    const std::vector<bool> hidden = hiddenQuads(footprints_);
    std::vector<std::size_t> shown;
    for (std::size_t quad = 0; quad < quads_.size(); ++quad) {
        if (!hidden[quad])
            shown.push_back(quad);
    }
    if (!ordersByDepth_ || shown.size() >= kDepthLevels) {
        gl_.Disable(GL_DEPTH_TEST);
        drawQuads(shown);
    } else {
        // Later quads nearer; each at a level a 16-bit buffer keeps apart.
        for (std::size_t rank = 0; rank < shown.size(); ++rank) {
            const float level = static_cast<float>(kDepthLevels - 1 - rank) / static_cast<float>(kDepthLevels);
            for (std::size_t corner = 0; corner < 4; ++corner)
                vertices_[shown[rank] * 4 + corner].depth = level * 2 - 1;
        }
        std::vector<std::size_t> opaque;
        std::vector<std::size_t> blended;
        for (auto quad = shown.rbegin(); quad != shown.rend(); ++quad)
            (quads_[*quad].blending == Blending::Replace ? opaque : blended).push_back(*quad);
        std::reverse(blended.begin(), blended.end());
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LESS);
        gl_.DepthMask(GL_TRUE);
        drawQuads(opaque);
        gl_.DepthMask(GL_FALSE);
        drawQuads(blended);
        gl_.Disable(GL_DEPTH_TEST);
    }
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Flush();
}

void GlRenderer::drawQuads(const std::vector<std::size_t>& order)
{
    shown_.clear();
    std::vector<Run> runs;
    for (const std::size_t quad : order) {
        const QuadKind& kind = quads_[quad];
        if (runs.empty() || runs.back().kind.texture != kind.texture || runs.back().kind.blending != kind.blending
            || runs.back().quads >= kMaxQuads)
            runs.push_back({kind, shown_.size() / 4, 0});
        ++runs.back().quads;
        const auto first = vertices_.begin() + static_cast<std::ptrdiff_t>(quad * 4);
        shown_.insert(shown_.end(), first, first + 4);
    }
    if (shown_.empty())
        return;
    gl_.BufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shown_.size() * sizeof(Vertex)), shown_.data(), GL_STREAM_DRAW);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (i == 0 || run.kind.blending != runs[i - 1].kind.blending)
            applyBlending(run.kind.blending);
        if (i == 0 || run.kind.texture != runs[i - 1].kind.texture)
            gl_.BindTexture(GL_TEXTURE_2D, run.kind.texture);
        pointAttributesAt(run.firstQuad * 4 * sizeof(Vertex));
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}

void GlRenderer::finish() const { gl_.Finish(); }

Image GlRenderer::snapshot() const
{
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first.
    std::vector<std::uint32_t> topFirst(rows.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.begin() + std::ptrdiff_t{y} * width_, width_,
            topFirst.begin() + std::ptrdiff_t{height_ - 1 - y} * width_);
    return straightImage(topFirst.data(), width_, height_);
}

} // namespace engine
