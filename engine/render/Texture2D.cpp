#include "engine/render/Texture2D.h"

#include <atomic>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/render/PvrCodec.h"

namespace engine {

namespace {

std::atomic<bool> pvrPremultiplied{false};
std::uint64_t lastSerial = 0; // main thread only, as textures are

std::uint64_t nextSerial() { return ++lastSerial; }

bool endsWith(const std::string& text, const char* suffix)
{
    const std::string_view tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isPvrPath(const std::string& path) { return endsWith(path, ".pvr.ccz") || endsWith(path, ".pvr"); }

} // namespace

TexturePixels TexturePixels::fromImage(const Image& image)
{
    TexturePixels result;
    const std::size_t count = image.empty() ? 0 : static_cast<std::size_t>(image.width) * image.height;
    if (count == 0 || image.rgba.size() < count * 4)
        return result;
    result.width = image.width;
    result.height = image.height;
    result.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* texel = image.rgba.data() + i * 4;
        const unsigned alpha = texel[3];
        const unsigned r = (texel[0] * alpha + 127) / 255;
        const unsigned g = (texel[1] * alpha + 127) / 255;
        const unsigned b = (texel[2] * alpha + 127) / 255;
        result.pixels[i] = r | g << 8 | b << 16 | alpha << 24;
    }
    return result;
}

std::optional<TexturePixels> TexturePixels::decodeFile(const std::string& fullPath)
{
    const auto bytes = FileUtils::instance().getFileData(fullPath, "rb");
    if (!bytes)
        return std::nullopt;
    if (isPvrPath(fullPath))
        return PvrCodec::read(*bytes, fullPath, pvrPremultiplied.load());
    // The decoder names the file when it cannot read it.
    const auto image = Platform::current().decodeImage(*bytes, fullPath);
    if (!image)
        return std::nullopt;
    if (image->empty()) {
        ENGINE_LOG_ERROR("Texture: '%s' holds an empty picture", fullPath.c_str());
        return std::nullopt;
    }
    TexturePixels pixels = fromImage(*image);
    if (pixels.pixels.empty()) {
        ENGINE_LOG_ERROR("Texture: decoder gave too few pixels for '%s'", fullPath.c_str());
        return std::nullopt;
    }
    return pixels;
}

Texture2D::Texture2D(TexturePixels pixels, std::string path, float contentScale)
    : pixels_(std::move(pixels))
    , path_(std::move(path))
    , contentScale_(contentScale > 0 ? contentScale : 1)
    , serial_(nextSerial())
{
}

Texture2D* Texture2D::createWithImage(const Image& image, float contentScale)
{
    TexturePixels pixels = TexturePixels::fromImage(image);
    if (pixels.pixels.empty()) {
        ENGINE_LOG_ERROR(
            "Texture: image of %dx%d with %zu bytes is not a picture", image.width, image.height, image.rgba.size());
        return nullptr;
    }
    return autoreleased(new Texture2D(std::move(pixels), {}, contentScale));
}

Texture2D* Texture2D::createWithPixels(TexturePixels pixels, const std::string& path, float contentScale)
{
    const std::size_t count
        = pixels.width > 0 && pixels.height > 0 ? static_cast<std::size_t>(pixels.width) * pixels.height : 0;
    if (count == 0 || pixels.pixels.size() != count) {
        ENGINE_LOG_ERROR("Texture: %dx%d pixels with %zu values for '%s'", pixels.width, pixels.height,
            pixels.pixels.size(), path.c_str());
        return nullptr;
    }
    return autoreleased(new Texture2D(std::move(pixels), path, contentScale));
}

Texture2D* Texture2D::createWithFile(const std::string& fullPath, float contentScale)
{
    auto pixels = TexturePixels::decodeFile(fullPath);
    if (!pixels)
        return nullptr;
    return createWithPixels(std::move(*pixels), fullPath, contentScale);
}

Texture2D* Texture2D::createReleased(const std::string& fullPath, int width, int height, float contentScale)
{
    if (fullPath.empty() || width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR("Texture: no %dx%d picture to read again from '%s'", width, height, fullPath.c_str());
        return nullptr;
    }
    TexturePixels none;
    none.width = width;
    none.height = height;
    return autoreleased(new Texture2D(std::move(none), fullPath, contentScale));
}

const std::uint32_t* Texture2D::pixels() const
{
    if (pixels_.pixels.empty()) {
        auto again = TexturePixels::decodeFile(path_);
        if (!again || again->width != pixels_.width || again->height != pixels_.height) {
            ENGINE_LOG_ERROR("Texture: '%s' no longer reads as the %dx%d picture it was", path_.c_str(), pixels_.width,
                pixels_.height);
            return nullptr;
        }
        pixels_ = std::move(*again);
    }
    return pixels_.pixels.data();
}

void Texture2D::releasePixels() const
{
    if (!path_.empty())
        pixels_.pixels = std::vector<std::uint32_t>();
}

bool Texture2D::reload()
{
    if (path_.empty())
        return true;
    auto pixels = TexturePixels::decodeFile(path_);
    if (!pixels)
        return false;
    pixels_ = std::move(*pixels);
    serial_ = nextSerial();
    rendererTexture_.reset();
    return true;
}

bool Texture2D::replaceWith(TexturePixels pixels, const std::string& path, float contentScale)
{
    if (contentScale <= 0 || static_cast<float>(pixels.width) / contentScale != getContentSize().width
        || static_cast<float>(pixels.height) / contentScale != getContentSize().height
        || pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height) {
        ENGINE_LOG_ERROR("Texture: '%s' (%dx%d pixels at %gx) is not '%s' at another scale", path.c_str(), pixels.width,
            pixels.height, contentScale, path_.c_str());
        return false;
    }
    pixels_ = std::move(pixels);
    path_ = path;
    contentScale_ = contentScale;
    serial_ = nextSerial();
    rendererTexture_.reset();
    return true;
}

void Texture2D::setPvrImagesHavePremultipliedAlpha(bool premultiplied) { pvrPremultiplied.store(premultiplied); }

bool Texture2D::pvrImagesHavePremultipliedAlpha() { return pvrPremultiplied.load(); }

} // namespace engine
