#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, int times)
{
    if (action == nullptr) {
        ENGINE_LOG_ERROR("Repeat::create: null action");
        return nullptr;
    }
    if (times < 0) {
        ENGINE_LOG_ERROR("Repeat::create: negative count %d", times);
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, int times)
    : ActionInterval(action->getDuration() * times)
    , action_(action)
    , times_(times)
{
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    actionStarted_ = false;
}

void Repeat::stop()
{
    if (actionStarted_)
        action_->stop();
    actionStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float progress) { advanceTime(std::clamp(progress, 0.0f, 1.0f) * getDuration()); }

void Repeat::advanceTime(double seconds)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    const unsigned run = currentRun();
    const double period = action_->getDuration();
    while (completed_ < times_) {
        if (!actionStarted_) {
            action_->startWithTarget(target);
            actionStarted_ = true;
        }
        // Measured from the start of the repeat, so repetitions do not drift.
        action_->advanceTo(std::max(0.0, seconds - completed_ * period));
        if (!isCurrentRun(run) || !action_->isDone())
            return;
        action_->stop();
        actionStarted_ = false;
        ++completed_;
    }
}

Repeat* Repeat::clone() const { return create(action_->clone(), times_); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* undo = action_->reverse();
    return undo != nullptr ? create(undo, times_) : nullptr;
}

} // namespace engine
