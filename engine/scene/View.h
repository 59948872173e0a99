#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Maps the window (pixels, y down) to the design space (points, y up). The
// whole design area is stretched over the frame, aspect ratio not kept.
class View {
public:
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getDesignResolutionSize() const { return designSize_; }
    void setDesignResolutionSize(Size points) { designSize_ = points; }

    Point toDesign(Point windowPixel) const;
    Point toWindow(Point designPoint) const;

private:
    Size frameSize_{480, 800};
    Size designSize_{480, 800};
};

} // namespace engine
