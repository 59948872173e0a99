#include "engine/platform/codec/FontLocator.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

TEST(FontLocatorTest, FamiliesResolveToScalableFontFiles)
{
    const struct {
        const char* family;
        const char* file;
    } cases[] = {
        // fontconfig's metric-compatible alias.
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Liberation Sans", "LiberationSans-Regular.ttf"},
        {"Liberation Serif", "LiberationSerif-Regular.ttf"},
    };
    for (const auto& c : cases) {
        const std::string path = FontLocator::locate(c.family);
        EXPECT_EQ(fileName(path), c.file) << c.family;
        EXPECT_TRUE(fs::is_regular_file(path)) << c.family;
        EXPECT_EQ(FontLocator::locate(c.family), path) << c.family << " (cached)";
    }
}

TEST(FontLocatorTest, UnknownFamilyFallsBackToTheDefaultFace)
{
    const std::string path = FontLocator::locate("No Such Family Anywhere");
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
}

TEST(FontLocatorTest, ExistingFilesAreUsedAsTheyAre)
{
    const fs::path file
        = fs::temp_directory_path() / ("font-locator-" + std::to_string(std::random_device{}()) + ".bin");
    std::ofstream(file) << "not really a font";

    EXPECT_EQ(FontLocator::locate(file.string()), file.string());

    fs::remove(file);
}

TEST(FontLocatorTest, PathsThatAreNotFilesAreNotFound)
{
    for (const char* name : {"", "/no/such/folder/Font.ttf", "fonts/Missing.ttf", "Marker Felt.ttf", "Missing.OTF"})
        EXPECT_EQ(FontLocator::locate(name), "") << name;
}

} // namespace
} // namespace engine
