#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// A finite action that takes no time: it does its work, through update(1),
// on its first step, or in a sequence as soon as the sequence reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    // Instants undo nothing; their reverse does the same thing again.
    ActionInstant* reverse() const override;

protected:
    ActionInstant()
        : FiniteTimeAction(0)
    {
    }

    void advanceTime(double seconds) override;
};

} // namespace engine
