#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
class Sprite;
class Texture2D;
} // namespace engine

// A free-play board that shows what the engine layer does: sprites on the
// board's 49-point grid, a menu of digit buttons, labels, actions and the back
// key. It does not check Sudoku rules.
class DemoLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static DemoLayer* create();

    bool init() override;
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override;

private:
    DemoLayer() = default;
    void addBoard();
    void addDigitButtons();
    void digitPressed(engine::Ref* sender);
    void tickClock(float elapsed);

    engine::RefPtr<engine::Sprite> highlight_;
    engine::RefPtr<engine::Label> clock_;
    std::array<engine::RefPtr<engine::Label>, 81> digits_;
    int selectedCell_ = -1;
    int seconds_ = 0;
};
