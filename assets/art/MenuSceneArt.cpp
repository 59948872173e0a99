#include <cmath>
#include <string>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

constexpr const char* kAtlas = "MenuScene";

constexpr int kTileWidth = 128;
constexpr int kTileHeight = 116;

void trophy(Painter& painter, const Box& box, Rgba colour)
{
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    cairo_t* cairo = painter.cairo();
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
    cairo_set_line_width(cairo, w * 0.09);
    for (const double side : {-1.0, 1.0}) {
        cairo_new_path(cairo);
        cairo_arc(cairo, x + w * (0.5 + side * 0.3), y + h * 0.28, w * 0.13, side < 0 ? M_PI / 2 : -M_PI / 2,
            side < 0 ? 3 * M_PI / 2 : M_PI / 2);
        cairo_stroke(cairo);
    }
    cairo_new_path(cairo);
    cairo_move_to(cairo, x + w * 0.22, y + h * 0.08);
    cairo_line_to(cairo, x + w * 0.78, y + h * 0.08);
    cairo_curve_to(cairo, x + w * 0.78, y + h * 0.45, x + w * 0.66, y + h * 0.58, x + w * 0.5, y + h * 0.6);
    cairo_curve_to(cairo, x + w * 0.34, y + h * 0.58, x + w * 0.22, y + h * 0.45, x + w * 0.22, y + h * 0.08);
    cairo_close_path(cairo);
    cairo_fill(cairo);
    painter.fillRect({x + w * 0.44, y + h * 0.58, w * 0.12, h * 0.2}, colour);
    painter.fillRoundedRect({x + w * 0.28, y + h * 0.78, w * 0.44, h * 0.14}, w * 0.04, colour);
}

void barChart(Painter& painter, const Box& box, Rgba colour)
{
    const double barWidth = box.width * 0.2;
    constexpr double kHeights[] = {0.4, 0.65, 0.9};
    for (int bar = 0; bar < 3; ++bar) {
        const double height = box.height * kHeights[bar] * 0.9;
        painter.fillRoundedRect(
            {box.x + box.width * (0.1 + bar * 0.3), box.y + box.height * 0.9 - height, barWidth, height},
            barWidth * 0.25, colour);
    }
    painter.line(
        box.x, box.y + box.height * 0.96, box.x + box.width, box.y + box.height * 0.96, box.height * 0.07, colour);
}

void gear(Painter& painter, const Box& box, Rgba colour)
{
    const double cx = box.centreX();
    const double cy = box.centreY();
    const double radius = box.width / 2;
    cairo_t* cairo = painter.cairo();
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
    for (int tooth = 0; tooth < 8; ++tooth) {
        cairo_save(cairo);
        cairo_translate(cairo, cx, cy);
        cairo_rotate(cairo, tooth * M_PI / 4);
        cairo_rectangle(cairo, -radius * 0.15, -radius, radius * 0.3, radius * 0.4);
        cairo_fill(cairo);
        cairo_restore(cairo);
    }
    // A ring, not a disc: the hole shows the button body whatever its state.
    painter.strokeCircle(cx, cy, radius * 0.58, radius * 0.36, colour);
}

void questionMark(Painter& painter, const Box& box, Rgba colour)
{
    painter.strokeCircle(box.centreX(), box.centreY(), box.width * 0.44, box.width * 0.09, colour);
    painter.text("?", box.centreX(), box.centreY(), {.size = box.height * 0.62, .colour = colour, .inkCentred = true});
}

void gameTiles(Painter& painter, const Box& box, Rgba colour)
{
    const double gap = box.width * 0.12;
    const double side = (box.width - gap) / 2;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            painter.fillRoundedRect(
                {box.x + col * (side + gap), box.y + row * (side + gap), side, side}, side * 0.25, colour);
}

void rateStar(Painter& painter, const Box& box, Rgba colour)
{
    style::star(painter, box.centreX(), box.centreY() + box.height * 0.04, box.width * 0.54, colour);
}

using Icon = void (*)(Painter&, const Box&, Rgba);

// A white tile with an icon over its caption, for the six smaller buttons.
void tile(Painter& painter, const std::string& caption, Icon icon, bool pressed)
{
    style::button(painter, "", style::ButtonLook::Secondary, pressed);
    const Box body = style::buttonBody(painter, pressed);
    constexpr double kIconSide = 44;
    icon(painter, {body.centreX() - kIconSide / 2, body.y + body.height * 0.4 - kIconSide / 2, kIconSide, kIconSide},
        style::kPrimary);
    TextStyle text = style::caption(style::kInk);
    const double room = body.width - 2 * style::kRadiusSmall;
    const double width = painter.measure(caption, text).first;
    if (width > room)
        text.size *= room / width;
    painter.text(caption, body.centreX(), body.y + body.height * 0.8, text);
}

void playButton(Painter& painter, bool pressed)
{
    style::button(painter, "", style::ButtonLook::Primary, pressed);
    const Box body = style::buttonBody(painter, pressed);
    TextStyle text = style::buttonText();
    text.size = style::kHeadingSize;
    const std::string label = "PLAY";
    const double textWidth = painter.measure(label, text).first;
    constexpr double kTriangle = 24;
    constexpr double kGap = 14;
    const double left = body.centreX() - (kTriangle + kGap + textWidth) / 2;
    const double cy = body.centreY();
    painter.fillPolygon(
        {{left, cy - kTriangle / 2}, {left + kTriangle * 0.9, cy}, {left, cy + kTriangle / 2}}, style::kPaper);
    text.align = Align::Left;
    painter.text(label, left + kTriangle + kGap, cy, text);
}

void title(Painter& painter)
{
    constexpr double kLogo = 112;
    style::logoGrid(painter, painter.width() / 2.0, 8 + kLogo / 2, kLogo);
    painter.text("SUDOKU", painter.width() / 2.0, painter.height() - 28, style::title());
}

void background(Painter& painter)
{
    style::screenBackground(painter);
    // A soft light behind the logo draws the eye to the top of the screen.
    painter.radialGlow(painter.width() / 2.0, 190, 230, style::kPaper.withAlpha(0.85));
}

struct Tile {
    const char* key;
    const char* pressedKey;
    const char* frame;
    const char* positionKey;
    const char* caption;
    Icon icon;
    double x, y;
};

// Two rows of three under the play button, clear of the banner strip.
constexpr Tile kTiles[] = {
    {"menu_scene_highscore", "menu_scene_highscoreon", "menu_high_scores", "menuscene_highscorebtn", "HIGH SCORES",
        trophy, 96, 312},
    {"menu_scene_tongji", "menu_scene_tongjion", "menu_statistics", "menuscene_countbtn", "STATISTICS", barChart, 240,
        312},
    {"menu_scene_setting", "menu_scene_settingon", "menu_settings", "menuscene_settingbtn", "SETTINGS", gear, 384, 312},
    {"menu_scene_help", "menu_scene_helpon", "menu_help", "menuscene_helpbtn", "HELP", questionMark, 96, 180},
    {"menu_scene_btn_moregame", "menu_scene_btn_moregame_on", "menu_more_games", "menuscene_moregamebtn", "MORE GAMES",
        gameTiles, 240, 180},
    {"menu_scene_rateus", "menu_scene_btn_rateus_on", "menu_rate_us", "menuscene_rateusbtn", "RATE US", rateStar, 384,
        180},
};

} // namespace

void addMenuScene(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::Png);

    book.frame(kAtlas, "menu_background.png", 480, 800, background);
    book.resource("menu_scene_background", "menu_background.png");

    book.frame(kAtlas, "menu_title.png", 300, 190, title);
    book.resource("menu_scene_suduku", "menu_title.png");
    book.position("menuscene_sudoku", 240, 620);

    book.frame(kAtlas, "menu_play.png", 416, 88, [](Painter& painter) { playButton(painter, false); });
    book.frame(kAtlas, "menu_play_on.png", 416, 88, [](Painter& painter) { playButton(painter, true); });
    book.resource("menu_scene_kaishi", "menu_play.png");
    book.resource("menu_scene_kaishion", "menu_play_on.png");
    book.position("menuscene_playbtn", 240, 440);

    for (const Tile& item : kTiles) {
        const std::string frame = item.frame;
        for (const bool pressed : {false, true}) {
            const std::string name = frame + (pressed ? "_on.png" : ".png");
            book.frame(kAtlas, name, kTileWidth, kTileHeight,
                [item, pressed](Painter& painter) { tile(painter, item.caption, item.icon, pressed); });
            book.resource(pressed ? item.pressedKey : item.key, name);
        }
        book.position(item.positionKey, item.x, item.y);
    }
}

} // namespace art
