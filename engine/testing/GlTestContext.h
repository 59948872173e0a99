#pragma once

#include <memory>
#include <string>

namespace engine {

class EglPbufferContext;
class GlRenderer;

// The GL renderer on a window-less EGL context (Mesa's llvmpipe here), for
// tests and benchmarks that draw the same frames with both renderers.
class GlTestContext {
public:
    // Empty, with the reason in problem(), when no EGL context can be made.
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ready() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // A new pbuffer when the frame size changes.
    bool resize(int width, int height);
    // Null unless ready().
    GlRenderer* renderer() { return renderer_.get(); }
    // A renderer of its own on the same context, which must outlive it.
    std::unique_ptr<GlRenderer> makeRenderer();

private:
    std::unique_ptr<EglPbufferContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::string problem_;
};

} // namespace engine
