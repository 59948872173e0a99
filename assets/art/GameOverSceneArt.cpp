#include <cairo.h>
#include <cmath>
#include <string>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

using style::ButtonLook;

constexpr const char* kAtlas = "GameOverScene";
constexpr double kScreenHeight = 800;

// The scene writes its four numbers centred on this x, at these heights.
constexpr double kNumberX = 292;
struct NumberRow {
    const char* caption;
    double y;
};
constexpr NumberRow kNumberRows[] = {{"MISTAKES", 534}, {"SCORE", 500}, {"BEST SCORE", 464}, {"WINS IN A ROW", 432}};

// The white card behind the result, the numbers and the unlock message, in screen points.
constexpr double kCardLeft = 32;
constexpr double kCardRight = 448;
constexpr double kCardTop = 640;
constexpr double kCardBottom = 326;

double down(double screenY) { return kScreenHeight - screenY; }

void drawBackground(Painter& painter)
{
    style::screenBackground(painter);
    style::logoGrid(painter, 240, down(720), 72);
    style::panel(painter, {kCardLeft, down(kCardTop), kCardRight - kCardLeft, kCardTop - kCardBottom});
    for (const NumberRow& row : kNumberRows) {
        const Box field{kNumberX - 56, down(row.y) - 13, 112, 26};
        painter.fillRoundedRect(field, style::kRadiusSmall, style::kPaper);
        painter.strokeRoundedRect(field.inset(0.5), style::kRadiusSmall, 1, style::kGridLine);
        painter.text(row.caption, field.x - 14, down(row.y), style::caption(style::kInkSoft, Align::Right));
    }
}

void drawResult(Painter& painter, const std::string& headline, Rgba colour, const std::string& detail)
{
    const double cx = painter.width() / 2.0;
    painter.text(headline, cx, 22, style::heading(colour));
    painter.text(detail, cx, 48, style::caption());
}

void drawNewRecord(Painter& painter)
{
    const double cx = painter.width() / 2.0;
    const double cy = painter.height() / 2.0;
    cairo_t* cairo = painter.cairo();
    const Rgba burst = style::kAccent;
    cairo_set_source_rgba(cairo, burst.r, burst.g, burst.b, burst.a);
    cairo_new_path(cairo);
    constexpr int kPoints = 24;
    for (int point = 0; point < 2 * kPoints; ++point) {
        const double radius = point % 2 == 0 ? cx - 1 : cx - 7;
        const double angle = point * M_PI / kPoints;
        cairo_line_to(cairo, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cairo);
    cairo_fill(cairo);
    painter.strokeCircle(cx, cy, cx - 13, 2, style::kPaper);
    painter.text("NEW", cx, cy - 11, style::heading());
    painter.text("RECORD", cx, cy + 17, {.size = style::kBodySize, .colour = style::kInk});
}

// The unlock messages are centred on the window centre like the background,
// but their card sits below the number rows; the top of the picture stays clear.
constexpr int kMessageWidth = 400;
constexpr int kMessageHeight = 124;
constexpr double kMessageTop = 400 + kMessageHeight / 2.0;
constexpr double kMessageLeft = 240 - kMessageWidth / 2.0;
// The scene's red counter, 98 points left of and 8 below the window centre.
constexpr double kCounterX = 142 - kMessageLeft;
constexpr double kFirstLineY = kMessageTop - 392;
constexpr double kSecondLineY = kMessageTop - 362;
constexpr double kTextLeft = 36;

enum class Message { Unlocked, StillLocked, Neutral };

void drawMessageCard(Painter& painter, Message kind)
{
    const Box card{8, kMessageTop - 412, kMessageWidth - 16, 72};
    const bool unlocked = kind == Message::Unlocked;
    painter.fillRoundedRect(card, style::kRadiusButton, unlocked ? style::kSuccessLight : style::kCanvasTop);
    const Box icon{card.x + card.width - 64, card.centreY() - 20, 40, 40};
    switch (kind) {
    case Message::Unlocked:
        style::star(painter, icon.centreX(), icon.centreY(), 21, style::kSuccess);
        break;
    case Message::StillLocked:
        style::padlock(painter, icon.inset(2), style::kMuted, style::kInkSoft);
        break;
    case Message::Neutral:
        style::logoGrid(painter, icon.centreX(), icon.centreY(), 40);
        break;
    }
}

TextStyle firstLine() { return {.size = style::kBodySize, .colour = style::kInk, .align = Align::Left}; }
TextStyle secondLine() { return style::body(style::kInkSoft); }

void drawMessage(Painter& painter, Message kind, const std::string& first, const std::string& second)
{
    drawMessageCard(painter, kind);
    painter.text(first, kTextLeft, kFirstLineY, firstLine());
    painter.text(second, kTextLeft, kSecondLineY, secondLine());
}

// "Win [n] more in a row": the scene writes n into the slot.
void drawCountdown(Painter& painter, const std::string& second)
{
    drawMessageCard(painter, Message::StillLocked);
    const Box slot{kCounterX - 16, kFirstLineY - 14, 32, 28};
    painter.fillRoundedRect(slot, style::kRadiusSmall, style::kPaper);
    painter.strokeRoundedRect(slot.inset(0.5), style::kRadiusSmall, 1, style::kGridLine);
    TextStyle before = firstLine();
    before.align = Align::Right;
    painter.text("Win", slot.x - 6, kFirstLineY, before);
    painter.text("more in a row", slot.x + slot.width + 6, kFirstLineY, firstLine());
    const double left = slot.x - 6 - painter.measure("Win", before).first;
    painter.text(second, left, kSecondLineY, secondLine());
}

void homeIcon(Painter& painter, const Box& box, Rgba colour)
{
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    painter.strokePolygon(
        {{x + w * 0.04, y + h * 0.5}, {x + w * 0.5, y + h * 0.08}, {x + w * 0.96, y + h * 0.5}}, 3, colour, false);
    painter.strokePolygon({{x + w * 0.2, y + h * 0.42}, {x + w * 0.2, y + h * 0.96}, {x + w * 0.8, y + h * 0.96},
                              {x + w * 0.8, y + h * 0.42}},
        3, colour, false);
    painter.fillRect({x + w * 0.42, y + h * 0.62, w * 0.16, h * 0.34}, colour);
}

void podiumIcon(Painter& painter, const Box& box, Rgba colour)
{
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    const double step = w * 0.31;
    painter.fillRect({x, y + h * 0.6, step, h * 0.4}, colour);
    painter.fillRect({x + w * 0.345, y + h * 0.4, step, h * 0.6}, colour);
    painter.fillRect({x + w * 0.69, y + h * 0.72, step, h * 0.28}, colour);
    style::star(painter, x + w * 0.5, y + h * 0.17, h * 0.19, colour);
}

void replayIcon(Painter& painter, const Box& box, Rgba colour)
{
    const double cx = box.centreX();
    const double cy = box.centreY();
    const double radius = box.width * 0.36;
    const double start = -M_PI * 0.35;
    const double end = M_PI * 1.35;
    cairo_t* cairo = painter.cairo();
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cairo, 3);
    cairo_new_path(cairo);
    cairo_arc(cairo, cx, cy, radius, start, end);
    cairo_stroke(cairo);
    // Arrow head at the start of the arc, pointing along it.
    const double tipX = cx + radius * std::cos(start);
    const double tipY = cy + radius * std::sin(start);
    const double head = box.width * 0.24;
    painter.fillPolygon({{tipX + head * 0.55, tipY - head * 0.1}, {tipX - head * 0.55, tipY - head * 0.55},
                            {tipX - head * 0.25, tipY + head * 0.5}},
        colour);
}

using Icon = void (*)(Painter&, const Box&, Rgba);

void drawActionButton(Painter& painter, const std::string& label, Icon icon, ButtonLook look, bool pressed)
{
    style::button(painter, "", look, pressed);
    const Box body = style::iconBox(painter, pressed);
    const Rgba colour = style::iconColour(look);
    icon(painter, {body.centreX() - 13, body.centreY() - 26, 26, 26}, colour);
    TextStyle text = style::buttonText(colour);
    text.size = style::kCaptionSize;
    painter.text(label, body.centreX(), body.centreY() + 16, text);
}

void addActionButton(ArtBook& book, const std::string& key, const std::string& pressedKey, const std::string& frame,
    const std::string& label, Icon icon, ButtonLook look)
{
    constexpr int kWidth = 110;
    constexpr int kHeight = 76;
    for (const bool pressed : {false, true}) {
        const std::string name = frame + (pressed ? "_on.png" : ".png");
        book.frame(kAtlas, name, kWidth, kHeight,
            [=](Painter& painter) { drawActionButton(painter, label, icon, look, pressed); });
        book.resource(pressed ? pressedKey : key, name);
    }
}

void addMessage(ArtBook& book, const std::string& key, const std::string& frame, Message kind, const std::string& first,
    const std::string& second)
{
    book.frame(kAtlas, frame, kMessageWidth, kMessageHeight,
        [=](Painter& painter) { drawMessage(painter, kind, first, second); });
    book.resource(key, frame);
}

void addCountdown(ArtBook& book, const std::string& key, const std::string& frame, const std::string& second)
{
    book.frame(kAtlas, frame, kMessageWidth, kMessageHeight, [=](Painter& painter) { drawCountdown(painter, second); });
    book.resource(key, frame);
}

} // namespace

void addGameOverScene(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::PvrCcz);

    book.frame(kAtlas, "over_background.png", 480, 800, drawBackground);
    book.resource("over_scene_background", "over_background.png");

    book.frame(kAtlas, "over_won.png", 200, 60,
        [](Painter& painter) { drawResult(painter, "YOU WIN!", style::kSuccess, "PUZZLE SOLVED"); });
    book.resource("over_scene_won", "over_won.png");
    book.frame(kAtlas, "over_lost.png", 220, 60,
        [](Painter& painter) { drawResult(painter, "GAME OVER", style::kDanger, "TOO MANY MISTAKES"); });
    book.resource("over_scene_lost", "over_lost.png");

    // Shown at 0.7 of this size once its pop-in has settled.
    book.frame(kAtlas, "over_new_record.png", 120, 120, drawNewRecord);
    book.resource("over_scene_newrecord", "over_new_record.png");

    addMessage(book, "over_scene_unlock_medium", "over_unlocked_medium.png", Message::Unlocked, "MEDIUM UNLOCKED!",
        "A tougher puzzle awaits you");
    addMessage(book, "over_scene_unlock_hard", "over_unlocked_hard.png", Message::Unlocked, "HARD UNLOCKED!",
        "A tougher puzzle awaits you");
    addMessage(book, "over_scene_unlock_hardest", "over_unlocked_expert.png", Message::Unlocked, "EXPERT UNLOCKED!",
        "The toughest puzzles await you");
    addMessage(book, "over_scene_tounlock_medium", "over_to_unlock_medium.png", Message::StillLocked,
        "Win one EASY game", "to unlock MEDIUM");
    addCountdown(book, "over_scene_tounlock_hard", "over_to_unlock_hard.png", "to unlock HARD");
    addCountdown(book, "over_scene_tounlock_hardest", "over_to_unlock_expert.png", "to unlock EXPERT");
    addMessage(book, "over_scene_overcommon", "over_next_puzzle.png", Message::Neutral, "Ready for the next one?",
        "A fresh puzzle is one tap away");

    addActionButton(book, "over_scene_highscorebtn", "over_scene_highscorebtnon", "over_submit", "SUBMIT", podiumIcon,
        ButtonLook::Secondary);
    addActionButton(
        book, "over_scene_menubtn", "over_scene_menubtn_on", "over_menu", "MENU", homeIcon, ButtonLook::Secondary);
    addActionButton(book, "over_scene_newgamebtn", "over_scene_newgamebtnon", "over_new_game", "NEW GAME", replayIcon,
        ButtonLook::Primary);
}

} // namespace art
