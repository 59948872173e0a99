#pragma once

namespace engine {
class Ref;
}

// Told when the unlock notice has taken itself off the screen.
class SDConfirmSceneDissmissDelegate {
public:
    virtual ~SDConfirmSceneDissmissDelegate() = default;
    virtual void SDConfirmSceneDissmissed(engine::Ref*) { }
};
