#include "engine/platform/codec/SdlFontFace.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/codec/SdlImageCodec.h"

namespace engine {
namespace {

int opaquePixels(const Image& image)
{
    int count = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        count += image.rgba[i] == 255 ? 1 : 0;
    return count;
}

TEST(SdlFontFaceTest, RendersWhiteTextWithCoverageInAlpha)
{
    const std::unique_ptr<SdlFontFace> face = SdlFontFace::open("Arial", 32);
    ASSERT_NE(face, nullptr);

    const Image image = face->render("Sudoku 123");

    ASSERT_FALSE(image.empty());
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    EXPECT_GT(opaquePixels(image), 50);
    bool someTransparent = false;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        someTransparent = someTransparent || image.rgba[i + 3] == 0;
        if (image.rgba[i + 3] != 0) {
            EXPECT_EQ(image.rgba[i], 255);
            EXPECT_EQ(image.rgba[i + 1], 255);
            EXPECT_EQ(image.rgba[i + 2], 255);
        }
    }
    EXPECT_TRUE(someTransparent);
    const Size measured = face->measure("Sudoku 123");
    EXPECT_EQ(measured.width, static_cast<float>(image.width));
    EXPECT_EQ(measured.height, static_cast<float>(image.height));

    std::filesystem::create_directories(TEST_OUTPUT_DIR);
    EXPECT_TRUE(SdlImageCodec::savePng(image, std::string(TEST_OUTPUT_DIR) + "/SdlFontFace-Sudoku123.png"));
}

TEST(SdlFontFaceTest, WidthGrowsWithTextAndHeightWithPixelSize)
{
    const std::unique_ptr<SdlFontFace> small = SdlFontFace::open("Liberation Sans", 16);
    const std::unique_ptr<SdlFontFace> large = SdlFontFace::open("Liberation Sans", 48);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);

    float previous = 0;
    for (const char* text : {"1", "12", "123", "1234 5678"}) {
        const float width = small->measure(text).width;
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_GT(large->lineHeight(), 2 * small->lineHeight());
    EXPECT_GT(large->measure("123").width, 2 * small->measure("123").width);
    EXPECT_GE(small->lineHeight(), 16);
}

TEST(SdlFontFaceTest, EmptyTextIsZeroWideAndRendersNothing)
{
    const std::unique_ptr<SdlFontFace> face = SdlFontFace::open("Arial", 20);
    ASSERT_NE(face, nullptr);

    EXPECT_EQ(face->measure(""), (Size{0, static_cast<float>(face->lineHeight())}));
    EXPECT_TRUE(face->render("").empty());
}

TEST(SdlFontFaceTest, FontsThatCannotBeOpenedGiveNullAndOneLogLine)
{
    std::vector<std::string> lines;
    Log::setSink([&lines](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning)
            lines.push_back(line);
    });
    // An existing file that is not a font.
    const std::string notAFont = std::filesystem::path(__FILE__).string();

    for (const std::string& name : {std::string("/no/such/font.ttf"), std::string("fonts/Missing.ttf"), notAFont}) {
        lines.clear();
        EXPECT_EQ(SdlFontFace::open(name, 24), nullptr) << name;
        EXPECT_EQ(lines.size(), 1u) << name;
    }
    Log::setSink({});
}

} // namespace
} // namespace engine
