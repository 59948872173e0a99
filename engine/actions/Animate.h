#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;
class Sprite;

// Shows the frames of an animation on a sprite one after the other, each
// for the animation's delay per unit: frame k from k x delay seconds after
// the start, the last one until the end. The animation is retained (clones
// share it); a target that is not a sprite is warned about and left alone.
class Animate : public ActionInterval {
public:
    // Null (with an error) for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animate* clone() const override;
    // The frames in reverse order, with the same delay.
    Animate* reverse() const override;

protected:
    void advanceTime(double seconds) override;

private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

} // namespace engine
