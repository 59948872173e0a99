#include "engine/actions/ScaleTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration)
    , endX_(scaleX)
    , endY_(scaleY)
{
}

void ScaleTo::setEndScale(float scaleX, float scaleY)
{
    endX_ = scaleX;
    endY_ = scaleY;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    // std::lerp gives the end value exactly at progress 1.
    target->setScaleX(std::lerp(startX_, endX_, progress));
    target->setScaleY(std::lerp(startY_, endY_, progress));
}

ScaleTo* ScaleTo::clone() const { return create(static_cast<float>(getDuration()), endX_, endY_); }

} // namespace engine
