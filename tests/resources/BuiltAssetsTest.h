#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "resources/ResourceManager.h"

// Tests over the assets the build made: the resource folder is the built
// asset folder, warnings and errors are collected in problems_, and the
// caches and resource lists are dropped afterwards.
class BuiltAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
        ResourceManager::purge();
        engine::Log::setSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning)
                problems_.push_back(line);
        });
    }
    void TearDown() override
    {
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        ResourceManager::purge();
        engine::Log::setSink({});
        engine::FileUtils::instance().setResourceDirectory("");
    }
    static ResourceManager& resources() { return *ResourceManager::defaultResourceManager(); }

    engine::TestDriver driver_;
    engine::AutoreleasePool pool_;
    std::vector<std::string> problems_;
};
