// Draws every picture of the game and writes the atlases, images, particle
// definitions and the two resource lists: art-maker OUTPUT_DIR

#include <cstdio>

#include "ArtBook.h"
#include "Recipes.h"
#include "engine/base/AutoreleasePool.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: art-maker OUTPUT_DIR\n");
        return 2;
    }
    engine::AutoreleasePool pool;
    art::ArtBook book;
    for (void (*recipe)(art::ArtBook&) : {art::addCommonEntries, art::addSplash, art::addPlayScene, art::addParticles,
             art::addMenuScene, art::addQuitDialog, art::addSelectScene, art::addConfirmScenes, art::addGameOverScene,
             art::addHighScoreScene, art::addSettingScene, art::addHelpScreen, art::addIcon})
        recipe(book);
    return book.writeAll(argv[1]) ? 0 : 1;
}
