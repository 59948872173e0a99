#pragma once

namespace engine {
class Ref;
}

// Told when the new-game confirmation has taken itself off the screen.
class SDNewGameConfirmSceneDissmissDelegate {
public:
    virtual ~SDNewGameConfirmSceneDissmissDelegate() = default;
    virtual void SDNewGameConfirmSceneDissmissed(engine::Ref*) { }
};
