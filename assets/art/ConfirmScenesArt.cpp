#include <string>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

constexpr const char* kAtlas = "GameConfirm";
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 800;
constexpr double kCardX = 60;
constexpr double kCardWidth = 360;
constexpr double kTextWidth = 300;

// The messages cover the screen: the dimmed selection behind them reads
// as out of reach while the question is open.
Box dialogCard(Painter& painter, double bottom, double top)
{
    painter.fillRect(painter.bounds(), style::kScrim);
    const Box card{kCardX, kScreenHeight - top, kCardWidth, top - bottom};
    style::panel(painter, card);
    return card;
}

double onPicture(double screenY) { return kScreenHeight - screenY; }

// The new-game question; its OK and cancel buttons sit at y 425.
void newGameMessage(Painter& painter)
{
    const Box card = dialogCard(painter, 365, 610);
    painter.text("NEW GAME?", card.centreX(), onPicture(568), style::heading());
    painter.text("Starting a new game ends your saved game.", card.centreX(), onPicture(510),
        style::body(style::kInkSoft, kTextWidth, Align::Centre));
}

// Why a difficulty is locked and how to open it; OK sits at y 388.
void lockedMessage(Painter& painter, const std::string& heading, const std::string& howTo)
{
    const Box card = dialogCard(painter, 336, 630);
    style::padlock(painter, {card.centreX() - 16, onPicture(604), 32, 40}, style::kPrimary, style::kPrimary);
    painter.text(heading, card.centreX(), onPicture(530), style::heading());
    painter.text(howTo, card.centreX(), onPicture(472), style::body(style::kInkSoft, kTextWidth, Align::Centre));
}

struct LockedNotice {
    const char* key;
    const char* frame;
    const char* heading;
    const char* howTo;
};

constexpr LockedNotice kNotices[] = {
    {"confirm_layer_medium", "confirm_locked_medium.png", "MEDIUM IS LOCKED", "Win an Easy game to unlock Medium."},
    {"confirm_layer_hard", "confirm_locked_hard.png", "HARD IS LOCKED", "Win 2 Medium games in a row to unlock Hard."},
    {"confirm_layer_expert", "confirm_locked_expert.png", "EXPERT IS LOCKED",
        "Win 3 Hard games in a row to unlock Expert."},
};

} // namespace

void addConfirmScenes(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::Png);

    book.frame(kAtlas, "confirm_ok.png", 140, 64,
        [](Painter& painter) { style::button(painter, "OK", style::ButtonLook::Primary, false); });
    book.resource("confirm_btn_ok", "confirm_ok.png");
    book.position("confirmbtn_medium_ok", 240, 388);
    book.frame(kAtlas, "confirm_cancel.png", 140, 64,
        [](Painter& painter) { style::button(painter, "CANCEL", style::ButtonLook::Secondary, false); });
    book.resource("confirm_btn_cancel", "confirm_cancel.png");

    book.frame(kAtlas, "confirm_new_game.png", kScreenWidth, kScreenHeight, newGameMessage);
    book.resource("confirm_layer_easy", "confirm_new_game.png");
    book.position("confirmlayer_easy", kScreenWidth / 2.0, kScreenHeight / 2.0);

    for (const LockedNotice& notice : kNotices) {
        book.frame(kAtlas, notice.frame, kScreenWidth, kScreenHeight,
            [notice](Painter& painter) { lockedMessage(painter, notice.heading, notice.howTo); });
        book.resource(notice.key, notice.frame);
    }
    // Expert's notice shares hard's place.
    book.position("confirmlayer_medium", kScreenWidth / 2.0, kScreenHeight / 2.0);
    book.position("confirmlayer_hard", kScreenWidth / 2.0, kScreenHeight / 2.0);
}

} // namespace art
