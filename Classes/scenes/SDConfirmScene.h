#pragma once

#include "engine/scene/Layer.h"
#include "scenes/SDConfirmSceneDissmissDelegate.h"

// The notice laid over the selection when a locked difficulty is chosen:
// what it takes to unlock it, and OK.
class SDConfirmScene : public engine::Layer {
public:
    static SDConfirmScene* create();

    bool init() override;
    void keyBackClicked() override;

    virtual SDConfirmSceneDissmissDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(SDConfirmSceneDissmissDelegate* delegate) { delegate_ = delegate; }

    void ConfirmOkCallBack(engine::Ref* sender);
    void dissmisConfirmLayer();

private:
    SDConfirmScene() = default;

    void addNotice();

    SDConfirmSceneDissmissDelegate* delegate_ = nullptr;
};
