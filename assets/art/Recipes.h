#pragma once

namespace art {

class ArtBook;

// One recipe a screen: each declares its atlas or images and the resource
// names and positions of its keys.
// Entries shared by every screen: the sound files and the banner ad position.
void addCommonEntries(ArtBook& book);
void addSplash(ArtBook& book);
void addPlayScene(ArtBook& book);
void addParticles(ArtBook& book);
void addMenuScene(ArtBook& book);
void addQuitDialog(ArtBook& book);
void addSelectScene(ArtBook& book);
void addConfirmScenes(ArtBook& book);
void addGameOverScene(ArtBook& book);
void addHighScoreScene(ArtBook& book);
void addSettingScene(ArtBook& book);
void addHelpScreen(ArtBook& book);
// The desktop program's icon, for the menu entry; not a resource of the game.
void addIcon(ArtBook& book);

} // namespace art
