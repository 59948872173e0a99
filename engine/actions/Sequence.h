#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its steps one after another; the duration is their sum. Each step
// starts, reading the target's state, when the one before it finishes, and
// the time left over in that frame goes to it at once, so several steps
// (instant ones in particular) may finish in one frame. The steps are
// retained.
class Sequence : public ActionInterval {
public:
    // Null (with an error) when a step is null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Sequence* clone() const override;
    // The reversed steps in reverse order; null when a step cannot be reversed.
    Sequence* reverse() const override;

protected:
    void advanceTime(double seconds) override;

private:
    Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, std::vector<double> starts, double duration);
    static Sequence* fromSteps(std::span<FiniteTimeAction* const> steps);

    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<double> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
