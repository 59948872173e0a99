#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's opacity (0..255) from its value at the start to the
// given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, std::uint8_t opacity);

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

} // namespace engine
