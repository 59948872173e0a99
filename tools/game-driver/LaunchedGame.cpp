#include "LaunchedGame.h"

#include "app/DesktopHost.h"
#include "engine/data/FileUtils.h"
#include "network/NetworkSettings.h"
#include "network/RecommendLayer.h"
#include "persistence/GameDataMananger.h"
#include "resources/ResourceManager.h"
#include "scenes/SplashScene.h"

LaunchedGame::LaunchedGame(const std::string& dataDir)
{
    engine::FileUtils::instance().setWritablePath(dataDir);
    engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
    // Nothing listens there: the banner stays on its own picture.
    NetworkSettings::setCatalogueUrl("http://127.0.0.1:9/catalogue.json");
    ResourceManager::purge();
}

LaunchedGame::~LaunchedGame()
{
    quit();
    RecommendLayer::resetShared();
    NetworkSettings::reset();
}

bool LaunchedGame::launch()
{
    app_ = std::make_unique<GameApp>(std::make_unique<DesktopHost>("true"), &SplashScene::scene);
    if (!app_->applicationDidFinishLaunching())
        return false;
    driver_.step();
    return true;
}

void LaunchedGame::quit()
{
    if (!app_)
        return;
    // The scenes go before the application they reach.
    engine::Director::instance().reset();
    app_.reset();
    GameDataMananger::resetShared();
}

bool LaunchedGame::relaunch()
{
    quit();
    return launch();
}

void LaunchedGame::tapKey(const std::string& key)
{
    driver_.tap(ResourceManager::defaultResourceManager()->getItemPosition(key));
}

void LaunchedGame::pressBack()
{
    driver_.pressBack();
    driver_.step();
}
