#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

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

// An immutable picture drawn by a Renderer. Content size in points equals the
// pixel size. Main thread only (make pixels elsewhere with TexturePixels).
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image);
    // Takes decoded pixels; path (may be empty) is what reload() reads again.
    static Texture2D* createWithPixels(TexturePixels pixels, const std::string& path);
    // A full path; nullptr (after one log line) when it cannot be read.
    static Texture2D* createWithFile(const std::string& fullPath);

    int getPixelsWide() const { return pixels_.width; }
    int getPixelsHigh() const { return pixels_.height; }
    Size getContentSize() const { return {static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)}; }
    // Empty for textures made from images.
    const std::string& getPath() const { return path_; }
    const std::uint32_t* pixels() const { return pixels_.pixels.data(); }
    // Changes whenever the pixels do; never the same for two textures of a
    // process, so a frame that names the same serials shows the same pictures.
    std::uint64_t serial() const { return serial_; }
    // The renderer's copy, if it made one; the texture owns it.
    RendererTexture* rendererTexture() const { return rendererTexture_.get(); }
    void setRendererTexture(std::unique_ptr<RendererTexture> copy) const { rendererTexture_ = std::move(copy); }

    // Reads the file again; keeps the current pixels (and returns false) when
    // that fails. Textures without a file keep their pixels and return true.
    bool reload();

    // Whether ".pvr"/".pvr.ccz" files without a premultiplied flag of their own
    // hold premultiplied colour. Process-wide, default false; set at start.
    static void setPvrImagesHavePremultipliedAlpha(bool premultiplied);
    static bool pvrImagesHavePremultipliedAlpha();

private:
    Texture2D(TexturePixels pixels, std::string path);

    TexturePixels pixels_;
    std::string path_;
    std::uint64_t serial_;
    mutable std::unique_ptr<RendererTexture> rendererTexture_;
};

} // namespace engine
