#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "resources/ResourceManager.h"

namespace resourcetest {

// One <key>/<string> pair of a dictionary.
inline std::string stringEntry(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

// A property list whose root dictionary holds the given entries (XML text).
inline std::string plistDocument(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
        + entries + "</dict>\n</plist>\n";
}

// A fresh resource folder per test, warning and error lines captured, and a
// ResourceManager that reads the folder's lists on its first use.
class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("resources-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        engine::FileUtils::instance().setResourceDirectory(folder_.string());
        ResourceManager::purge();
        engine::Log::setSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning)
                logLines_.push_back(line);
        });
    }
    void TearDown() override
    {
        ResourceManager::purge();
        engine::Log::setSink({});
        engine::FileUtils::instance().setResourceDirectory("");
        std::filesystem::remove_all(folder_);
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
    void writeResourceNames(const std::string& entries) const
    {
        write("ResourcesMapping.plist", plistDocument(entries));
    }
    void writeItemPositions(const std::string& entries) const
    {
        write("gameitemposition.plist", plistDocument(entries));
    }
    static ResourceManager& resources() { return *ResourceManager::defaultResourceManager(); }

    engine::AutoreleasePool pool_;
    std::filesystem::path folder_;
    std::vector<std::string> logLines_;
};

} // namespace resourcetest
