#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first screen: the splash picture, centred, for nine one-second ticks;
// then the main menu replaces it.
class SplashScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashScene* create();

    bool init() override;
    int getTickCount() const { return ticks_; }

private:
    SplashScene() = default;
    void tick(float elapsed);

    int ticks_ = 0;
};
