#pragma once

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "LaunchedGame.h"
#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestDriver.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "resources/ResourceManager.h"

// A launched application over a fresh data folder and the built assets.
class LaunchedAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir_ = std::filesystem::temp_directory_path() / ("launched-app-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir_);
        engine::FileUtils::instance().setWritablePath(dataDir_.string());
        engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
        ResourceManager::purge();
        launch();
    }
    void TearDown() override
    {
        engine::Log::setSink({});
        quit();
        engine::FileUtils::instance().setResourceDirectory("");
        std::filesystem::remove_all(dataDir_);
    }
    virtual std::unique_ptr<HostBridge> makeHost() { return std::make_unique<DesktopHost>("true"); }

    // Quits and starts again on the same data.
    void relaunch()
    {
        quit();
        launch();
    }

    // Starts again on what the disk holds at this moment, as after a kill:
    // what the ending of the running scenes saves does not reach it.
    void relaunchAsAfterAKill()
    {
        GameDataMananger::flushShared();
        const std::filesystem::path copy = dataDir_.string() + "-killed";
        std::filesystem::copy(dataDir_, copy, std::filesystem::copy_options::recursive);
        quit();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::rename(copy, dataDir_);
        launch();
    }

    // Keeps the lines logged from here on, instead of printing them. Worker
    // threads log too (texture decodes, downloads), hence the lock.
    void captureLog()
    {
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) {
            const std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
    }
    std::vector<std::string> loggedLines() const
    {
        const std::lock_guard lock(logMutex_);
        return log_;
    }
    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = loggedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    GameStates& states() { return *app_->getGameStates(); }
    Config& config() { return *app_->getConfig(); }

    std::filesystem::path dataDir_;
    engine::TestDriver driver_;
    std::unique_ptr<GameApp> app_;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;

    void launch()
    {
        app_ = launchGame(makeHost(), driver_);
        ASSERT_NE(app_, nullptr);
    }
    void quit() { quitGame(app_); }
};
