#include "play/SDLightSprite.h"

#include "engine/base/Assert.h"
#include "engine/render/SpriteFrameCache.h"

SDLightSprite::SDLightSprite(int row, int col)
    : lightRow(row)
    , lightCol(col)
{
}

SDLightSprite::~SDLightSprite() = default;

SDLightSprite* SDLightSprite::createWithSpriteFrameName(const char* frameName, int row, int col)
{
    engine::SpriteFrame* frame
        = frameName != nullptr ? engine::SpriteFrameCache::instance().spriteFrameByName(frameName) : nullptr;
    ENGINE_ASSERT(frame != nullptr, "Invalid spriteFrameName: %s", frameName != nullptr ? frameName : "(null)");
    return createWithSpriteFrame(frame, row, col);
}

SDLightSprite* SDLightSprite::createWithSpriteFrame(engine::SpriteFrame* frame, int row, int col)
{
    if (frame == nullptr)
        return nullptr;
    auto* light = new SDLightSprite(row, col);
    light->setDisplayFrame(frame);
    return engine::autoreleased(light);
}
