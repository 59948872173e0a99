#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

using namespace style;

constexpr int kSize = 256;

// The splash's logo tile on its own: a white card with the game's mark,
// inset so that the shadow stays inside the picture.
void paintIcon(Painter& painter)
{
    const double margin = 14;
    const Box card{margin, margin - 2, kSize - 2 * margin, kSize - 2 * margin};
    painter.shadow(card, 40, 6, 3, kShadow);
    painter.fillRoundedRectGradient(card, 40, kPaper, kCanvasTop);
    logoGrid(painter, kSize / 2.0, card.centreY(), card.width - 48);
}

} // namespace

void addIcon(ArtBook& book) { book.image("sudoku-icon.png", kSize, kSize, paintIcon); }

} // namespace art
