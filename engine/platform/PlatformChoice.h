#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/Platform.h"

namespace engine {

// The one place that knows every backend: "sdl" (a window, sound) or
// "offscreen" (memory frame, recorded sound). nullptr for any other name.
std::unique_ptr<Platform> createPlatform(std::string_view name);

} // namespace engine
