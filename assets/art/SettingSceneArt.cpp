#include <iterator>
#include <string>
#include <utility>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

constexpr const char* kAtlas = "SettingScene";
constexpr double kScreenHeight = 800;

// Every switch sits at the right end of its row.
constexpr double kSwitchX = 396;
constexpr int kSwitchSize = 64;
constexpr double kBoxSize = 40;

struct Row {
    const char* title;
    const char* detail;
    double y;
};
constexpr Row kRows[] = {
    {"Show timer", "Clock on the game screen", 590},
    {"Remove notes automatically", "A placed digit clears matching notes", 490},
    {"Highlight same digits", "Mark every cell with the selected digit", 390},
    {"Sound", "Effects for taps and moves", 290},
};
constexpr double kRowHeight = 100;

// The card holding the rows, in screen points.
constexpr double kCardLeft = 24;
constexpr double kCardRight = 456;

// The note under the card: the one picture the scene lays over the panel,
// centred on the window like it.
constexpr double kNoteY = 208;
constexpr int kNoteWidth = 440;
constexpr int kNoteHeight = 2 * static_cast<int>(400 - kNoteY + 14);

double down(double screenY) { return kScreenHeight - screenY; }

void drawPanel(Painter& painter)
{
    style::screenBackground(painter);
    painter.text("SETTINGS", 240, down(690), style::heading());
    const double top = kRows[0].y + kRowHeight / 2;
    const double bottom = kRows[std::size(kRows) - 1].y - kRowHeight / 2;
    style::panel(painter, {kCardLeft, down(top), kCardRight - kCardLeft, top - bottom});
    const TextStyle title{.size = style::kBodySize, .colour = style::kInk, .align = Align::Left};
    const TextStyle detail{.size = style::kCaptionSize, .colour = style::kInkSoft, .bold = false, .align = Align::Left};
    for (const Row& row : kRows) {
        painter.text(row.title, kCardLeft + 24, down(row.y) - 12, title);
        painter.text(row.detail, kCardLeft + 24, down(row.y) + 13, detail);
        if (&row != &kRows[0])
            painter.line(kCardLeft + 20, down(row.y + kRowHeight / 2), kCardRight - 20, down(row.y + kRowHeight / 2),
                1.5, style::kMutedLight);
    }
}

void drawNote(Painter& painter)
{
    painter.text("Changes are saved automatically", kNoteWidth / 2.0, kNoteHeight / 2.0 + 400 - kNoteY,
        {.size = style::kCaptionSize, .colour = style::kInkSoft, .bold = false});
}

Box checkBox(const Painter& painter)
{
    return {(painter.width() - kBoxSize) / 2, (painter.height() - kBoxSize) / 2, kBoxSize, kBoxSize};
}

void drawFrame(Painter& painter)
{
    const Box box = checkBox(painter);
    painter.fillRoundedRect(box, style::kRadiusSmall, style::kPaper);
    painter.strokeRoundedRect(box.inset(1.25), style::kRadiusSmall - 1, 2.5, style::kMuted);
}

// Laid exactly over the frame: a filled box with the tick.
void drawTick(Painter& painter)
{
    const Box box = checkBox(painter);
    painter.fillRoundedRect(box, style::kRadiusSmall, style::kPrimary);
    style::checkMark(painter, box.inset(8), 4, style::kPaper);
}

void drawSound(Painter& painter, bool on)
{
    const auto look = on ? style::ButtonLook::Primary : style::ButtonLook::Secondary;
    style::roundButton(painter, look, false);
    style::speaker(painter, style::iconBox(painter, false), style::iconColour(look), on);
}

} // namespace

void addSettingScene(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::Png);

    book.frame(kAtlas, "set_panel.png", 480, 800, drawPanel);
    book.resource("set_scene_muban", "set_panel.png");
    book.frame(kAtlas, "set_note.png", kNoteWidth, kNoteHeight, drawNote);
    book.resource("set_scene_bottom", "set_note.png");

    book.frame(kAtlas, "set_box.png", kSwitchSize, kSwitchSize, drawFrame);
    book.resource("set_scene_frame", "set_box.png");
    book.frame(kAtlas, "set_tick.png", kSwitchSize, kSwitchSize, drawTick);
    book.resource("set_scene_ok", "set_tick.png");
    for (const auto& [option, row] : {std::pair{"time", 0}, std::pair{"remove", 1}, std::pair{"select", 2}}) {
        book.position(std::string("settingscene_frame_") + option, kSwitchX, kRows[row].y);
        book.position(std::string("settingscene_ok_") + option, kSwitchX, kRows[row].y);
    }

    book.frame(
        kAtlas, "set_sound_on.png", kSwitchSize, kSwitchSize, [](Painter& painter) { drawSound(painter, true); });
    book.resource("set_scene_volume_on", "set_sound_on.png");
    book.frame(
        kAtlas, "set_sound_off.png", kSwitchSize, kSwitchSize, [](Painter& painter) { drawSound(painter, false); });
    book.resource("set_scene_volume_off", "set_sound_off.png");
    book.position("settingscene_volume_on", kSwitchX, kRows[3].y);
    book.position("settingscene_vomume_off", kSwitchX, kRows[3].y);

    // The scene keeps its back item hidden (the back key leaves); it still
    // gets a place of its own, clear of the card.
    book.frame(
        kAtlas, "set_back.png", kSwitchSize, kSwitchSize, [](Painter& painter) { style::backButton(painter, false); });
    book.resource("set_scene_back", "set_back.png");
    book.frame(kAtlas, "set_back_on.png", kSwitchSize, kSwitchSize,
        [](Painter& painter) { style::backButton(painter, true); });
    book.resource("set_scene_back_on", "set_back_on.png");
    book.position("settingscene_back", 240, 130);
}

} // namespace art
