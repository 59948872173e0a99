#include "engine/platform/offscreen/OffscreenPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/codec/SdlFontFace.h"
#include "engine/platform/codec/SdlImageCodec.h"
#include "engine/scene/Director.h"

namespace engine {

std::optional<Image> OffscreenPlatform::decodeImage(std::span<const std::uint8_t> bytes, const std::string& nameForLog)
{
    return SdlImageCodec::decode(bytes, nameForLog);
}

bool OffscreenPlatform::savePng(const Image& image, const std::string& path)
{
    return SdlImageCodec::savePng(image, path);
}

std::unique_ptr<FontFace> OffscreenPlatform::openFont(const std::string& fontName, float pixelSize)
{
    return SdlFontFace::open(fontName, pixelSize);
}

void OffscreenPlatform::pressKey(Key key) { Director::instance().getKeypadDispatcher().dispatchKeyboardKey(key); }

int OffscreenPlatform::runMainLoop(Application& application)
{
    if (!application.applicationDidFinishLaunching())
        return 1;
    Director& director = Director::instance();
    const auto frameTime
        = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; !director.hasEnded(); ++frame) {
        if (realTime_) {
            // Frames stay exactly 1/60 s long; only their start waits for the clock.
            std::this_thread::sleep_until(nextFrame);
            nextFrame = std::max(nextFrame + frameTime, std::chrono::steady_clock::now() - frameTime);
        }
        if (QuitSignals::received())
            director.end();
        if (frameLimit_ != 0 && frame == frameLimit_) {
            ENGINE_LOG_WARNING("offscreen main loop stopped after its limit of %llu frames",
                static_cast<unsigned long long>(frameLimit_));
            break;
        }
        director.mainLoop(kFrameSeconds);
    }
    return 0;
}

} // namespace engine
