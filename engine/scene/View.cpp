#include "engine/scene/View.h"

namespace engine {

Point View::toDesign(Point windowPixel) const
{
    if (frameSize_.width <= 0 || frameSize_.height <= 0)
        return {};
    const float scaleX = designSize_.width / frameSize_.width;
    const float scaleY = designSize_.height / frameSize_.height;
    return {windowPixel.x * scaleX, designSize_.height - windowPixel.y * scaleY};
}

Point View::toWindow(Point designPoint) const
{
    if (designSize_.width <= 0 || designSize_.height <= 0)
        return {};
    const float scaleX = frameSize_.width / designSize_.width;
    const float scaleY = frameSize_.height / designSize_.height;
    return {designPoint.x * scaleX, (designSize_.height - designPoint.y) * scaleY};
}

} // namespace engine
