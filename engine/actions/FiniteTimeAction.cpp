#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {

FiniteTimeAction::FiniteTimeAction(double duration)
    : duration_(std::max(0.0, duration))
{
}

void FiniteTimeAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    finished_ = false;
}

// The first frame counts in full: an action started during a frame has
// progressed by that frame's delta at its first step.
void FiniteTimeAction::step(float delta) { advanceTo(elapsed_ + delta); }

void FiniteTimeAction::advanceTo(double seconds)
{
    if (finished_ || getTarget() == nullptr)
        return;
    elapsed_ = std::max(elapsed_, seconds);
    // Set before advancing: a callback run by the last part may look at it.
    finished_ = reached(elapsed_, duration_);
    advanceTime(finished_ ? duration_ : elapsed_);
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    Action::reverse(); // logs the warning
    return nullptr;
}

} // namespace engine
