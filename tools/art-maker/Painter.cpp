#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pango/pangocairo.h>

namespace art {

namespace {

constexpr const char* kFamily = "Liberation Sans";

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

std::unique_ptr<PangoLayout, LayoutDeleter> makeLayout(cairo_t* cairo, const std::string& words, const TextStyle& style)
{
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cairo));
    // Hinting and metrics off: the same text lays out the same at any position.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFamily);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);

    if (style.letterSpacing != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(
            attributes, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    if (style.wrapWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(style.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    }
    const PangoAlignment alignment = style.align == Align::Left ? PANGO_ALIGN_LEFT
        : style.align == Align::Right                           ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout.get(), alignment);
    pango_layout_set_text(layout.get(), words.c_str(), -1);
    return layout;
}

} // namespace

Painter::Painter(cairo_t* cairo, int width, int height)
    : cairo_(cairo)
    , width_(width)
    , height_(height)
{
}

void Painter::setColour(Rgba colour) { cairo_set_source_rgba(cairo_, colour.r, colour.g, colour.b, colour.a); }

void Painter::roundedRectPath(const Box& box, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(box.width, box.height) / 2);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, box.x + box.width - r, box.y + r, r, -M_PI / 2, 0);
    cairo_arc(cairo_, box.x + box.width - r, box.y + box.height - r, r, 0, M_PI / 2);
    cairo_arc(cairo_, box.x + r, box.y + box.height - r, r, M_PI / 2, M_PI);
    cairo_arc(cairo_, box.x + r, box.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cairo_);
}

void Painter::fillRect(const Box& box, Rgba colour)
{
    setColour(colour);
    cairo_rectangle(cairo_, box.x, box.y, box.width, box.height);
    cairo_fill(cairo_);
}

void Painter::fillRoundedRect(const Box& box, double radius, Rgba colour)
{
    setColour(colour);
    roundedRectPath(box, radius);
    cairo_fill(cairo_);
}

void Painter::fillRoundedRectGradient(const Box& box, double radius, Rgba top, Rgba bottom)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, box.y, 0, box.y + box.height);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cairo_, gradient);
    roundedRectPath(box, radius);
    cairo_fill(cairo_);
    cairo_pattern_destroy(gradient);
}

void Painter::strokeRoundedRect(const Box& box, double radius, double lineWidth, Rgba colour)
{
    setColour(colour);
    cairo_set_line_width(cairo_, lineWidth);
    roundedRectPath(box, radius);
    cairo_stroke(cairo_);
}

void Painter::shadow(const Box& box, double radius, double blur, double offsetY, Rgba colour)
{
    // Stacked translucent outlines approximate a gaussian edge well enough
    // at the sizes the game uses, and stay deterministic.
    const int steps = std::max(1, static_cast<int>(std::ceil(blur)));
    for (int step = steps; step >= 1; --step) {
        const double grow = blur * step / steps;
        Box layer{box.x - grow, box.y - grow + offsetY, box.width + 2 * grow, box.height + 2 * grow};
        fillRoundedRect(layer, radius + grow, colour.withAlpha(colour.a / steps));
    }
}

void Painter::fillCircle(double cx, double cy, double radius, Rgba colour)
{
    setColour(colour);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cairo_);
}

void Painter::strokeCircle(double cx, double cy, double radius, double lineWidth, Rgba colour)
{
    setColour(colour);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, cx, cy, radius, 0, 2 * M_PI);
    cairo_stroke(cairo_);
}

void Painter::radialGlow(double cx, double cy, double radius, Rgba centre)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, centre.r, centre.g, centre.b, centre.a);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, centre.r, centre.g, centre.b, centre.a * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, centre.r, centre.g, centre.b, 0);
    cairo_set_source(cairo_, glow);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cairo_);
    cairo_pattern_destroy(glow);
}

void Painter::line(double x1, double y1, double x2, double y2, double lineWidth, Rgba colour)
{
    setColour(colour);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cairo_, x1, y1);
    cairo_line_to(cairo_, x2, y2);
    cairo_stroke(cairo_);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
}

void Painter::fillPolygon(std::initializer_list<std::pair<double, double>> points, Rgba colour)
{
    setColour(colour);
    cairo_new_path(cairo_);
    for (const auto& [x, y] : points)
        cairo_line_to(cairo_, x, y);
    cairo_close_path(cairo_);
    cairo_fill(cairo_);
}

void Painter::strokePolygon(
    std::initializer_list<std::pair<double, double>> points, double lineWidth, Rgba colour, bool closed)
{
    setColour(colour);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cairo_);
    for (const auto& [x, y] : points)
        cairo_line_to(cairo_, x, y);
    if (closed)
        cairo_close_path(cairo_);
    cairo_stroke(cairo_);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
}

std::pair<double, double> Painter::measure(const std::string& words, const TextStyle& style)
{
    auto layout = makeLayout(cairo_, words, style);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

double Painter::text(const std::string& words, double x, double cy, const TextStyle& style)
{
    auto layout = makeLayout(cairo_, words, style);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    setColour(style.colour);
    if (style.inkCentred) {
        const double inkX = double(ink.x) / PANGO_SCALE;
        const double inkY = double(ink.y) / PANGO_SCALE;
        const double inkWidth = double(ink.width) / PANGO_SCALE;
        const double inkHeight = double(ink.height) / PANGO_SCALE;
        cairo_move_to(cairo_, x - inkX - inkWidth / 2, cy - inkY - inkHeight / 2);
        pango_cairo_show_layout(cairo_, layout.get());
        cairo_new_path(cairo_);
        return inkHeight;
    }
    const double width = style.wrapWidth > 0 ? style.wrapWidth : double(logical.width) / PANGO_SCALE;
    const double height = double(logical.height) / PANGO_SCALE;
    const double left = style.align == Align::Left ? x : style.align == Align::Right ? x - width : x - width / 2;
    // A wrapped layout aligns inside its width; an unwrapped one starts at its own origin.
    const double originX = style.wrapWidth > 0 ? left : left - double(logical.x) / PANGO_SCALE;
    cairo_move_to(cairo_, originX, cy - height / 2 - double(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cairo_, layout.get());
    cairo_new_path(cairo_);
    return height;
}

} // namespace art
