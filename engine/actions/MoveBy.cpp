#include "engine/actions/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Point offset) { return autoreleased(new MoveBy(duration, offset)); }

MoveBy::MoveBy(float duration, Point offset)
    : MoveTo(duration, offset)
    , offset_(offset)
{
}

void MoveBy::startWithTarget(Node* target)
{
    MoveTo::startWithTarget(target);
    setEndPosition(getStartPosition() + offset_);
}

MoveBy* MoveBy::clone() const { return create(static_cast<float>(getDuration()), offset_); }

MoveBy* MoveBy::reverse() const { return create(static_cast<float>(getDuration()), Point{-offset_.x, -offset_.y}); }

} // namespace engine
