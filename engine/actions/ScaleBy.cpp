#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY)
    , factorX_(scaleX)
    , factorY_(scaleY)
{
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    setEndScale(getStartScaleX() * factorX_, getStartScaleY() * factorY_);
}

ScaleBy* ScaleBy::clone() const { return create(static_cast<float>(getDuration()), factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const
{
    if (factorX_ == 0 || factorY_ == 0) {
        ENGINE_LOG_WARNING("ScaleBy::reverse: a scale by 0 cannot be undone");
        return nullptr;
    }
    return create(static_cast<float>(getDuration()), 1 / factorX_, 1 / factorY_);
}

} // namespace engine
