#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "engine/data/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"

// A launched application over a fresh data folder and the built assets.
class LaunchedAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir_ = std::filesystem::temp_directory_path() / ("launched-app-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir_);
        engine::FileUtils::instance().setWritablePath(dataDir_.string());
        engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
        app_ = std::make_unique<GameApp>(makeHost());
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        driver_.step();
    }
    void TearDown() override
    {
        app_.reset();
        GameDataMananger::resetShared();
        engine::FileUtils::instance().setResourceDirectory("");
        std::filesystem::remove_all(dataDir_);
    }
    virtual std::unique_ptr<HostBridge> makeHost() { return std::make_unique<DesktopHost>("true"); }

    GameStates& states() { return *app_->getGameStates(); }
    Config& config() { return *app_->getConfig(); }

    std::filesystem::path dataDir_;
    engine::TestDriver driver_;
    std::unique_ptr<GameApp> app_;
};
