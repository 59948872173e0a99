#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class CczStream;

// The pixels of a CCZ-wrapped PVR, inflated a band of rows at a time where
// the reader wants them, premultiplied as PvrCodec::read gives them. Reading
// the last row also checks that the data ends where the wrapper says. The
// bytes must outlive it.
class PvrCczRows final : public TextureRows {
public:
    // Null, after one log line, when the bytes are no CCZ PVR that read() takes.
    static std::unique_ptr<PvrCczRows> open(
        std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag);
    ~PvrCczRows() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool read(std::span<std::uint32_t> out) override;

private:
    PvrCczRows(std::span<const std::uint8_t> bytes, std::uint32_t length, std::string name);

    std::string name_;
    std::unique_ptr<CczStream> stream_;
    std::uint32_t length_;
    // Where the pixels end in the inflated data.
    std::uint64_t pixelEnd_ = 0;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool premultiplied_ = false;
};

// Reads and writes PVR textures in RGBA8888: plain PVR version 2 or 3, or
// either inside a CCZ wrapper (zlib). Sizes in headers are checked against
// the data before anything is allocated. Stateless and thread-safe.
class PvrCodec {
public:
    // Reads a ".pvr" or ".pvr.ccz" file's bytes (told apart by their magic).
    // premultipliedWithoutFlag says whether colour is premultiplied when the
    // file does not say so itself (version 2 never does). name is only for
    // the log. Failure logs one line and gives nothing.
    static std::optional<TexturePixels> read(
        std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag);

    // A premultiplied RGBA8888 PVR version 3, flagged premultiplied.
    static std::vector<std::uint8_t> encodePvr(const Image& image);
    // The same wrapped in CCZ.
    static std::vector<std::uint8_t> encodeCcz(const Image& image);
    // Wraps any bytes in CCZ (zlib); lets tests build damaged inputs.
    static std::vector<std::uint8_t> wrapCcz(std::span<const std::uint8_t> payload);
};

} // namespace engine
