#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Scene;
} // namespace engine

// The options: show the clock, remove notes automatically, select
// automatically and sound. Each change is stored at once, so there is
// nothing to confirm; the back key returns to the main menu.
class SDSetScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static SDSetScene* create();

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;

    void OKTimeCallBack(engine::Ref* sender);
    void FrameTimeCallback(engine::Ref* sender);
    void OKRemoveCallBack(engine::Ref* sender);
    void FrameRemoveCallBack(engine::Ref* sender);
    void OKSelectCallBack(engine::Ref* sender);
    void FrameSelectCallBack(engine::Ref* sender);
    void VolumeOnCall(engine::Ref* sender);
    void VolumeCallBack(engine::Ref* sender);
    void BackToMenuCallBack(engine::Ref* sender);

private:
    SDSetScene() = default;

    bool addMenu();
    void addPictures();

    engine::RefPtr<engine::MenuItemSprite> clockTick_;
    engine::RefPtr<engine::MenuItemSprite> clockBox_;
    engine::RefPtr<engine::MenuItemSprite> removeTick_;
    engine::RefPtr<engine::MenuItemSprite> removeBox_;
    engine::RefPtr<engine::MenuItemSprite> selectTick_;
    engine::RefPtr<engine::MenuItemSprite> selectBox_;
    engine::RefPtr<engine::MenuItemSprite> soundOn_;
    engine::RefPtr<engine::MenuItemSprite> soundOff_;
};
