#include "HelpPagesArt.h"

#include <algorithm>
#include <string>

#include "Style.h"

namespace art::help {

namespace {

using namespace style;

// Pictures draw with y down from the top of the screen.
constexpr double pictureY(double screenY) { return kPageHeight - screenY; }

constexpr double kContentLeft = 40;
constexpr double kContentWidth = 400;
constexpr Box kCard{16, 96, 448, 532};

// ---- text ----

// Left-aligned wrapped text starting at top; returns where it ends.
double paragraph(Painter& painter, const std::string& words, double x, double top, double width, Rgba colour = kInk)
{
    const TextStyle style = body(colour, width);
    const double height = painter.measure(words, style).second;
    painter.text(words, x, top + height / 2, style);
    return top + height;
}

// Body text in bold, for lead words and labels.
TextStyle strong(Rgba colour, double wrapWidth = 0, Align align = Align::Left)
{
    TextStyle style = body(colour, wrapWidth, align);
    style.bold = true;
    return style;
}

double subheading(Painter& painter, const std::string& words, double top, Rgba colour)
{
    const TextStyle style = strong(colour, kContentWidth);
    const double height = painter.measure(words, style).second;
    painter.text(words, kContentLeft, top + height / 2, style);
    return top + height;
}

void pageTitle(Painter& painter, const std::string& title)
{
    painter.text(title, kPageWidth / 2.0, 134, heading());
    painter.fillRoundedRect({kPageWidth / 2.0 - 20, 156, 40, 4}, 2, kAccent);
}

// ---- the frame every page shares ----

void header(Painter& painter)
{
    const double bottom = pictureY(kHeaderBottom);
    painter.fillRoundedRectGradient({0, 0, double(kPageWidth), bottom}, 0, kPrimary, kPrimaryDark);
    TextStyle wordmark = heading(kPaper);
    wordmark.letterSpacing = 2;
    wordmark.align = Align::Right;
    const double right = kPageWidth - 20;
    const double middle = bottom / 2;
    painter.text("SUDOKU", right, middle, wordmark);
    const double tile = 40;
    const double tileRight = right - painter.measure("SUDOKU", wordmark).first - 12;
    const Box logo{tileRight - tile, middle - tile / 2, tile, tile};
    painter.fillRoundedRect(logo, kRadiusSmall, kPaper);
    logoGrid(painter, logo.centreX(), logo.centreY(), tile - 8);
}

// The page dots and number are laid over it by the scenes: the help has one
// page more than the tutorial that shares these pictures.
void footer(Painter& painter)
{
    painter.fillRoundedRectGradient(
        {0, pictureY(kFooterTop), double(kPageWidth), kFooterTop - kFooterBottom}, 0, kPrimary, kPrimaryDark);
}

void pageFrame(Painter& painter, const std::string& title)
{
    screenBackground(painter);
    header(painter);
    footer(painter);
    panel(painter, kCard);
    pageTitle(painter, title);
}

// ---- small pictures of the play screen ----

constexpr Rgba kGuideTint = kPrimary.withAlpha(0.15);

void cellFrame(Painter& painter, const Box& cell) { painter.strokeRoundedRect(cell.inset(0.5), 0, 1, kGridLine); }

void digitIn(Painter& painter, const Box& cell, const std::string& digit, Rgba colour, double size)
{
    painter.text(digit, cell.centreX(), cell.centreY(), {.size = size, .colour = colour, .inkCentred = true});
}

void selectionRing(Painter& painter, const Box& cell)
{
    painter.fillRoundedRect(cell.inset(1.5), kRadiusSmall, kAccent.withAlpha(0.14));
    painter.strokeRoundedRect(cell.inset(1.5), kRadiusSmall, 3, kAccent);
}

// A single board cell with its frame, as it looks on the board.
void boardCell(Painter& painter, const Box& cell)
{
    painter.fillRect(cell, kPaper);
    painter.strokeRoundedRect(cell, 0, 1.5, kInk);
}

void notesIn(Painter& painter, const Box& cell, const std::string& lines)
{
    painter.text(lines, cell.centreX(), cell.centreY(), {.size = cell.height * 0.27, .colour = kInkSoft, .bold = true});
}

// A digit button of the play screen; a hinted one is marked in the hint colour.
void digitKey(Painter& painter, const Box& key, int digit, bool hinted)
{
    painter.shadow(key, kRadiusSmall, kShadowBlur, kShadowOffset, kShadow);
    painter.fillRoundedRect(key, kRadiusSmall, hinted ? kHint : kPaper);
    if (!hinted)
        painter.strokeRoundedRect(key.inset(0.5), kRadiusSmall, 1, kGridLine);
    digitIn(painter, key, std::to_string(digit), hinted ? kPaper : kPrimary, key.height * 0.56);
}

// A round tool button (pen, magnifier) with its icon; active tools are lit.
void toolKey(
    Painter& painter, double cx, double cy, double radius, bool active, void (*icon)(Painter&, const Box&, Rgba))
{
    const Box body{cx - radius, cy - radius, 2 * radius, 2 * radius};
    painter.shadow(body, radius, kShadowBlur, kShadowOffset, kShadow);
    painter.fillCircle(cx, cy, radius, active ? kAccent : kPaper);
    painter.strokeCircle(cx, cy, radius - 0.5, 1, active ? kAccent : kGridLine);
    icon(painter, body.inset(radius * 0.5), kInk);
}

// A small "this leads to that" arrow between two pictures.
void flowArrow(Painter& painter, double x, double cy)
{
    painter.line(x, cy, x + 18, cy, 3, kMuted);
    painter.fillPolygon({{x + 24, cy}, {x + 15, cy - 7}, {x + 15, cy + 7}}, kMuted);
}

// ---- page 1: the rules ----

// A solved grid: the pictured row, column and box are complete.
constexpr const char* kSolution = "534678912"
                                  "672195348"
                                  "198342567"
                                  "859761423"
                                  "426853791"
                                  "713924856"
                                  "961537284"
                                  "287419635"
                                  "345286179";
// Which of its digits the picture shows outside the marked areas.
constexpr const char* kGivens = "x...x...."
                                "........."
                                "..x..x..."
                                "x...x...."
                                "...x.x..."
                                ".x......x"
                                "....x...."
                                ".....x..."
                                "....x...x";

constexpr int kMarkedRow = 1;
constexpr int kMarkedColumn = 7;
constexpr int kMarkedBoxRow = 6;
constexpr int kMarkedBoxColumn = 0;
constexpr Rgba kRowTint = kPrimary.withAlpha(0.16);
constexpr Rgba kColumnTint = kSuccessLight;
constexpr Rgba kBoxTint = kAccent.withAlpha(0.35);

bool inMarkedBox(int row, int col)
{
    return row >= kMarkedBoxRow && row < kMarkedBoxRow + 3 && col >= kMarkedBoxColumn && col < kMarkedBoxColumn + 3;
}

void rulesGrid(Painter& painter, double left, double top, double cell)
{
    const double size = 9 * cell;
    painter.fillRect({left, top, size, size}, kPaper);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const Box box{left + col * cell, top + row * cell, cell, cell};
            if (inMarkedBox(row, col))
                painter.fillRect(box, kBoxTint);
            if (col == kMarkedColumn)
                painter.fillRect(box, kColumnTint);
            if (row == kMarkedRow)
                painter.fillRect(box, kRowTint);
            const bool shown
                = row == kMarkedRow || col == kMarkedColumn || inMarkedBox(row, col) || kGivens[row * 9 + col] == 'x';
            if (shown)
                digitIn(painter, box, std::string(1, kSolution[row * 9 + col]), kInk, cell * 0.6);
        }
    }
    for (int line = 0; line <= 9; ++line) {
        const bool thick = line % 3 == 0;
        const double at = line * cell;
        painter.line(left + at, top, left + at, top + size, thick ? 2 : 1, thick ? kInk : kGridLine);
        painter.line(left, top + at, left + size, top + at, thick ? 2 : 1, thick ? kInk : kGridLine);
    }
}

void legendEntry(Painter& painter, double top, Rgba tint, const std::string& name)
{
    const Box swatch{292, top, 30, 30};
    painter.fillRoundedRect(swatch, kRadiusSmall, kPaper);
    painter.fillRoundedRect(swatch, kRadiusSmall, tint);
    painter.strokeRoundedRect(swatch.inset(0.5), kRadiusSmall, 1, kGridLine);
    painter.text(name, 334, top + 6, strong(kInk));
    painter.text("1 to 9, once", 334, top + 30, body(kInkSoft));
}

void paintRules(Painter& painter)
{
    pageFrame(painter, "The rules");
    rulesGrid(painter, kContentLeft, 184, 26);
    legendEntry(painter, 212, kRowTint, "Row");
    legendEntry(painter, 284, kColumnTint, "Column");
    legendEntry(painter, 356, kBoxTint, "3 × 3 box");
    double y = paragraph(painter,
        "Fill the empty cells so that every row, every column and every 3 × 3 box holds each digit "
        "from 1 to 9 exactly once.",
        kContentLeft, 446, kContentWidth);
    paragraph(painter,
        "The digits given at the start stay fixed. There are four levels: easy, medium, hard and expert.", kContentLeft,
        y + 14, kContentWidth, kInkSoft);
}

// ---- page 2: digits and notes ----

constexpr double kStepPictureLeft = 40;
constexpr double kStepTextLeft = 172;
constexpr double kStepTextWidth = 268;

void selectPicture(Painter& painter, double top)
{
    const double cell = 34;
    const double left = kStepPictureLeft + 5;
    painter.fillRect({left, top, 3 * cell, 3 * cell}, kPaper);
    painter.fillRect({left, top + cell, 3 * cell, cell}, kGuideTint);
    painter.fillRect({left + cell, top, cell, 3 * cell}, kGuideTint);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            cellFrame(painter, {left + col * cell, top + row * cell, cell, cell});
    digitIn(painter, {left, top, cell, cell}, "3", kInk, 20);
    digitIn(painter, {left + 2 * cell, top + 2 * cell, cell, cell}, "8", kInk, 20);
    selectionRing(painter, {left + cell, top + cell, cell, cell});
}

void enterPicture(Painter& painter, double top)
{
    digitKey(painter, {kStepPictureLeft, top + 22, 38, 46}, 7, false);
    flowArrow(painter, kStepPictureLeft + 44, top + 45);
    const Box cell{kStepPictureLeft + 74, top + 26, 38, 38};
    boardCell(painter, cell);
    digitIn(painter, cell, "7", kPrimary, 24);
}

void notesPicture(Painter& painter, double top)
{
    toolKey(painter, kStepPictureLeft + 22, top + 45, 22, true, feather);
    flowArrow(painter, kStepPictureLeft + 48, top + 45);
    const Box cell{kStepPictureLeft + 72, top + 21, 48, 48};
    boardCell(painter, cell);
    notesIn(painter, cell, "124\n79");
}

void step(Painter& painter, double top, void (*picture)(Painter&, double), const std::string& words)
{
    picture(painter, top);
    paragraph(painter, words, kStepTextLeft, top, kStepTextWidth);
}

void paintEntry(Painter& painter)
{
    pageFrame(painter, "Digits and notes");
    step(painter, 180, selectPicture, "Touch an empty cell to select it. Its row and column light up.");
    step(painter, 300, enterPicture, "Press a digit button to write that digit into the selected cell.");
    step(painter, 404, notesPicture,
        "The pen switches to notes: the digits you press go into the cell in small type, as reminders. Press a "
        "digit again to remove its note, and the pen again to enter digits.");
    paragraph(painter, "Once a digit is on the board nine times, its button flies away.", kContentLeft, 548,
        kContentWidth, kInkSoft);
}

// ---- page 3: hints ----

void hintStrip(Painter& painter, double top)
{
    const double middle = top + 30;
    const Box cell{kContentLeft + 8, middle - 25, 50, 50};
    boardCell(painter, cell);
    selectionRing(painter, cell.inset(2));
    flowArrow(painter, cell.x + cell.width + 12, middle);
    const double toolX = cell.x + cell.width + 76;
    toolKey(painter, toolX, middle, 28, false, magnifier);
    // The hints left, as the play screen counts them.
    painter.fillCircle(toolX + 22, middle - 22, 12, kPrimary);
    TextStyle count = strong(kPaper, 0, Align::Centre);
    count.inkCentred = true;
    painter.text("3", toolX + 22, middle - 22, count);
    flowArrow(painter, toolX + 42, middle);
    double keyX = toolX + 82;
    for (int digit = 4; digit <= 6; ++digit, keyX += 50)
        digitKey(painter, {keyX, middle - 25, 42, 50}, digit, digit == 5);
}

void paintHints(Painter& painter)
{
    pageFrame(painter, "Hints");
    hintStrip(painter, 190);
    double y = paragraph(painter,
        "Select an empty cell and press the magnifier: the digit that belongs there is marked on its "
        "button. Press that button to place it.",
        kContentLeft, 284, kContentWidth);
    y = paragraph(painter, "You have 3 hints in every game; the counter shows how many are left.", kContentLeft, y + 22,
        kContentWidth);
    y = paragraph(painter,
        "Asking again for the same cell is free, as long as you have not touched another cell or pressed a "
        "digit since.",
        kContentLeft, y + 22, kContentWidth);
    paragraph(painter, "Hints work in digit mode, with an empty cell selected.", kContentLeft, y + 22, kContentWidth,
        kInkSoft);
}

// ---- page 4: mistakes and score ----

void skullRow(Painter& painter, double top)
{
    double x = kContentLeft;
    for (int head = 0; head < 3; ++head, x += 34)
        skull(painter, {x, top + 10, 28, 30}, kDanger);
    flowArrow(painter, x + 4, top + 25);
    skull(painter, {x + 40, top, 44, 48}, kDanger);
    TextStyle count = heading(kDanger);
    count.align = Align::Left;
    painter.text("4", x + 92, top + 25, count);
}

// A rounded label naming what a move earns.
void scoreChip(Painter& painter, double top, const std::string& amount, const std::string& reason)
{
    const TextStyle onChip = strong(kPaper);
    const double width = painter.measure(amount, onChip).first + 24;
    painter.fillRoundedRect({kContentLeft, top, width, 32}, 16, kSuccess);
    painter.text(amount, kContentLeft + 12, top + 16, onChip);
    painter.text(reason, kContentLeft + width + 12, top + 16, body(kInk));
}

void paintScore(Painter& painter)
{
    pageFrame(painter, "Mistakes and score");
    skullRow(painter, 182);
    double y = paragraph(painter,
        "A wrong digit is not placed: it costs score base × digit points and adds a skull. With 4 or "
        "more mistakes the game counts as lost, but you can still finish the board.",
        kContentLeft, 248, kContentWidth);
    y = subheading(painter, "Points", y + 28, kSuccess);
    scoreChip(painter, y + 10, "+ base × digit", "for a right digit");
    scoreChip(painter, y + 54, "+ 11 × base", "for a row, column or box");
    paragraph(painter,
        "The score base starts at 20 on easy, 28 on medium, 56 on hard and 112 on expert, and drops by 1 every "
        "34 seconds.",
        kContentLeft, y + 108, kContentWidth);
}

// ---- page 5: options and progress ----

void tickBox(Painter& painter, const Box& box)
{
    painter.fillRoundedRect(box, kRadiusSmall, kPrimary);
    checkMark(painter, box.inset(4), 3, kPaper);
}

// An option as the settings show it (all start on), with what it does.
double optionRow(Painter& painter, double top, const std::string& words, bool isSound)
{
    const Box icon{kContentLeft, top, 24, 24};
    if (isSound)
        speaker(painter, icon, kPrimary, true);
    else
        tickBox(painter, icon);
    const double textLeft = kContentLeft + 36;
    const TextStyle style = body(kInk, kContentLeft + kContentWidth - textLeft);
    const double height = painter.measure(words, style).second;
    // The first line sits level with the icon.
    const double lineHeight = painter.measure("A", style).second;
    painter.text(words, textLeft, top + 12 - lineHeight / 2 + height / 2, style);
    return top + std::max(24.0, 12 + height - lineHeight / 2);
}

void paintOptions(Painter& painter)
{
    pageFrame(painter, "Options and progress");
    double y = subheading(painter, "Settings", 176, kPrimary);
    y = optionRow(painter, y + 8, "Timer: shows the time you have played.", false);
    y = optionRow(
        painter, y + 10, "Auto-remove: a placed digit is cleared from the notes of its row, column and box.", false);
    y = optionRow(painter, y + 10, "Highlight: touching a digit on the board marks all its copies.", false);
    y = optionRow(painter, y + 10, "Sound: button clicks and game effects.", true);
    const double unlockTop = y + 20;
    const std::string unlocking = "Unlocking levels";
    y = subheading(painter, unlocking, unlockTop, kPrimary);
    const double lockLeft = kContentLeft + painter.measure(unlocking, strong(kPrimary)).first + 10;
    padlock(painter, {lockLeft, unlockTop - 3, 20, 26}, kAccent, kMuted);
    y = paragraph(painter,
        "Win with at most 3 mistakes. Medium opens after an easy win, hard after 2 medium wins in a row, "
        "expert after 3 hard wins in a row.",
        kContentLeft, y + 6, kContentWidth);
    paragraph(painter, "Statistics show games played and won, best score and best time for each level.", kContentLeft,
        y + 12, kContentWidth, kInkSoft);
}

} // namespace

// ---- the magnifier's explanation ----

void paintMagnifierPage(Painter& painter)
{
    pageFrame(painter, "Why that digit?");
    // The contact button sits at the card's foot on the last page: the words end above it.
    double y = paragraph(painter,
        "With the magnifier's digit, the strip under the score says why it belongs there, in the fewest "
        "steps the board allows, a line each: a technique's name and its cells, lit on the board "
        "(orange: the cells that prove it; green: the cells it changes).",
        kContentLeft, 186, kContentWidth);
    y = paragraph(painter,
        "Tap the strip to light the next step; a tap anywhere else closes it. Stepping through costs no hint.",
        kContentLeft, y + 12, kContentWidth);
    y = paragraph(painter,
        "\"Not ready yet\": the cell needs more than three steps. The strip shows the first step that "
        "helps it; take it and ask again.",
        kContentLeft, y + 12, kContentWidth);
    paragraph(painter,
        "A forcing chain: through the lit cells, every other choice for the cell ends in a contradiction, "
        "or every choice of another cell puts the digit here.",
        kContentLeft, y + 12, kContentWidth, kInkSoft);
}

void paintPageDot(Painter& painter)
{
    painter.fillCircle(kPageDotSize / 2, kPageDotSize / 2, kPageDotSize / 2, kPaper);
}

void paintPage(Painter& painter, int number)
{
    switch (number) {
    case 1:
        return paintRules(painter);
    case 2:
        return paintEntry(painter);
    case 3:
        return paintHints(painter);
    case 4:
        return paintScore(painter);
    default:
        return paintOptions(painter);
    }
}

} // namespace art::help
