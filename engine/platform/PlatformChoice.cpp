#include "engine/platform/PlatformChoice.h"

#include "engine/platform/offscreen/OffscreenPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine {

std::unique_ptr<Platform> createPlatform(std::string_view name)
{
    if (name == "sdl")
        return std::make_unique<SdlPlatform>();
    if (name == "offscreen")
        return std::make_unique<OffscreenPlatform>();
    return nullptr;
}

} // namespace engine
