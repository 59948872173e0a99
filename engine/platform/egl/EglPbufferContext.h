#pragma once

#include <memory>
#include <string>

namespace engine {

// An OpenGL ES 2.0 context without a window: Mesa's surfaceless EGL platform
// (no display server needed) with a pbuffer the size of the frame, current on
// the thread that made it. For drawing with the GL renderer in tests, tools
// and benchmarks, and for standing in for a phone host's surface. Destroy it
// on that thread, after the renderer.
class EglPbufferContext {
public:
    // Null, with the reason in *problem, when EGL cannot make one here.
    static std::unique_ptr<EglPbufferContext> create(int width, int height, std::string* problem);
    ~EglPbufferContext();
    EglPbufferContext(const EglPbufferContext&) = delete;
    EglPbufferContext& operator=(const EglPbufferContext&) = delete;

    // A new pbuffer of this size, made current; false after one log line.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    EglPbufferContext() = default;
    bool makeSurface(int width, int height);

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
