#include "engine/render/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/render/Texture2D.h"

namespace engine {

static_assert(std::endian::native == std::endian::little, "pixel words keep red in the low byte");

namespace {

constexpr std::uint32_t kRedBlue = 0x00FF00FF;
constexpr std::int64_t kOne = 1 << 16; // texel coordinates are 16.16 fixed point
constexpr double kAlignmentTolerance = 1e-4;

// Setup maths in double, so long chains of transforms still detect exact
// pixel alignment; per-pixel work uses integers.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
    double determinant() const { return a * d - b * c; }
    double x(double px, double py) const { return a * px + c * py + tx; }
    double y(double px, double py) const { return b * px + d * py + ty; }
    Affine then(const Affine& o) const
    {
        return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    // Callers check the determinant first.
    Affine inverted() const
    {
        const double inverse = 1.0 / determinant();
        return {d * inverse, -b * inverse, -c * inverse, a * inverse,
                (c * ty - d * tx) * inverse, (b * tx - a * ty) * inverse};
    }
};

std::uint32_t packPixel(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | g << 8 | b << 16 | a << 24;
}

unsigned channel(std::uint32_t pixel, int index)
{
    return (pixel >> (index * 8)) & 0xFF;
}

// Exact rounding of x / 255 for x up to 255 * 255.
unsigned div255(unsigned x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

std::uint32_t premultiply(Color4B color)
{
    return packPixel(div255(color.r * color.a), div255(color.g * color.a), div255(color.b * color.a), color.a);
}

// Scales all four channels by factor / 255 (two channels per multiply).
std::uint32_t scalePixel(std::uint32_t pixel, unsigned factor)
{
    std::uint32_t rb = (pixel & kRedBlue) * factor + 0x00800080;
    std::uint32_t ag = ((pixel >> 8) & kRedBlue) * factor + 0x00800080;
    rb = ((rb + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;
    ag = ((ag + ((ag >> 8) & kRedBlue)) >> 8) & kRedBlue;
    return rb | ag << 8;
}

// p0 + (p1 - p0) * weight / 256, weight 0..255, all channels.
std::uint32_t lerpPixel(std::uint32_t p0, std::uint32_t p1, std::uint32_t weight)
{
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = (((p0 & kRedBlue) * keep + (p1 & kRedBlue) * weight + 0x00800080) >> 8) & kRedBlue;
    const std::uint32_t ag =
        ((((p0 >> 8) & kRedBlue) * keep + ((p1 >> 8) & kRedBlue) * weight + 0x00800080) >> 8) & kRedBlue;
    return rb | ag << 8;
}

// Premultiplied per-channel multipliers (0..255) of a straight-alpha tint.
struct Tint {
    unsigned r, g, b, a;

    explicit Tint(Color4B color)
        : r(div255(color.r * color.a)), g(div255(color.g * color.a)), b(div255(color.b * color.a)), a(color.a)
    {
    }
    bool isIdentity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    std::uint32_t apply(std::uint32_t pixel) const
    {
        return packPixel(div255(channel(pixel, 0) * r), div255(channel(pixel, 1) * g), div255(channel(pixel, 2) * b),
                         div255(channel(pixel, 3) * a));
    }
};

// Writes one premultiplied source pixel over a destination pixel. Premultiplied
// colour never exceeds its alpha, so source-over cannot overflow a channel.
template <BlendMode kMode>
void blendPixel(std::uint32_t& destination, std::uint32_t source)
{
    const unsigned alpha = source >> 24;
    if constexpr (kMode == BlendMode::Normal) {
        if (alpha == 255) {
            destination = source;
            return;
        }
        if (alpha == 0)
            return;
        destination = source + scalePixel(destination, 255 - alpha);
    } else {
        if (source == 0)
            return;
        const std::uint32_t under = destination;
        const unsigned a = alpha + div255(channel(under, 3) * (255 - alpha));
        destination = packPixel(std::min(255u, channel(under, 0) + channel(source, 0)),
                                std::min(255u, channel(under, 1) + channel(source, 1)),
                                std::min(255u, channel(under, 2) + channel(source, 2)), a);
    }
}

// Narrows [begin, end) to the pixels X whose centre value v0 + dv * X lies in [0, 1).
bool clipSpan(double v0, double dv, int& begin, int& end)
{
    if (dv == 0)
        return v0 >= 0 && v0 < 1 && begin < end;
    const double atZero = -v0 / dv;
    const double atOne = (1 - v0) / dv;
    const double first = dv > 0 ? std::ceil(atZero) : std::floor(atOne) + 1;
    const double last = dv > 0 ? std::ceil(atOne) : std::floor(atZero) + 1;
    begin = static_cast<int>(std::clamp(first, static_cast<double>(begin), static_cast<double>(end)));
    end = static_cast<int>(std::clamp(last, static_cast<double>(begin), static_cast<double>(end)));
    return begin < end;
}

// Where a local rectangle lands: the unit square (x right, y down over the
// rectangle) to canvas pixels, and back.
struct Coverage {
    Affine unitToPixel;
    Affine pixelToUnit;
};

// part selects the piece of the rectangle to cover, in its unit square.
std::optional<Coverage> coverageOf(const Rect& rect, const AffineTransform& nodeToWorld,
                                   const AffineTransform& designToPixel, const Affine& part = {})
{
    const Affine unitToLocal{rect.size.width, 0, 0, -rect.size.height, rect.minX(), rect.maxY()};
    const Affine unitToPixel =
        part.then(unitToLocal).then(Affine::from(nodeToWorld)).then(Affine::from(designToPixel));
    if (std::abs(unitToPixel.determinant()) < 1e-12)
        return std::nullopt;
    return Coverage{unitToPixel, unitToPixel.inverted()};
}

// Calls row(y, xBegin, xEnd) for each run of canvas pixels whose centres fall
// inside the covered rectangle.
template <class Row>
void forEachSpan(const Coverage& coverage, int width, int height, Row&& row)
{
    const Affine& unitToPixel = coverage.unitToPixel;
    const Affine& pixelToUnit = coverage.pixelToUnit;
    double minX = unitToPixel.tx, maxX = minX, minY = unitToPixel.ty, maxY = minY;
    for (const auto& [u, v] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        minX = std::min(minX, unitToPixel.x(u, v));
        maxX = std::max(maxX, unitToPixel.x(u, v));
        minY = std::min(minY, unitToPixel.y(u, v));
        maxY = std::max(maxY, unitToPixel.y(u, v));
    }
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0, static_cast<double>(width)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.0, static_cast<double>(width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0, static_cast<double>(height)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0, static_cast<double>(height)));
    for (int y = y0; y < y1; ++y) {
        const double centreY = y + 0.5;
        int begin = x0;
        int end = x1;
        if (!clipSpan(pixelToUnit.x(0.5, centreY), pixelToUnit.a, begin, end) ||
            !clipSpan(pixelToUnit.y(0.5, centreY), pixelToUnit.b, begin, end))
            continue;
        row(y, begin, end);
    }
}

// Narrows [begin, end) so that start + step * (X - first) stays in [lo, hi].
void clipSteps(std::int64_t start, int step, int first, int lo, int hi, int& begin, int& end)
{
    if (step == 0) {
        if (start < lo || start > hi)
            end = begin;
        return;
    }
    const std::int64_t toLo = (lo - start) / step;
    const std::int64_t toHi = (hi - start) / step;
    const std::int64_t from = first + std::min(toLo, toHi);
    const std::int64_t to = first + std::max(toLo, toHi) + 1;
    begin = static_cast<int>(std::max<std::int64_t>(begin, from));
    end = static_cast<int>(std::min<std::int64_t>(end, to));
}

// The frame's texels and how canvas pixels map onto them.
struct Sampler {
    const std::uint32_t* texels;
    int stride;
    int loU, hiU, loV, hiV; // inclusive texel bounds of the frame region
    Affine pixelToTexel;
};

template <BlendMode kMode, bool kTinted>
void copyRow(const Sampler& s, std::uint32_t* row, int y, int begin, int end, const Tint& tint)
{
    const double centreY = y + 0.5;
    const int stepU = static_cast<int>(std::lround(s.pixelToTexel.a));
    const int stepV = static_cast<int>(std::lround(s.pixelToTexel.b));
    const std::int64_t u = static_cast<std::int64_t>(std::floor(s.pixelToTexel.x(begin + 0.5, centreY)));
    const std::int64_t v = static_cast<std::int64_t>(std::floor(s.pixelToTexel.y(begin + 0.5, centreY)));
    const int first = begin;
    clipSteps(u, stepU, first, s.loU, s.hiU, begin, end);
    clipSteps(v, stepV, first, s.loV, s.hiV, begin, end);
    if (begin >= end)
        return;
    const std::uint32_t* source =
        s.texels + (v + std::int64_t{stepV} * (begin - first)) * s.stride + u + std::int64_t{stepU} * (begin - first);
    const std::ptrdiff_t step = stepU + std::ptrdiff_t{stepV} * s.stride;
    for (int x = begin; x < end; ++x, source += step) {
        if constexpr (kTinted)
            blendPixel<kMode>(row[x], tint.apply(*source));
        else
            blendPixel<kMode>(row[x], *source);
    }
}

template <BlendMode kMode, bool kTinted>
void filterRow(const Sampler& s, std::uint32_t* row, int y, int begin, int end, const Tint& tint)
{
    const double centreY = y + 0.5;
    // Sample positions relative to texel centres, so the integer part picks the
    // upper-left texel of the four and the fraction weighs them.
    std::int64_t u = std::llround((s.pixelToTexel.x(begin + 0.5, centreY) - 0.5) * kOne);
    std::int64_t v = std::llround((s.pixelToTexel.y(begin + 0.5, centreY) - 0.5) * kOne);
    const std::int64_t stepU = std::llround(s.pixelToTexel.a * kOne);
    const std::int64_t stepV = std::llround(s.pixelToTexel.b * kOne);
    const std::int64_t minU = std::int64_t{s.loU} * kOne, maxU = std::int64_t{s.hiU} * kOne;
    const std::int64_t minV = std::int64_t{s.loV} * kOne, maxV = std::int64_t{s.hiV} * kOne;
    for (int x = begin; x < end; ++x, u += stepU, v += stepV) {
        // Clamping at the region's edge texels keeps atlas neighbours out.
        const std::int64_t cu = std::clamp(u, minU, maxU);
        const std::int64_t cv = std::clamp(v, minV, maxV);
        const int u0 = static_cast<int>(cu >> 16);
        const int v0 = static_cast<int>(cv >> 16);
        const int u1 = std::min(u0 + 1, s.hiU);
        const std::ptrdiff_t nextRow = v0 < s.hiV ? s.stride : 0;
        const auto fu = static_cast<std::uint32_t>((cu >> 8) & 0xFF);
        const auto fv = static_cast<std::uint32_t>((cv >> 8) & 0xFF);
        const std::uint32_t* top = s.texels + std::ptrdiff_t{v0} * s.stride;
        const std::uint32_t upper = lerpPixel(top[u0], top[u1], fu);
        const std::uint32_t lower = lerpPixel(top[nextRow + u0], top[nextRow + u1], fu);
        const std::uint32_t sample = lerpPixel(upper, lower, fv);
        if constexpr (kTinted)
            blendPixel<kMode>(row[x], tint.apply(sample));
        else
            blendPixel<kMode>(row[x], sample);
    }
}

// The piece of the unit square whose texels lie inside the texture, as a
// map from the unit square onto that piece; a source rect reaching past the
// texture draws only what exists.
std::optional<Affine> existingPart(const Affine& unitToTexel, int textureWidth, int textureHeight)
{
    if (std::abs(unitToTexel.determinant()) < 1e-12)
        return std::nullopt;
    const Affine texelToUnit = unitToTexel.inverted();
    double minU = 1, maxU = 0, minV = 1, maxV = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{textureWidth, 0}, std::pair{0, textureHeight},
                               std::pair{textureWidth, textureHeight}}) {
        minU = std::min(minU, texelToUnit.x(x, y));
        maxU = std::max(maxU, texelToUnit.x(x, y));
        minV = std::min(minV, texelToUnit.y(x, y));
        maxV = std::max(maxV, texelToUnit.y(x, y));
    }
    minU = std::max(minU, 0.0);
    minV = std::max(minV, 0.0);
    maxU = std::min(maxU, 1.0);
    maxV = std::min(maxV, 1.0);
    if (maxU <= minU || maxV <= minV)
        return std::nullopt;
    return Affine{maxU - minU, 0, 0, maxV - minV, minU, minV};
}

bool near(double value, double target)
{
    return std::abs(value - target) < kAlignmentTolerance;
}

bool onTexelCentre(double coordinate)
{
    return near(coordinate - std::floor(coordinate), 0.5);
}

// True when every pixel centre lands on a texel centre one to one (any
// multiple of 90 degrees, mirrored or not), so sampling can be a plain copy.
bool isPixelAligned(const Affine& t)
{
    const bool straight = near(std::abs(t.a), 1) && near(t.b, 0) && near(t.c, 0) && near(std::abs(t.d), 1);
    const bool turned = near(t.a, 0) && near(std::abs(t.b), 1) && near(std::abs(t.c), 1) && near(t.d, 0);
    return (straight || turned) && onTexelCentre(t.x(0.5, 0.5)) && onTexelCentre(t.y(0.5, 0.5));
}

template <BlendMode kMode, bool kTinted>
void drawRows(std::uint32_t* pixels, int width, int height, const Coverage& coverage, const Sampler& sampler,
              const Tint& tint)
{
    const bool aligned = isPixelAligned(sampler.pixelToTexel);
    forEachSpan(coverage, width, height, [&](int y, int begin, int end) {
        std::uint32_t* row = pixels + std::ptrdiff_t{y} * width;
        if (aligned)
            copyRow<kMode, kTinted>(sampler, row, y, begin, end, tint);
        else
            filterRow<kMode, kTinted>(sampler, row, y, begin, end, tint);
    });
}

template <BlendMode kMode>
void fillRows(std::uint32_t* pixels, int width, int height, const Coverage& coverage, std::uint32_t colour)
{
    forEachSpan(coverage, width, height, [&](int y, int begin, int end) {
        std::uint32_t* row = pixels + std::ptrdiff_t{y} * width;
        if (kMode == BlendMode::Normal && colour >> 24 == 255) {
            std::fill(row + begin, row + end, colour);
            return;
        }
        for (int x = begin; x < end; ++x)
            blendPixel<kMode>(row[x], colour);
    });
}

int roundedBound(double value, int limit)
{
    return static_cast<int>(std::clamp(std::lround(value), 0L, static_cast<long>(limit)));
}

} // namespace

Canvas::Canvas(int widthPixels, int heightPixels, Size designSize) : designSize_(designSize)
{
    resize(widthPixels, heightPixels);
}

void Canvas::resize(int widthPixels, int heightPixels)
{
    width_ = std::max(0, widthPixels);
    height_ = std::max(0, heightPixels);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void Canvas::clear(Color4B color)
{
    std::fill(pixels_.begin(), pixels_.end(), premultiply(color));
}

Image Canvas::snapshot() const
{
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(pixels_.size() * 4);
    std::uint8_t* out = image.rgba.data();
    for (const std::uint32_t pixel : pixels_) {
        const unsigned alpha = pixel >> 24;
        for (int i = 0; i < 3; ++i)
            *out++ = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (channel(pixel, i) * 255 + alpha / 2) / alpha));
        *out++ = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

AffineTransform Canvas::designToPixel() const
{
    const float scaleX = designSize_.width > 0 ? width_ / designSize_.width : 0;
    const float scaleY = designSize_.height > 0 ? height_ / designSize_.height : 0;
    return {scaleX, 0, 0, -scaleY, 0, static_cast<float>(height_)};
}

void Canvas::drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
                         Color4B tint, BlendMode blend)
{
    if (tint.a == 0 || texture.pixels() == nullptr)
        return;
    const Rect& source = quad.source;
    const double frameWidth = source.size.width;
    const double frameHeight = source.size.height;
    const double storedWidth = quad.rotated ? frameHeight : frameWidth;
    const double storedHeight = quad.rotated ? frameWidth : frameHeight;
    Sampler sampler{};
    sampler.texels = texture.pixels();
    sampler.stride = texture.getPixelsWide();
    sampler.loU = roundedBound(source.minX(), texture.getPixelsWide());
    sampler.hiU = roundedBound(source.minX() + storedWidth, texture.getPixelsWide()) - 1;
    sampler.loV = roundedBound(source.minY(), texture.getPixelsHigh());
    sampler.hiV = roundedBound(source.minY() + storedHeight, texture.getPixelsHigh()) - 1;
    if (sampler.hiU < sampler.loU || sampler.hiV < sampler.loV)
        return;
    // Unit square (x right, y down over the upright frame) to texel coordinates;
    // a rotated frame is stored turned clockwise, so its top edge is the stored right edge.
    const Affine unitToTexel = quad.rotated
                                   ? Affine{0, frameWidth, -frameHeight, 0, source.minX() + frameHeight, source.minY()}
                                   : Affine{frameWidth, 0, 0, frameHeight, source.minX(), source.minY()};
    const auto part = existingPart(unitToTexel, texture.getPixelsWide(), texture.getPixelsHigh());
    if (!part)
        return;
    const auto coverage = coverageOf(quad.destination, nodeToWorld, designToPixel(), *part);
    if (!coverage)
        return;
    sampler.pixelToTexel = coverage->pixelToUnit.then(part->then(unitToTexel));
    const Tint factors(tint);
    std::uint32_t* pixels = pixels_.data();
    const bool tinted = !factors.isIdentity();
    if (blend == BlendMode::Normal) {
        if (tinted)
            drawRows<BlendMode::Normal, true>(pixels, width_, height_, *coverage, sampler, factors);
        else
            drawRows<BlendMode::Normal, false>(pixels, width_, height_, *coverage, sampler, factors);
    } else {
        if (tinted)
            drawRows<BlendMode::Additive, true>(pixels, width_, height_, *coverage, sampler, factors);
        else
            drawRows<BlendMode::Additive, false>(pixels, width_, height_, *coverage, sampler, factors);
    }
}

void Canvas::fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend)
{
    if (color.a == 0)
        return;
    const auto coverage = coverageOf(rect, nodeToWorld, designToPixel());
    if (!coverage)
        return;
    if (blend == BlendMode::Normal)
        fillRows<BlendMode::Normal>(pixels_.data(), width_, height_, *coverage, premultiply(color));
    else
        fillRows<BlendMode::Additive>(pixels_.data(), width_, height_, *coverage, premultiply(color));
}

} // namespace engine
