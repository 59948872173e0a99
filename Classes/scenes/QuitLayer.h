#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/scene/Layer.h"
#include "scenes/QuitLayerDelegate.h"

namespace engine {
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine

// Asks whether to leave the game and, in the same space, advertises another
// app: the recommendation banner's current pick when its picture is on disk,
// otherwise one fixed game of the same maker. Its buttons play no sound.
class QuitLayer : public engine::Layer {
public:
    static QuitLayer* create();

    virtual void exitOkPress(engine::Ref* sender);
    virtual void exitCancelPress(engine::Ref* sender);
    virtual void downPress(engine::Ref* sender);
    virtual QuitLayerDelegate* getDelegate() { return delegate; }
    virtual void setDelegate(QuitLayerDelegate* newDelegate) { delegate = newDelegate; }

    void registerWithTouchDispatcher() override;
    // A touch on the promoted picture opens the app; the touch is never claimed.
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override;

    void initViewWithImage();

private:
    QuitLayer() = default;
    bool init() override;
    engine::Sprite* makePromotedImage();
    void dismiss();

    engine::RefPtr<engine::Sprite> bigImage;
    engine::RefPtr<engine::Dictionary> promotedEntry;
    engine::RefPtr<engine::MenuItemImage> exitItem;
    engine::RefPtr<engine::MenuItemImage> cancelItem;
    engine::RefPtr<engine::MenuItemImage> tryItem;
    bool isShowingCatalogueApp = false;
    QuitLayerDelegate* delegate = nullptr;
};
