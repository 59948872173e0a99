#include "engine/data/Boolean.h"

namespace engine {

Boolean* Boolean::create(bool value) { return autoreleased(new Boolean(value)); }

} // namespace engine
