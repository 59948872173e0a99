#include "engine/render/PvrCodec.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// 3x2 with opaque, translucent and clear texels.
Image sampleImage()
{
    Image image;
    image.width = 3;
    image.height = 2;
    image.rgba = {255, 0, 0, 255, 10, 200, 30, 128, 0, 0, 255, 0, 255, 255, 255, 255, 90, 60, 30, 64, 1, 2, 3, 4};
    return image;
}

std::uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; }

void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putBe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// One straight-alpha texel (200, 100, 50, 128) as a version 3 file without the premultiplied flag.
Bytes straightPvr3()
{
    Image one;
    one.width = one.height = 1;
    one.rgba = {255, 255, 255, 255};
    Bytes bytes = PvrCodec::encodePvr(one);
    putLe32(bytes, 4, 0);
    putLe32(bytes, 52, pack(200, 100, 50, 128));
    return bytes;
}

// The same texel as a version 2 file (52-byte header, "PVR!" tag).
Bytes straightPvr2()
{
    Bytes bytes(56, 0);
    putLe32(bytes, 0, 52);
    putLe32(bytes, 4, 1); // height
    putLe32(bytes, 8, 1); // width
    putLe32(bytes, 16, 0x12); // RGBA8888
    putLe32(bytes, 20, 4); // data length
    putLe32(bytes, 24, 32); // bits per pixel
    putLe32(bytes, 44, 0x21525650); // "PVR!"
    putLe32(bytes, 48, 1);
    putLe32(bytes, 52, pack(200, 100, 50, 128));
    return bytes;
}

class PvrCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning)
                logLines_.push_back(line);
        });
    }
    void TearDown() override
    {
        Log::setSink({});
        Texture2D::setPvrImagesHavePremultipliedAlpha(false);
        if (!folder_.empty())
            fs::remove_all(folder_);
    }
    fs::path writeFile(const std::string& name, const Bytes& bytes)
    {
        if (folder_.empty()) {
            folder_ = fs::temp_directory_path() / ("pvr-codec-" + std::to_string(std::random_device{}()));
            fs::create_directories(folder_);
        }
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    AutoreleasePool pool_;
    std::vector<std::string> logLines_;
    fs::path folder_;
};

TEST_F(PvrCodecTest, CczRoundTripThroughTextureKeepsPremultipliedPixels)
{
    const Image image = sampleImage();
    const TexturePixels expected = TexturePixels::fromImage(image);
    ASSERT_EQ(expected.pixels[1], pack(5, 100, 15, 128));

    for (const auto& [name, bytes] : {std::pair{"sample.pvr.ccz", PvrCodec::encodeCcz(image)},
             std::pair{"sample.pvr", PvrCodec::encodePvr(image)}}) {
        RefPtr<Texture2D> texture = Texture2D::createWithFile(writeFile(name, bytes).string());
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->getPixelsWide(), 3);
        EXPECT_EQ(texture->getPixelsHigh(), 2);
        EXPECT_EQ(texture->getContentSize(), (Size{3, 2}));
        EXPECT_EQ(std::vector<std::uint32_t>(texture->pixels(), texture->pixels() + 6), expected.pixels) << name;
    }
    // The file says it is premultiplied, so the process-wide setting does not matter.
    Texture2D::setPvrImagesHavePremultipliedAlpha(true);
    const auto again = PvrCodec::read(PvrCodec::encodeCcz(image), "again", true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels, expected.pixels);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(PvrCodecTest, AlphaWithoutFlagFollowsTheProcessWideSetting)
{
    const std::uint32_t premultiplied = pack(100, 50, 25, 128);
    // Taken as premultiplied, colour above alpha is clamped so blending stays valid.
    const std::uint32_t takenAsIs = pack(128, 100, 50, 128);
    for (const auto& [name, bytes] : {std::pair{"v3", straightPvr3()}, std::pair{"v2", straightPvr2()}}) {
        const auto straight = PvrCodec::read(bytes, name, false);
        const auto declared = PvrCodec::read(PvrCodec::wrapCcz(bytes), name, true);
        ASSERT_TRUE(straight && declared) << name;
        EXPECT_EQ(straight->pixels, std::vector<std::uint32_t>{premultiplied}) << name;
        EXPECT_EQ(declared->pixels, std::vector<std::uint32_t>{takenAsIs}) << name;
    }

    Texture2D::setPvrImagesHavePremultipliedAlpha(true);
    EXPECT_TRUE(Texture2D::pvrImagesHavePremultipliedAlpha());
    RefPtr<Texture2D> texture
        = Texture2D::createWithFile(writeFile("game.pvr.ccz", PvrCodec::wrapCcz(straightPvr2())).string());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixels()[0], takenAsIs);
    EXPECT_TRUE(logLines_.empty());
}

// What lies around the pixels (a version 3 file's metadata, a version 2
// file's further mipmap levels) is passed over, plain or inflated.
TEST_F(PvrCodecTest, PixelsBetweenMetadataAndFurtherLevelsAreRead)
{
    Bytes withMetadata = straightPvr3();
    putLe32(withMetadata, 48, 12);
    withMetadata.insert(withMetadata.begin() + 52, 12, 0x77);
    Bytes withFurtherLevel = straightPvr2();
    putLe32(withFurtherLevel, 20, 8);
    withFurtherLevel.insert(withFurtherLevel.end(), {9, 9, 9, 9});
    const std::uint32_t premultiplied = pack(100, 50, 25, 128);
    for (const auto& [name, plain] :
        {std::pair{"metadata", withMetadata}, std::pair{"further level", withFurtherLevel}}) {
        for (const Bytes& bytes : {plain, PvrCodec::wrapCcz(plain)}) {
            const auto pixels = PvrCodec::read(bytes, name, false);
            ASSERT_TRUE(pixels) << name;
            EXPECT_EQ(pixels->pixels, std::vector<std::uint32_t>{premultiplied}) << name;
        }
    }
    EXPECT_TRUE(logLines_.empty());
}

struct DamagedCase {
    const char* name;
    std::function<Bytes()> make;
};

// The case by its name in test output, not as a dump of its bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

Bytes goodPvr() { return PvrCodec::encodePvr(sampleImage()); }

Bytes goodCcz() { return PvrCodec::encodeCcz(sampleImage()); }

Bytes withLe32(Bytes bytes, std::size_t at, std::uint32_t value)
{
    putLe32(bytes, at, value);
    return bytes;
}

std::vector<DamagedCase> damagedCases()
{
    return {
        {"Empty", [] { return Bytes{}; }},
        {"BadMagic",
            [] {
                Bytes b = goodCcz();
                b[3] = '?';
                return b;
            }},
        {"PlainGarbage", [] { return Bytes(100, 0x5A); }},
        {"CczHeaderOnly",
            [] {
                Bytes b = goodCcz();
                b.resize(16);
                return b;
            }},
        {"CczShorterThanHeader",
            [] {
                Bytes b = goodCcz();
                b.resize(10);
                return b;
            }},
        {"CczLengthTooLong",
            [] {
                Bytes b = goodCcz();
                putBe32(b, 12, static_cast<std::uint32_t>(goodPvr().size() + 1));
                return b;
            }},
        {"CczLengthTooShort",
            [] {
                Bytes b = goodCcz();
                putBe32(b, 12, static_cast<std::uint32_t>(goodPvr().size() - 1));
                return b;
            }},
        {"CczLengthAbsurd",
            [] {
                Bytes b = goodCcz();
                putBe32(b, 12, 0xFFFFFFFF);
                return b;
            }},
        {"CczTruncatedZlib",
            [] {
                Bytes b = goodCcz();
                b.resize(16 + (b.size() - 16) / 2);
                return b;
            }},
        {"CczCorruptZlib",
            [] {
                Bytes b = goodCcz();
                for (std::size_t i = 18; i < b.size(); ++i)
                    b[i] ^= 0xA5;
                return b;
            }},
        {"CczOtherCompression",
            [] {
                Bytes b = goodCcz();
                b[5] = 1;
                return b;
            }},
        {"CczEncrypted",
            [] {
                Bytes b = goodCcz();
                b[3] = 'p';
                return b;
            }},
        {"PvrTruncatedHeader",
            [] {
                Bytes b = goodPvr();
                b.resize(40);
                return b;
            }},
        {"PvrTruncatedPixels",
            [] {
                Bytes b = goodPvr();
                b.pop_back();
                return b;
            }},
        {"PvrHugeDimensions", [] { return withLe32(withLe32(goodPvr(), 24, 100000), 28, 100000); }},
        {"PvrLargeDimensionsFewBytes", [] { return withLe32(withLe32(goodPvr(), 24, 16384), 28, 16384); }},
        {"PvrHugeDimensionsInCcz", [] { return PvrCodec::wrapCcz(withLe32(goodPvr(), 28, 0x7FFFFFFF)); }},
        {"PvrZeroWidth", [] { return withLe32(goodPvr(), 28, 0); }},
        {"PvrMetadataPastEnd", [] { return withLe32(goodPvr(), 48, 1000); }},
        {"PvrCompressedFormat", [] { return withLe32(withLe32(goodPvr(), 8, 3), 12, 0); }}, // PVRTC 4bpp
        {"PvrFloatChannels", [] { return withLe32(goodPvr(), 20, 12); }},
        {"PvrVolume", [] { return withLe32(goodPvr(), 32, 4); }},
        {"Pvr2Rgb565", [] { return withLe32(straightPvr2(), 16, 0x13); }},
        {"Pvr2DataLengthShort", [] { return withLe32(straightPvr2(), 20, 3); }},
        {"Pvr2HugeDimensions", [] { return withLe32(withLe32(straightPvr2(), 4, 0xFFFFFFFF), 8, 0xFFFFFFFF); }},
        {"Pvr2BadHeaderLength", [] { return withLe32(straightPvr2(), 0, 44); }},
    };
}

class PvrCodecDamagedTest : public PvrCodecTest, public ::testing::WithParamInterface<DamagedCase> { };

TEST_P(PvrCodecDamagedTest, GivesNothingAndOneLogLine)
{
    EXPECT_FALSE(PvrCodec::read(GetParam().make(), GetParam().name, false));
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_.front().find(GetParam().name), std::string::npos) << logLines_.front();
}

INSTANTIATE_TEST_SUITE_P(Inputs, PvrCodecDamagedTest, ::testing::ValuesIn(damagedCases()),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PvrCodecTest, DamagedFileMakesNoTexture)
{
    Bytes bytes = goodCcz();
    bytes.resize(bytes.size() - 8);
    const fs::path path = writeFile("damaged.pvr.ccz", bytes);
    EXPECT_EQ(Texture2D::createWithFile(path.string()), nullptr);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_.front().find("damaged.pvr.ccz"), std::string::npos) << logLines_.front();
}

} // namespace
} // namespace engine
