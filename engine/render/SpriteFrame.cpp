#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture2D* texture, Rect rect, bool rotated, Point offset, Size originalSize)
    : texture_(texture)
    , rect_(rect)
    , rotated_(rotated)
    , offset_(offset)
    , originalSize_(originalSize)
{
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Point offset, Size originalSize)
{
    if (texture == nullptr) {
        ENGINE_LOG_ERROR("SpriteFrame: no texture");
        return nullptr;
    }
    if (rect.size.width < 0 || rect.size.height < 0 || originalSize.width < 0 || originalSize.height < 0) {
        ENGINE_LOG_ERROR("SpriteFrame: negative size (rect %gx%g, original %gx%g)", rect.size.width, rect.size.height,
            originalSize.width, originalSize.height);
        return nullptr;
    }
    return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect) { return create(texture, rect, false, {}, rect.size); }

} // namespace engine
