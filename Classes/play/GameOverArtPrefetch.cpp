#include "play/GameOverArtPrefetch.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

GameOverArtPrefetch* GameOverArtPrefetch::create() { return engine::autoreleased(new GameOverArtPrefetch()); }

void GameOverArtPrefetch::onEnter()
{
    Node::onEnter();
    // Timers run before the frame is drawn, and one scheduled now first runs
    // in the next frame, after the scene's first drawing.
    schedule(engine::scheduleSelector(&GameOverArtPrefetch::start));
}

void GameOverArtPrefetch::start(float)
{
    unschedule(engine::scheduleSelector(&GameOverArtPrefetch::start));
    if (texture_)
        return;
    engine::TextureCache::instance().addImageAsync(
        "GameOverScene.pvr.ccz", this, engine::menuSelector(&GameOverArtPrefetch::keep));
}

void GameOverArtPrefetch::keep(engine::Ref* texture) { texture_ = dynamic_cast<engine::Texture2D*>(texture); }
