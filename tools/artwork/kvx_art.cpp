// kvx_art.cpp - the two faces of the KVX reporting-point unit.
//
// Both are small avionics boxes, 250 x 40 pixels: a dark grey bezel with
// four screws and engraved labels, and recessed near-black glass windows
// behind the module's texts. The selector has a code window and a name
// window, each with a pair of step buttons to its right that stand exactly
// on the gauge's click areas (upper steps forward, lower steps back). The
// display has one long window. Windows and buttons are the gauges' own
// boxes, from kvx/kvx_geometry.h.
//
// The labels are engraved in the stroke alphabet of draw.h, as panel
// engraving is done, so the pictures do not depend on the fonts installed.
#include <cmath>

#include "kvx/kvx_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;

struct Rect {
    double x, y, w, h;
};

constexpr Rect rect(const kvx_geometry::TextWindow& t)
{
    return Rect{double(t.at.x), double(t.at.y), double(t.box.w), double(t.box.h)};
}
constexpr Rect rect(const PIXBOX& b) { return Rect{double(b.x), double(b.y), double(b.w), double(b.h)}; }

// Where the module puts its texts and click areas (dial pixels).
constexpr Rect code_window   = rect(kvx_geometry::airfield_code_window);
constexpr Rect name_window   = rect(kvx_geometry::point_name_window);
constexpr Rect text_window   = rect(kvx_geometry::display_window);
constexpr Rect airfield_up   = rect(kvx_geometry::airfield_up_button);
constexpr Rect airfield_down = rect(kvx_geometry::airfield_down_button);
constexpr Rect point_up      = rect(kvx_geometry::point_up_button);
constexpr Rect point_down    = rect(kvx_geometry::point_down_button);

// ---- engraved labels -----------------------------------------------------------

constexpr Lettering label_lettering{6, 2, 1}; // letters 4 x 6 px, 2 px apart, 1 px strokes

// Engraved: a dark groove with the paint fill offset by half a pixel.
void engrave(cairo_t* cr, const char* text, double centre_x, double top)
{
    const double x = std::round(centre_x - text_width(text, label_lettering) / 2) + 0.5;
    set_colour(cr, rgb(14, 15, 17));
    stroke_text(cr, text, x + 0.6, top + 0.6, label_lettering);
    set_colour(cr, rgb(214, 216, 210));
    stroke_text(cr, text, x, top, label_lettering);
}

// ---- the box -------------------------------------------------------------------------

void draw_bezel(cairo_t* cr, int width, int height)
{
    // Body: brushed dark grey, lighter at the top edge.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, height);
    add_stop(body, 0.0, rgb(78, 80, 84));
    add_stop(body, 0.12, rgb(58, 60, 64));
    add_stop(body, 0.88, rgb(44, 45, 49));
    add_stop(body, 1.0, rgb(26, 27, 30));
    rounded_rect(cr, 0, 0, width, height, 3.5);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Fine horizontal brushing.
    cairo_set_line_width(cr, 1.0);
    for (int y = 2; y < height - 2; y += 2) {
        const double shade = (y * 37 % 11) / 11.0;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.015 + 0.02 * shade);
        cairo_move_to(cr, 2, y + 0.5);
        cairo_line_to(cr, width - 2, y + 0.5);
        cairo_stroke(cr);
    }

    // Edge: light above and left, dark below and right.
    rounded_rect(cr, 0.5, 0.5, width - 1, height - 1, 3.0);
    set_colour(cr, rgb(18, 19, 21));
    cairo_stroke(cr);
    cairo_move_to(cr, 3, 1.5);
    cairo_line_to(cr, width - 3, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, height - 1.5);
    cairo_line_to(cr, width - 3, height - 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
}

constexpr double screw_radius = 2.3;

void draw_screws(cairo_t* cr, int width, int height)
{
    screw(cr, 4.5, 5.0, screw_radius, 0.6);
    screw(cr, 4.5, height - 5.0, screw_radius, 2.1);
    screw(cr, width - 4.0, 5.0, screw_radius, 1.2);
    screw(cr, width - 4.0, height - 5.0, screw_radius, 2.7);
}

// A recessed window of dark glass: a shadowed rim around the text box, the
// glass itself near-black (pure black would be see-through) with a faint
// reflection along its top.
void draw_window(cairo_t* cr, const Rect& w)
{
    rounded_rect(cr, w.x - 2, w.y - 2, w.w + 4, w.h + 4, 2.0);
    set_colour(cr, rgb(16, 17, 19));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, w.x - 1.5, w.y + w.h + 1.5);
    cairo_line_to(cr, w.x + w.w + 1.5, w.y + w.h + 1.5);
    cairo_line_to(cr, w.x + w.w + 1.5, w.y - 1.5);
    set_colour(cr, rgb(96, 98, 103));
    cairo_stroke(cr);

    cairo_rectangle(cr, w.x, w.y, w.w, w.h);
    set_colour(cr, rgb(2, 2, 2));
    cairo_fill(cr);
    cairo_pattern_t* glare = cairo_pattern_create_linear(0, w.y, 0, w.y + w.h * 0.45);
    cairo_pattern_add_color_stop_rgba(glare, 0.0, 1, 1, 1, 0.07);
    cairo_pattern_add_color_stop_rgba(glare, 1.0, 1, 1, 1, 0.0);
    cairo_rectangle(cr, w.x, w.y, w.w, w.h * 0.45);
    cairo_set_source(cr, glare);
    cairo_fill(cr);
    cairo_pattern_destroy(glare);
}

// A step button filling its click area, with its arrow engraved on it.
void draw_button(cairo_t* cr, const Rect& b, bool up)
{
    rounded_rect(cr, b.x, b.y, b.w, b.h, 2.0);
    set_colour(cr, rgb(14, 15, 17));
    cairo_fill(cr);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    add_stop(cap, 0.0, rgb(112, 115, 120));
    add_stop(cap, 0.5, rgb(82, 84, 89));
    add_stop(cap, 1.0, rgb(62, 64, 68));
    rounded_rect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 1.5);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, b.x + 2, b.y + 1.5);
    cairo_line_to(cr, b.x + b.w - 2, b.y + 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);

    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double half = 4.0, rise = 2.5;
    const double tip = up ? cy - rise : cy + rise, base = up ? cy + rise : cy - rise;
    cairo_move_to(cr, cx, tip);
    cairo_line_to(cr, cx + half, base);
    cairo_line_to(cr, cx - half, base);
    cairo_close_path(cr);
    set_colour(cr, rgb(232, 232, 226));
    cairo_fill(cr);
}

void draw_selector(cairo_t* cr, int width, int height)
{
    draw_bezel(cr, width, height);
    draw_screws(cr, width, height);
    draw_window(cr, code_window);
    draw_window(cr, name_window);
    draw_button(cr, airfield_up, true);
    draw_button(cr, airfield_down, false);
    draw_button(cr, point_up, true);
    draw_button(cr, point_down, false);
    engrave(cr, "APT", code_window.x + code_window.w / 2, 3);
    engrave(cr, "POINT", name_window.x + name_window.w / 2, 3);
    engrave(cr, "KVX", (airfield_up.x + airfield_up.w + name_window.x) / 2, 3);
}

void draw_display(cairo_t* cr, int width, int height)
{
    draw_bezel(cr, width, height);
    draw_screws(cr, width, height);
    draw_window(cr, text_window);
    engrave(cr, "KVX", text_window.x + 12, 3);
    engrave(cr, "NAV", text_window.x + text_window.w - 12, 3);
}

} // namespace

using kvx_geometry::face_size;

// clang-format off
ARTWORK_TABLE{
    // module  id                                       width        height       bits  draw
    {"kvx",    uint32_t(kvx_geometry::selector_bitmap), face_size.w, face_size.h, 24,   draw_selector},
    {"kvx",    uint32_t(kvx_geometry::display_bitmap),  face_size.w, face_size.h, 24,   draw_display},
};
// clang-format on
