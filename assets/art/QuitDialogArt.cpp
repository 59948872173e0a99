#include <string>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

constexpr int kScreenHeight = 800;
// The dialog card and the promoted picture's slot, in screen points (y up).
constexpr Box kCard{40, 160, 400, 495};
constexpr double kPromoWidth = 346;
constexpr double kPromoHeight = 200;
constexpr double kPromoX = 240;
constexpr double kPromoY = 470;

// A box given in screen points, as it lies in a full-screen picture.
Box onPicture(const Box& screen)
{
    return {screen.x, kScreenHeight - screen.y - screen.height, screen.width, screen.height};
}

void dialogFrame(Painter& painter)
{
    painter.fillRect(painter.bounds(), style::kScrim);
    const Box card = onPicture(kCard);
    style::panel(painter, card);
    painter.text("QUIT GAME?", card.centreX(), card.y + 42, style::heading());
    // A frame for the promoted picture, which may be any app's.
    const Box slot = onPicture({kPromoX - kPromoWidth / 2, kPromoY - kPromoHeight / 2, kPromoWidth, kPromoHeight});
    painter.fillRoundedRect(slot.inset(-4), style::kRadiusSmall + 4, style::kMutedLight);
    // Parts the advert from the question's own answers.
    const double dividerY = kScreenHeight - 271;
    painter.line(card.x + 24, dividerY, card.x + card.width - 24, dividerY, 1, style::kGridLine);
}

// The fixed game advertised when the catalogue has nothing to show.
void defaultPromotion(Painter& painter)
{
    const Box all = painter.bounds();
    painter.fillRoundedRectGradient(all, style::kRadiusSmall, style::kPrimary, style::kPrimaryDark);
    // A cluster of tiles that slide and match: a puzzle of a different kind.
    constexpr double kTile = 38;
    constexpr double kGap = 6;
    constexpr double kLeft = 22;
    const Rgba colours[3][3] = {{style::kAccent, style::kPaper, style::kAccent},
        {style::kPaper, style::kSuccessLight, style::kPaper}, {style::kAccent, style::kPaper, style::kSuccessLight}};
    const double top = (all.height - 3 * kTile - 2 * kGap) / 2;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (row != 2 || col != 1) // the empty place a tile slides into
                painter.fillRoundedRect({kLeft + col * (kTile + kGap), top + row * (kTile + kGap), kTile, kTile},
                    style::kRadiusSmall, colours[row][col]);
    const double textLeft = 170;
    const double textWidth = all.width - textLeft - 16;
    TextStyle heading = style::buttonText();
    heading.align = Align::Left;
    painter.text("MORE\nPUZZLES", textLeft, 78, heading);
    painter.text("Tap to try our other game", textLeft, 148, style::body(style::kPaper, textWidth));
}

struct QuitButton {
    const char* key;
    const char* label;
    style::ButtonLook look;
    const char* positionKey;
    double x, y;
    int width, height;
};

constexpr QuitButton kButtons[] = {
    {"quit_button_try", "TRY IT", style::ButtonLook::Primary, "quit_btn_try", 240, 318, 220, 60},
    {"quit_button_cancel", "CANCEL", style::ButtonLook::Secondary, "quit_btn_cancel", 145, 222, 170, 64},
    {"quit_button_exit", "EXIT", style::ButtonLook::Danger, "quit_btn_exit", 335, 222, 170, 64},
};

} // namespace

void addQuitDialog(ArtBook& book)
{
    book.image("quit_bg.png", 480, kScreenHeight, dialogFrame);
    book.resource("quit_bg", "quit_bg.png");

    book.image("quit_default_game.png", kPromoWidth, kPromoHeight, defaultPromotion);
    book.resource("quit_bg_quitGame", "quit_default_game.png");
    book.position("quit_default_game", kPromoX, kPromoY);

    for (const QuitButton& item : kButtons) {
        for (const bool pressed : {false, true}) {
            const std::string key = std::string(item.key) + (pressed ? "_on" : "");
            const std::string file = key + ".png";
            book.image(file, item.width, item.height,
                [item, pressed](Painter& painter) { style::button(painter, item.label, item.look, pressed); });
            book.resource(key, file);
        }
        book.position(item.positionKey, item.x, item.y);
    }
}

} // namespace art
