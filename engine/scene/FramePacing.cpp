#include "engine/scene/FramePacing.h"

namespace engine {

double FramePacing::frameSeconds(double interval, double secondsSinceInput, const Rect& changed, Size frame)
{
    const float changedArea = changed.size.width * changed.size.height;
    const float frameArea = frame.width * frame.height;
    const bool ambient = secondsSinceInput >= kInputSeconds && frameArea > 0 && changedArea <= frameArea * kSmallShare;
    return ambient ? interval * kAmbientIntervals : interval;
}

} // namespace engine
