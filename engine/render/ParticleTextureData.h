#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// The two encodings a particle property list wraps its embedded picture in.
// Pure functions, thread-safe; they do not log.
class ParticleTextureData {
public:
    // Standard base64; whitespace is skipped, padding is optional. Nullopt
    // for any other character or a truncated group.
    static std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
    // Inflates gzip or zlib data (the header tells which); other bytes come
    // back as they are. Nullopt for corrupt or truncated compressed data, or
    // data that inflates beyond kMaxInflatedBytes.
    static std::optional<std::vector<std::uint8_t>> uncompress(std::span<const std::uint8_t> bytes);

    static constexpr std::size_t kMaxInflatedBytes = 64u << 20;
};

} // namespace engine
