#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target in a straight line from its position at the start to the
// given position (in the parent's space).
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Point position);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, Point position);

    // The position reached at the end; MoveBy works it out at the start.
    void setEndPosition(Point position) { end_ = position; }
    Point getStartPosition() const { return start_; }

private:
    Point start_;
    Point end_;
};

} // namespace engine
