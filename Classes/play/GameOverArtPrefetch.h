#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
}

// Loads the game over scene's atlas while a game is played (decoded in the
// background, or for GL inflated into its copy a band a frame), and holds
// it, so that the scene finds it in the texture cache instead of decoding
// it in the frame that builds it. The decoding starts
// once the scene has been drawn: by then the board's atlas is in the
// renderer's hands, and its decoded copy is gone.
class GameOverArtPrefetch : public engine::Node {
public:
    static GameOverArtPrefetch* create();

    void onEnter() override;
    void keep(engine::Ref* texture);

private:
    GameOverArtPrefetch() = default;

    void start(float);

    engine::RefPtr<engine::Texture2D> texture_;
};
