#pragma once

#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Canvas;

// The program's one window and the renderer that shows the engine's
// software-drawn frame in it. Needs the SDL video subsystem for as long as it
// is open. Main thread only.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A resizable window of fitSize() on the first display, with an
    // accelerated vsync renderer or, failing that, a software one. False
    // (after one log line) when neither can be made.
    bool open(const std::string& title, Size designSize);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    // The size in window coordinates, which mouse events use.
    Size size() const;
    // Whether presenting waits for the display, which then paces the frames.
    bool hasVsync() const { return vsync_; }
    // Shows the canvas stretched over the whole window.
    void present(const Canvas& canvas);

    // The initial window size: the design size scaled to fit 90% of the
    // usable display, scaled down as far as needed but scaled up only in
    // quarter steps. The design size itself when the display is unknown.
    static Size fitSize(Size designSize, Size usableDisplay);

private:
    bool createRenderer();
    bool prepareTexture(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool vsync_ = false;
    bool presentFailed_ = false;
};

} // namespace engine
