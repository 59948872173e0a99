#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
} // namespace engine

class PageDots;

// The rules as five full-screen pages and one on the magnifier's
// explanation, pushed over the main menu. Buttons or
// horizontal swipes turn the pages; every way out pops back to the menu.
class SDHelpScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static SDHelpScene* create();

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    void BackCallBack(engine::Ref* sender);
    void NextCallBack(engine::Ref* sender);
    void PreviousCallBack(engine::Ref* sender);
    void ContactUsCallBack(engine::Ref* sender);
    void MenuCallBack(engine::Ref* sender);
    void PreviousScrollView();
    void NextScrollView();

    static int currentPage();

private:
    SDHelpScene() = default;

    bool addMenu();
    bool addPages();
    void bringForward(int page);
    void leave();

    engine::RefPtr<engine::MenuItemSprite> backItem_;
    engine::RefPtr<engine::MenuItemSprite> nextItem_;
    engine::RefPtr<engine::MenuItemSprite> previousItem_;
    engine::RefPtr<engine::MenuItemSprite> contactItem_;
    engine::RefPtr<engine::MenuItemSprite> menuItem_;
    engine::RefPtr<engine::Menu> menu_;
    engine::RefPtr<engine::Sprite> pages_[6];
    engine::Point touchStart_;
    engine::RefPtr<engine::Label> versionLabel_;
    engine::RefPtr<PageDots> pageDots_;
};
