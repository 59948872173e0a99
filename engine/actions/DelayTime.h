#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for its duration; spaces out the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

private:
    explicit DelayTime(float duration)
        : ActionInterval(duration)
    {
    }
};

} // namespace engine
