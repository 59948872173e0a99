#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to transparent (opacity 0).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A fade the other way (covariance stops at FadeTo: the two name each other).
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration);
};

} // namespace engine
