#include "engine/platform/codec/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SdlImageCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("sdl-image-codec-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning)
                logLines_.push_back(line);
        });
    }
    void TearDown() override
    {
        Log::setSink({});
        fs::remove_all(folder_);
    }

    static std::vector<std::uint8_t> readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Saves through SDL_image directly, so the decoder meets formats that
    // savePng never writes.
    std::vector<std::uint8_t> encodeWithSdl(SDL_Surface* surface, bool jpeg)
    {
        const fs::path path = folder_ / (jpeg ? "picture.jpg" : "picture.png");
        const int status = jpeg ? IMG_SaveJPG(surface, path.c_str(), 100) : IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        EXPECT_EQ(status, 0) << IMG_GetError();
        return readFile(path);
    }

    fs::path folder_;
    std::vector<std::string> logLines_;
};

Image gradient(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
            image.rgba.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
            image.rgba.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) & 0xff));
            // Every alpha level, including 0 with colour left in it.
            image.rgba.push_back(static_cast<std::uint8_t>((x + y * width) & 0xff));
        }
    }
    return image;
}

TEST_F(SdlImageCodecTest, SavedPngDecodesPixelForPixel)
{
    const Image original = gradient(37, 19);
    const fs::path path = folder_ / "round trip.png";

    ASSERT_TRUE(SdlImageCodec::savePng(original, path.string()));
    const std::optional<Image> decoded = SdlImageCodec::decode(readFile(path));

    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, original.width);
    EXPECT_EQ(decoded->height, original.height);
    EXPECT_EQ(decoded->rgba, original.rgba);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SdlImageCodecTest, DecodesOnSeveralThreadsAtOnce)
{
    const Image original = gradient(40, 30);
    const fs::path path = folder_ / "shared.png";
    ASSERT_TRUE(SdlImageCodec::savePng(original, path.string()));
    const std::vector<std::uint8_t> png = readFile(path);

    std::vector<int> matches(4, 0);
    std::vector<std::thread> threads;
    for (int& count : matches) {
        threads.emplace_back([&png, &original, &count] {
            for (int i = 0; i < 25; ++i) {
                const std::optional<Image> decoded = SdlImageCodec::decode(png);
                count += decoded && decoded->rgba == original.rgba ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(matches, (std::vector<int>(4, 25)));
}

TEST_F(SdlImageCodecTest, SavingReplacesTheFileAndLeavesNoTemporaryBehind)
{
    const fs::path path = folder_ / "shot.png";
    ASSERT_TRUE(SdlImageCodec::savePng(gradient(4, 4), path.string()));
    ASSERT_TRUE(SdlImageCodec::savePng(gradient(8, 2), path.string()));

    const std::optional<Image> decoded = SdlImageCodec::decode(readFile(path));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 8);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SdlImageCodecTest, RefusesImagesThatCannotBeSaved)
{
    Image mismatched = gradient(4, 4);
    mismatched.rgba.pop_back();
    const struct {
        const char* what;
        Image image;
        fs::path path;
    } cases[] = {
        {"empty image", Image{}, folder_ / "empty.png"},
        {"short pixel buffer", mismatched, folder_ / "short.png"},
        {"missing folder", gradient(4, 4), folder_ / "no such folder" / "x.png"},
    };
    for (const auto& c : cases) {
        logLines_.clear();
        EXPECT_FALSE(SdlImageCodec::savePng(c.image, c.path.string())) << c.what;
        EXPECT_EQ(logLines_.size(), 1u) << c.what;
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);
}

TEST_F(SdlImageCodecTest, PalettedPngBecomesRgbaWithTransparency)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(surface, nullptr);
    const SDL_Color colours[] = {{200, 10, 20, 255}, {0, 0, 255, 0}};
    SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
    static_cast<std::uint8_t*>(surface->pixels)[0] = 0;
    static_cast<std::uint8_t*>(surface->pixels)[1] = 1;
    SDL_SetColorKey(surface, SDL_TRUE, 1);

    const std::optional<Image> decoded = SdlImageCodec::decode(encodeWithSdl(surface, false));

    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->rgba.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded->rgba.begin(), decoded->rgba.begin() + 4),
        (std::vector<std::uint8_t>{200, 10, 20, 255}));
    EXPECT_EQ(decoded->rgba[7], 0);
}

TEST_F(SdlImageCodecTest, JpegDecodesToOpaqueRgba)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 140, 220));

    const std::optional<Image> decoded = SdlImageCodec::decode(encodeWithSdl(surface, true));

    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    ASSERT_EQ(decoded->rgba.size(), 16u * 8 * 4);
    for (std::size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i], 30, 4);
        EXPECT_NEAR(decoded->rgba[i + 1], 140, 4);
        EXPECT_NEAR(decoded->rgba[i + 2], 220, 4);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST_F(SdlImageCodecTest, UnreadableBytesGiveNothingAndOneLogLine)
{
    const fs::path path = folder_ / "good.png";
    ASSERT_TRUE(SdlImageCodec::savePng(gradient(64, 64), path.string()));
    const std::vector<std::uint8_t> png = readFile(path);
    const std::string text = "this is not a picture at all";
    std::vector<std::uint8_t> damaged = png;
    for (std::size_t i = 60; i < 90; ++i)
        damaged[i] ^= 0x5a;

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no bytes", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png",
            std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"png without its end", std::vector<std::uint8_t>(png.begin(), png.end() - 12)},
        {"png with damaged data", damaged},
    };
    for (const auto& c : cases) {
        logLines_.clear();
        EXPECT_FALSE(SdlImageCodec::decode(c.bytes).has_value()) << c.what;
        EXPECT_EQ(logLines_.size(), 1u) << c.what;
    }
}

} // namespace
} // namespace engine
