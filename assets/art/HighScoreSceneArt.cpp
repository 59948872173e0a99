#include <iterator>
#include <string>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

constexpr const char* kAtlas = "HighScoreScene";
constexpr double kScreenHeight = 800;

// The scene writes every number centred on this x (the easy games-played
// one starts there), at the row heights below.
constexpr double kNumberX = 346;
constexpr double kFieldWidth = 132;
constexpr double kFieldHeight = 116;

struct Block {
    const char* name;
    int level;
    double rows[4];
    // The lock of a locked difficulty sits here and covers the number field.
    double fieldY;
};
constexpr Block kBlocks[] = {
    {"EASY", 1, {699, 669, 639, 611}, 655},
    {"MEDIUM", 2, {570, 540, 510, 480}, 528},
    {"HARD", 3, {440, 413, 383, 351}, 398},
    {"EXPERT", 4, {314, 285, 255, 225}, 274},
};
constexpr const char* kRowCaptions[] = {"Games played", "Best score", "Best time", "Games won"};

// The table card, in screen points.
constexpr double kCardLeft = 20;
constexpr double kCardRight = 460;
constexpr double kCardTop = 721;
constexpr double kCardBottom = 204;

// The table picture is centred on the window and just holds the card and its shadow.
constexpr int kTableWidth = 464;
constexpr int kTableHeight = 672;
constexpr double kTableLeft = 240 - kTableWidth / 2.0;
constexpr double kTableTop = 400 + kTableHeight / 2.0;

void drawBackground(Painter& painter)
{
    style::screenBackground(painter);
    painter.text("STATISTICS", 240, kScreenHeight - 764, style::heading());
}

void drawField(Painter& painter, double cx, double cy)
{
    painter.fillRoundedRect({cx - kFieldWidth / 2, cy - kFieldHeight / 2, kFieldWidth, kFieldHeight},
        style::kRadiusButton, style::kCanvasTop);
}

void drawBlock(Painter& painter, const Block& block)
{
    const auto x = [](double screenX) { return screenX - kTableLeft; };
    const auto y = [](double screenY) { return kTableTop - screenY; };
    painter.text(block.name, x(40), y(block.fieldY) - 10,
        {.size = style::kBodySize, .colour = style::kInk, .align = Align::Left});
    for (int pip = 0; pip < 4; ++pip)
        painter.fillCircle(
            x(45 + 13 * pip), y(block.fieldY) + 14, 4, pip < block.level ? style::kPrimary : style::kGridLine);
    for (int row = 0; row < 4; ++row)
        painter.text(kRowCaptions[row], x(136), y(block.rows[row]), style::body(style::kInkSoft));
    drawField(painter, x(kNumberX), y(block.fieldY));
}

void drawTable(Painter& painter)
{
    const auto x = [](double screenX) { return screenX - kTableLeft; };
    const auto y = [](double screenY) { return kTableTop - screenY; };
    style::panel(painter, {x(kCardLeft), y(kCardTop), kCardRight - kCardLeft, kCardTop - kCardBottom});
    for (const Block& block : kBlocks)
        drawBlock(painter, block);
    // Dividers halfway between neighbouring number fields.
    for (std::size_t index = 1; index < std::size(kBlocks); ++index) {
        const double between = (kBlocks[index - 1].fieldY + kBlocks[index].fieldY) / 2;
        painter.line(x(kCardLeft + 16), y(between), x(kCardRight - 16), y(between), 1.5, style::kMutedLight);
    }
}

void drawLock(Painter& painter)
{
    const double cx = painter.width() / 2.0;
    const double cy = painter.height() / 2.0;
    drawField(painter, cx, cy);
    style::padlock(painter, {cx - 17, cy - 38, 34, 40}, style::kMuted, style::kInkSoft);
    painter.text("LOCKED", cx, cy + 22, style::caption());
}

} // namespace

void addHighScoreScene(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::Png);

    book.frame(kAtlas, "high_background.png", 480, 800, drawBackground);
    book.resource("high_scene_background", "high_background.png");
    book.frame(kAtlas, "high_table.png", kTableWidth, kTableHeight, drawTable);
    book.resource("high_scene_di", "high_table.png");
    book.frame(kAtlas, "high_locked.png", static_cast<int>(kFieldWidth), static_cast<int>(kFieldHeight), drawLock);
    book.resource("high_scene_suo", "high_locked.png");

    book.frame(kAtlas, "high_back.png", 64, 64, [](Painter& painter) { style::backButton(painter, false); });
    book.resource("high_scene_btn_back", "high_back.png");
    book.frame(kAtlas, "high_back_on.png", 64, 64, [](Painter& painter) { style::backButton(painter, true); });
    book.resource("high_scene_btn_back_on", "high_back_on.png");
}

} // namespace art
