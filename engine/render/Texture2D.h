#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/data/Image.h"

namespace engine {

// Decoded texture pixels: premultiplied RGBA8 in Canvas layout (bytes R, G, B,
// A in memory), top row first. Plain data, safe to make on any thread.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // Premultiplies a straight-alpha image; an empty image gives empty pixels.
    static TexturePixels fromImage(const Image& image);
    // Reads a PNG or JPEG (through the platform decoder), ".pvr.ccz" or ".pvr"
    // file. Failure logs one line and gives nothing. Thread-safe: touches no
    // Ref object, so TextureCache calls it on its worker thread.
    static std::optional<TexturePixels> decodeFile(const std::string& fullPath);
};

// What a renderer keeps beside a texture (a GL texture name, say); destroyed
// with the texture or when its pixels change.
class RendererTexture {
public:
    virtual ~RendererTexture() = default;
};

// A picture drawn by a Renderer; its pixels change only through reload() and
// replaceWith(). Its content scale is the number of pixels a point takes
// along each side (2 for pictures drawn for large screens), so the content
// size in points is the pixel size over the scale. Main thread only (make
// pixels elsewhere with TexturePixels).
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image, float contentScale = 1);
    // Takes decoded pixels; path (may be empty) is what reload() reads again.
    static Texture2D* createWithPixels(TexturePixels pixels, const std::string& path, float contentScale = 1);
    // A full path; nullptr (after one log line) when it cannot be read.
    static Texture2D* createWithFile(const std::string& fullPath, float contentScale = 1);
    // Of the file's size, with its pixels let go from the start, for a
    // renderer that made its copy from the file itself (see releasePixels()).
    static Texture2D* createReleased(const std::string& fullPath, int width, int height, float contentScale = 1);

    int getPixelsWide() const { return pixels_.width; }
    int getPixelsHigh() const { return pixels_.height; }
    float getContentScale() const { return contentScale_; }
    Size getContentSize() const
    {
        return {static_cast<float>(pixels_.width) / contentScale_, static_cast<float>(pixels_.height) / contentScale_};
    }
    // Empty for textures made from images.
    const std::string& getPath() const { return path_; }
    // Null only when pixels that were let go cannot be read again (one log line).
    const std::uint32_t* pixels() const;
    // Lets go of the pixels when they can be read again from the file, for a
    // renderer that keeps a copy of its own; pixels() reads them back when
    // asked. Textures without a file keep theirs.
    void releasePixels() const;
    // Changes whenever the pixels do; never the same for two textures of a
    // process, so a frame that names the same serials shows the same pictures.
    std::uint64_t serial() const { return serial_; }
    // The renderer's copy, if it made one; the texture owns it.
    RendererTexture* rendererTexture() const { return rendererTexture_.get(); }
    void setRendererTexture(std::unique_ptr<RendererTexture> copy) const { rendererTexture_ = std::move(copy); }

    // Reads the file again; keeps the current pixels (and returns false) when
    // that fails. Textures without a file keep their pixels and return true.
    bool reload();
    // Takes the pixels of another file of the same picture at another scale
    // (same content size); false, keeping what it has, when they do not fit.
    bool replaceWith(TexturePixels pixels, const std::string& path, float contentScale);

    // Whether ".pvr"/".pvr.ccz" files without a premultiplied flag of their own
    // hold premultiplied colour. Process-wide, default false; set at start.
    static void setPvrImagesHavePremultipliedAlpha(bool premultiplied);
    static bool pvrImagesHavePremultipliedAlpha();

private:
    Texture2D(TexturePixels pixels, std::string path, float contentScale);

    // Empty once released; the size stays.
    mutable TexturePixels pixels_;
    std::string path_;
    float contentScale_;
    std::uint64_t serial_;
    mutable std::unique_ptr<RendererTexture> rendererTexture_;
};

} // namespace engine
