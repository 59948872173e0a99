#include "play/GameOverArtPrefetch.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

GameOverArtPrefetch* GameOverArtPrefetch::create()
{
    auto* prefetch = engine::autoreleased(new GameOverArtPrefetch());
    engine::TextureCache::instance().addImageAsync(
        "GameOverScene.png", prefetch, engine::menuSelector(&GameOverArtPrefetch::keep));
    return prefetch;
}

void GameOverArtPrefetch::keep(engine::Ref* texture) { texture_ = dynamic_cast<engine::Texture2D*>(texture); }
