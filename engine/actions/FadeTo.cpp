#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

FadeTo::FadeTo(float duration, std::uint8_t opacity)
    : ActionInterval(duration)
    , end_(opacity)
{
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    const float opacity = std::lerp(static_cast<float>(start_), static_cast<float>(end_), progress);
    target->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
}

FadeTo* FadeTo::clone() const { return create(static_cast<float>(getDuration()), end_); }

} // namespace engine
