#include "engine/render/PvrCodec.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <zlib.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr std::size_t kCczHeaderSize = 16;
constexpr std::size_t kPvrHeaderSize = 52;
constexpr std::uint32_t kPvr3Magic = 0x03525650;
constexpr std::uint32_t kPvr2Tag = 0x21525650; // "PVR!"
constexpr std::uint32_t kPvr2FormatRgba8888 = 0x12;
constexpr std::uint32_t kPvr2FormatMask = 0xFF;
constexpr std::uint32_t kPvr3FlagPremultiplied = 0x02;
constexpr std::uint64_t kPvr3FormatRgba8888 = 0x0808080861626772ull; // 'r','g','b','a' then 8,8,8,8 bits
constexpr std::uint32_t kPvr3ChannelUnsignedByteNormalised = 0;
constexpr int kMaxSide = 16384;
// Deflate never compresses better than about 1032:1; a larger claim is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kMaxUncompressed = std::uint64_t{kMaxSide} * kMaxSide * 4 + (1u << 20);

std::uint32_t readLe32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint64_t readLe64(const std::uint8_t* p)
{
    return std::uint64_t{readLe32(p)} | std::uint64_t{readLe32(p + 4)} << 32;
}

std::uint32_t readBe32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

std::uint16_t readBe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

void writeLe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void writeBe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic)
{
    const std::size_t length = std::strlen(magic);
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// Turns RGBA8888 texels, in place, into premultiplied pixels. Premultiplied
// input is clamped so no colour exceeds its alpha; blending relies on that.
void premultiplyInPlace(std::span<std::uint32_t> pixels, bool premultiplied)
{
    for (std::uint32_t& pixel : pixels) {
        const auto* texel = reinterpret_cast<const std::uint8_t*>(&pixel);
        const unsigned alpha = texel[3];
        unsigned rgb[3];
        for (int channel = 0; channel < 3; ++channel) {
            rgb[channel]
                = premultiplied ? std::min<unsigned>(texel[channel], alpha) : (texel[channel] * alpha + 127) / 255;
        }
        pixel = rgb[0] | rgb[1] << 8 | rgb[2] << 16 | alpha << 24;
    }
}

// Pixels of the layout's size, their bytes left for the caller to fill.
TexturePixels unfilledPixels(int width, int height)
{
    TexturePixels result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return result;
}

bool validSize(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Where a PVR's RGBA8888 pixels lie, from its header.
struct PvrLayout {
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    // From the start of the PVR data.
    std::size_t pixelOffset = 0;
};

// header holds kPvrHeaderSize bytes of a PVR of totalLength bytes.
std::optional<PvrLayout> layoutOfPvr2(
    const std::uint8_t* header, std::uint64_t totalLength, const std::string& name, bool premultiplied)
{
    const std::uint32_t headerLength = readLe32(header);
    const std::uint32_t height = readLe32(header + 4);
    const std::uint32_t width = readLe32(header + 8);
    const std::uint32_t flags = readLe32(header + 16);
    const std::uint32_t dataLength = readLe32(header + 20);
    if (headerLength != kPvrHeaderSize) {
        ENGINE_LOG_ERROR("PVR %s: header length %u, expected %zu", name.c_str(), headerLength, kPvrHeaderSize);
        return std::nullopt;
    }
    if ((flags & kPvr2FormatMask) != kPvr2FormatRgba8888) {
        ENGINE_LOG_ERROR(
            "PVR %s: unsupported pixel format 0x%x (only RGBA8888)", name.c_str(), flags & kPvr2FormatMask);
        return std::nullopt;
    }
    if (!validSize(width, height)) {
        ENGINE_LOG_ERROR("PVR %s: bad dimensions %ux%u", name.c_str(), width, height);
        return std::nullopt;
    }
    const std::uint64_t needed = std::uint64_t{width} * height * 4;
    if (dataLength < needed || totalLength - kPvrHeaderSize < needed) {
        ENGINE_LOG_ERROR("PVR %s: %llu bytes of pixel data for %ux%u (needs %llu)", name.c_str(),
            static_cast<unsigned long long>(totalLength - kPvrHeaderSize), width, height,
            static_cast<unsigned long long>(needed));
        return std::nullopt;
    }
    return PvrLayout{static_cast<int>(width), static_cast<int>(height), premultiplied, kPvrHeaderSize};
}

std::optional<PvrLayout> layoutOfPvr3(
    const std::uint8_t* header, std::uint64_t totalLength, const std::string& name, bool premultipliedWithoutFlag)
{
    const std::uint32_t flags = readLe32(header + 4);
    const std::uint64_t format = readLe64(header + 8);
    const std::uint32_t channelType = readLe32(header + 20);
    const std::uint32_t height = readLe32(header + 24);
    const std::uint32_t width = readLe32(header + 28);
    const std::uint32_t depth = readLe32(header + 32);
    const std::uint32_t metadataSize = readLe32(header + 48);
    if (format != kPvr3FormatRgba8888 || channelType != kPvr3ChannelUnsignedByteNormalised) {
        ENGINE_LOG_ERROR("PVR %s: unsupported pixel format 0x%llx, channel type %u (only RGBA8888)", name.c_str(),
            static_cast<unsigned long long>(format), channelType);
        return std::nullopt;
    }
    if (!validSize(width, height) || depth > 1) {
        ENGINE_LOG_ERROR("PVR %s: bad dimensions %ux%ux%u", name.c_str(), width, height, depth);
        return std::nullopt;
    }
    const std::uint64_t needed = std::uint64_t{width} * height * 4;
    const std::uint64_t available = totalLength - kPvrHeaderSize;
    if (metadataSize > available || available - metadataSize < needed) {
        ENGINE_LOG_ERROR("PVR %s: %llu bytes after the header for %u bytes of metadata and %ux%u pixels", name.c_str(),
            static_cast<unsigned long long>(available), metadataSize, width, height);
        return std::nullopt;
    }
    const bool premultiplied = (flags & kPvr3FlagPremultiplied) != 0 || premultipliedWithoutFlag;
    return PvrLayout{static_cast<int>(width), static_cast<int>(height), premultiplied, kPvrHeaderSize + metadataSize};
}

std::optional<PvrLayout> layoutOf(
    const std::uint8_t* header, std::uint64_t totalLength, const std::string& name, bool premultipliedWithoutFlag)
{
    if (readLe32(header) == kPvr3Magic)
        return layoutOfPvr3(header, totalLength, name, premultipliedWithoutFlag);
    if (readLe32(header + 44) == kPvr2Tag)
        return layoutOfPvr2(header, totalLength, name, premultipliedWithoutFlag);
    ENGINE_LOG_ERROR("PVR %s: not a PVR file (no version 2 or 3 magic)", name.c_str());
    return std::nullopt;
}

std::optional<TexturePixels> readPlain(
    std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag)
{
    if (bytes.size() < kPvrHeaderSize) {
        ENGINE_LOG_ERROR("PVR %s: %zu bytes, too short for a header", name.c_str(), bytes.size());
        return std::nullopt;
    }
    const auto layout = layoutOf(bytes.data(), bytes.size(), name, premultipliedWithoutFlag);
    if (!layout)
        return std::nullopt;
    TexturePixels pixels = unfilledPixels(layout->width, layout->height);
    std::memcpy(pixels.pixels.data(), bytes.data() + layout->pixelOffset, pixels.pixels.size() * 4);
    premultiplyInPlace(pixels.pixels, layout->premultiplied);
    return pixels;
}

} // namespace

// The zlib stream of a CCZ file, inflated piece by piece into the caller's
// buffers and never past the length the wrapper declares, so that the
// pixels are inflated where they stay.
class CczStream {
public:
    CczStream(std::span<const std::uint8_t> compressed, std::uint32_t declared, const std::string& name)
        : declared_(declared)
        , name_(name)
    {
        started_ = inflateInit(&stream_) == Z_OK;
        if (!started_)
            ENGINE_LOG_ERROR("CCZ %s: zlib would not start", name.c_str());
        stream_.next_in = const_cast<Bytef*>(compressed.data());
        stream_.avail_in = static_cast<uInt>(compressed.size());
    }
    ~CczStream()
    {
        if (started_)
            inflateEnd(&stream_);
    }
    CczStream(const CczStream&) = delete;
    CczStream& operator=(const CczStream&) = delete;

    bool started() const { return started_; }
    // Fills all of out; false, after one log line, when the stream cannot.
    bool read(std::span<std::uint8_t> out)
    {
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        while (stream_.avail_out > 0) {
            if (ended_)
                return failed();
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                ended_ = true;
            else if (status != Z_OK)
                return failed();
        }
        return true;
    }
    // Reads and drops count bytes.
    bool skip(std::uint64_t count)
    {
        std::uint8_t scratch[4096];
        while (count > 0) {
            const std::size_t piece = std::min<std::uint64_t>(count, sizeof scratch);
            if (!read({scratch, piece}))
                return false;
            count -= piece;
        }
        return true;
    }
    // After all the declared bytes: whether the stream ends there (one log line if not).
    bool endsHere()
    {
        if (!ended_) {
            std::uint8_t more = 0;
            stream_.next_out = &more;
            stream_.avail_out = 1;
            ended_ = inflate(&stream_, Z_FINISH) == Z_STREAM_END && stream_.avail_out == 1;
        }
        return ended_ && stream_.total_out == declared_ ? true : failed();
    }

private:
    bool failed()
    {
        const uLong produced = stream_.total_out;
        const char* problem = ended_ && produced < declared_ ? "shorter than declared"
            : produced > declared_                           ? "longer than declared"
                                                             : "damaged or truncated";
        ENGINE_LOG_ERROR("CCZ %s: zlib data %s (%lu of %u bytes)", name_.c_str(), problem,
            std::min<uLong>(produced, declared_), declared_);
        return false;
    }

    z_stream stream_{};
    std::uint32_t declared_;
    const std::string& name_;
    bool started_ = false;
    bool ended_ = false;
};

PvrCczRows::PvrCczRows(std::span<const std::uint8_t> bytes, std::uint32_t length, std::string name)
    : name_(std::move(name))
    , stream_(std::make_unique<CczStream>(bytes.subspan(kCczHeaderSize), length, name_))
    , length_(length)
{
}

PvrCczRows::~PvrCczRows() = default;

std::unique_ptr<PvrCczRows> PvrCczRows::open(
    std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag)
{
    if (bytes.size() < kCczHeaderSize) {
        ENGINE_LOG_ERROR("CCZ %s: %zu bytes, too short for a header", name.c_str(), bytes.size());
        return nullptr;
    }
    if (!startsWith(bytes, "CCZ!")) {
        ENGINE_LOG_ERROR("CCZ %s: no CCZ magic", name.c_str());
        return nullptr;
    }
    const std::uint16_t compression = readBe16(bytes.data() + 4);
    const std::uint32_t length = readBe32(bytes.data() + 12);
    if (compression != 0) {
        ENGINE_LOG_ERROR("CCZ %s: unsupported compression type %u (only zlib)", name.c_str(), compression);
        return nullptr;
    }
    const std::uint64_t compressedSize = bytes.size() - kCczHeaderSize;
    if (length == 0 || length > kMaxUncompressed || length > compressedSize * kMaxDeflateRatio) {
        ENGINE_LOG_ERROR("CCZ %s: implausible uncompressed length %u for %llu compressed bytes", name.c_str(), length,
            static_cast<unsigned long long>(compressedSize));
        return nullptr;
    }
    if (length < kPvrHeaderSize) {
        ENGINE_LOG_ERROR("PVR %s: %u bytes, too short for a header", name.c_str(), length);
        return nullptr;
    }
    std::unique_ptr<PvrCczRows> rows(new PvrCczRows(bytes, length, name));
    std::uint8_t header[kPvrHeaderSize];
    if (!rows->stream_->started() || !rows->stream_->read(header))
        return nullptr;
    const auto layout = layoutOf(header, length, name, premultipliedWithoutFlag);
    if (!layout || !rows->stream_->skip(layout->pixelOffset - kPvrHeaderSize))
        return nullptr;
    rows->width_ = layout->width;
    rows->height_ = layout->height;
    rows->premultiplied_ = layout->premultiplied;
    rows->pixelEnd_
        = layout->pixelOffset + std::uint64_t{4} * static_cast<std::uint64_t>(layout->width) * layout->height;
    return rows;
}

bool PvrCczRows::read(std::span<std::uint32_t> out)
{
    const std::size_t rows = out.size() / static_cast<std::size_t>(width_);
    if (out.size() % static_cast<std::size_t>(width_) != 0 || rows > static_cast<std::size_t>(height_ - rowsRead_)) {
        ENGINE_LOG_ERROR(
            "PVR %s: %zu words asked for past its %dx%d pixels", name_.c_str(), out.size(), width_, height_);
        return false;
    }
    if (!stream_->read({reinterpret_cast<std::uint8_t*>(out.data()), out.size() * 4}))
        return false;
    premultiplyInPlace(out, premultiplied_);
    rowsRead_ += static_cast<int>(rows);
    // What follows the pixels (further levels) is read through, so a damaged end shows.
    return rowsRead_ < height_ || (stream_->skip(length_ - pixelEnd_) && stream_->endsHere());
}

namespace {

std::optional<TexturePixels> readCcz(
    std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag)
{
    const auto rows = PvrCczRows::open(bytes, name, premultipliedWithoutFlag);
    if (!rows)
        return std::nullopt;
    TexturePixels pixels = unfilledPixels(rows->width(), rows->height());
    if (!rows->read(pixels.pixels))
        return std::nullopt;
    return pixels;
}

} // namespace

std::optional<TexturePixels> PvrCodec::read(
    std::span<const std::uint8_t> bytes, const std::string& name, bool premultipliedWithoutFlag)
{
    if (startsWith(bytes, "CCZp")) {
        ENGINE_LOG_ERROR("CCZ %s: encrypted archives are not supported", name.c_str());
        return std::nullopt;
    }
    if (!startsWith(bytes, "CCZ!"))
        return readPlain(bytes, name, premultipliedWithoutFlag);
    return readCcz(bytes, name, premultipliedWithoutFlag);
}

std::vector<std::uint8_t> PvrCodec::encodePvr(const Image& image)
{
    const TexturePixels pixels = TexturePixels::fromImage(image);
    std::vector<std::uint8_t> out;
    out.reserve(kPvrHeaderSize + pixels.pixels.size() * 4);
    writeLe32(out, kPvr3Magic);
    writeLe32(out, kPvr3FlagPremultiplied);
    writeLe32(out, static_cast<std::uint32_t>(kPvr3FormatRgba8888));
    writeLe32(out, static_cast<std::uint32_t>(kPvr3FormatRgba8888 >> 32));
    writeLe32(out, 0); // linear RGB colour space
    writeLe32(out, kPvr3ChannelUnsignedByteNormalised);
    writeLe32(out, static_cast<std::uint32_t>(pixels.height));
    writeLe32(out, static_cast<std::uint32_t>(pixels.width));
    writeLe32(out, 1); // depth
    writeLe32(out, 1); // surfaces
    writeLe32(out, 1); // faces
    writeLe32(out, 1); // mipmap levels
    writeLe32(out, 0); // metadata size
    for (const std::uint32_t pixel : pixels.pixels)
        writeLe32(out, pixel);
    return out;
}

std::vector<std::uint8_t> PvrCodec::encodeCcz(const Image& image) { return wrapCcz(encodePvr(image)); }

std::vector<std::uint8_t> PvrCodec::wrapCcz(std::span<const std::uint8_t> payload)
{
    uLongf compressedSize = compressBound(static_cast<uLong>(payload.size()));
    std::vector<std::uint8_t> out;
    out.reserve(kCczHeaderSize + compressedSize);
    for (const char letter : {'C', 'C', 'Z', '!'})
        out.push_back(static_cast<std::uint8_t>(letter));
    writeBe32(out, 2); // zlib (0), version 2
    writeBe32(out, 0);
    writeBe32(out, static_cast<std::uint32_t>(payload.size()));
    out.resize(kCczHeaderSize + compressedSize);
    compress2(out.data() + kCczHeaderSize, &compressedSize, payload.data(), static_cast<uLong>(payload.size()),
        Z_BEST_COMPRESSION);
    out.resize(kCczHeaderSize + compressedSize);
    return out;
}

} // namespace engine
