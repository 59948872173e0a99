#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

using namespace style;

constexpr int kWidth = 480;
constexpr int kHeight = 800;

void paintSplash(Painter& painter)
{
    screenBackground(painter);
    const double centreX = kWidth / 2.0;
    const double logoY = 320;
    const double tile = 200;
    painter.radialGlow(centreX, logoY, 260, kPaper.withAlpha(0.9));
    panel(painter, {centreX - tile / 2, logoY - tile / 2, tile, tile});
    logoGrid(painter, centreX, logoY, tile - 44);

    TextStyle name = title(kInk);
    name.letterSpacing = 8;
    painter.text("SUDOKU", centreX, 498, name);
    painter.fillRoundedRect({centreX - 24, 534, 48, 5}, 2.5, kAccent);
    painter.text("The classic number puzzle", centreX, 574, body(kInkSoft, 0, Align::Centre));
}

} // namespace

void addSplash(ArtBook& book) { book.image("splash.png", kWidth, kHeight, paintSplash); }

} // namespace art
