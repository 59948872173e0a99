#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Selectors.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
} // namespace engine

// Where a game starts: one button per difficulty, a continue button while a
// saved game exists and a lock over every difficulty not unlocked yet. The
// pen slides to the pressed button before its follow-up runs.
class SDSelectScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static SDSelectScene* create();

    bool init() override;
    void onEnter() override;

    void EasyCallBack(engine::Ref* sender);
    void MediumCallBack(engine::Ref* sender);
    void HardCallBack(engine::Ref* sender);
    void ExpertCallBack(engine::Ref* sender);
    void ContinueCallBack(engine::Ref* sender);

    void EasySequenceCallBack();
    void MediumSequenceCallBack();
    void HardSequenceCallBack();
    void ExpertSequenceCall();
    void ContinueSequenceCall();

private:
    SDSelectScene() = default;

    void addButtons();
    void addPenAndLocks();
    void choose(int gameMode, const char* penKey, engine::CallSelector followUp);
    // Disables the menu and slides the pen to penKey's position, then calls followUp.
    void slidePenThen(const char* penKey, engine::CallSelector followUp);
    // A new game of modeNo when unlocked; a locked one gives the menu back.
    void startNewGame(int modeNo, bool unlocked, const char* trackerName);

    engine::RefPtr<engine::Sprite> pen_;
    engine::RefPtr<engine::Menu> menu_;
    engine::RefPtr<engine::MenuItemSprite> continueButton_;
    engine::RefPtr<engine::MenuItemSprite> backButton_;
};
