#include "scenes/SDGameOverScene.h"

#include <string>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "persistence/GameStates.h"
#include "play/Config.h"
#include "play/SDPlayScene.h"
#include "resources/ResourceManager.h"
#include "scenes/SDSelectScene.h"
#include "scenes/SceneResources.h"

namespace {

constexpr int kMostMistakesOfAWin = 3;
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kRed{255, 0, 0};

struct DifficultyRecord {
    int bestScore = 0;
    int winStreak = 0;
};

DifficultyRecord recordOf(GameStates& states)
{
    switch (states.getModeNo()) {
    case MODENO_EASY:
        return {states.getbestScoreEasy(), states.getwinStreakEasy()};
    case MODENO_MEDIUM:
        return {states.getbestScoreMedium(), states.getwinStreakMedium()};
    case MODENO_HARD:
        return {states.getbestScoreHard(), states.getwinStreakHard()};
    case MODENO_EXPERT:
        return {states.getbestScoreExpert(), states.getwinStreakExpert()};
    default:
        return {};
    }
}

} // namespace

engine::Scene* SDGameOverScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (SDGameOverScene* layer = create())
        scene->addChild(layer);
    return scene;
}

SDGameOverScene* SDGameOverScene::create()
{
    auto* layer = new SDGameOverScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool SDGameOverScene::init()
{
    if (!Layer::init())
        return false;
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("GameOverScene.plist");

    const engine::Size window = engine::Director::instance().getWinSize();
    background_ = SceneResources::sprite("over_scene_background");
    if (background_) {
        background_->setPosition(window.width / 2, window.height / 2);
        addChild(background_.get());
    }
    addNumbers();

    const Config& config = *GameApp::sharedGameApp()->getConfig();
    result_ = SceneResources::sprite(config.isGameLost ? "over_scene_lost" : "over_scene_won");
    if (result_) {
        result_->setPosition(config.isGameLost ? engine::Point{240, 580} : engine::Point{240, 585});
        addChild(result_.get());
    }
    Sound& sound = *GameApp::sharedGameApp()->getSound();
    if (config.isGameLost)
        sound.playFillFailOne();
    else
        sound.playSuccessover();

    addButtons();
    setKeypadEnabled(true);
    return true;
}

void SDGameOverScene::addNumbers()
{
    const Config& config = *GameApp::sharedGameApp()->getConfig();
    const DifficultyRecord record = recordOf(*GameApp::sharedGameApp()->getGameStates());
    const struct {
        engine::RefPtr<engine::Label>& label;
        int value;
        engine::Point position;
        engine::Color3B colour;
    } numbers[] = {
        {mistakeLabel_, config.mistakeCount, {292, 534}, config.mistakeCount > kMostMistakesOfAWin ? kRed : kBlack},
        {scoreLabel_, config.currentScore, {292, 500}, kBlack},
        {bestScoreLabel_, record.bestScore, {292, 464}, kBlack},
        {winStreakLabel_, record.winStreak, {292, 432}, kBlack},
    };
    for (const auto& number : numbers) {
        number.label = engine::Label::create(std::to_string(number.value), "Arial", 22);
        number.label->setPosition(number.position);
        number.label->setColor(number.colour);
        addChild(number.label.get());
    }
}

void SDGameOverScene::addButtons()
{
    // The main menu and the online leaderboard are not part of the game yet;
    // their buttons show but do nothing.
    menuButton_ = SceneResources::menuItem("over_scene_menubtn", "over_scene_menubtn_on", {250, 270}, nullptr, nullptr);
    highScoreButton_ = SceneResources::menuItem(
        "over_scene_highscorebtn", "over_scene_highscorebtnon", {129, 270}, nullptr, nullptr);
    newGameButton_ = SceneResources::menuItem("over_scene_newgamebtn", "over_scene_newgamebtnon", {370, 270}, this,
        engine::menuSelector(&SDGameOverScene::NewGameCallBack));
    menu_ = engine::Menu::create();
    menu_->setPosition(0, 0);
    for (engine::MenuItemSprite* item : {menuButton_.get(), highScoreButton_.get(), newGameButton_.get()}) {
        if (item != nullptr)
            menu_->addItem(item);
    }
    addChild(menu_.get());
}

void SDGameOverScene::onEnter()
{
    Layer::onEnter();
    GameApp::sharedGameApp()->showOrCloseAdMob(
        true, ResourceManager::defaultResourceManager()->getItemPosition("pos_admob_bottom"));
}

void SDGameOverScene::NewGameCallBack(engine::Ref*)
{
    if (isNewGamePressed_)
        return;
    isNewGamePressed_ = true;
    if (GameApp::getRandomBool(50))
        GameApp::sharedGameApp()->showInterAd();
    // The mode number is still the finished game's, so this is a new game of the same difficulty.
    engine::Director::instance().replaceScene(SDPlayScene::Scene());
}

void SDGameOverScene::keyBackClicked()
{
    GameApp::sharedGameApp()->getSound()->playBtnClickSound();
    engine::Director::instance().replaceScene(SDSelectScene::scene());
}
