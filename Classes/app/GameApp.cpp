#include "app/GameApp.h"

#include <cstdlib>

#include "app/BuildSettings.h"
#include "app/NetStates.h"
#include "app/SplashScene.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "play/Config.h"

namespace {

GameApp* runningApp = nullptr;

constexpr const char* kRateUsUrl = "market://details?id=com.trelvio.games.sudoku";

} // namespace

GameApp::GameApp(std::unique_ptr<HostBridge> host)
    : host_(std::move(host))
{
    netStates = engine::autoreleased(new NetStates());
    appID = engine::String::create(BuildSettings::kApplicationId);
    runningApp = this;
}

GameApp::~GameApp()
{
    if (states)
        states->setIsStarting(false);
    states.reset();
    sound.reset();
    netStates.reset();
    config.reset();
    engine::SoundPlayer::instance().end();
    if (runningApp == this)
        runningApp = nullptr;
}

GameApp* GameApp::sharedGameApp() { return runningApp; }

bool GameApp::applicationDidFinishLaunching()
{
    engine::Texture2D::setPvrImagesHavePremultipliedAlpha(true);

    config = engine::autoreleased(new Config());
    sound = engine::autoreleased(new Sound());
    GameDataMananger::setIdentity(appID->getText(), getCurrentAppVersion());
    states = engine::autoreleased(new GameStates());

    states->setIsStarting(true);
    states->setgameState(0);
    if (!states->getIsFirstLauching()) {
        states->setIsDisplayTime(true);
        states->setIsAutoRemove(true);
        states->setIssAutoSelect(true);
        states->setIsMusicOn(true);
        states->setIsFirstLauching(true);
    }

    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.getView().setDesignResolutionSize({480, 800});

    engine::Scene* splash = SplashScene::scene();
    ENGINE_LOG_INFO("enter android splash scene!");
    director.runWithScene(splash);
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    engine::Director::instance().pause();
    engine::Director::instance().stopAnimation();
    if (sound)
        sound->stopSoundBackground();
    engine::SoundPlayer::instance().pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() { applicationDidBecomeActive(); }

void GameApp::applicationWillResignActive()
{
    engine::Director::instance().pause();
    engine::Director::instance().stopAnimation();
}

void GameApp::applicationDidBecomeActive()
{
    engine::Director::instance().resume();
    engine::Director::instance().startAnimation();
}

int GameApp::getRandomInt(int low, int high)
{
    const float unit = static_cast<float>(lrand48()) * 4.656613e-10f;
    return static_cast<int>(unit * static_cast<float>(high - low + 1) + static_cast<float>(low));
}

bool GameApp::getRandomBool(float percent) { return getRandomInt(0, 10001) / 100.0 < percent; }

engine::String* GameApp::getAppImageSavePath()
{
    return engine::String::create(engine::FileUtils::instance().getWritablePath());
}

int GameApp::isInternet() { return host_->isInternet(); }

bool GameApp::isInterAdShowed() { return host_->isInterAdOpened() != 0; }

bool GameApp::isInterAdReady() { return host_->isInterAdReady() != 0; }

void GameApp::showInterAd() { host_->showInterAdView(); }

void GameApp::showOrCloseAdMob(bool show, engine::Point) { host_->showAdView(show ? 1 : 0); }

void GameApp::openURL(engine::String* url)
{
    if (url != nullptr)
        host_->openURL(url->getText());
}

std::string GameApp::getCurrentAppVersion() { return host_->getVersion().value_or("1.0.0"); }

void GameApp::contactUs() { host_->contactUs(); }

void GameApp::openMoreGame() { openURL(engine::String::create(BuildSettings::kMoreGamesUrl)); }

void GameApp::openRateUS() { openURL(engine::String::create(kRateUsUrl)); }

bool GameApp::checkInstalledApplication(engine::String*) { return false; }

engine::Array* GameApp::getInstalledAppList() { return nullptr; }

void GameApp::trackerView(engine::String*) { }

void GameApp::setAdmobEnableTouch(bool) { }
