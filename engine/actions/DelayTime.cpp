#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

DelayTime* DelayTime::clone() const { return create(static_cast<float>(getDuration())); }

DelayTime* DelayTime::reverse() const { return clone(); }

} // namespace engine
