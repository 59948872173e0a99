#pragma once

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action again and again until it is removed; never done. Time left
// over when one repetition ends goes to the next in the same frame. The
// action is retained and restarted, reading the target's state, each time.
class RepeatForever : public Action {
public:
    // Null (with an error) for a null action or one that takes no time
    // (it would repeat endlessly within one frame).
    static RepeatForever* create(FiniteTimeAction* action);

    // Repetitions finished in this run.
    std::uint64_t getCompleted() const { return completed_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float delta) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    // Repeats the reversed action; null when it cannot be reversed.
    RepeatForever* reverse() const override;

private:
    explicit RepeatForever(FiniteTimeAction* action)
        : action_(action)
    {
    }

    RefPtr<FiniteTimeAction> action_;
    double elapsed_ = 0;
    std::uint64_t completed_ = 0;
};

} // namespace engine
