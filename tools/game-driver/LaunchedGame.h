#pragma once

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "persistence/GameStates.h"

// The screen of that class at the top of the running scene, or null.
template <class Screen> Screen* runningScreen()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr)
        return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child.get()))
            return screen;
    }
    return nullptr;
}

// The application launched on the folders FileUtils names, its first frame
// stepped; null when the launch fails.
std::unique_ptr<GameApp> launchGame(std::unique_ptr<HostBridge> host, engine::TestDriver& driver);
// The scenes, then the application they reach, then the store (waiting for its writes).
void quitGame(std::unique_ptr<GameApp>& app);

// The real application on a data folder, offscreen, with frames of 1/60 s
// stepped as fast as the machine goes and input through the touch path.
class LaunchedGame {
public:
    // The first screen, the splash, takes this long to give way to the menu.
    static constexpr double kSplashSeconds = 9.5;

    explicit LaunchedGame(const std::string& dataDir);
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    bool launch();
    void quit();
    bool relaunch();

    engine::TestDriver& driver() { return driver_; }
    const engine::TestDriver& driver() const { return driver_; }
    GameStates& states() { return *app_->getGameStates(); }

    void tap(engine::Point point) { driver_.tap(point); }
    void tapKey(const std::string& key);
    void advance(double seconds) { driver_.advance(seconds); }
    void pressBack();

    template <class Screen> Screen* showing() const { return runningScreen<Screen>(); }
    template <class Layer> bool onStage() const
    {
        return !driver_.findAll([](engine::Node* node) { return dynamic_cast<Layer*>(node) != nullptr; }).empty();
    }

private:
    engine::TestDriver driver_;
    std::unique_ptr<GameApp> app_;
};
