#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// How the design area covers the frame. ExactFit stretches it over the whole
// frame, aspect ratio not kept (the phone). ShowAll keeps its shape, as large
// as fits, centred, with bars of the bar colour beside or above it (a
// resizable desktop window).
enum class ResolutionPolicy { ExactFit, ShowAll };

// Maps the window (pixels, y down) to the design space (points, y up).
class View {
public:
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getDesignResolutionSize() const { return designSize_; }
    void setDesignResolutionSize(Size points) { designSize_ = points; }
    void setDesignResolutionSize(Size points, ResolutionPolicy policy)
    {
        designSize_ = points;
        policy_ = policy;
    }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    void setResolutionPolicy(ResolutionPolicy policy) { policy_ = policy; }
    // Straight colour of the ShowAll bars; opaque black unless set.
    Color4B getBarColor() const { return barColor_; }
    void setBarColor(Color4B color) { barColor_ = color; }

    // Where the design area lands in the frame; whole pixels.
    Viewport viewport() const;
    // Points outside the viewport map outside the design area.
    Point toDesign(Point windowPixel) const;
    Point toWindow(Point designPoint) const;

private:
    Size frameSize_{480, 800};
    Size designSize_{480, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    Color4B barColor_{0, 0, 0, 255};
};

} // namespace engine
