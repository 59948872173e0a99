#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Array;

// An ordered list of sprite frames shown one after the other, each for
// delayPerUnit seconds. Retains its frames.
class Animation : public Ref {
public:
    static Animation* create();
    // frames holds SpriteFrame objects; anything else is skipped with one
    // warning. A null array gives an empty animation.
    static Animation* createWithSpriteFrames(const Array* frames, float delayPerUnit);

    // A null frame is reported and ignored.
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    // Seconds each frame shows.
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    // Seconds for all frames.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
};

} // namespace engine
