#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
} // namespace engine

// The statistics screen: games played, best score, best time and games won
// for each difficulty, a lock over the difficulties not yet open, and a way
// back to the main menu. The numbers are read once, when it is built.
class SDHighScoreScene : public engine::Layer {
public:
    static constexpr int kDifficultyCount = 4;
    static constexpr int kNumbersPerDifficulty = 4;

    static engine::Scene* createScene();
    static SDHighScoreScene* create();

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;

    void BackPressed(engine::Ref* sender);

private:
    SDHighScoreScene() = default;

    void addBackButton();
    void addDifficulty(int difficulty);

    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::Sprite> table_;
    engine::RefPtr<engine::MenuItemSprite> backButton_;
    engine::RefPtr<engine::Menu> menu_;
    std::array<std::array<engine::RefPtr<engine::Label>, kNumbersPerDifficulty>, kDifficultyCount> numberLabels_;
    std::array<engine::RefPtr<engine::Sprite>, kDifficultyCount> lockSprites_;
};
