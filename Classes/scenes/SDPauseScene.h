#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
class Touch;
} // namespace engine

class PageDots;

// The tutorial a new player sees once, over the selection, before the first
// easy game: the help pages one after another, a tap for each, and after the
// last page the game starts.
class SDPauseScene : public engine::Layer {
public:
    static SDPauseScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;

    void NextCallBack();

    // Pages shown so far, shared by every tutorial; 1 while only the first is up.
    static int shownPages();

private:
    SDPauseScene() = default;

    // Which page is on show, and what the next tap does beside the page dots.
    void showFooter(int page);

    engine::RefPtr<engine::Sprite> pages_[5];
    engine::RefPtr<engine::Label> versionLabel_;
    engine::RefPtr<engine::Label> tapLine_;
    engine::RefPtr<PageDots> pageDots_;
};
