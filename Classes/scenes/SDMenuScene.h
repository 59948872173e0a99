#pragma once

#include "engine/scene/Layer.h"
#include "scenes/QuitLayerDelegate.h"

namespace engine {
class Menu;
class Scene;
} // namespace engine

// The hub every scene starts from and returns to: the title and seven
// buttons. The back key lays the quit dialog over it and takes it off again.
class SDMenuScene : public engine::Layer, public QuitLayerDelegate {
public:
    static engine::Scene* scene();
    static SDMenuScene* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;
    // Gives the buttons back and forgets the dialog.
    bool quitLayerDidDissmiss(QuitLayer* dialog) override;

    void HelpCallBack(engine::Ref* sender);
    void HighScoreCallBack(engine::Ref* sender);
    void CountCallBack(engine::Ref* sender);
    void PlayCallBack(engine::Ref* sender);
    void SetCallBack(engine::Ref* sender);
    void MoreGameCallBack(engine::Ref* sender);
    void RateUsCallBack(engine::Ref* sender);

private:
    SDMenuScene() = default;
    void addButtons();

    QuitLayer* quitLayer = nullptr;
    engine::Menu* menu = nullptr;
    bool isPlayPressed = false;
};
