// panels_art.cpp - the background bitmaps of the panels in panels/, and
// where they seat their gauges (panel_seats.h).
//
// Each is what a panel builder paints for an aircraft's panel folder: the
// windscreen left pure black, where the outside view shows through; a
// glareshield along its lower edge; below it the panel face, dark grey with
// a faint vertical shading; under each gauge a recess a little larger than
// its box, shadowed at the top and left and catching the light at the
// bottom and right; screws; engraved placards. One bitmap pixel is one
// window unit (size_mm gives the bitmap's width).
#include <cmath>
#include <vector>

#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"
#include "tools/artwork/panel_seats.h"

namespace {

using namespace artwork;

constexpr double recess_margin = 4.0;  // units around a gauge's box
constexpr double recess_radius = 5.0;
constexpr double screw_radius = 3.0;

constexpr Lettering placard_lettering{7, 2, 1.2};

// ---- the parts of a panel ------------------------------------------------------------

// The windscreen's lower edge: an arch from `edge` at the sides up to
// `crown` in the middle, as the current path's first segment.
void windscreen_arch(cairo_t* cr, int width, double edge, double crown)
{
    cairo_move_to(cr, 0, edge);
    cairo_curve_to(cr, width * 0.3, crown, width * 0.7, crown, width, edge);
}

// The face: everything below the windscreen.
void draw_face(cairo_t* cr, int width, int height, double edge, double crown)
{
    cairo_pattern_t* face = cairo_pattern_create_linear(0, crown, 0, height);
    add_stop(face, 0.0, rgb(62, 66, 72));
    add_stop(face, 0.5, rgb(54, 57, 63));
    add_stop(face, 1.0, rgb(44, 46, 51));
    windscreen_arch(cr, width, edge, crown);
    cairo_line_to(cr, width, height);
    cairo_line_to(cr, 0, height);
    cairo_close_path(cr);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
}

// The glareshield along the windscreen's arch, `depth` deep; it throws a
// shadow on the face.
void draw_glareshield(cairo_t* cr, int width, double edge, double crown, double depth)
{
    const double w = width;
    windscreen_arch(cr, width, edge, crown);
    cairo_line_to(cr, w, edge + depth);
    cairo_curve_to(cr, w * 0.7, crown + depth, w * 0.3, crown + depth, 0, edge + depth);
    cairo_close_path(cr);
    cairo_pattern_t* coaming = cairo_pattern_create_linear(0, crown, 0, edge + depth);
    add_stop(coaming, 0.0, rgb(40, 41, 44));
    add_stop(coaming, 0.7, rgb(26, 27, 29));
    add_stop(coaming, 1.0, rgb(16, 16, 18));
    cairo_set_source(cr, coaming);
    cairo_fill(cr);
    cairo_pattern_destroy(coaming);

    // Its padded rim along the windscreen.
    cairo_move_to(cr, 0, edge + 1);
    cairo_curve_to(cr, w * 0.3, crown + 1, w * 0.7, crown + 1, w, edge + 1);
    cairo_set_line_width(cr, 2.0);
    set_colour(cr, rgb(70, 71, 75));
    cairo_stroke(cr);

    // The shadow under it.
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, crown + depth, 0, edge + depth + 10);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, 0.0);
    cairo_move_to(cr, 0, edge + depth);
    cairo_curve_to(cr, w * 0.3, crown + depth, w * 0.7, crown + depth, w, edge + depth);
    cairo_line_to(cr, w, edge + depth + 10);
    cairo_line_to(cr, 0, edge + depth + 10);
    cairo_close_path(cr);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

// The recess a gauge sits in.
void draw_recess(cairo_t* cr, const GaugeSeat& s)
{
    const double x = s.x - recess_margin, y = s.y - recess_margin;
    const double w = s.w + 2 * recess_margin, h = s.h + 2 * recess_margin;
    rounded_rect(cr, x, y, w, h, recess_radius);
    set_colour(cr, rgb(20, 21, 24));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    // Lit edge below and right, shadowed edge above and left.
    rounded_rect(cr, x - 0.5, y - 0.5, w + 1, h + 1, recess_radius + 0.5);
    set_colour(cr, rgb(30, 31, 34));
    cairo_stroke(cr);
    cairo_move_to(cr, x + recess_radius, y + h + 0.5);
    cairo_line_to(cr, x + w - recess_radius, y + h + 0.5);
    cairo_move_to(cr, x + w + 0.5, y + recess_radius);
    cairo_line_to(cr, x + w + 0.5, y + h - recess_radius);
    set_colour(cr, rgb(96, 100, 107));
    cairo_stroke(cr);
}

// A placard engraved into the face, centred on cx with its top at y.
void engrave(cairo_t* cr, const char* text, double cx, double y)
{
    const double x = std::round(cx - text_width(text, placard_lettering) / 2) + 0.5;
    set_colour(cr, rgb(18, 19, 21));
    stroke_text(cr, text, x + 0.7, y + 0.7, placard_lettering);
    set_colour(cr, rgb(206, 208, 202));
    stroke_text(cr, text, x, y, placard_lettering);
}

// ---- the demo panel: KVX beside the attitude director ------------------------------------

constexpr int demo_width = 640;
constexpr int demo_height = 380;

const WindowSeats demo_seats{"panels/demo", "Window00", {
    // gauge                 x    y    w    h
    {"KVX!select1",         30, 110, 250,  40},
    {"KVX!display1",        30, 166, 250,  40},
    {"KVX!display2",        30, 222, 250,  40},
    {"qlm_attdir!attdir",  322,  66, 297, 299},
}};

void draw_demo_panel(cairo_t* cr, int width, int height)
{
    constexpr double windscreen_edge = 46, windscreen_crown = 30, glareshield_depth = 18;
    draw_face(cr, width, height, windscreen_edge, windscreen_crown);
    draw_glareshield(cr, width, windscreen_edge, windscreen_crown, glareshield_depth);
    for (const GaugeSeat& s : demo_seats.seats) draw_recess(cr, s);
    const GaugeSeat& kvx = demo_seats.seats.front();
    engrave(cr, "VFR REPORTING POINTS", kvx.x + kvx.w / 2.0, kvx.y - 22);
    engrave(cr, "DEMONSTRATION PANEL", kvx.x + kvx.w / 2.0, height - 40);
    const double screws[][2] = {{12, 78}, {width - 12.0, 78}, {12, height - 12.0}, {width - 12.0, height - 12.0},
                                {300, height - 12.0}};
    for (const auto& at : screws) screw(cr, at[0], at[1], screw_radius, std::fmod(at[0] * 0.37 + at[1], 3.1));
}

} // namespace

namespace artwork {

const std::vector<WindowSeats>& all_window_seats()
{
    static const std::vector<WindowSeats> all{demo_seats};
    return all;
}

} // namespace artwork

PANEL_ARTWORK_TABLE{
    // folder         file              width       height       bits draw
    {"panels/demo", "demo_panel.bmp",  demo_width, demo_height,  8,  draw_demo_panel},
};
