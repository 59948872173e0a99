#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// A finite action that shows its state through update(progress), progress
// being the elapsed fraction of the duration. A zero duration finishes on
// the first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

protected:
    explicit ActionInterval(double duration)
        : FiniteTimeAction(duration)
    {
    }

    void advanceTime(double seconds) override;
};

} // namespace engine
