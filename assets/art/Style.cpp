#include "Style.h"

#include <algorithm>
#include <cmath>

namespace art::style {

TextStyle title(Rgba colour) { return {.size = kTitleSize, .colour = colour, .letterSpacing = 2}; }

TextStyle heading(Rgba colour) { return {.size = kHeadingSize, .colour = colour}; }

TextStyle buttonText(Rgba colour) { return {.size = kButtonSize, .colour = colour, .letterSpacing = 1}; }

TextStyle body(Rgba colour, double wrapWidth, Align align)
{
    return {.size = kBodySize, .colour = colour, .bold = false, .align = align, .wrapWidth = wrapWidth};
}

TextStyle caption(Rgba colour, Align align)
{
    return {.size = kCaptionSize, .colour = colour, .align = align, .letterSpacing = 1.5};
}

void screenBackground(Painter& painter)
{
    const Box all = painter.bounds();
    painter.fillRoundedRectGradient(all, 0, kCanvasTop, kCanvasBottom);
    // A faint 9 x 9 lattice, the game's texture, thicker every third line.
    const double pitch = all.width / 9;
    for (int i = 1; i < 9; ++i) {
        const double alpha = i % 3 == 0 ? 0.07 : 0.035;
        painter.line(pitch * i, 0, pitch * i, all.height, 1, kPrimary.withAlpha(alpha));
    }
    for (double y = pitch; y < all.height; y += pitch)
        painter.line(0, y, all.width, y, 1, kPrimary.withAlpha(0.035));
}

void panel(Painter& painter, const Box& box)
{
    painter.shadow(box, kRadiusPanel, kShadowBlur * 1.5, kShadowOffset, kShadow);
    painter.fillRoundedRect(box, kRadiusPanel, kPaper);
}

namespace {

struct ButtonColours {
    Rgba body;
    Rgba pressedBody;
    Rgba text;
    Rgba edge;
};

ButtonColours coloursOf(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Primary:
        return {kPrimary, kPrimaryDark, kPaper, kPrimaryDark};
    case ButtonLook::Danger:
        return {kDanger, Rgba::hex(0x8E1B1B), kPaper, Rgba::hex(0x8E1B1B)};
    case ButtonLook::Success:
        return {kSuccess, Rgba::hex(0x1D5420), kPaper, Rgba::hex(0x1D5420)};
    case ButtonLook::Secondary:
        break;
    }
    return {kPaper, kMutedLight, kInk, kGridLine};
}

// The button body inside the picture: room for the shadow below, and a
// pressed button sits lower by the shadow's offset.
Box bodyBox(const Painter& painter, bool pressed)
{
    const double margin = kShadowBlur;
    Box body{margin, margin - (pressed ? 0 : kShadowOffset) + kShadowOffset / 2, painter.width() - 2 * margin,
        painter.height() - 2 * margin - kShadowOffset};
    if (pressed)
        body.y += kShadowOffset / 2;
    return body;
}

void drawBody(Painter& painter, const Box& body, double radius, ButtonLook look, bool pressed)
{
    const ButtonColours colours = coloursOf(look);
    painter.shadow(body, radius, pressed ? kShadowBlur / 2 : kShadowBlur, pressed ? 1 : kShadowOffset, kShadow);
    const Rgba fill = pressed ? colours.pressedBody : colours.body;
    painter.fillRoundedRect(body, radius, fill);
    if (!pressed) // a soft top light on raised buttons
        painter.fillRoundedRectGradient(body.inset(1), radius - 1, kPaper.withAlpha(0.18), kPaper.withAlpha(0));
    painter.strokeRoundedRect(body.inset(0.5), radius - 0.5, 1, colours.edge.withAlpha(pressed ? 0.9 : 0.6));
}

} // namespace

void button(Painter& painter, const std::string& label, ButtonLook look, bool pressed)
{
    const Box body = bodyBox(painter, pressed);
    drawBody(painter, body, kRadiusButton, look, pressed);
    TextStyle text = buttonText(coloursOf(look).text);
    // Long captions shrink to fit rather than touch the edges.
    const double room = body.width - 2 * kRadiusButton;
    const double width = painter.measure(label, text).first;
    if (width > room)
        text.size *= room / width;
    painter.text(label, body.centreX(), body.centreY(), text);
}

void roundButton(Painter& painter, ButtonLook look, bool pressed)
{
    const Box body = bodyBox(painter, pressed);
    drawBody(painter, body, std::min(body.width, body.height) / 2, look, pressed);
}

Box iconBox(const Painter& painter, bool pressed)
{
    const Box body = bodyBox(painter, pressed);
    return body.inset(std::min(body.width, body.height) * 0.25);
}

Rgba iconColour(ButtonLook look) { return coloursOf(look).text; }

void backButton(Painter& painter, bool pressed)
{
    roundButton(painter, ButtonLook::Secondary, pressed);
    backArrow(painter, iconBox(painter, pressed), iconColour(ButtonLook::Secondary));
}

Box buttonBody(const Painter& painter, bool pressed) { return bodyBox(painter, pressed); }

void backArrow(Painter& painter, const Box& box, Rgba colour)
{
    const double stroke = std::max(2.5, box.width * 0.14);
    const double midY = box.centreY();
    painter.line(box.x + box.width * 0.15, midY, box.x + box.width * 0.9, midY, stroke, colour);
    painter.strokePolygon({{box.x + box.width * 0.5, box.y + box.height * 0.15}, {box.x + box.width * 0.15, midY},
                              {box.x + box.width * 0.5, box.y + box.height * 0.85}},
        stroke, colour, false);
}

void chevron(Painter& painter, const Box& box, Rgba colour, bool pointsRight)
{
    const double stroke = std::max(2.5, box.width * 0.16);
    const double tipX = pointsRight ? box.x + box.width * 0.75 : box.x + box.width * 0.25;
    const double tailX = pointsRight ? box.x + box.width * 0.3 : box.x + box.width * 0.7;
    painter.strokePolygon(
        {{tailX, box.y + box.height * 0.12}, {tipX, box.centreY()}, {tailX, box.y + box.height * 0.88}}, stroke, colour,
        false);
}

void padlock(Painter& painter, const Box& box, Rgba body, Rgba shackle)
{
    const double bodyTop = box.y + box.height * 0.45;
    const Box lockBody{box.x + box.width * 0.1, bodyTop, box.width * 0.8, box.y + box.height - bodyTop};
    cairo_t* cairo = painter.cairo();
    cairo_set_source_rgba(cairo, shackle.r, shackle.g, shackle.b, shackle.a);
    cairo_set_line_width(cairo, box.width * 0.13);
    const double radius = box.width * 0.26;
    cairo_new_path(cairo);
    cairo_move_to(cairo, box.centreX() - radius, bodyTop + 1);
    cairo_line_to(cairo, box.centreX() - radius, box.y + radius + box.width * 0.07);
    cairo_arc(cairo, box.centreX(), box.y + radius + box.width * 0.07, radius, M_PI, 2 * M_PI);
    cairo_line_to(cairo, box.centreX() + radius, bodyTop + 1);
    cairo_stroke(cairo);
    painter.fillRoundedRect(lockBody, box.width * 0.12, body);
    // The keyhole, so the shape reads as a lock without its colours.
    const double holeY = lockBody.centreY() - lockBody.height * 0.08;
    painter.fillCircle(box.centreX(), holeY, box.width * 0.08, kPaper);
    painter.fillRect({box.centreX() - box.width * 0.035, holeY, box.width * 0.07, lockBody.height * 0.28}, kPaper);
}

void feather(Painter& painter, const Box& box, Rgba colour)
{
    // A pencil drawn diagonally, tip at the bottom left.
    cairo_t* cairo = painter.cairo();
    cairo_save(cairo);
    cairo_translate(cairo, box.centreX(), box.centreY());
    cairo_rotate(cairo, -M_PI / 4);
    const double length = std::hypot(box.width, box.height) * 0.78;
    const double thick = length * 0.24;
    const double left = -length / 2;
    const double tipLength = thick * 1.1;
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
    cairo_rectangle(cairo, left + tipLength, -thick / 2, length - tipLength - thick * 0.5, thick);
    cairo_fill(cairo);
    cairo_rectangle(cairo, left + length - thick * 0.35, -thick / 2, thick * 0.35, thick);
    cairo_fill(cairo);
    cairo_move_to(cairo, left, 0);
    cairo_line_to(cairo, left + tipLength, -thick / 2);
    cairo_line_to(cairo, left + tipLength, thick / 2);
    cairo_close_path(cairo);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void magnifier(Painter& painter, const Box& box, Rgba colour)
{
    const double radius = box.width * 0.3;
    const double cx = box.x + box.width * 0.42;
    const double cy = box.y + box.height * 0.42;
    painter.strokeCircle(cx, cy, radius, box.width * 0.12, colour);
    const double handle = radius * 0.72;
    painter.line(
        cx + handle, cy + handle, box.x + box.width * 0.92, box.y + box.height * 0.92, box.width * 0.16, colour);
}

void skull(Painter& painter, const Box& box, Rgba colour)
{
    const double cx = box.centreX();
    const double headRadius = box.width * 0.42;
    const double headY = box.y + box.height * 0.44;
    painter.fillCircle(cx, headY, headRadius, colour);
    painter.fillRoundedRect(
        {cx - box.width * 0.26, headY, box.width * 0.52, box.height * 0.5}, box.width * 0.08, colour);
    const Rgba hole = kPaper;
    painter.fillCircle(cx - box.width * 0.17, headY + box.height * 0.02, box.width * 0.12, hole);
    painter.fillCircle(cx + box.width * 0.17, headY + box.height * 0.02, box.width * 0.12, hole);
    painter.fillPolygon({{cx, headY + box.height * 0.14}, {cx - box.width * 0.06, headY + box.height * 0.26},
                            {cx + box.width * 0.06, headY + box.height * 0.26}},
        hole);
    for (int tooth = -1; tooth <= 1; ++tooth)
        painter.line(cx + tooth * box.width * 0.11, headY + box.height * 0.36, cx + tooth * box.width * 0.11,
            headY + box.height * 0.46, std::max(1.0, box.width * 0.05), hole);
}

void star(Painter& painter, double cx, double cy, double radius, Rgba colour)
{
    cairo_t* cairo = painter.cairo();
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
    cairo_new_path(cairo);
    for (int point = 0; point < 10; ++point) {
        const double r = point % 2 == 0 ? radius : radius * 0.45;
        const double angle = -M_PI / 2 + point * M_PI / 5;
        cairo_line_to(cairo, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

void checkMark(Painter& painter, const Box& box, double lineWidth, Rgba colour)
{
    painter.strokePolygon(
        {{box.x + box.width * 0.15, box.y + box.height * 0.55}, {box.x + box.width * 0.4, box.y + box.height * 0.8},
            {box.x + box.width * 0.85, box.y + box.height * 0.22}},
        lineWidth, colour, false);
}

void speaker(Painter& painter, const Box& box, Rgba colour, bool on)
{
    const double x = box.x;
    const double y = box.y;
    const double w = box.width;
    const double h = box.height;
    painter.fillPolygon({{x + w * 0.08, y + h * 0.36}, {x + w * 0.28, y + h * 0.36}, {x + w * 0.52, y + h * 0.14},
                            {x + w * 0.52, y + h * 0.86}, {x + w * 0.28, y + h * 0.64}, {x + w * 0.08, y + h * 0.64}},
        colour);
    const double stroke = std::max(2.0, w * 0.08);
    if (on) {
        cairo_t* cairo = painter.cairo();
        cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
        cairo_set_line_width(cairo, stroke);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        for (const double radius : {w * 0.18, w * 0.34}) {
            cairo_new_path(cairo);
            cairo_arc(cairo, x + w * 0.5, y + h * 0.5, radius, -M_PI / 4, M_PI / 4);
            cairo_stroke(cairo);
        }
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
    } else {
        painter.line(x + w * 0.64, y + h * 0.34, x + w * 0.92, y + h * 0.66, stroke, colour);
        painter.line(x + w * 0.92, y + h * 0.34, x + w * 0.64, y + h * 0.66, stroke, colour);
    }
}

void logoGrid(Painter& painter, double cx, double cy, double size)
{
    const double gap = size * 0.05;
    const double cell = (size - 2 * gap) / 3;
    static constexpr const char* kDigits[9] = {"5", "", "9", "", "1", "", "7", "", "3"};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Box square{cx - size / 2 + col * (cell + gap), cy - size / 2 + row * (cell + gap), cell, cell};
            const bool filled = (row + col) % 2 == 0;
            painter.fillRoundedRect(square, cell * 0.2, filled ? kPrimary : kPaper);
            if (!filled)
                painter.strokeRoundedRect(square.inset(0.75), cell * 0.2, 1.5, kGridLine);
            const std::string digit = kDigits[row * 3 + col];
            if (!digit.empty())
                painter.text(digit, square.centreX(), square.centreY(),
                    {.size = cell * 0.62, .colour = kPaper, .inkCentred = true});
        }
    }
}

} // namespace art::style
