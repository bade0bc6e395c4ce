// heli_air_data_clock_radio_alt_art.cpp - the pictures of the helicopter's air-data
// instruments, clock and radio altimeter: `Airspeed`, `Altimeter`,
// `Vertical_Speed`, `Clock` and `Radio_Alt` of QR410_Instruments.
//
// Every mark and numeral is placed from the numbers in the gauges' geometry
// headers, the same numbers that turn the pointers:
//
//   airspeed      15 degrees right of 12 o'clock at 30 kn, 2.2 degrees a knot to 180 kn
//   altimeter     one ring of numerals 0 to 9, 36 degrees apart: the hundreds pointer
//                 turns 0.36 degrees a foot, the thousands 0.036, the ten thousands 0.0036
//   baro card     955 to 1065 mb, each millibar 2.957 degrees further clockwise on the
//                 card, so that the card's turn brings the setting to the index at 3 o'clock
//   vertical      9 o'clock at 0 ft/min, 0.08 degrees a ft/min to the stops at +-2000
//   clock         hour marks 30 degrees apart (3600 s at 120 s a degree), minute marks 6
//   radio alt     the marks at the dial points of radio_alt_scale, the marks between them
//                 where the host turns a needle between two points (by the share of the way)
//
// The faces are black with white graduations, each in a dark square case;
// the covers carry the bezel, the knobs and the hub over the pointers and
// leave the face open (pure black). Angles here are degrees clockwise from
// 12 o'clock unless a name says otherwise; cairo's y runs down, so a
// positive cairo rotation is clockwise on the screen. Lettering uses the
// stroke alphabet of draw.h.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>

#include "heli/flight/air_data_geometry.h"
#include "heli/flight/clock_geometry.h"
#include "heli/flight/radio_alt_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/dial.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
using std::numbers::pi;

// ---- colours ------------------------------------------------------------------------------

// clang-format off
constexpr Rgb case_light   = rgb(62, 63, 67);
constexpr Rgb case_dark    = rgb(30, 31, 34);
constexpr Rgb bezel_colour = rgb(24, 24, 26);
constexpr Rgb bezel_lip    = rgb(92, 93, 98);
constexpr Rgb face_colour  = rgb(17, 17, 19);
constexpr Rgb ink          = rgb(238, 238, 230); // marks and numerals
constexpr Rgb pointer_white = rgb(242, 242, 236);
constexpr Rgb outline      = rgb(10, 10, 10);
constexpr Rgb counterweight = rgb(34, 34, 36);
constexpr Rgb arc_green    = rgb(46, 176, 72);
constexpr Rgb arc_yellow   = rgb(236, 190, 34);
constexpr Rgb line_red     = rgb(214, 44, 32);
constexpr Rgb knob_light   = rgb(110, 111, 116);
constexpr Rgb knob_dark    = rgb(34, 35, 38);
constexpr Rgb card_colour  = rgb(36, 36, 38);
constexpr Rgb lamp_amber   = rgb(250, 196, 40);
constexpr Rgb lamp_red     = rgb(232, 40, 28);
// clang-format on

// The captions of the large dials: the panels show them at about 0.6 of
// their size, where they stay 7 pixels tall.
constexpr Lettering caption{13, 2, 1.9};
// The radio altimeter's, on a dial the panels show at 0.56.
constexpr Lettering ra_caption{13.5, 2, 2.0};
// The DH lamp's lettering, as tall as its lens lets it be.
constexpr Lettering lamp_lettering{13, 1.6, 2.4};

void label(cairo_t* cr, const char* text, double x, double y, const Lettering& style, Rgb colour = ink)
{
    set_colour(cr, colour);
    stroke_text_centred(cr, text, x, y, style);
}

// ---- case, bezel, hub, knob -----------------------------------------------------------------

// An instrument's square case: its corners' radius, how far beyond the
// face's edge it stays open, and its screws.
struct Case {
    double       corner;
    double       face_margin;
    CornerScrews screws;
};

// Four screws, or three where a knob takes the lower left corner; the
// clock's small case has none.
constexpr Case large_case{14, 2, {13, 5.5, {0.7, 2.2, 1.1, 2.6}}};
constexpr Case large_case_with_knob{14, 2, {13, 5.5, {0.7, 2.2, 1.1, std::nullopt}}};
constexpr Case clock_case{8, 1, {0, 0, {}}};

// Radii about a dial's pivot: the face's edge under the bezel and the
// bezel's outer edge, the outer end of the marks, the inner ends of the
// minor and the major marks, the middle of the numerals, and the cap over
// the pivot.
struct Rings {
    double face, bezel, mark_outer, minor_inner, major_inner, numeral, hub;
};

// clang-format off
//                           face  bezel  mark outer  minor inner  major inner  numerals  hub
constexpr Rings asi_rings   = {133,   149,        128,         116,         106,    86,      10};
constexpr Rings alt_rings   = {145,   152,        125,         113,         104,   134.5,     9};
constexpr Rings vsi_rings   = {124,   150,        118,         106,          97,    78,      10};
constexpr Rings clock_rings = { 49,    55,         47,          43,          39,    35,       3}; // minute and hour marks
constexpr Rings ra_rings    = {134,   146,        118,         110,         100,    84,       9};
// clang-format on

// The case behind the bezel, lit from the upper left, with its screws.
void instrument_case(cairo_t* cr, int w, int h, const Case& look)
{
    rounded_rect(cr, 0, 0, w, h, look.corner);
    fill_linear(cr, 0, 0, w, h, {{0.0, case_light}, {1.0, case_dark}});
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, look.corner);
    set_colour(cr, rgb(16, 16, 18));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    corner_screws(cr, w, h, look.screws);
}

// A dial's back: the case, and the black face inside the bezel.
void case_and_face(cairo_t* cr, int w, int h, const Case& look, Point c, const Rings& rings)
{
    instrument_case(cr, w, h, look);
    circle(cr, c, rings.face + look.face_margin);
    set_colour(cr, face_colour);
    cairo_fill(cr);
}

// The bezel ring from r_in to r_out: dark, a light lip at the glass.
void bezel(cairo_t* cr, Point c, double r_in, double r_out)
{
    cairo_new_path(cr);
    circle(cr, c, r_out);
    circle(cr, c, r_in);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill_linear(cr, c.x - r_out, c.y - r_out, c.x + r_out, c.y + r_out,
                {{0.0, rgb(70, 71, 75)}, {0.5, bezel_colour}, {1.0, rgb(12, 12, 13)}});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    circle(cr, c, r_in + 0.75);
    set_colour(cr, bezel_lip);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A cover's case and bezel: the case, open over the face, and the bezel
// ring round the face.
void case_and_bezel(cairo_t* cr, int w, int h, const Case& look, Point c, const Rings& rings)
{
    cairo_save(cr);
    cairo_new_path(cr);
    rounded_rect(cr, 0, 0, w, h, look.corner);
    circle(cr, c, rings.face + look.face_margin);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    instrument_case(cr, w, h, look);
    cairo_restore(cr);
    bezel(cr, c, rings.face, rings.bezel);
}

// The cap over the pointers' pivot.
void hub(cairo_t* cr, Point c, double r) { hub_cap(cr, c, r, rgb(96, 97, 100), rgb(20, 20, 22), 0.3, outline); }

// A knurled setting knob filling the box of its click areas.
void knob(cairo_t* cr, Point c, double r)
{
    circle(cr, Point{c.x + 0.8, c.y + 1.0}, r + 0.6);
    set_colour(cr, rgb(8, 8, 9));
    cairo_fill(cr);
    shaded_disc(cr, c, r, knob_light, knob_dark, 0.35);
    set_colour(cr, rgb(18, 18, 20));
    knurl(cr, c, r, r > 15 ? 36 : 24, 2.2, 1.0);
    circle(cr, c, 0.45 * r);
    set_colour(cr, rgb(52, 53, 57));
    cairo_fill(cr);
}

Point box_centre(const PIXBOX& a, const PIXBOX& b)
{
    const double x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x + a.w, b.x + b.w);
    const double y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y + a.h, b.y + b.h);
    return Point{(x0 + x1) / 2, (y0 + y1) / 2};
}

// ---- pointers -------------------------------------------------------------------------------
//
// Each is drawn along +x from its pivot (px, py) in the bitmap: the outline
// polygon is given as (distance along, half width) pairs from tail to tip.

struct Section {
    double along, half;
};

void pointer_shape(cairo_t* cr, Point pivot, std::initializer_list<Section> sections, Rgb fill, double edge = 1.0)
{
    const Section* s = sections.begin();
    const int      n = int(sections.size());
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) cairo_line_to(cr, pivot.x + s[i].along, pivot.y - s[i].half);
    for (int i = n - 1; i >= 0; --i) cairo_line_to(cr, pivot.x + s[i].along, pivot.y + s[i].half);
    cairo_close_path(cr);
    set_colour(cr, fill);
    cairo_fill_preserve(cr);
    set_colour(cr, outline);
    cairo_set_line_width(cr, edge);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

// A pointer with a dark counterweight behind the pivot and a white blade.
void weighted_pointer(cairo_t* cr, Point pivot, std::initializer_list<Section> tail,
                      std::initializer_list<Section> blade)
{
    pointer_shape(cr, pivot, tail, counterweight);
    pointer_shape(cr, pivot, blade, pointer_white);
}

// A yellow index or bug: the triangle a, b, c with a thin dark edge.
void yellow_index(cairo_t* cr, Point a, Point b, Point c)
{
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
    set_colour(cr, arc_yellow);
    cairo_fill_preserve(cr);
    set_colour(cr, outline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// ---- Airspeed -------------------------------------------------------------------------------

constexpr const heli::needle_dial& asi = heli::air_data::needle_dials[heli::air_data::airspeed];

// Where the needle stands for `knots` inside the stops.
double asi_degrees(double knots) { return asi.map.base + asi.map.slope * (knots - asi.map.low); }

void draw_airspeed_dial(cairo_t* cr, int w, int h)
{
    const Point c = point_of(asi.pivot);
    case_and_face(cr, w, h, large_case, c, asi_rings);

    // The normal operating range and the caution range (pictorial).
    ring_band(cr, c, 122, asi_rings.mark_outer, asi_degrees(40), asi_degrees(130), arc_green);
    ring_band(cr, c, 122, asi_rings.mark_outer, asi_degrees(130), asi_degrees(150), arc_yellow);

    set_colour(cr, ink);
    for (int knots = int(asi.map.low); knots <= int(asi.map.high); knots += 5) {
        const bool major = knots % 10 == 0;
        radial_mark(cr, c, asi_degrees(knots), major ? asi_rings.major_inner : asi_rings.minor_inner,
                    asi_rings.mark_outer, major ? 3.0 : 2.0);
    }
    // The never-exceed line over its mark (pictorial).
    set_colour(cr, line_red);
    radial_mark(cr, c, asi_degrees(150), asi_rings.major_inner, asi_rings.mark_outer + 3, 3.6);
    set_colour(cr, ink);

    const Lettering numerals{17, 2.5, 2.4};
    for (int knots = 40; knots <= int(asi.map.high); knots += 20) {
        char text[16]; // room for any int, which the optimiser cannot rule out
        std::snprintf(text, sizeof text, "%d", knots);
        text_on_ring(cr, text, c, asi_rings.numeral, asi_degrees(knots), numerals);
    }
    label(cr, "KNOTS", c.x, c.y + 44, caption);
    label(cr, "AIRSPEED", c.x, c.y - 42, caption);
}

void draw_airspeed_needle(cairo_t* cr, int, int)
{
    // Pointing up: the tip at the top, the pivot at needle_offset.
    const Point p = point_of(asi.needle_pivot);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, -pi / 2); // draw along +x, which is up in the bitmap
    weighted_pointer(cr, Point{0, 0}, {{-48, 0}, {-46, 6}, {-34, 7}, {-20, 3}, {0, 3}},
                     {{-6, 3.6}, {14, 3.6}, {100, 2.8}, {118, 0.4}, {119.5, 0}});
    cairo_restore(cr);
}

void draw_airspeed_cover(cairo_t* cr, int w, int h)
{
    const Point c = point_of(asi.pivot);
    case_and_bezel(cr, w, h, large_case, c, asi_rings);
    hub(cr, c, asi_rings.hub);
}

// ---- Altimeter ------------------------------------------------------------------------------

namespace alt = heli::altimeter;

// clang-format off
constexpr int    feet_per_mark      = 20;
// clang-format on

// Where the hundreds pointer stands for `feet` (modulo a turn).
double alt_degrees(double feet)
{
    return feet * alt::hundreds_degrees_per_foot + alt::pointer_zero_degrees + right_from_up;
}

// The one ring of numerals serves all three pointers: a numeral k stands
// where the hundreds pointer is at k x 100 ft, the thousands pointer at
// k x 1000 ft and the ten-thousands pointer at k x 10 000 ft.
constexpr double abs_difference(double a, double b) { return a > b ? a - b : b - a; }
static_assert(abs_difference(100 * alt::hundreds_degrees_per_foot, 1000 * alt::thousands_degrees_per_foot) < 1e-9);
static_assert(abs_difference(100 * alt::hundreds_degrees_per_foot, 10000 * alt::ten_thousands_degrees_per_foot) < 1e-9);

void draw_altimeter_dial(cairo_t* cr, int w, int h)
{
    const Point c = point_of(alt::pivot);
    case_and_face(cr, w, h, large_case_with_knob, c, alt_rings);

    set_colour(cr, ink);
    for (int feet = 0; feet < 1000; feet += feet_per_mark) {
        const bool major = feet % 100 == 0;
        radial_mark(cr, c, alt_degrees(feet), major ? alt_rings.major_inner : alt_rings.minor_inner,
                    alt_rings.mark_outer, major ? 3.2 : 2.0);
    }
    const Lettering numerals{15, 2.5, 2.5};
    for (int k = 0; k < 10; ++k) {
        const char text[2] = {char('0' + k), '\0'};
        text_on_ring(cr, text, c, alt_rings.numeral, alt_degrees(100.0 * k), numerals);
    }

    // The card's window: a recess, the card shows through the mask over it.
    const PIXPOINT win = alt::card_window;
    const PIXSIZE  ws  = alt::card_window_size;
    rounded_rect(cr, win.x - 3, win.y - 3, ws.w + 6, ws.h + 6, 5);
    set_colour(cr, rgb(6, 6, 7));
    cairo_fill(cr);
    rounded_rect(cr, win.x - 3.5, win.y - 3.5, ws.w + 7, ws.h + 7, 5.5);
    set_colour(cr, rgb(84, 85, 90));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    label(cr, "MB", win.x + ws.w / 2.0, win.y + ws.h + 13, caption);

    label(cr, "ALT", c.x, c.y - 52, caption);
    label(cr, "100 FEET", c.x, c.y + 48, caption);
}

// clang-format off
// The millibar card, drawn as it stands at 952 mb, where the card has not
// turned: the value m lies card_degrees_per_mb x (m - 952) clockwise from
// 3 o'clock. Numerals are upright as they pass the index.
constexpr double card_tick_inner  = 60;   // texture pixels from the card's centre; the window
constexpr double card_tick_minor  = 66;   // opens from 63.6 to 97.3, the index's tip at 64.1,
constexpr double card_tick_five   = 67;   // and the ticks show beyond it, the numbers beyond
constexpr double card_tick_ten    = 68.5; // the ticks
constexpr double card_numeral_at  = 69.5; // where the numerals begin, reading outwards
constexpr double card_condensed   = 0.8;  // the numerals' width to the stroke alphabet's, so that
                                          // four digits tall enough for the panels fit the window
// clang-format on

double card_degrees_cw_from_right(double mb)
{
    return alt::card_degrees_at_low + alt::card_degrees_per_mb * (mb - alt::card_mb_low);
}

void draw_baro_card(cairo_t* cr, int w, int h)
{
    paint(cr, card_colour);
    const Point c{w / 2.0, h / 2.0};
    // As tall as a number of four digits lets it be in the window; the
    // panels show it at about 0.6 of the dial's size.
    const Lettering numerals{11, 0.6, 1.7};
    set_colour(cr, ink);
    for (int mb = alt::card_printed_low_mb; mb <= alt::card_printed_high_mb; ++mb) {
        const double deg   = card_degrees_cw_from_right(mb) + right_from_up;
        const double outer = mb % 10 == 0 ? card_tick_ten : mb % 5 == 0 ? card_tick_five : card_tick_minor;
        radial_mark(cr, c, deg, card_tick_inner, outer, mb % 5 == 0 ? 1.5 : 1.0);
        if (mb % 5 != 0) continue;
        char text[8];
        std::snprintf(text, sizeof text, "%d", mb);
        const Point p = polar(c, card_numeral_at + 0.5 * card_condensed * text_width(text, numerals), deg);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, radians(deg - right_from_up));
        cairo_scale(cr, card_condensed, 1);
        stroke_text_centred(cr, text, 0, 0, numerals);
        cairo_restore(cr);
    }
}

void draw_card_mask(cairo_t* cr, int w, int h)
{
    rounded_rect(cr, 0, 0, w, h, 4);
    set_colour(cr, rgb(255, 255, 255));
    cairo_fill(cr);
}

void draw_hundreds_pointer(cairo_t* cr, int, int)
{
    const Point p = point_of(alt::hundreds_offset);
    weighted_pointer(cr, p, {{-52, 0}, {-50, 5}, {-38, 6}, {-24, 2.5}, {0, 2.5}},
                     {{-4, 3.0}, {12, 3.0}, {104, 2.2}, {119, 0.3}, {119.8, 0}});
}

void draw_thousands_pointer(cairo_t* cr, int, int)
{
    const Point p = point_of(alt::thousands_offset);
    weighted_pointer(cr, p, {{-33, 0}, {-32, 5}, {-22, 6}, {-12, 3}, {0, 3}},
                     {{-4, 4.5}, {10, 4.5}, {40, 10}, {56, 7}, {67, 0.5}, {68, 0}});
}

void draw_ten_thousands_pointer(cairo_t* cr, int, int)
{
    const Point p = point_of(alt::ten_thousands_offset);
    pointer_shape(cr, p, {{-40, 0}, {-39, 1.4}, {0, 1.4}}, counterweight, 0.8);
    pointer_shape(cr, p, {{-2, 1.4}, {106, 1.4}}, pointer_white, 0.8);
    // The triangle at the rim, its point outwards.
    pointer_shape(cr, p, {{104, 9}, {120.5, 0.4}, {121, 0}}, pointer_white);
}

void draw_altimeter_cover(cairo_t* cr, int w, int h)
{
    const Point c = point_of(alt::pivot);
    case_and_bezel(cr, w, h, large_case_with_knob, c, alt_rings);

    // The card's index at the window's inner edge, level with the pivot.
    const double x = alt::card_window.x;
    yellow_index(cr, {x + 1.5, c.y}, {x - 3.5, c.y - 3.5}, {x - 3.5, c.y + 3.5});

    knob(cr, box_centre(alt::knob_up_box, alt::knob_down_box), 19);
    hub(cr, c, alt_rings.hub);
}

// ---- Vertical_Speed -------------------------------------------------------------------------

constexpr const heli::needle_dial& vsi = heli::air_data::needle_dials[heli::air_data::vertical_speed];

double vsi_degrees(double fpm) { return vsi.map.base + vsi.map.slope * (fpm - vsi.map.low) + right_from_up; }

void draw_vertical_speed_dial(cairo_t* cr, int w, int h)
{
    const Point c = point_of(vsi.pivot);
    case_and_face(cr, w, h, large_case, c, vsi_rings);

    set_colour(cr, ink);
    for (int fpm = int(vsi.map.low); fpm <= int(vsi.map.high); fpm += 100) {
        const bool major = fpm % 500 == 0;
        radial_mark(cr, c, vsi_degrees(fpm), major ? vsi_rings.major_inner : vsi_rings.minor_inner,
                    vsi_rings.mark_outer, major ? 3.2 : 2.0);
    }
    const Lettering numerals{18, 2.5, 2.6};
    text_on_ring(cr, "0", c, vsi_rings.numeral, vsi_degrees(0), numerals);
    for (int fpm = 500; fpm <= int(vsi.map.high); fpm += 500) {
        char text[16]; // room for any int, which the optimiser cannot rule out
        std::snprintf(text, sizeof text, "%d", fpm / 100);
        text_on_ring(cr, text, c, vsi_rings.numeral, vsi_degrees(fpm), numerals);
        text_on_ring(cr, text, c, vsi_rings.numeral, vsi_degrees(-fpm), numerals);
    }
    label(cr, "UP", c.x - 40, c.y - 14, caption);
    label(cr, "DOWN", c.x - 40, c.y + 14, caption);
    // The caption above and below the pivot, clear of the numerals, of the
    // stops at 3 o'clock and of the counterweight, which points there at rest.
    const Lettering narrow{caption.height, 1.4, caption.line};
    label(cr, "VERT SPEED", c.x + 4, c.y - 34, narrow);
    label(cr, "FT PER MIN", c.x + 4, c.y + 34, narrow);
    label(cr, "X 100", c.x, c.y + 51, caption);
}

void draw_vertical_speed_needle(cairo_t* cr, int, int)
{
    const Point p = point_of(vsi.needle_pivot);
    weighted_pointer(cr, p, {{-33, 0}, {-32, 6}, {-22, 7}, {-12, 3}, {0, 3}},
                     {{-5, 3.6}, {12, 3.6}, {86, 2.8}, {101.5, 0.4}, {102.5, 0}});
}

void draw_vertical_speed_cover(cairo_t* cr, int w, int h)
{
    const Point c = point_of(vsi.pivot);
    case_and_bezel(cr, w, h, large_case, c, vsi_rings);
    hub(cr, c, vsi_rings.hub);
}

// ---- Clock ----------------------------------------------------------------------------------

namespace clk = heli::panel_clock;

// Where the hour hand stands h hours after midnight, and the minute hand m
// minutes after the hour.
double clock_hour_degrees(double h) { return h * 3600.0 / clk::hour_seconds_per_degree; }
double clock_minute_degrees(double m) { return m * 60.0 / clk::minute_seconds_per_degree; }

void draw_clock_dial(cairo_t* cr, int w, int h)
{
    const Point c = point_of(clk::pivot);
    case_and_face(cr, w, h, clock_case, c, clock_rings);

    set_colour(cr, ink);
    for (int m = 0; m < 60; ++m) {
        const bool hour = m % 5 == 0;
        radial_mark(cr, c, clock_minute_degrees(m), hour ? clock_rings.major_inner : clock_rings.minor_inner,
                    clock_rings.mark_outer, hour ? 2.0 : 1.0);
    }
    const Lettering numerals{7, 1, 1.2};
    for (int hour = 1; hour <= 12; ++hour) {
        char text[4];
        std::snprintf(text, sizeof text, "%d", hour);
        text_on_ring(cr, text, c, clock_rings.numeral, clock_hour_degrees(hour), numerals);
    }

    // The readout's glass: near black, the red segments show on it. Its rim
    // lies just inside the readout's box, clear of the 8 and the 4 beside it.
    const PIXPOINT r = clk::readout_position;
    const PIXSIZE  b = clk::readout_box;
    cairo_rectangle(cr, r.x, r.y, b.w, b.h);
    set_colour(cr, rgb(6, 4, 4));
    cairo_fill(cr);
    rounded_rect(cr, r.x + 0.5, r.y + 0.5, b.w - 1, b.h - 1, 1.5);
    set_colour(cr, rgb(70, 71, 75));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void draw_hour_hand(cairo_t* cr, int, int)
{
    const Point p = point_of(clk::hour_offset);
    pointer_shape(cr, p, {{-4.5, 0}, {-4, 2.2}, {4, 2.2}, {20, 3.8}, {27, 2.2}, {30.5, 0}}, pointer_white, 0.8);
}

void draw_minute_hand(cairo_t* cr, int, int)
{
    const Point p = point_of(clk::minute_offset);
    pointer_shape(cr, p, {{-4.5, 0}, {-4, 2.0}, {4, 2.0}, {30, 3.0}, {36, 1.6}, {39.5, 0}}, pointer_white, 0.8);
}

// Its tail stays under the hub: the readout's window begins just below the
// pivot, and a longer tail swept across its digits once a minute.
constexpr double second_tail = clk::readout_position.y - clk::pivot.y - 0.5;

void draw_second_hand(cairo_t* cr, int, int)
{
    const Point p = point_of(clk::second_offset);
    pointer_shape(cr, p, {{-second_tail, 0}, {-second_tail + 0.4, 1.6}, {-1, 1.6}, {0, 1.1}, {38, 1.0}, {39.6, 0}},
                  line_red, 0.35);
}

void draw_clock_cover(cairo_t* cr, int w, int h)
{
    const Point c = point_of(clk::pivot);
    case_and_bezel(cr, w, h, clock_case, c, clock_rings);
    knob(cr, box_centre(clk::knob_up_box, clk::knob_down_box), 11);
    hub(cr, c, clock_rings.hub);
}

// ---- Radio_Alt ------------------------------------------------------------------------------

namespace ra = heli::radio_alt;

constexpr double ra_medium_inner = 106; // the marks every 50 ft to 500 and every 500 ft beyond

// The direction of a dial point from the pivot, degrees clockwise from
// 12 o'clock.
double ra_point_degrees(const NONLINEARITY& entry)
{
    return std::atan2(double(entry.point.x - ra::pivot.x), double(ra::pivot.y - entry.point.y)) * 180.0 / pi;
}

// Where a needle points for `metres`, by the host's rule: from one dial
// point towards the next by the share of the way between their values,
// held at the ends. The directions are followed along the scale so the
// angle grows clockwise without a jump.
double ra_degrees(double metres)
{
    const NONLINEARITY* t     = heli::radio_alt_scale;
    const int           n     = heli::radio_alt_scale_entries;
    double              angle = ra_point_degrees(t[0]);
    if (metres <= t[0].value) return angle;
    for (int i = 0; i + 1 < n; ++i) {
        double turn = std::remainder(ra_point_degrees(t[i + 1]) - ra_point_degrees(t[i]), 360.0);
        if (metres <= t[i + 1].value) return angle + turn * (metres - t[i].value) / (t[i + 1].value - t[i].value);
        angle += turn;
    }
    return angle;
}

double ra_feet_degrees(double feet) { return ra_degrees(feet / ra::feet_per_metre); }

void draw_radio_alt_dial(cairo_t* cr, int w, int h)
{
    const Point c = point_of(ra::pivot);
    case_and_face(cr, w, h, large_case_with_knob, c, ra_rings);

    // Beyond 2500 ft every height lies on the last stretch: off the scale,
    // hatched.
    const NONLINEARITY& last     = heli::radio_alt_scale[heli::radio_alt_scale_entries - 1];
    const double        off_from = ra_feet_degrees(2500), off_to = ra_degrees(last.value);
    ring_band(cr, c, ra_rings.minor_inner, ra_rings.mark_outer, off_from, off_to, ink);
    set_colour(cr, face_colour);
    for (double d = off_from + 1.5; d < off_to; d += 3.0)
        radial_mark(cr, c, d, ra_rings.minor_inner, ra_rings.mark_outer, 1.4);
    set_colour(cr, ink);

    // Graduations: every 10 ft to 100, every 25 ft to 500, every 100 ft to
    // 2500, longer at each 50 and 500; the longest at the scale's own points.
    struct Run {
        int from, to, step;
    };
    const Run runs[] = {{0, 100, 10}, {100, 500, 25}, {500, 2500, 100}};
    for (const Run& run : runs)
        for (int feet = run.from; feet < run.to; feet += run.step) {
            const bool medium = feet % 50 == 0 && (feet < 500 || feet % 500 == 0);
            radial_mark(cr, c, ra_feet_degrees(feet), medium ? ra_medium_inner : ra_rings.minor_inner,
                        ra_rings.mark_outer, medium ? 2.0 : 1.4);
        }
    for (int i = 0; i + 1 < heli::radio_alt_scale_entries; ++i)
        radial_mark(cr, c, ra_point_degrees(heli::radio_alt_scale[i]), ra_rings.major_inner, ra_rings.mark_outer, 3.0);

    // Hundreds of feet at the scale's points; 50 ft has a mark only.
    const Lettering numerals{15, 2, 2.2};
    for (int i = 0; i + 1 < heli::radio_alt_scale_entries; ++i) {
        const long feet = std::lround(heli::radio_alt_scale[i].value * ra::feet_per_metre);
        if (feet % 100 != 0) continue;
        char text[24];
        std::snprintf(text, sizeof text, "%ld", feet / 100);
        text_on_ring(cr, text, c, ra_rings.numeral, ra_point_degrees(heli::radio_alt_scale[i]), numerals);
    }

    // The DH lamp's lens, unlit, under the lamp pictures.
    const Point lamp{ra::lamp_position.x + ra::lamp_size.w / 2.0, ra::lamp_position.y + ra::lamp_size.h / 2.0};
    circle(cr, lamp, 16.5);
    set_colour(cr, rgb(70, 71, 75));
    cairo_fill(cr);
    circle(cr, lamp, 14.5);
    set_colour(cr, rgb(76, 62, 22));
    cairo_fill(cr);
    label(cr, "DH", lamp.x, lamp.y, lamp_lettering, rgb(14, 11, 4));

    label(cr, "RAD ALT", c.x + 6, c.y - 34, ra_caption);
    label(cr, "FEET X100", c.x - 2, c.y + 30, {ra_caption.height, 1.4, ra_caption.line});
}

void draw_radio_alt_pointer(cairo_t* cr, int, int)
{
    const Point p = point_of(ra::pointer_offset);
    pointer_shape(cr, p, {{-5.5, 0}, {-5, 4}, {8, 4}, {88, 3.4}, {104.5, 0.5}, {105.5, 0}}, pointer_white);
}

// Only the bug at the outer end: where the marker lines up with the height
// pointer, the pointer still shows under it.
void draw_decision_height_marker(cairo_t* cr, int, int)
{
    const Point p = point_of(ra::marker_offset);
    yellow_index(cr, {p.x + 119, p.y}, {p.x + 125.5, p.y - 6}, {p.x + 125.5, p.y + 6});
}

void lamp_picture(cairo_t* cr, int w, int h, Rgb glow)
{
    const Point c{w / 2.0, h / 2.0};
    circle(cr, c, 16.5);
    set_colour(cr, rgb(70, 71, 75));
    cairo_fill(cr);
    circle(cr, c, 14.5);
    fill_radial(cr, c.x - 4, c.y - 4, 1, c.x, c.y, 14.5,
                {{0.0, Rgb{1.0, 0.98, 0.85}}, {0.55, glow}, {1.0, darker(glow, 0.7)}});
    label(cr, "DH", c.x, c.y, lamp_lettering, rgb(26, 10, 4));
}

void draw_dh_lamp_yellow(cairo_t* cr, int w, int h) { lamp_picture(cr, w, h, lamp_amber); }
void draw_dh_lamp_red(cairo_t* cr, int w, int h) { lamp_picture(cr, w, h, lamp_red); }

void draw_radio_alt_cover(cairo_t* cr, int w, int h)
{
    const Point c = point_of(ra::pivot);
    case_and_bezel(cr, w, h, large_case_with_knob, c, ra_rings);
    const Point knob_centre = box_centre(ra::knob_down_box, ra::knob_up_box);
    knob(cr, knob_centre, 22);
    // The knob's name on the case beside it, where the cover shows it.
    label(cr, "DH", knob_centre.x + 34, h - 13.0, ra_caption);
    hub(cr, c, ra_rings.hub);
}

} // namespace

// clang-format off
ARTWORK_TABLE{
    //        module  id                         size                     bits  draw
    sized_row("heli", asi.dial_id,               asi.dial_size,           8,    draw_airspeed_dial),
    sized_row("heli", asi.needle_id,             asi.needle_size,         8,    draw_airspeed_needle),
    sized_row("heli", asi.cover_id,              asi.dial_size,           8,    draw_airspeed_cover),
    sized_row("heli", alt::dial_bitmap,          alt::dial_size,          8,    draw_altimeter_dial),
    sized_row("heli", alt::hundreds_bitmap,      alt::hundreds_size,      8,    draw_hundreds_pointer),
    sized_row("heli", alt::thousands_bitmap,     alt::thousands_size,     8,    draw_thousands_pointer),
    sized_row("heli", alt::ten_thousands_bitmap, alt::ten_thousands_size, 8,    draw_ten_thousands_pointer),
    sized_row("heli", alt::card_bitmap,          alt::card_size,          8,    draw_baro_card),
    sized_row("heli", alt::card_mask_bitmap,     alt::card_window_size,   8,    draw_card_mask),
    sized_row("heli", alt::cover_bitmap,         alt::dial_size,          8,    draw_altimeter_cover),
    sized_row("heli", vsi.dial_id,               vsi.dial_size,           8,    draw_vertical_speed_dial),
    sized_row("heli", vsi.needle_id,             vsi.needle_size,         8,    draw_vertical_speed_needle),
    sized_row("heli", vsi.cover_id,              vsi.dial_size,           8,    draw_vertical_speed_cover),
    sized_row("heli", clk::dial_bitmap,          clk::dial_size,          8,    draw_clock_dial),
    sized_row("heli", clk::second_bitmap,        clk::second_size,        8,    draw_second_hand),
    sized_row("heli", clk::minute_bitmap,        clk::minute_size,        8,    draw_minute_hand),
    sized_row("heli", clk::hour_bitmap,          clk::hour_size,          8,    draw_hour_hand),
    sized_row("heli", clk::cover_bitmap,         clk::dial_size,          8,    draw_clock_cover),
    sized_row("heli", ra::dial_bitmap,           ra::dial_size,           8,    draw_radio_alt_dial),
    sized_row("heli", ra::pointer_bitmap,        ra::pointer_size,        8,    draw_radio_alt_pointer),
    sized_row("heli", ra::marker_bitmap,         ra::marker_size,         8,    draw_decision_height_marker),
    sized_row("heli", ra::lamp_bitmap,           ra::lamp_size,           8,    draw_dh_lamp_yellow),
    sized_row("heli", ra::lamp_bitmap + 1,       ra::lamp_size,           8,    draw_dh_lamp_red),
    sized_row("heli", ra::cover_bitmap,          ra::dial_size,           8,    draw_radio_alt_cover),
};
// clang-format on
