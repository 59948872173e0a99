#pragma once

#include "engine/scene/Layer.h"
#include "scenes/SDNewGameConfirmSceneDissmissDelegate.h"

// Laid over the selection when a new game would discard the saved one:
// OK starts the new game, cancel keeps the saved one.
class SDNewGameConfirmScene : public engine::Layer {
public:
    static SDNewGameConfirmScene* create();

    bool init() override;
    void keyBackClicked() override;

    virtual SDNewGameConfirmSceneDissmissDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(SDNewGameConfirmSceneDissmissDelegate* delegate) { delegate_ = delegate; }

    void NewGameConfirmOk(engine::Ref* sender);
    void NewGameConfirmCancel(engine::Ref* sender);
    void dissmisNewGameConfirmLayer();

private:
    SDNewGameConfirmScene() = default;

    SDNewGameConfirmSceneDissmissDelegate* delegate_ = nullptr;
    bool isOkPressed_ = false;
};
