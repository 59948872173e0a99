#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    if (action == nullptr || action->getDuration() <= FiniteTimeAction::kTimeEpsilon) {
        ENGINE_LOG_ERROR("RepeatForever::create: null action or one that takes no time");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    completed_ = 0;
    action_->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (action_->getTarget() != nullptr)
        action_->stop();
    Action::stop();
}

void RepeatForever::step(float delta)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    const unsigned run = currentRun();
    elapsed_ += delta;
    const double period = action_->getDuration();
    while (true) {
        action_->advanceTo(std::max(0.0, elapsed_ - static_cast<double>(completed_) * period));
        if (!isCurrentRun(run) || !action_->isDone())
            return;
        action_->stop();
        ++completed_;
        action_->startWithTarget(target);
    }
}

RepeatForever* RepeatForever::clone() const { return create(action_->clone()); }

RepeatForever* RepeatForever::reverse() const
{
    FiniteTimeAction* undo = action_->reverse();
    return undo != nullptr ? create(undo) : nullptr;
}

} // namespace engine
