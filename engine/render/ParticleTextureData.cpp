#include "engine/render/ParticleTextureData.h"

#include <array>
#include <zlib.h>

namespace engine {

namespace {

constexpr int kInvalid = -1;
constexpr int kSkip = -2;
constexpr int kPadding = -3;

constexpr std::array<int, 256> makeBase64Table()
{
    std::array<int, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    for (char blank : std::string_view(" \t\r\n\f\v"))
        table[static_cast<unsigned char>(blank)] = kSkip;
    table['='] = kPadding;
    return table;
}

constexpr std::array<int, 256> kBase64 = makeBase64Table();

bool isGzip(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

bool isZlib(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2)
        return false;
    const unsigned header = bytes[0] * 256u + bytes[1];
    return (bytes[0] & 0x0F) == Z_DEFLATED && (bytes[0] >> 4) <= 7 && header % 31 == 0;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ParticleTextureData::decodeBase64(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;
    bool padded = false;
    for (const char character : text) {
        const int value = kBase64[static_cast<unsigned char>(character)];
        if (value == kSkip)
            continue;
        if (value == kInvalid)
            return std::nullopt;
        if (value == kPadding) {
            padded = true;
            continue;
        }
        if (padded)
            return std::nullopt; // data after the padding
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 1)
        return std::nullopt;
    if (count == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ParticleTextureData::uncompress(std::span<const std::uint8_t> bytes)
{
    if (!isGzip(bytes) && !isZlib(bytes))
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());

    z_stream stream{};
    // 15 + 32: the largest window, with the gzip or zlib header detected.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::vector<std::uint8_t> output;
    std::array<std::uint8_t, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        output.insert(output.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        if (output.size() > kMaxInflatedBytes)
            break;
        // All input used and room left over, yet no stream end: truncated.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || output.size() > kMaxInflatedBytes)
        return std::nullopt;
    return output;
}

} // namespace engine
