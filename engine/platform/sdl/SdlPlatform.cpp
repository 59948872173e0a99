#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/codec/SdlFontFace.h"
#include "engine/platform/codec/SdlImageCodec.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "engine/scene/FramePacing.h"

namespace engine {

namespace {

constexpr Uint32 kVideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// A stall (a breakpoint, a dragged window) must not fast-forward the game.
constexpr double kLongestFrame = 0.25;
// Even with nothing scheduled the loop looks up now and then.
constexpr double kLongestRest = 0.5;

double frameInterval()
{
    const double interval = Director::instance().getAnimationInterval();
    return interval > 0 ? interval : 1.0 / 60;
}

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

double secondsSince(Uint64 start)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - start)
        / static_cast<double>(SDL_GetPerformanceFrequency());
}

void waitForNextFrame(Uint64 frameStart, double interval)
{
    const double remaining = interval - secondsSince(frameStart);
    if (remaining > 0.001)
        SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

void waitForEventUntil(Uint64 frameStart, double interval)
{
    const double remaining = interval - secondsSince(frameStart);
    if (remaining > 0.001)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(remaining * 1000));
}

} // namespace

SdlPlatform::SdlPlatform(std::string windowTitle, RendererChoice renderer)
    : windowTitle_(std::move(windowTitle))
    , rendererChoice_(renderer)
{
}

SdlPlatform::~SdlPlatform() { closeWindow(); }

std::optional<Image> SdlPlatform::decodeImage(std::span<const std::uint8_t> bytes, const std::string& nameForLog)
{
    return SdlImageCodec::decode(bytes, nameForLog);
}

bool SdlPlatform::savePng(const Image& image, const std::string& path) { return SdlImageCodec::savePng(image, path); }

std::unique_ptr<FontFace> SdlPlatform::openFont(const std::string& fontName, float pixelSize)
{
    return SdlFontFace::open(fontName, pixelSize);
}

bool SdlPlatform::openWindow()
{
    if (window_.isOpen())
        return true;
    if (!videoStarted_) {
        // Android otherwise closes the app on back instead of sending the key.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(kVideoSystems) != 0) {
            ENGINE_LOG_ERROR("cannot start SDL video: %s", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
    }
    if (!openChosenWindow()) {
        closeWindow();
        return false;
    }
    Director& director = Director::instance();
    director.getView().setFrameSize(window_.pixelSize());
    if (window_.isGl())
        director.setRenderer(window_.takeGlRenderer());
    else
        director.setRenderer(std::make_unique<Canvas>(0, 0, director.getWinSize()));
    return true;
}

bool SdlPlatform::openChosenWindow()
{
    const Size design = Director::instance().getWinSize();
    std::string problem;
    if (rendererChoice_ != RendererChoice::Canvas) {
        if (window_.openGl(windowTitle_, design, &problem)) {
            ENGINE_LOG_INFO("renderer: gl (%s)", window_.glDescription().c_str());
            return true;
        }
        if (rendererChoice_ == RendererChoice::Gl) {
            ENGINE_LOG_ERROR("renderer: gl asked for, but no GL context: %s", problem.c_str());
            return false;
        }
    }
    if (!window_.open(windowTitle_, design))
        return false;
    if (problem.empty())
        ENGINE_LOG_INFO("renderer: canvas (software, as asked)");
    else
        ENGINE_LOG_INFO("renderer: canvas (software; no GL context: %s)", problem.c_str());
    return true;
}

std::string SdlPlatform::desktopDisplayProblem()
{
    const bool driverChosen = isSet("SDL_VIDEODRIVER");
    if (!driverChosen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("SDL video does not start (") + SDL_GetError() + ")";
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!driverChosen && (driver == "offscreen" || driver == "dummy"))
        return "no display answers (SDL fell back to its " + driver + " video driver)";
    return {};
}

void SdlPlatform::closeWindow()
{
    // The GL renderer goes before its context.
    if (window_.isGl())
        Director::instance().setRenderer(nullptr);
    window_.close();
    if (videoStarted_)
        SDL_QuitSubSystem(kVideoSystems);
    videoStarted_ = false;
}

void SdlPlatform::pumpEvents(Application& application)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        input_.handle(event, application);
        lastEvent_ = SDL_GetPerformanceCounter();
    }
}

void SdlPlatform::prepareFrame()
{
    if (!window_.isGl())
        return;
    Director& director = Director::instance();
    if (window_.prepareGlFrame())
        director.setNeedsRedraw();
    if (window_.takeFramesNoLongerKept())
        static_cast<GlRenderer&>(director.getRenderer()).setKeepsLastFrame(false);
    if (!window_.glPresentationFailed())
        return;
    // The GL renderer goes before its context.
    director.setRenderer(std::make_unique<Canvas>(0, 0, director.getWinSize()));
    if (!window_.dropGl()) {
        director.end();
        return;
    }
    ENGINE_LOG_INFO("renderer: canvas (software; GL frames could not be shown)");
}

void SdlPlatform::present(const Rect& changed)
{
    if (window_.isGl())
        window_.presentGl(changed);
    else
        window_.present(static_cast<Canvas&>(Director::instance().getRenderer()), changed);
}

double SdlPlatform::waitForWork(double maxSeconds)
{
    const double rest = std::min(maxSeconds, Director::instance().secondsUntilNextWork());
    if (rest <= 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return 0;
    // Whole milliseconds, rounded up so the timer is due on waking.
    const int timeout = static_cast<int>(std::ceil(rest * 1000));
    SDL_WaitEventTimeout(nullptr, timeout);
    return rest;
}

int SdlPlatform::runMainLoop(Application& application)
{
    if (!openWindow())
        return 1;
    if (!application.applicationDidFinishLaunching()) {
        closeWindow();
        return 1;
    }
    Director& director = Director::instance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    double delta = frameInterval();
    while (!director.hasEnded()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        pumpEvents(application);
        prepareFrame();
        director.mainLoop(static_cast<float>(delta));
        if (director.hasEnded())
            break;
        const bool drawn = director.wasFrameDrawn();
        // What a capture drew between frames waits for the next frame shown.
        const Rect changed = drawn ? director.takeDrawnArea() : Rect{};
        if (drawn)
            present(changed);
        const double interval = FramePacing::frameSeconds(
            frameInterval(), secondsSince(lastEvent_), changed, director.getView().getFrameSize());
        // Hidden windows do not wait for the display either.
        if (!drawn || !window_.hasVsync() || input_.isInBackground())
            waitForNextFrame(frameStart, frameInterval());
        // The rest of a longer frame ends early when input comes.
        if (interval > frameInterval())
            waitForEventUntil(frameStart, interval);
        const double rested = waitForWork(kLongestRest);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A rest is time the game's clock keeps; only a stall beyond it is cut.
        delta = std::min(static_cast<double>(now - previous) / frequency, rested + kLongestFrame);
        previous = now;
    }
    closeWindow();
    return 0;
}

} // namespace engine
