#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
}

// Decodes the game over scene's atlas in the background while a game is
// played, and holds it, so that the scene finds it in the texture cache
// instead of decoding it in the frame that builds it.
class GameOverArtPrefetch : public engine::Node {
public:
    static GameOverArtPrefetch* create();

    void keep(engine::Ref* texture);

private:
    GameOverArtPrefetch() = default;

    engine::RefPtr<engine::Texture2D> texture_;
};
