#include "engine/testing/GlTestContext.h"

#include "engine/platform/egl/EglPbufferContext.h"
#include "engine/platform/egl/EglProcAddress.h"
#include "engine/platform/gl/GlRenderer.h"

namespace engine {

GlTestContext::GlTestContext(int width, int height)
{
    context_ = EglPbufferContext::create(width, height, &problem_);
    if (!context_)
        return;
    renderer_ = makeRenderer();
    if (!renderer_)
        problem_ = "the GL renderer does not start on this context (see the log)";
}

GlTestContext::~GlTestContext()
{
    renderer_.reset();
    context_.reset();
}

bool GlTestContext::resize(int width, int height) { return context_ && context_->resize(width, height); }

std::unique_ptr<GlRenderer> GlTestContext::makeRenderer()
{
    auto renderer = context_ ? GlRenderer::create(&eglProcAddress) : nullptr;
    // A pbuffer has one buffer, which nothing but drawing changes.
    if (renderer)
        renderer->setKeepsLastFrame(true);
    return renderer;
}

} // namespace engine
