#pragma once

#include "engine/actions/MoveTo.h"

namespace engine {

// Moves the target by an offset from its position at the start.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, Point offset);

    void startWithTarget(Node* target) override;
    MoveBy* clone() const override;
    // Moves by the opposite offset.
    MoveBy* reverse() const override;

private:
    MoveBy(float duration, Point offset);

    Point offset_;
};

} // namespace engine
