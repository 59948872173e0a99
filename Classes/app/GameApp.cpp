#include "app/GameApp.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "app/NetStates.h"
#include "app/SplashScene.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/data/Array.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "network/NetworkSettings.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "play/Config.h"
#include "scores/ScoreInfoItem.h"
#include "scores/ScoreText.h"

namespace {

GameApp* runningApp = nullptr;

constexpr const char* kRateUsUrl = "market://details?id=com.trelvio.games.sudoku";

constexpr std::size_t kScoreListLength = 10;

// Where one difficulty keeps its best score and its local score list.
struct ScoreSlot {
    int (GameStates::*getBest)();
    void (GameStates::*setBest)(int);
    std::string (GameStates::*getList)();
    void (GameStates::*setList)(std::string);
};

const ScoreSlot* scoreSlot(GameMode mode)
{
    static const ScoreSlot slots[] = {
        {&GameStates::getbestScoreEasy, &GameStates::setbestScoreEasy, &GameStates::getScoreListEasy,
            &GameStates::setScoreListEasy},
        {&GameStates::getbestScoreMedium, &GameStates::setbestScoreMedium, &GameStates::getScoreListMedium,
            &GameStates::setScoreListMedium},
        {&GameStates::getbestScoreHard, &GameStates::setbestScoreHard, &GameStates::getScoreListHard,
            &GameStates::setScoreListHard},
        {&GameStates::getbestScoreExpert, &GameStates::setbestScoreExpert, &GameStates::getScoreListExpert,
            &GameStates::setScoreListExpert},
    };
    return mode >= GAMEMODE_EASY && mode <= GAMEMODE_EXPERT ? &slots[mode] : nullptr;
}

// Like atoi on the score field, but bounded: a number too large for an int
// holds the largest, a negative one 0, and no number at all 0.
int scoreField(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    if (first != last && *first == '+')
        ++first;
    long long score = 0;
    const auto [end, error] = std::from_chars(first, last, score);
    if (error == std::errc::result_out_of_range)
        score = *first == '-' ? 0 : std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp<long long>(score, 0, std::numeric_limits<int>::max()));
}

// "score,name" entries separated by "#"; entries without both fields are dropped.
engine::Array* parseScoreList(const std::string& text)
{
    engine::Array* items = engine::Array::create();
    std::vector<std::string> entries;
    split(text, entries, "#");
    for (const std::string& entry : entries) {
        std::vector<std::string> fields;
        split(entry, fields, ",");
        if (fields.size() >= 2)
            items->add(ScoreInfoItem::create(scoreField(fields[0]), fields[1]));
    }
    return items;
}

// Before the first lower score, so an equal score goes after the ones there.
void insertScore(engine::Array& items, ScoreInfoItem* item)
{
    std::size_t index = 0;
    while (index < items.count() && static_cast<ScoreInfoItem*>(items.objectAt(index))->getScore() >= item->getScore())
        ++index;
    items.insert(item, index);
}

std::string scoreListText(const engine::Array& items)
{
    std::string text;
    for (engine::Ref* object : items) {
        const auto* item = static_cast<ScoreInfoItem*>(object);
        if (!text.empty())
            text += "#";
        text += std::to_string(item->getScore()) + "," + item->getName();
    }
    return text;
}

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
    engine::NotificationCenter::instance().postNotification(kDidEnterBackgroundNotification);
    // The system may end a paused app without another word.
    GameDataMananger::flushShared();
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

void GameApp::openMoreGame() { openURL(engine::String::create(NetworkSettings::moreGamesUrl())); }

void GameApp::openRateUS() { openURL(engine::String::create(kRateUsUrl)); }

bool GameApp::checkInstalledApplication(engine::String*) { return false; }

engine::Array* GameApp::getInstalledAppList() { return nullptr; }

void GameApp::trackerView(engine::String* screen)
{
    // No analytics service is wired in; the log keeps the trail of screens.
    ENGINE_LOG_INFO("screen view: %s", screen != nullptr ? screen->getText().c_str() : "");
}

void GameApp::setAdmobEnableTouch(bool) { }

void GameApp::saveScore(int score, GameMode mode, engine::String* name)
{
    const std::string safeName
        = m_replace(m_replace(name != nullptr ? name->getText() : "", ",", "_", -1), "#", "_", -1);
    GameStates& record = *states;
    const ScoreSlot* slot = scoreSlot(mode);
    std::string listText;
    if (slot != nullptr) {
        if ((record.*slot->getBest)() < score)
            (record.*slot->setBest)(score);
        listText = (record.*slot->getList)();
    }
    engine::Array* items = parseScoreList(listText);
    insertScore(*items, ScoreInfoItem::create(score, safeName));
    while (items->count() > kScoreListLength)
        items->removeAt(kScoreListLength);
    if (slot != nullptr)
        (record.*slot->setList)(scoreListText(*items));
    record.setLastSubmitName(safeName);
}

int GameApp::getHeighScore(GameMode mode)
{
    const ScoreSlot* slot = scoreSlot(mode);
    return slot != nullptr ? (states.get()->*slot->getBest)() : 0;
}

void GameApp::submitScoreToScoreloop(int score, GameMode mode, engine::String*)
{
    host_->submitScore(score, mode, states->getScoreListEasy(), states->getScoreListMedium(),
        states->getScoreListHard(), states->getScoreListExpert());
    ENGINE_LOG_INFO("submitted score %d of mode %d to Scoreloop", score, mode);
}

void GameApp::showHeighScoreView()
{
    host_->openScoreboard(gameModeForModeNo(states->getModeNo()).value_or(GAMEMODE_EASY));
}
