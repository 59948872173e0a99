#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its scale at the start to the given scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    // The scale reached at the end; ScaleBy works it out at the start.
    void setEndScale(float scaleX, float scaleY);
    float getStartScaleX() const { return startX_; }
    float getStartScaleY() const { return startY_; }

private:
    float startX_ = 1;
    float startY_ = 1;
    float endX_;
    float endY_;
};

} // namespace engine
