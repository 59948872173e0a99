#include "scenes/SDHelpScene.h"

#include "app/GameApp.h"
#include "app/SceneResources.h"
#include "engine/data/String.h"
#include "engine/events/Touch.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/PageDots.h"

namespace {

constexpr int kFirstPage = 1;
constexpr int kLastPage = 6;
constexpr float kSwipeDistance = 30;
// Ahead of the menus (-128), so a tap on a button is also seen as a swipe.
constexpr int kTouchPriority = -129;

int page = kFirstPage;

} // namespace

engine::Scene* SDHelpScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (SDHelpScene* layer = create())
        scene->addChild(layer);
    return scene;
}

SDHelpScene* SDHelpScene::create()
{
    auto* layer = new SDHelpScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

int SDHelpScene::currentPage() { return page; }

bool SDHelpScene::init()
{
    if (!Layer::init())
        return false;
    setTouchEnabled(true);
    SceneResources::emptyCaches();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("HelpScreen.plist");
    if (!addMenu() || !addPages())
        return false;
    setKeypadEnabled(true);
    return true;
}

bool SDHelpScene::addMenu()
{
    const struct {
        engine::RefPtr<engine::MenuItemSprite>& item;
        const char* frame;
        const char* pressedFrame;
        const char* position;
        engine::MenuSelector callback;
    } buttons[] = {
        {backItem_, "help_btn_back", "help_btn_back_on", "helpscene_back",
            engine::menuSelector(&SDHelpScene::BackCallBack)},
        {nextItem_, "help_btn_next", "help_btn_next_on", "helpscene_next",
            engine::menuSelector(&SDHelpScene::NextCallBack)},
        {previousItem_, "help_btn_previous", "help_btn_previous_on", "helpscene_previous",
            engine::menuSelector(&SDHelpScene::PreviousCallBack)},
        {contactItem_, "help_btn_contactus", "help_btn_contactus_on", "helpscene_contactus",
            engine::menuSelector(&SDHelpScene::ContactUsCallBack)},
        {menuItem_, "help_btn_back", "help_btn_back_on", "helpscene_menu",
            engine::menuSelector(&SDHelpScene::MenuCallBack)},
    };
    for (const auto& button : buttons) {
        button.item = SceneResources::menuItem(
            button.frame, button.pressedFrame, SceneResources::position(button.position), this, button.callback);
        if (!button.item)
            return false;
    }
    previousItem_->setVisible(false);
    contactItem_->setVisible(false);
    menuItem_->setVisible(false);

    menu_ = engine::Menu::create(
        {backItem_.get(), nextItem_.get(), previousItem_.get(), menuItem_.get(), contactItem_.get()});
    menu_->setPosition(0, 0);
    addChild(menu_.get(), 1);
    return true;
}

bool SDHelpScene::addPages()
{
    const engine::Size window = engine::Director::instance().getWinSize();
    const char* keys[]
        = {"help_layer_1", "help_layer_2", "help_layer_3", "help_layer_4", "help_layer_5", "help_layer_magnifier"};
    for (int index = 0; index < kLastPage; ++index) {
        pages_[index] = SceneResources::sprite(keys[index]);
        if (!pages_[index])
            return false;
        pages_[index]->setPosition(window.width / 2, window.height / 2);
    }
    versionLabel_ = engine::Label::create("V " + GameApp::sharedGameApp()->getCurrentAppVersion(), "Arial", 23);
    versionLabel_->setPosition(150, 760);
    pages_[0]->addChild(versionLabel_.get());
    addChild(pages_[0].get(), 0);
    pageDots_ = PageDots::create(kLastPage);
    if (!pageDots_)
        return false;
    pageDots_->show(page);
    addChild(pageDots_.get(), 1);
    return true;
}

void SDHelpScene::onEnter()
{
    Layer::onEnter();
    SceneResources::showBannerAd();
    GameApp::sharedGameApp()->trackerView(engine::String::create("HelpScene"));
}

void SDHelpScene::keyBackClicked()
{
    page = kFirstPage;
    BackCallBack(nullptr);
}

void SDHelpScene::registerWithTouchDispatcher()
{
    engine::Director::instance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

bool SDHelpScene::touchBegan(engine::Touch* touch)
{
    touchStart_ = touch->getLocation();
    return true;
}

void SDHelpScene::touchEnded(engine::Touch* touch)
{
    const float dx = touch->getLocation().x - touchStart_.x;
    if (dx > kSwipeDistance && page != kFirstPage)
        PreviousScrollView();
    else if (dx < -kSwipeDistance && page != kLastPage)
        NextScrollView();
}

void SDHelpScene::PreviousScrollView() { PreviousCallBack(nullptr); }

void SDHelpScene::NextScrollView() { NextCallBack(nullptr); }

void SDHelpScene::NextCallBack(engine::Ref*)
{
    SceneResources::playClick();
    ++page;
    if (page == 2) {
        previousItem_->setVisible(true);
        backItem_->setVisible(SceneResources::showsHiddenBackButtons());
    } else if (page == kLastPage) {
        // The menu button takes the back button's place.
        backItem_->setVisible(false);
        menuItem_->setVisible(true);
        contactItem_->setVisible(true);
        nextItem_->setVisible(false);
    } else if (page < 2 || page > kLastPage) {
        return;
    }
    bringForward(page);
}

void SDHelpScene::PreviousCallBack(engine::Ref*)
{
    SceneResources::playClick();
    --page;
    if (page < kFirstPage || page >= kLastPage)
        return;
    const bool first = page == kFirstPage;
    backItem_->setVisible(first || SceneResources::showsHiddenBackButtons());
    nextItem_->setVisible(true);
    previousItem_->setVisible(!first);
    contactItem_->setVisible(false);
    menuItem_->setVisible(false);
    bringForward(page);
}

void SDHelpScene::bringForward(int number)
{
    pageDots_->show(number);
    engine::Sprite* picture = pages_[number - 1].get();
    if (picture->getParent() == nullptr)
        addChild(picture, 0);
    else
        reorderChild(picture, 0);
}

void SDHelpScene::BackCallBack(engine::Ref*) { leave(); }

void SDHelpScene::MenuCallBack(engine::Ref*) { leave(); }

void SDHelpScene::leave()
{
    SceneResources::playClick();
    page = kFirstPage;
    SceneResources::emptyCaches();
    engine::Director::instance().popScene();
}

void SDHelpScene::ContactUsCallBack(engine::Ref*)
{
    SceneResources::playClick();
    GameApp::sharedGameApp()->contactUs();
}
