#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts)
{
    return fromParts(std::span(parts.begin(), parts.size()));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) { return fromParts(parts); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

Spawn* Spawn::fromParts(std::span<FiniteTimeAction* const> parts)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    double duration = 0;
    for (FiniteTimeAction* part : parts) {
        if (part == nullptr) {
            ENGINE_LOG_ERROR("Spawn::create: part %zu is null", kept.size());
            return nullptr;
        }
        kept.emplace_back(part);
        duration = std::max(duration, part->getDuration());
    }
    return autoreleased(new Spawn(std::move(kept), duration));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, double duration)
    : ActionInterval(duration)
    , parts_(std::move(parts))
{
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (const auto& part : parts_)
        part->startWithTarget(target);
}

void Spawn::stop()
{
    for (const auto& part : parts_) {
        if (part->getTarget() != nullptr)
            part->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) { advanceTime(std::clamp(progress, 0.0f, 1.0f) * getDuration()); }

void Spawn::advanceTime(double seconds)
{
    if (getTarget() == nullptr)
        return;
    const unsigned run = currentRun();
    for (const auto& part : parts_) {
        // A part without a target has finished and been stopped.
        if (part->getTarget() == nullptr)
            continue;
        part->advanceTo(seconds);
        if (!isCurrentRun(run))
            return;
        if (part->isDone())
            part->stop();
    }
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : parts_)
        copies.push_back(part->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& part : parts_) {
        FiniteTimeAction* undo = part->reverse();
        if (undo == nullptr)
            return nullptr;
        const double lead = getDuration() - part->getDuration();
        if (!reached(0, lead))
            undo = Sequence::createWithTwoActions(DelayTime::create(static_cast<float>(lead)), undo);
        reversed.push_back(undo);
    }
    return create(reversed);
}

} // namespace engine
