#include "engine/actions/ActionInterval.h"

namespace engine {

void ActionInterval::advanceTime(double seconds)
{
    // The end is passed as 1 exactly so end values are exact.
    const double duration = getDuration();
    update(seconds >= duration ? 1.0f : static_cast<float>(seconds / duration));
}

} // namespace engine
