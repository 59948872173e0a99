#include "engine/actions/ActionInstant.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const { return clone(); }

void ActionInstant::advanceTime(double) { update(1); }

} // namespace engine
