// heli_attitude_navigation_art.cpp - the pictures of the helicopter's attitude and
// navigation instruments: Turn Indicator, Compass, Attitude, ADF and HSI.
//
// Every mark is placed from the gauges' own geometry (attitude_geometry.h,
// navigation_geometry.h): pivots, scales and the rules by which the host
// turns, shifts and slides each part. So:
//
//   turn needle   drawn pointing right about its pivot; the index straight
//                 up and the standard-rate marks at 20 degrees either side
//                 are on the dial about the same pivot
//   ball          the tube's centre line is the path that the slider's two
//                 scales give the ball: across 0.234375 px and up v^2 / 4096
//   compass       the strip's mark of heading h at strip_x(h): under the
//                 lubber line, the window's middle, when the compass shows h
//   horizon       pitch lines 2 texture pixels a degree from the horizon
//                 line, which runs through the texture's centre (the pivot)
//   bank ring     marks at their bank angles as seen on the dial: the ring
//                 is drawn through the inverse of its texture scale, so that
//                 on the dial it is a circle whatever the bank
//   ADF, HSI      cards with their marks at their headings clockwise from
//                 the top, north up as drawn; pointers drawn pointing up
//                 with their pivots at the given offsets
//
// Pictures drawn with the transparency flag leave pure black where they
// show nothing. Lettering uses the stroke alphabet of draw.h.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "heli/flight/attitude_geometry.h"
#include "heli/flight/navigation_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/dial.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
using std::numbers::pi;

// ---- colours ------------------------------------------------------------------------------

constexpr Rgb housing_top    = rgb(62, 63, 67);
constexpr Rgb housing_bottom = rgb(30, 30, 33);
constexpr Rgb housing_edge   = rgb(84, 85, 90);
constexpr Rgb bezel_dark     = rgb(20, 20, 22);
constexpr Rgb bezel_lip      = rgb(96, 97, 102);
constexpr Rgb face           = rgb(24, 24, 26);
constexpr Rgb card_grey      = rgb(34, 34, 38);
constexpr Rgb white          = rgb(238, 238, 232);
constexpr Rgb engraving      = rgb(200, 201, 196);
constexpr Rgb dark_line      = rgb(10, 10, 10);
constexpr Rgb sky            = rgb(58, 126, 196);
constexpr Rgb ground         = rgb(122, 78, 40);
constexpr Rgb ring_sky       = rgb(44, 98, 160);
constexpr Rgb ring_ground    = rgb(98, 62, 30);
constexpr Rgb symbol_orange  = rgb(255, 146, 28);
constexpr Rgb pointer_yellow = rgb(248, 210, 40);
constexpr Rgb bug_orange     = rgb(255, 112, 24);
constexpr Rgb gs_green       = rgb(70, 226, 110);
constexpr Rgb flag_red       = rgb(212, 44, 30);
constexpr Rgb fluid          = rgb(226, 220, 188);
constexpr Rgb ball_black     = rgb(16, 16, 16);
constexpr Rgb knob_grey      = rgb(70, 71, 76);
constexpr Rgb placard        = rgb(214, 208, 186);

// ---- small helpers -------------------------------------------------------------------------

// The label of a compass heading every 30 degrees: N, 3, 6, E, 12, ...
const char* heading_label(int heading, char (&buffer)[4])
{
    switch (((heading % 360) + 360) % 360) {
    case 0: return "N";
    case 90: return "E";
    case 180: return "S";
    case 270: return "W";
    default: std::snprintf(buffer, sizeof buffer, "%d", (((heading % 360) + 360) % 360) / 10); return buffer;
    }
}

// An instrument's housing: a rounded plate, lit from above, with its edge.
void housing(cairo_t* cr, double w, double h, double corner)
{
    edged_plate(cr, w, h, corner, 0, h, {{0, housing_top}, {1, housing_bottom}}, housing_edge);
}

// A dark bezel ring from r_in to r_out with a bright lip at its inner edge.
void bezel_ring(cairo_t* cr, Point c, double r_in, double r_out)
{
    circle(cr, c, r_out);
    circle(cr, c, r_in);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_colour(cr, bezel_dark);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    circle(cr, c, r_in + 0.6);
    set_colour(cr, bezel_lip);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A knurled knob of radius r about c with an index line pointing up in
// `index` colour (drawn when index_length > 0).
void knob(cairo_t* cr, Point c, double r, Rgb index, double index_length)
{
    shaded_disc(cr, c, r, rgb(150, 151, 156), knob_grey, 0.35);
    set_colour(cr, rgb(28, 28, 30));
    knurl(cr, c, r, 24, 2.2, 1.2);
    circle(cr, c, r);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (index_length > 0) {
        set_colour(cr, index);
        radial_mark(cr, c, 0, r - 2.5 - index_length, r - 2.5, 2.2);
    }
}

// The aircraft seen from above, nose up, about (cx, cy), `span` wide, with
// a dark rim that keeps it apart from the card and pointers under it.
void aircraft_symbol(cairo_t* cr, double cx, double cy, double span, Rgb colour)
{
    const double s = span / 24;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // clang-format off
    cairo_move_to(cr, 0, -9);   // nose
    cairo_line_to(cr, 1.3, -7);
    cairo_line_to(cr, 1.3, -2);
    cairo_line_to(cr, 12, 1);   // right wing
    // clang-format on
    cairo_line_to(cr, 12, 3);
    cairo_line_to(cr, 1.3, 2);
    cairo_line_to(cr, 1, 7);
    // clang-format off
    cairo_line_to(cr, 4.5, 9);  // tail
    // clang-format on
    cairo_line_to(cr, 4.5, 10.5);
    cairo_line_to(cr, 0, 9.8);
    cairo_line_to(cr, -4.5, 10.5);
    cairo_line_to(cr, -4.5, 9);
    cairo_line_to(cr, -1, 7);
    cairo_line_to(cr, -1.3, 2);
    cairo_line_to(cr, -12, 3);
    cairo_line_to(cr, -12, 1);
    cairo_line_to(cr, -1.3, -2);
    cairo_line_to(cr, -1.3, -7);
    cairo_close_path(cr);
    cairo_restore(cr);
    set_colour(cr, dark_line);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// A compass card's marks about c: 5 degree marks out to r_out, 10 degree
// marks longer, and a label every 30 degrees at r_text, its top outward.
void compass_card_marks(cairo_t* cr, Point c, double r_out, double short_len, double long_len, double r_text,
                        const Lettering& letters)
{
    set_colour(cr, white);
    for (int h = 0; h < 360; h += 5)
        radial_mark(cr, c, h, r_out - (h % 10 == 0 ? long_len : short_len), r_out, h % 10 == 0 ? 1.5 : 1.1);
    for (int h = 0; h < 360; h += 30) {
        char buffer[4];
        turned_text_on_ring(cr, heading_label(h, buffer), c, r_text, h, h, letters);
    }
}

// Clears the disc of radius r about c to transparent.
void clear_disc(cairo_t* cr, Point c, double r)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, c, r);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// A window of a sprite or moving image: white where the picture shows.
void open_disc(cairo_t* cr, Point c, double r)
{
    circle(cr, c, r);
    set_colour(cr, white);
    cairo_fill(cr);
}

// =============================================================================================
// Turn Indicator
// =============================================================================================

namespace ti = heli::turn_indicator;

// clang-format off
constexpr Point  ti_face{55.5, 55.5};
constexpr double ti_face_r = 51;
constexpr Point  ti_pivot = point_of(ti::needle_pivot);
constexpr double ti_ball_x = ti::ball_position.x + ti::ball_centre_x; // the ball's middle at rest
constexpr double ti_ball_y = ti::ball_position.y + ti::ball_centre_y;
constexpr double ti_tube_reach = 37;          // the tube runs this far either side of the rest point
// clang-format on
constexpr double ti_tube_half = ti::ball_radius + 1.2;
constexpr double ti_wire_dx   = ti::ball_radius + 1.5;

// The tube's centre line, dx pixels across from the ball's rest point.
double tube_y(double dx) { return ti_ball_y - ti::tube_rise(dx); }

void tube_path(cairo_t* cr)
{
    cairo_new_sub_path(cr);
    for (double dx = -ti_tube_reach; dx <= ti_tube_reach; dx += 1)
        cairo_line_to(cr, ti_ball_x + dx, tube_y(dx) - ti_tube_half);
    cairo_arc(cr, ti_ball_x + ti_tube_reach, tube_y(ti_tube_reach), ti_tube_half, -pi / 2, pi / 2);
    for (double dx = ti_tube_reach; dx >= -ti_tube_reach; dx -= 1)
        cairo_line_to(cr, ti_ball_x + dx, tube_y(dx) + ti_tube_half);
    cairo_arc(cr, ti_ball_x - ti_tube_reach, tube_y(-ti_tube_reach), ti_tube_half, pi / 2, 3 * pi / 2);
    cairo_close_path(cr);
}

void draw_turn_dial(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 10);
    circle(cr, ti_face, ti_face_r + 1);
    set_colour(cr, face);
    cairo_fill(cr);

    // The index straight up and the standard-rate marks, about the needle's pivot.
    set_colour(cr, white);
    radial_mark(cr, ti_pivot, 0, 40, 48, 3);
    for (double side : {-1.0, 1.0}) {
        const double deg = side * ti::rate_one_deflection_deg;
        radial_mark(cr, ti_pivot, deg, 40, 48, 5);
        set_colour(cr, face);
        radial_mark(cr, ti_pivot, deg, 42, 46, 2);
        set_colour(cr, white);
    }
    const Lettering big{8, 1.5, 1.5};
    stroke_text_centred(cr, "L", ti_pivot.x - 27, ti_pivot.y - 12, big);
    stroke_text_centred(cr, "R", ti_pivot.x + 27, ti_pivot.y - 12, big);

    // The tube, filled, under the ball.
    tube_path(cr);
    set_colour(cr, fluid);
    cairo_fill(cr);

    set_colour(cr, engraving);
    stroke_text_centred(cr, "2 MIN TURN", ti_face.x, 92, {6, 1.4, 1.1});
}

void draw_turn_ball(cairo_t* cr, int, int)
{
    const double cx = ti::ball_centre_x, cy = ti::ball_centre_y, r = ti::ball_radius;
    circle(cr, {cx, cy}, r);
    set_colour(cr, ball_black);
    cairo_fill(cr);
    circle(cr, {cx - 2, cy - 2.2}, 1.6);
    set_colour(cr, rgb(120, 120, 124));
    cairo_fill(cr);
}

void draw_turn_glass(cairo_t* cr, int, int)
{
    tube_path(cr);
    set_colour(cr, rgb(60, 60, 64));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The two wires between which the ball sits in a balanced turn.
    set_colour(cr, dark_line);
    for (double side : {-1.0, 1.0}) {
        const double x = ti_ball_x + side * ti_wire_dx;
        cairo_move_to(cr, x, tube_y(side * ti_wire_dx) - ti_tube_half);
        cairo_line_to(cr, x, tube_y(side * ti_wire_dx) + ti_tube_half);
    }
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

void draw_turn_needle(cairo_t* cr, int, int)
{
    // Pointing right from the pivot; a short tail behind it.
    const double px = ti::needle_offset.x, py = ti::needle_offset.y;
    const double tip = ti::needle_size.w - 1.0;
    cairo_move_to(cr, px - 5, py - 1.6);
    cairo_line_to(cr, tip - 5, py - 1.2);
    cairo_line_to(cr, tip, py);
    cairo_line_to(cr, tip - 5, py + 1.2);
    cairo_line_to(cr, px - 5, py + 1.6);
    cairo_close_path(cr);
    set_colour(cr, white);
    cairo_fill(cr);
    circle(cr, {px, py}, 4.2);
    set_colour(cr, rgb(46, 46, 50));
    cairo_fill_preserve(cr);
    set_colour(cr, rgb(140, 140, 146));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void draw_turn_flag(cairo_t* cr, int, int)
{
    // The power flag, in view in the dial's upper right.
    rounded_rect(cr, 67, 20, 24, 12, 1.5);
    set_colour(cr, flag_red);
    cairo_fill(cr);
    set_colour(cr, white);
    stroke_text_centred(cr, "OFF", 79, 26, {7, 1.2, 1.4});
}

void draw_turn_cover(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 10);
    corner_screws(cr, w, h, {9, 4, {pi / 4, pi / 4, pi / 4, pi / 4}});
    clear_disc(cr, ti_face, ti_face_r + 3.5);
    bezel_ring(cr, ti_face, ti_face_r, ti_face_r + 3.5);
}

// =============================================================================================
// Compass
// =============================================================================================

namespace cp = heli::compass;

// clang-format off
constexpr double strip_long_tick = 10;  // strip rows from the top
constexpr double strip_short_tick = 6;
constexpr double strip_label_y = 20;    // the labels' middle
constexpr double card_edge = 14;        // the deviation card's left and right edges from the case's sides
// clang-format on

// The case about the window: housing, screws, the deviation card below the
// window and the engraving. The dial carries it, and the cover again over
// all but the window: the dial is lit and the cover is not, so under the
// panel lights the case is dimmed with the panel while the strip glows.
void compass_case(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 12);
    corner_screws(cr, w, h, {10, 4.5, {-pi / 4, -pi / 4, -pi / 4, -pi / 4}});
    // The deviation card below the window.
    rounded_rect(cr, card_edge, 84, w - 2 * card_edge, 24, 2);
    set_colour(cr, placard);
    cairo_fill(cr);
    set_colour(cr, rgb(60, 58, 52));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, card_edge, 96);
    cairo_line_to(cr, w - card_edge, 96);
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, card_edge + i * (w - 2 * card_edge) / 5.0, 84);
        cairo_line_to(cr, card_edge + i * (w - 2 * card_edge) / 5.0, 108);
    }
    cairo_stroke(cr);
    const char* headings[] = {"N", "E", "S", "W"};
    // The card's lettering as tall as its columns let it be: the panels show
    // the compass at about its own size, where it must stay 7 pixels tall.
    const Lettering card_letters{6.8, 0.9, 1.0};
    for (int i = 0; i < 4; ++i)
        stroke_text_centred(cr, headings[i], card_edge + (i + 1.5) * (w - 2 * card_edge) / 5.0, 90, card_letters);
    stroke_text_centred(cr, "FOR", card_edge + 0.5 * (w - 2 * card_edge) / 5.0, 90, card_letters);
    stroke_text_centred(cr, "STR", card_edge + 0.5 * (w - 2 * card_edge) / 5.0, 102, card_letters);
    set_colour(cr, engraving);
    stroke_text_centred(cr, "COMPASS", w / 2.0, 24, {7, 1.6, 1.2});
}

// The window's recess in the case, about the strip's window.
void compass_recess(cairo_t* cr)
{
    rounded_rect(cr, cp::strip_position.x - 4, cp::strip_position.y - 4, cp::window_size.w + 8, cp::window_size.h + 8,
                 5);
}

void draw_compass_dial(cairo_t* cr, int w, int h)
{
    compass_case(cr, w, h);
    compass_recess(cr);
    set_colour(cr, bezel_dark);
    cairo_fill(cr);
}

void draw_compass_strip(cairo_t* cr, int w, int h)
{
    paint(cr, rgb(30, 30, 32));
    set_colour(cr, white);
    // Marks every 5 degrees over the whole strip, a little past north at both ends.
    for (int heading = -25; heading <= 385; heading += 5) {
        const double x = cp::strip_x(heading);
        if (x < 0 || x > w) continue;
        cairo_rectangle(cr, x - 0.5, 0, 1, heading % 10 == 0 ? strip_long_tick : strip_short_tick);
        cairo_fill(cr);
    }
    const Lettering letters{9, 1.8, 1.7};
    for (int heading = 0; heading <= 360; heading += 30) {
        char buffer[4];
        stroke_text_centred(cr, heading_label(heading, buffer), cp::strip_x(heading), strip_label_y, letters);
    }
    (void)h;
}

void draw_compass_window(cairo_t* cr, int w, int h)
{
    rounded_rect(cr, 0, 0, w, h, 3);
    set_colour(cr, white);
    cairo_fill(cr);
}

void draw_compass_cover(cairo_t* cr, int w, int h)
{
    compass_case(cr, w, h);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    compass_recess(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    const double x0 = cp::strip_position.x, y0 = cp::strip_position.y;
    // The window's frame.
    rounded_rect(cr, x0 - 1.5, y0 - 1.5, cp::window_size.w + 3, cp::window_size.h + 3, 4);
    set_colour(cr, rgb(90, 91, 96));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The lubber line over the window's middle.
    cairo_rectangle(cr, cp::lubber_x - 1.5, y0 - 3, 3, cp::window_size.h + 6);
    set_colour(cr, symbol_orange);
    cairo_fill(cr);
}

// =============================================================================================
// Attitude
// =============================================================================================

namespace att = heli::attitude;

// clang-format off
constexpr Point  ring_centre = point_of(att::ring_pivot);
constexpr Point  horizon_centre = point_of(att::horizon_pivot);
constexpr double window_r = 116;        // the dial's window about the ring's pivot
constexpr double window_bottom = 236;   // where the horizon's window ends
constexpr double ring_inner = 94, ring_outer = 116;
constexpr double horizon_window_r = 100;
constexpr double bank_index_tip = 113;  // the fixed index's tip, from the ring's pivot
// clang-format on

// The dial's window: the circle about the ring's pivot, cut flat at the
// bottom, less the pedestal that the miniature aircraft's stem stands in.
void attitude_window_path(cairo_t* cr)
{
    const double dy   = window_bottom - ring_centre.y;
    const double half = std::sqrt(window_r * window_r - dy * dy);
    const double a    = std::atan2(dy, half);
    cairo_new_sub_path(cr);
    cairo_arc(cr, ring_centre.x, ring_centre.y, window_r, pi - a, 2 * pi + a);
    cairo_line_to(cr, ring_centre.x + 26, window_bottom);
    cairo_line_to(cr, ring_centre.x + 10, 214);
    cairo_line_to(cr, ring_centre.x - 10, 214);
    cairo_line_to(cr, ring_centre.x - 26, window_bottom);
    cairo_close_path(cr);
}

void draw_attitude_dial(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 18);
    corner_screws(cr, w, h, {16, 7, {-pi / 4, pi / 4, std::nullopt, pi / 4}}); // the caging knob takes the lower right

    bezel_ring(cr, ring_centre, window_r, window_r + 13);

    // The fixed bank index at the top, pointing down at the ring.
    const Point tip = polar(ring_centre, bank_index_tip, 0);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x + 7, tip.y - 13);
    cairo_line_to(cr, tip.x - 7, tip.y - 13);
    cairo_close_path(cr);
    set_colour(cr, symbol_orange);
    cairo_fill_preserve(cr);
    set_colour(cr, dark_line);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The aircraft knob under the window: its left half lowers the aircraft, its right half raises it.
    const PIXBOX down = att::aircraft_down_box, up = att::aircraft_up_box;
    const double kx = up.x, ky = up.y + up.h / 2.0;
    knob(cr, {kx, ky}, 22, white, 0);
    set_colour(cr, white);
    cairo_move_to(cr, down.x + down.w / 2.0, ky + 5);
    cairo_line_to(cr, down.x + down.w / 2.0 - 5, ky - 4);
    cairo_line_to(cr, down.x + down.w / 2.0 + 5, ky - 4);
    cairo_close_path(cr);
    cairo_move_to(cr, up.x + up.w / 2.0, ky - 5);
    cairo_line_to(cr, up.x + up.w / 2.0 - 5, ky + 4);
    cairo_line_to(cr, up.x + up.w / 2.0 + 5, ky + 4);
    cairo_close_path(cr);
    cairo_fill(cr);

    // The caging knob at the lower right.
    const PIXBOX cage = att::cage_knob_box;
    knob(cr, {cage.x + cage.w / 2.0, cage.y + cage.h / 2.0}, cage.w / 2.0 - 4, white, 0);
    set_colour(cr, engraving);
    stroke_text_centred(cr, "PULL TO CAGE", 200, h - 15, {12, 1.6, 1.8});

    // The window, open: horizon, ring and aircraft show through.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    attitude_window_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The horizon: sky and ground meeting at the texture's centre, pitch lines
// every 5 degrees, numbered every 10, 2 texture pixels a degree.
void draw_horizon(cairo_t* cr, int w, int h)
{
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_rectangle(cr, 0, 0, w, cy);
    set_colour(cr, sky);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, cy, w, h - cy);
    set_colour(cr, ground);
    cairo_fill(cr);
    set_colour(cr, white);
    cairo_rectangle(cr, 0, cy - 2, w, 4);
    cairo_fill(cr);

    // Lines every 5 degrees to 30, every 10 beyond; numbers at 10, 20 and 30.
    const Lettering numerals{12, 2.5, 2.8};
    for (int deg = -60; deg <= 60; deg += 5) {
        const bool ten = deg % 10 == 0;
        if (deg == 0 || (!ten && std::abs(deg) > 30)) continue;
        const double y    = cy - deg * att::pitch_texture_px_per_degree; // nose-up lines above the horizon
        const double half = ten ? 30 : 13;
        cairo_rectangle(cr, cx - half, y - 1.5, 2 * half, 3);
        cairo_fill(cr);
        if (ten && std::abs(deg) <= 30) {
            char label[4];
            std::snprintf(label, sizeof label, "%d", std::abs(deg));
            for (double side : {-1.0, 1.0}) stroke_text_centred(cr, label, cx + side * (half + 17), y, numerals);
        }
    }
}

void draw_horizon_window(cairo_t* cr, int, int)
{
    open_disc(cr, {horizon_centre.x - att::horizon_position.x, horizon_centre.y - att::horizon_position.y},
              horizon_window_r);
}

// The bank ring, drawn in dial pixels about its pivot: the texture scale
// is undone here so that the ring is a circle on the dial.
void draw_bank_ring(cairo_t* cr, int w, int h)
{
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 1 / att::ring_texture_scale_x, 1 / att::ring_texture_scale_y);

    // Sky above, ground below, as the horizon inside it.
    for (int half = 0; half < 2; ++half) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, ring_outer, half == 0 ? pi : 0, half == 0 ? 2 * pi : pi);
        cairo_arc_negative(cr, 0, 0, ring_inner, half == 0 ? 2 * pi : pi, half == 0 ? pi : 0);
        cairo_close_path(cr);
        set_colour(cr, half == 0 ? ring_sky : ring_ground);
        cairo_fill(cr);
    }
    circle(cr, {0, 0}, ring_outer - 0.5);
    set_colour(cr, dark_line);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, -ring_outer, 0);
    cairo_line_to(cr, -ring_inner, 0);
    cairo_move_to(cr, ring_inner, 0);
    cairo_line_to(cr, ring_outer, 0);
    set_colour(cr, white);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // The zero mark under the fixed index, and the bank marks either side:
    // the mark of bank b stands at -b, so a bank of b brings it to the index.
    cairo_move_to(cr, 0, -(ring_outer - 1));
    cairo_line_to(cr, 6, -(ring_inner + 7));
    cairo_line_to(cr, -6, -(ring_inner + 7));
    cairo_close_path(cr);
    cairo_fill(cr);
    struct Mark {
        double bank, inner, width;
    };
    const Mark marks[] = {{10, 104, 2.2}, {20, 104, 2.2}, {30, 98, 3}, {45, 104, 2.2}, {60, 98, 3}, {90, 98, 3}};
    for (const Mark& m : marks)
        for (double side : {-1.0, 1.0}) radial_mark(cr, {0, 0}, side * m.bank, m.inner, ring_outer - 1, m.width);
}

void draw_ring_window(cairo_t* cr, int, int)
{
    open_disc(cr, {ring_centre.x - att::ring_position.x, ring_centre.y - att::ring_position.y}, ring_outer + 1);
}

// The miniature aircraft: wings level with the horizon's pivot at the
// level setting, and the stem that rises to it from the pedestal.
void draw_miniature_aircraft(cairo_t* cr, int, int h)
{
    const double cx = att::aircraft_centre_x, wy = att::aircraft_wing_y;
    set_colour(cr, symbol_orange);
    for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, side > 0 ? cx + 12 : cx - 54, wy - 1.6, 42, 3.2);
        cairo_fill(cr);
        cairo_rectangle(cr, side > 0 ? cx + 12 : cx - 14.2, wy - 1.6, 2.2, 8);
        cairo_fill(cr);
    }
    circle(cr, {cx, wy + 0.4}, 2.4);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 1.6, wy + 4);
    cairo_line_to(cr, cx + 1.6, wy + 4);
    cairo_line_to(cr, cx + 9, h);
    cairo_line_to(cr, cx - 9, h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// =============================================================================================
// ADF
// =============================================================================================

namespace adf = heli::adf;

constexpr Point  adf_centre = point_of(adf::centre);
constexpr double adf_card_r = 62;

void draw_adf_bezel(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 10);
    corner_screws(cr, w, h, {9, 4, {pi / 4, -pi / 4, pi / 4, std::nullopt}}); // the knob takes the lower left
    circle(cr, adf_centre, adf_card_r + 1);
    set_colour(cr, face);
    cairo_fill(cr);
    bezel_ring(cr, adf_centre, adf_card_r + 1, adf_card_r + 7);
    // The knob's recess and its label.
    circle(cr, point_of(adf::knob_pivot), 15.5);
    set_colour(cr, bezel_dark);
    cairo_fill(cr);
    set_colour(cr, engraving);
    stroke_text_centred(cr, "HDG", adf::knob_pivot.x + 28, adf::knob_pivot.y + 10, {6.8, 1.2, 1.2});
    stroke_text_centred(cr, "ADF", 24, 9, {6.8, 1.2, 1.2});
}

// The card, drawn in dial pixels about its centre (the texture scale undone).
void draw_adf_card(cairo_t* cr, int w, int h)
{
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 1 / adf::card_texture_scale, 1 / adf::card_texture_scale);
    circle(cr, {0, 0}, adf_card_r);
    set_colour(cr, face);
    cairo_fill(cr);
    compass_card_marks(cr, {0, 0}, adf_card_r - 1, 5, 9, 44, {8, 1.5, 1.5});
}

void draw_adf_card_window(cairo_t* cr, int, int) { open_disc(cr, adf_centre, adf_card_r + 0.5); }

void draw_adf_pointer(cairo_t* cr, int, int h)
{
    const double cx = adf::pointer_offset.x, py = adf::pointer_offset.y;
    set_colour(cr, pointer_yellow);
    // Head: from the tip, 45 px out, to the pivot.
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx + 4.5, 13);
    cairo_line_to(cr, cx + 1.5, 13);
    cairo_line_to(cr, cx + 1.5, py);
    cairo_line_to(cr, cx - 1.5, py);
    cairo_line_to(cr, cx - 1.5, 13);
    cairo_line_to(cr, cx - 4.5, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Tail, narrower, with its fletching.
    cairo_rectangle(cr, cx - 1, py, 2, h - 10 - py);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 1, h - 11);
    cairo_line_to(cr, cx - 4.5, h - 1);
    cairo_line_to(cr, cx, h - 5);
    cairo_line_to(cr, cx + 4.5, h - 1);
    cairo_line_to(cr, cx + 1, h - 11);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void draw_adf_lubber(cairo_t* cr, int, int)
{
    // The lubber line at the top and index marks every 45 degrees on the bezel.
    set_colour(cr, white);
    for (int deg = 45; deg < 360; deg += 45) radial_mark(cr, adf_centre, deg, adf_card_r + 1.5, adf_card_r + 6, 2);
    const Point tip = polar(adf_centre, adf_card_r - 6, 0);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x + 4.5, tip.y - 12);
    cairo_line_to(cr, tip.x - 4.5, tip.y - 12);
    cairo_close_path(cr);
    set_colour(cr, symbol_orange);
    cairo_fill(cr);
    aircraft_symbol(cr, adf_centre.x, adf_centre.y, 30, white);
}

void draw_adf_knob(cairo_t* cr, int, int) { knob(cr, point_of(adf::knob_offset), 12.5, white, 6); }

// =============================================================================================
// HSI
// =============================================================================================

namespace hsi = heli::hsi;

// clang-format off
constexpr Point  hsi_centre = point_of(hsi::centre);
constexpr double hsi_card_r = 67;
constexpr double hsi_card_inner = 38;       // the card's open middle, where the aircraft symbol shows
constexpr double hsi_bar_window_r = 44;
constexpr double hsi_pointer_gap = 32;      // the course pointer leaves this much either side of the centre for the bar
// clang-format on
constexpr double hsi_bar_half_length = 30;
constexpr double gs_left_x           = hsi::left_gs_position.x + hsi::gs_pointer_size.w / 2.0;
constexpr double gs_right_x          = hsi::right_gs_position.x + hsi::gs_pointer_size.w / 2.0;
constexpr double gs_zero_y           = hsi::left_gs_position.y + hsi::gs_pointer_size.h / 2.0;

void draw_hsi_bezel(cairo_t* cr, int w, int h)
{
    housing(cr, w, h, 10);
    circle(cr, hsi_centre, hsi_card_r + 1);
    set_colour(cr, face);
    cairo_fill(cr);
    bezel_ring(cr, hsi_centre, hsi_card_r + 1, hsi_card_r + 4);

    // The lubber line and 45 degree marks outside the card.
    set_colour(cr, white);
    for (int deg = 45; deg < 360; deg += 45)
        if (deg != 270 && deg != 90) radial_mark(cr, hsi_centre, deg, hsi_card_r + 4.5, hsi_card_r + 9, 2);
    const Point tip = polar(hsi_centre, hsi_card_r + 1, 0);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x + 5, tip.y - 10);
    cairo_line_to(cr, tip.x - 5, tip.y - 10);
    cairo_close_path(cr);
    cairo_fill(cr);

    // The bezel is not lit: under the panel lights it is dimmed with the
    // panel, so its marks are white and solid, the brightest it can show.
    // The fixed aircraft in the card's open middle.
    aircraft_symbol(cr, hsi_centre.x, hsi_centre.y, 28, white);

    // Glideslope scales: dots at half and full deflection, the zero bar between.
    for (double gx : {gs_left_x, gs_right_x}) {
        rounded_rect(cr, gx - 6, gs_zero_y - 40, 12, 80, 4);
        set_colour(cr, bezel_dark);
        cairo_fill(cr);
        set_colour(cr, white);
        cairo_rectangle(cr, gx - 5, gs_zero_y - 1.5, 10, 3);
        cairo_fill(cr);
        for (double d : hsi::deviation_dots)
            for (double side : {-1.0, 1.0}) {
                circle(cr, {gx, gs_zero_y + side * d * hsi::gs_px_per_unit}, 2.8);
                cairo_fill(cr);
            }
    }

    // The knobs' labels.
    set_colour(cr, engraving);
    const Lettering knob_letters{8, 1.3, 1.3};
    stroke_text_centred(cr, "CRS", hsi::course_knob_pivot.x + 24, hsi::course_knob_pivot.y + 22, knob_letters);
    stroke_text_centred(cr, "HDG", hsi::heading_knob_pivot.x - 24, hsi::heading_knob_pivot.y + 22, knob_letters);
    stroke_text_centred(cr, "GS", gs_left_x, 28, knob_letters);
    stroke_text_centred(cr, "GS", gs_right_x, 28, knob_letters);
}

void draw_hsi_card(cairo_t* cr, int w, int h)
{
    const double cx = w / 2.0, cy = h / 2.0;
    circle(cr, {cx, cy}, hsi_card_r);
    circle(cr, {cx, cy}, hsi_card_inner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_colour(cr, card_grey);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    compass_card_marks(cr, {cx, cy}, hsi_card_r - 1, 5, 9, 50, {8, 1.5, 1.5});
}

void draw_hsi_heading_marker(cairo_t* cr, int, int)
{
    // A notched bug at the card's edge, centred on the pivot's column.
    const double cx = hsi::heading_marker_offset.x;
    cairo_move_to(cr, cx - 8, 0);
    cairo_line_to(cr, cx - 2, 0);
    cairo_line_to(cr, cx - 2, 4);
    cairo_line_to(cr, cx + 2, 4);
    cairo_line_to(cr, cx + 2, 0);
    cairo_line_to(cr, cx + 8, 0);
    cairo_line_to(cr, cx + 8, 8);
    cairo_line_to(cr, cx - 8, 8);
    cairo_close_path(cr);
    set_colour(cr, bug_orange);
    cairo_fill(cr);
}

void draw_hsi_course_pointer(cairo_t* cr, int, int)
{
    const double cx = hsi::course_pointer_offset.x, cy = hsi::course_pointer_offset.y;
    set_colour(cr, pointer_yellow);
    // Head, out to 57 px.
    cairo_move_to(cr, cx, cy - 57);
    cairo_line_to(cr, cx + 7, cy - 44);
    cairo_line_to(cr, cx + 2, cy - 44);
    cairo_line_to(cr, cx + 2, cy - hsi_pointer_gap);
    cairo_line_to(cr, cx - 2, cy - hsi_pointer_gap);
    cairo_line_to(cr, cx - 2, cy - 44);
    cairo_line_to(cr, cx - 7, cy - 44);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Tail.
    cairo_rectangle(cr, cx - 2, cy + hsi_pointer_gap, 4, 50 - hsi_pointer_gap);
    cairo_fill(cr);
    // The deviation dots across the course line.
    set_colour(cr, white);
    for (double d : hsi::deviation_dots)
        for (double side : {-1.0, 1.0}) {
            circle(cr, {cx + side * d * -hsi::deviation_px_per_unit, cy}, 2.6);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
}

void draw_hsi_to_from(cairo_t* cr, int w, int h)
{
    const double cx = hsi::to_from_offset.x;
    cairo_move_to(cr, cx, 0.5);
    cairo_line_to(cr, w - 3, h - 1);
    cairo_line_to(cr, 3, h - 1);
    cairo_close_path(cr);
    set_colour(cr, white);
    cairo_fill(cr);
}

void draw_hsi_deviation_bar(cairo_t* cr, int w, int h)
{
    cairo_rectangle(cr, w / 2.0 - 2, h / 2.0 - hsi_bar_half_length, 4, 2 * hsi_bar_half_length);
    set_colour(cr, pointer_yellow);
    cairo_fill(cr);
}

void draw_hsi_bar_window(cairo_t* cr, int, int) { open_disc(cr, hsi_centre, hsi_bar_window_r); }

void draw_hsi_nav_flag(cairo_t* cr, int w, int h)
{
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 2);
    set_colour(cr, flag_red);
    cairo_fill(cr);
    set_colour(cr, white);
    stroke_text_centred(cr, "NAV", w / 2.0, h / 2.0, {10, 2, 1.8});
}

// A glideslope pointer pointing at the card, its tip on the middle row.
void gs_pointer(cairo_t* cr, int w, int h, bool points_right)
{
    const double base = points_right ? 0 : w, tip = points_right ? w : 0;
    cairo_move_to(cr, base, 0.5);
    cairo_line_to(cr, tip, h / 2.0);
    cairo_line_to(cr, base, h - 0.5);
    cairo_close_path(cr);
    set_colour(cr, gs_green);
    cairo_fill(cr);
}

void draw_hsi_left_gs(cairo_t* cr, int w, int h) { gs_pointer(cr, w, h, true); }
void draw_hsi_right_gs(cairo_t* cr, int w, int h) { gs_pointer(cr, w, h, false); }

void draw_hsi_course_knob(cairo_t* cr, int, int) { knob(cr, point_of(hsi::knob_offset), 13.5, pointer_yellow, 6); }

void draw_hsi_heading_knob(cairo_t* cr, int, int) { knob(cr, point_of(hsi::knob_offset), 13.5, bug_orange, 6); }

} // namespace

// clang-format off
ARTWORK_TABLE{
    //        module  id                             size                      bits  draw
    sized_row("heli", ti::dial_bitmap,               ti::dial_size,            8,    draw_turn_dial),
    sized_row("heli", ti::needle_bitmap,             ti::needle_size,          8,    draw_turn_needle),
    sized_row("heli", ti::ball_bitmap,               ti::ball_size,            8,    draw_turn_ball),
    sized_row("heli", ti::glass_bitmap,              ti::dial_size,            8,    draw_turn_glass),
    sized_row("heli", ti::flag_bitmap,               ti::dial_size,            8,    draw_turn_flag),
    sized_row("heli", ti::cover_bitmap,              ti::dial_size,            8,    draw_turn_cover),
    sized_row("heli", cp::dial_bitmap,               cp::dial_size,            8,    draw_compass_dial),
    sized_row("heli", cp::strip_bitmap,              cp::strip_size,           8,    draw_compass_strip),
    sized_row("heli", cp::strip_bitmap + 1,          cp::window_size,          8,    draw_compass_window),
    sized_row("heli", cp::cover_bitmap,              cp::dial_size,            8,    draw_compass_cover),
    sized_row("heli", att::dial_bitmap,              att::dial_size,           8,    draw_attitude_dial),
    sized_row("heli", att::horizon_bitmap,           att::horizon_size,        4,    draw_horizon),
    sized_row("heli", att::horizon_bitmap + 1,       att::horizon_window_size, 8,    draw_horizon_window),
    sized_row("heli", att::ring_bitmap,              att::ring_size,           8,    draw_bank_ring),
    sized_row("heli", att::ring_bitmap + 1,          att::ring_window_size,    8,    draw_ring_window),
    sized_row("heli", att::aircraft_bitmap,          att::aircraft_size,       8,    draw_miniature_aircraft),
    sized_row("heli", adf::bezel_bitmap,             adf::dial_size,           8,    draw_adf_bezel),
    sized_row("heli", adf::pointer_bitmap,           adf::pointer_size,        8,    draw_adf_pointer),
    sized_row("heli", adf::card_bitmap,              adf::card_size,           8,    draw_adf_card),
    sized_row("heli", adf::card_bitmap + 1,          adf::dial_size,           8,    draw_adf_card_window),
    sized_row("heli", adf::lubber_bitmap,            adf::dial_size,           8,    draw_adf_lubber),
    sized_row("heli", adf::knob_bitmap,              adf::knob_size,           8,    draw_adf_knob),
    sized_row("heli", hsi::bezel_bitmap,             hsi::dial_size,           8,    draw_hsi_bezel),
    sized_row("heli", hsi::card_bitmap,              hsi::card_size,           8,    draw_hsi_card),
    sized_row("heli", hsi::to_from_bitmap,           hsi::to_from_size,        8,    draw_hsi_to_from),
    sized_row("heli", hsi::heading_marker_bitmap,    hsi::heading_marker_size, 8,    draw_hsi_heading_marker),
    sized_row("heli", hsi::course_pointer_bitmap,    hsi::course_pointer_size, 8,    draw_hsi_course_pointer),
    sized_row("heli", hsi::deviation_bar_bitmap,     hsi::deviation_bar_size,  8,    draw_hsi_deviation_bar),
    sized_row("heli", hsi::deviation_bar_bitmap + 1, hsi::dial_size,           8,    draw_hsi_bar_window),
    sized_row("heli", hsi::right_gs_bitmap,          hsi::gs_pointer_size,     8,    draw_hsi_right_gs),
    sized_row("heli", hsi::left_gs_bitmap,           hsi::gs_pointer_size,     8,    draw_hsi_left_gs),
    sized_row("heli", hsi::nav_flag_bitmap,          hsi::nav_flag_size,       8,    draw_hsi_nav_flag),
    sized_row("heli", hsi::heading_knob_bitmap,      hsi::knob_size,           8,    draw_hsi_heading_knob),
    sized_row("heli", hsi::course_knob_bitmap,       hsi::knob_size,           8,    draw_hsi_course_knob),
};
// clang-format on
