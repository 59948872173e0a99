#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Scales by the inverse factors; null for a factor of 0.
    ScaleBy* reverse() const override;

private:
    ScaleBy(float duration, float scaleX, float scaleY);

    float factorX_;
    float factorY_;
};

} // namespace engine
