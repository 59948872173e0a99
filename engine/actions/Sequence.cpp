#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps)
{
    return fromSteps(std::span(steps.begin(), steps.size()));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) { return fromSteps(steps); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

Sequence* Sequence::fromSteps(std::span<FiniteTimeAction* const> steps)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    std::vector<double> starts;
    double start = 0;
    for (FiniteTimeAction* step : steps) {
        if (step == nullptr) {
            ENGINE_LOG_ERROR("Sequence::create: step %zu is null", kept.size());
            return nullptr;
        }
        kept.emplace_back(step);
        starts.push_back(start);
        start += step->getDuration();
    }
    return autoreleased(new Sequence(std::move(kept), std::move(starts), start));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, std::vector<double> starts, double duration)
    : ActionInterval(duration)
    , steps_(std::move(steps))
    , starts_(std::move(starts))
{
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop()
{
    if (currentStarted_ && current_ < steps_.size())
        steps_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float progress) { advanceTime(std::clamp(progress, 0.0f, 1.0f) * getDuration()); }

void Sequence::advanceTime(double seconds)
{
    Node* target = getTarget();
    if (target == nullptr)
        return;
    const unsigned run = currentRun();
    while (current_ < steps_.size()) {
        FiniteTimeAction* step = steps_[current_].get();
        if (!currentStarted_) {
            step->startWithTarget(target);
            currentStarted_ = true;
        }
        step->advanceTo(std::max(0.0, seconds - starts_[current_]));
        if (!isCurrentRun(run) || !step->isDone())
            return;
        step->stop();
        currentStarted_ = false;
        ++current_;
    }
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& step : steps_)
        copies.push_back(step->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        FiniteTimeAction* undo = (*step)->reverse();
        if (undo == nullptr)
            return nullptr;
        reversed.push_back(undo);
    }
    return create(reversed);
}

} // namespace engine
