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
#include <numbers>
#include <vector>

#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"
#include "tools/artwork/panel_seats.h"

namespace {

using namespace artwork;
using std::numbers::pi;

// clang-format off
constexpr double recess_margin = 4.0;  // units around a gauge's box
// clang-format on
constexpr double recess_radius = 5.0;
constexpr double screw_radius  = 3.0;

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

constexpr int demo_width  = 640;
constexpr int demo_height = 380;

// clang-format off
const WindowSeats demo_seats{"panels/demo", "Window00", {
    // gauge                 x    y    w    h
    {"KVX!select1",         30, 110, 250,  40},
    {"KVX!display1",        30, 166, 250,  40},
    {"KVX!display2",        30, 222, 250,  40},
    {"qlm_attdir!attdir",  322,  66, 297, 299},
}};
// clang-format on

void draw_demo_panel(cairo_t* cr, int width, int height)
{
    constexpr double windscreen_edge = 46, windscreen_crown = 30, glareshield_depth = 18;
    draw_face(cr, width, height, windscreen_edge, windscreen_crown);
    draw_glareshield(cr, width, windscreen_edge, windscreen_crown, glareshield_depth);
    for (const GaugeSeat& s : demo_seats.seats) draw_recess(cr, s);
    const GaugeSeat& kvx = demo_seats.seats.front();
    engrave(cr, "VFR REPORTING POINTS", kvx.x + kvx.w / 2.0, kvx.y - 22);
    engrave(cr, "DEMONSTRATION PANEL", kvx.x + kvx.w / 2.0, height - 40);
    // clang-format off
    const double screws[][2] = {{12, 78}, {width - 12.0, 78}, {12, height - 12.0}, {width - 12.0, height - 12.0},
                                {300, height - 12.0}};
    // clang-format on
    for (const auto& at : screws) screw(cr, at[0], at[1], screw_radius, std::fmod(at[0] * 0.37 + at[1], 3.1));
}

// ---- the helicopter panel: QR410_Instruments --------------------------------------------
//
// Two instrument plates on the face: the flight instruments on the left,
// the engine and systems cluster on the right, each raised a little and
// screwed on at its corners. The face's upper corners are cut away round,
// where the outside view shows past the panel.

constexpr int    heli_width  = 1225;
constexpr int    heli_height = 630;
constexpr double heli_corner = 18.0;

struct Plate {
    double x, y, w, h;
};
constexpr Plate flight_plate{8, 6, 800, 618};
constexpr Plate engine_plate{818, 6, 399, 618};

// clang-format off
const WindowSeats heli_seats{"panels/heli", "Window00", {
    // gauge                                      x     y     w     h
    {"QR410_Instruments!Clock",                  50,   25,  120,  118},
    {"QR410_Instruments!Compass",               252,   12,  130,  137},
    {"QR410_Instruments!OMI Lights",            398,   60,   96,   40},
    {"QR410_Instruments!IOAT",                  640,   60,  135,   44},
    {"QR410_Instruments!Airspeed",               20,  175,  180,  180},
    {"QR410_Instruments!Attitude",              212,  158,  210,  213},
    {"QR410_Instruments!Altimeter",             434,  175,  180,  182},
    {"QR410_Instruments!Radio_Alt",             626,  180,  170,  170},
    {"QR410_Instruments!Turn Indicator",         40,  405,  140,  140},
    {"QR410_Instruments!HSI",                   227,  390,  180,  171},
    {"QR410_Instruments!Vertical_Speed",        434,  384,  180,  182},
    {"QR410_Instruments!ADF",                   626,  390,  170,  170},
    {"QR410_Instruments!Rotor",                 830,   20,  180,  180},
    {"QR410_Instruments!Delta NG",             1030,   20,  165,  173},
    {"QR410_Instruments!Torque",                845,  215,  150,  150},
    {"QR410_Instruments!Turb_Temp",            1040,  215,  150,  150},
    {"QR410_Instruments!Oil_Press",             830,  385,  112,  112},
    {"QR410_Instruments!Oil_Temp",              960,  385,  112,  112},
    {"QR410_Instruments!Fuel_Press",           1090,  385,  112,  112},
    {"QR410_Instruments!Fuel_Quantity",         830,  505,  112,  112},
    {"QR410_Instruments!Amperemeter",           960,  505,  112,  112},
    {"QR410_Instruments!Voltmeter",            1090,  505,  112,  112},
}};
// clang-format on

void draw_plate(cairo_t* cr, const Plate& p)
{
    // Its shadow on the face, then the plate, lit from the upper left.
    rounded_rect(cr, p.x + 2, p.y + 3, p.w, p.h, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, p.y, 0, p.y + p.h);
    add_stop(plate, 0.0, rgb(58, 61, 66));
    add_stop(plate, 1.0, rgb(47, 49, 54));
    rounded_rect(cr, p.x, p.y, p.w, p.h, 6);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    cairo_pattern_destroy(plate);
    cairo_set_line_width(cr, 1.0);
    rounded_rect(cr, p.x + 0.5, p.y + 0.5, p.w - 1, p.h - 1, 5.5);
    set_colour(cr, rgb(84, 87, 93));
    cairo_stroke(cr);
    const double inset = 7;
    // clang-format off
    const double corners[][2] = {{p.x + inset, p.y + inset}, {p.x + p.w - inset, p.y + inset},
                                 {p.x + inset, p.y + p.h - inset}, {p.x + p.w - inset, p.y + p.h - inset}};
    // clang-format on
    for (const auto& at : corners) screw(cr, at[0], at[1], screw_radius, std::fmod(at[0] * 0.11 + at[1] * 0.7, 3.1));
}

void draw_heli_panel(cairo_t* cr, int width, int height)
{
    // The face, its two upper corners cut away round.
    const double r = heli_corner;
    cairo_move_to(cr, 0, height);
    cairo_line_to(cr, 0, r);
    cairo_arc(cr, r, r, r, pi, 1.5 * pi);
    cairo_line_to(cr, width - r, 0);
    cairo_arc(cr, width - r, r, r, 1.5 * pi, 2 * pi);
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, height);
    add_stop(face, 0.0, rgb(40, 42, 46));
    add_stop(face, 1.0, rgb(30, 31, 34));
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);

    draw_plate(cr, flight_plate);
    draw_plate(cr, engine_plate);
    for (const GaugeSeat& s : heli_seats.seats) draw_recess(cr, s);
    engrave(cr, "QR 410", 110, 590);
}

} // namespace

namespace artwork {

const std::vector<WindowSeats>& all_window_seats()
{
    static const std::vector<WindowSeats> all{demo_seats, heli_seats};
    return all;
}

} // namespace artwork

// clang-format off
PANEL_ARTWORK_TABLE{
    // folder         file              width       height       bits draw
    {"panels/demo", "demo_panel.bmp",  demo_width, demo_height,  8,  draw_demo_panel},
    {"panels/heli", "heli_panel.bmp",  heli_width, heli_height,  8,  draw_heli_panel},
};
// clang-format on
