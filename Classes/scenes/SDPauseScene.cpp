#include "scenes/SDPauseScene.h"

#include "app/GameApp.h"
#include "app/SceneResources.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "network/RecommendLayer.h"
#include "play/SDPlayScene.h"
#include "scenes/PageDots.h"

namespace {

constexpr int kPageCount = 5;
// Ahead of the menus (-128) and not swallowing: the menu under the tap sees it too.
constexpr int kTouchPriority = -129;
// On the left of the pages' footer bar, whose middle holds the page dots
// and the page number (and page 1's right the version); white on its blue.
constexpr engine::Point kTapLinePosition{24, 118};
constexpr float kTapLineSize = 17;
constexpr int kFooterZOrder = 10;

int pageCounter = 1;

} // namespace

int SDPauseScene::shownPages() { return pageCounter; }

SDPauseScene* SDPauseScene::create()
{
    auto* layer = new SDPauseScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool SDPauseScene::init()
{
    if (!Layer::init())
        return false;
    setTouchEnabled(true);
    SceneResources::emptyCaches();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("HelpScreen.plist");

    const engine::Size window = engine::Director::instance().getWinSize();
    const char* keys[kPageCount] = {"help_layer_1", "help_layer_2", "help_layer_3", "help_layer_4", "help_layer_5"};
    for (int index = 0; index < kPageCount; ++index) {
        pages_[index] = SceneResources::sprite(keys[index]);
        if (!pages_[index])
            return false;
        pages_[index]->setPosition(window.width / 2, window.height / 2);
    }
    versionLabel_ = engine::Label::create("V " + GameApp::sharedGameApp()->getCurrentAppVersion(), "Arial", 23);
    versionLabel_->setPosition(390, 122);
    pages_[0]->addChild(versionLabel_.get());
    addChild(pages_[0].get());
    tapLine_ = engine::Label::create("", "Arial", kTapLineSize);
    tapLine_->setAnchorPoint({0, 0.5f});
    tapLine_->setPosition(kTapLinePosition);
    addChild(tapLine_.get(), kFooterZOrder);
    pageDots_ = PageDots::create(kPageCount);
    if (!pageDots_)
        return false;
    addChild(pageDots_.get(), kFooterZOrder);
    showFooter(1);
    setKeypadEnabled(true);
    return true;
}

void SDPauseScene::showFooter(int page)
{
    pageDots_->show(page);
    tapLine_->setString(page < kPageCount ? "Tap to continue" : "Tap to start playing");
}

void SDPauseScene::onEnter()
{
    Layer::onEnter();
    SceneResources::showBannerAd();
}

void SDPauseScene::onExit()
{
    RecommendLayer* banner = RecommendLayer::sharedRecommendLayer();
    if (banner->getParent() != nullptr)
        banner->removeFromParent(false);
    Layer::onExit();
}

void SDPauseScene::registerWithTouchDispatcher()
{
    engine::Director::instance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

bool SDPauseScene::touchBegan(engine::Touch*)
{
    NextCallBack();
    return true;
}

void SDPauseScene::NextCallBack()
{
    SceneResources::playClick();
    ++pageCounter;
    if (pageCounter >= 2 && pageCounter <= kPageCount) {
        engine::Sprite* page = pages_[pageCounter - 1].get();
        if (page->getParent() == nullptr)
            addChild(page);
        else
            reorderChild(page, 0);
        showFooter(pageCounter);
        return;
    }
    pageCounter = 1;
    engine::Scene* play = SDPlayScene::Scene();
    GameApp::sharedGameApp()->getGameStates()->setIsContinue(false);
    engine::Director::instance().replaceScene(play);
}
