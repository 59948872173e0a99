#include "scenes/SDSelectScene.h"

#include "app/GameApp.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "persistence/GameStates.h"
#include "play/Config.h"
#include "play/SDPlayScene.h"
#include "resources/ResourceManager.h"
#include "scenes/SceneResources.h"

namespace {

constexpr int kMenuTag = 101;
constexpr float kPenSlideSeconds = 0.2f;

GameStates& states() { return *GameApp::sharedGameApp()->getGameStates(); }

const char* penKeyForMode(int modeNo)
{
    switch (modeNo) {
    case MODENO_MEDIUM:
        return "selectscene_yumaobi_medium";
    case MODENO_HARD:
        return "selectscene_yumaobi_hard";
    case MODENO_EXPERT:
        return "selectscene_yumaobi_expert";
    default:
        return "selectscene_yumaobi_easy";
    }
}

} // namespace

engine::Scene* SDSelectScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (SDSelectScene* layer = create())
        scene->addChild(layer);
    return scene;
}

SDSelectScene* SDSelectScene::create()
{
    auto* layer = new SDSelectScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool SDSelectScene::init()
{
    if (!Layer::init())
        return false;
    SceneResources::emptyCaches();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("SelectScene.plist");
    GameApp::sharedGameApp()->getConfig()->setCurrentLayer(1);

    const engine::Size window = engine::Director::instance().getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("bk.png")) {
        background->setPosition(window.width / 2, window.height / 2);
        addChild(background, 0);
    }
    addButtons();
    addPenAndLocks();
    return true;
}

void SDSelectScene::addButtons()
{
    const struct {
        const char* frame;
        const char* position;
        engine::MenuSelector callback;
    } difficulties[] = {
        {"select_btn_easy", "selectscene_easy", engine::menuSelector(&SDSelectScene::EasyCallBack)},
        {"select_btn_medium", "selectscene_medium", engine::menuSelector(&SDSelectScene::MediumCallBack)},
        {"select_btn_hard", "selectscene_hard", engine::menuSelector(&SDSelectScene::HardCallBack)},
        {"select_btn_expert", "selectscene_expert", engine::menuSelector(&SDSelectScene::ExpertCallBack)},
    };
    menu_ = engine::Menu::create();
    menu_->setPosition(0, 0);
    for (const auto& button : difficulties) {
        if (engine::MenuItemSprite* item = SceneResources::menuItem(
                button.frame, button.frame, SceneResources::position(button.position), this, button.callback))
            menu_->addItem(item);
    }
    continueButton_ = SceneResources::menuItem("select_btn_continue", "select_btn_continue",
        SceneResources::position("selectscene_continue"), this, engine::menuSelector(&SDSelectScene::ContinueCallBack));
    // Leads to the main menu once there is one; hidden, so it takes no touches.
    backButton_ = SceneResources::menuItem(
        "select_btn_back", "select_btn_back_on", SceneResources::position("selectscene_back"), nullptr, nullptr);
    for (engine::MenuItemSprite* item : {continueButton_.get(), backButton_.get()}) {
        if (item != nullptr)
            menu_->addItem(item);
    }
    if (backButton_)
        backButton_->setVisible(false);
    addChild(menu_.get(), 1, kMenuTag);
}

void SDSelectScene::addPenAndLocks()
{
    pen_ = SceneResources::sprite("select_btn_yumaobi");
    if (pen_) {
        pen_->setPosition(SceneResources::position(penKeyForMode(states().getModeNo())));
        addChild(pen_.get(), 1);
    }
    const struct {
        bool unlocked;
        const char* position;
    } locks[] = {
        {states().getIsUnlockMedium(), "selectscene_suo_1"},
        {states().getIsUnlockHard(), "selectscene_suo_2"},
        {states().getIsUnlockExpert(), "selectscene_suo_3"},
    };
    for (const auto& lock : locks) {
        if (lock.unlocked)
            continue;
        if (engine::Sprite* picture = SceneResources::sprite("select_btn_suo")) {
            picture->setPosition(SceneResources::position(lock.position));
            addChild(picture, 1);
        }
    }
}

void SDSelectScene::onEnter()
{
    Layer::onEnter();
    if (continueButton_)
        continueButton_->setVisible(states().getIsContinue());
    states().setgameState(0);
    GameApp* app = GameApp::sharedGameApp();
    app->showOrCloseAdMob(true, SceneResources::position("pos_admob_bottom"));
    app->trackerView(engine::String::create("SelectScene"));
}

void SDSelectScene::choose(int gameMode, const char* penKey, engine::CallSelector followUp)
{
    SceneResources::playClick();
    GameApp::sharedGameApp()->getConfig()->selectedMode = gameMode;
    slidePenThen(penKey, followUp);
}

void SDSelectScene::slidePenThen(const char* penKey, engine::CallSelector followUp)
{
    menu_->setEnabled(false);
    engine::CallFunc* then = engine::CallFunc::create(this, followUp);
    if (pen_)
        pen_->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kPenSlideSeconds, SceneResources::position(penKey)), then}));
    else
        runAction(then);
}

void SDSelectScene::EasyCallBack(engine::Ref*)
{
    choose(0, "selectscene_yumaobi_easy", engine::callSelector(&SDSelectScene::EasySequenceCallBack));
}

void SDSelectScene::MediumCallBack(engine::Ref*)
{
    choose(1, "selectscene_yumaobi_medium", engine::callSelector(&SDSelectScene::MediumSequenceCallBack));
}

void SDSelectScene::HardCallBack(engine::Ref*)
{
    choose(2, "selectscene_yumaobi_hard", engine::callSelector(&SDSelectScene::HardSequenceCallBack));
}

void SDSelectScene::ExpertCallBack(engine::Ref*)
{
    choose(3, "selectscene_yumaobi_expert", engine::callSelector(&SDSelectScene::ExpertSequenceCall));
}

void SDSelectScene::ContinueCallBack(engine::Ref*)
{
    slidePenThen("selectscene_yumaobi_continue", engine::callSelector(&SDSelectScene::ContinueSequenceCall));
}

void SDSelectScene::EasySequenceCallBack() { startNewGame(MODENO_EASY, true, "Play_Easy"); }

void SDSelectScene::MediumSequenceCallBack()
{
    startNewGame(MODENO_MEDIUM, states().getIsUnlockMedium(), "Play_Medium");
}

void SDSelectScene::HardSequenceCallBack() { startNewGame(MODENO_HARD, states().getIsUnlockHard(), "Play_Hard"); }

void SDSelectScene::ExpertSequenceCall() { startNewGame(MODENO_EXPERT, states().getIsUnlockExpert(), "Play_Expert"); }

void SDSelectScene::ContinueSequenceCall()
{
    SceneResources::emptyCaches();
    SceneResources::playClick();
    // The continue flag is still set, so the play scene takes up the saved game.
    engine::Director::instance().replaceScene(SDPlayScene::Scene());
}

void SDSelectScene::startNewGame(int modeNo, bool unlocked, const char* trackerName)
{
    if (!unlocked) {
        menu_->setEnabled(true);
        return;
    }
    states().setModeNo(modeNo);
    states().setIsContinue(false);
    engine::Director::instance().replaceScene(SDPlayScene::Scene());
    GameApp::sharedGameApp()->trackerView(engine::String::create(trackerName));
}
