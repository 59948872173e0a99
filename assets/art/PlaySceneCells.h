#pragma once

#include <string>

#include "ArtBook.h"

namespace art {

inline constexpr const char* kPlayAtlas = "PlayScene";

// One frame of the play scene's atlas, named by its resource key.
void addPlayPicture(
    ArtBook& book, const std::string& key, const std::string& frameName, int width, int height, Drawing draw);

// The board's own pictures: the 81 cells, the board under them, the digits,
// the green flip side, the selection, the row and column guides and the
// light of the opening sweep.
void addBoardPictures(ArtBook& book);

} // namespace art
