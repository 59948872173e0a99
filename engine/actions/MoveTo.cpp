#include "engine/actions/MoveTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Point position) { return autoreleased(new MoveTo(duration, position)); }

MoveTo::MoveTo(float duration, Point position)
    : ActionInterval(duration)
    , end_(position)
{
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    // std::lerp gives the end point exactly at progress 1.
    target->setPosition(Point{std::lerp(start_.x, end_.x, progress), std::lerp(start_.y, end_.y, progress)});
}

MoveTo* MoveTo::clone() const { return create(static_cast<float>(getDuration()), end_); }

} // namespace engine
