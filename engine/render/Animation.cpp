#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/data/Array.h"

namespace engine {

Animation* Animation::create() { return autoreleased(new Animation()); }

Animation* Animation::createWithSpriteFrames(const Array* frames, float delayPerUnit)
{
    auto* animation = new Animation();
    animation->delayPerUnit_ = delayPerUnit;
    std::size_t skipped = 0;
    if (frames != nullptr) {
        for (Ref* object : *frames) {
            if (auto* frame = dynamic_cast<SpriteFrame*>(object))
                animation->frames_.emplace_back(frame);
            else
                ++skipped;
        }
    }
    if (skipped > 0)
        ENGINE_LOG_WARNING("Animation: %zu entries that are not sprite frames skipped", skipped);
    return autoreleased(animation);
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr) {
        ENGINE_LOG_ERROR("Animation: null sprite frame ignored");
        return;
    }
    frames_.emplace_back(frame);
}

} // namespace engine
