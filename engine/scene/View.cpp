#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport View::viewport() const
{
    const Rect whole{{0, 0}, frameSize_};
    if (policy_ == ResolutionPolicy::ExactFit || designSize_.width <= 0 || designSize_.height <= 0)
        return {whole, barColor_};
    const float scale = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    const float width = std::round(designSize_.width * scale);
    const float height = std::round(designSize_.height * scale);
    const Point origin{std::floor((frameSize_.width - width) / 2), std::floor((frameSize_.height - height) / 2)};
    return {{origin, {width, height}}, barColor_};
}

Point View::toDesign(Point windowPixel) const
{
    const Rect area = viewport().pixels;
    if (area.size.width <= 0 || area.size.height <= 0)
        return {};
    const float scaleX = designSize_.width / area.size.width;
    const float scaleY = designSize_.height / area.size.height;
    return {(windowPixel.x - area.minX()) * scaleX, designSize_.height - (windowPixel.y - area.minY()) * scaleY};
}

Point View::toWindow(Point designPoint) const
{
    if (designSize_.width <= 0 || designSize_.height <= 0)
        return {};
    const Rect area = viewport().pixels;
    const float scaleX = area.size.width / designSize_.width;
    const float scaleY = area.size.height / designSize_.height;
    return {area.minX() + designPoint.x * scaleX, area.minY() + (designSize_.height - designPoint.y) * scaleY};
}

} // namespace engine
