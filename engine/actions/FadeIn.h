#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to full opacity (255).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A fade the other way (covariance stops at FadeTo: the two name each other).
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration);
};

} // namespace engine
