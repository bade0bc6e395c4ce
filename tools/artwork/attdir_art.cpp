// attdir_art.cpp - the pictures of qlm_attdir, the attitude director "attdir".
//
// Every place, centre and scale comes from attdir/attdir_geometry.h, the
// numbers the gauge's records move its elements by; in dial pixels of the
// 297 x 299 face (origin top left):
//
//   sphere window   a circle about the sphere's centre (145, 128), radius 92,
//                   cut flat just above the lateral pointer's track (y = 191;
//                   the pointer is drawn before the sphere, so it must lie
//                   outside the window), then the lateral-deviation plate from
//                   y = 212. The three sprite masks (199 x 209, top left at
//                   (49, 36)) open exactly this window.
//   sphere          256 x 256 texture at 0.8: its centre sits on the sphere's
//                   centre; 2.0 texture pixels a degree of pitch, so the 10
//                   degree lines stand 20 texture pixels (16 dial pixels) from
//                   the horizon. Nose up moves the picture down (sky comes into
//                   view).
//   command bars    a V-bar on the same texture frame: it pitches and banks
//                   with the sphere and nests on the fixed aircraft symbol.
//   bank pointer    256 x 256 at 1.0 about the bank centre (146, 154): an index
//                   triangle whose tip turns on a radius of 101; the fixed bank
//                   scale (on the bank_scale icon, top left (42, 0)) has its
//                   marks on the same centre at 0, 10, 20, 30, 45 and 60 degrees
//                   either side.
//   deviation dots  one dot is half of full scale (127) on both scales, so a
//                   full-scale deviation stops on the outer dot: every 25.4 px
//                   on the glideslope scale (0.4 px a unit), every 24.13 px on
//                   the lateral plate (0.38 px a unit).
//   glideslope      the pointer's middle at rest (y = 145.5) is the scale's
//                   centre bar; the lower outer dot lies below the scale's
//                   bitmap, on the face, see draw_face.
//   lateral         the pointer's tip at rest (x = 147) is the plate's centre
//                   mark.
//   inclinometer    the tube on the face (unlit) and on the lit glass, long
//                   enough for the ball at full deflection (127 x 0.47 px
//                   either way), the ball between two wires at rest.
//   DH lamp         a square lens that fills its bitmap, in a frame on the
//                   face: the lit lamp covers the unlit lens exactly and
//                   carries nothing of the face, which the night look dims.
//   radio height    the tape behind its window, marked in feet, see
//                   draw_height_tape.
//
// Every picture drawn with the transparency flag leaves pure black where it
// shows nothing; the face leaves its sphere window open. Lettering is drawn
// with the stroke alphabet of draw.h, so the files do not depend on the fonts
// of the machine that draws them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "attdir/attdir_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
using namespace attdir_geometry;
using std::numbers::pi;

// The middle of a bitmap placed at `at`, in dial pixels.
constexpr double middle_x(PIXPOINT at, const attdir_geometry::Bitmap& b) { return at.x + b.width / 2.0; }
constexpr double middle_y(PIXPOINT at, const attdir_geometry::Bitmap& b) { return at.y + b.height / 2.0; }

// ---- colours ------------------------------------------------------------------------------

constexpr Rgb housing        = rgb(40, 40, 43);
constexpr Rgb housing_edge   = rgb(78, 78, 84);
constexpr Rgb bezel          = rgb(22, 22, 24);
constexpr Rgb plate          = rgb(30, 30, 33);
constexpr Rgb white          = rgb(240, 240, 236);
constexpr Rgb near_black     = rgb(12, 12, 12);
constexpr Rgb sky_top        = rgb(70, 118, 170);
constexpr Rgb sky_horizon    = rgb(120, 164, 206);
constexpr Rgb ground_horizon = rgb(128, 84, 46);
constexpr Rgb ground_bottom  = rgb(64, 40, 22);
constexpr Rgb magenta        = rgb(236, 64, 204);
constexpr Rgb magenta_edge{0.25, 0.05, 0.2};
constexpr Rgb symbol_yellow = rgb(255, 196, 40);
constexpr Rgb pointer_green = rgb(70, 226, 110);
constexpr Rgb pointer_green_edge{0.05, 0.25, 0.1};
constexpr Rgb flag_red     = rgb(214, 58, 34);
constexpr Rgb amber        = rgb(255, 170, 20);
constexpr Rgb shutter_grey = rgb(128, 128, 132);

// ---- the sphere window and its centres ------------------------------------------------------

constexpr double sphere_cx = sphere_centre.x, sphere_cy = sphere_centre.y;
constexpr double window_radius = 92;
constexpr double window_bottom = lateral_pointer_at.y - 1; // the pointer's track lies below the window
constexpr double bank_cx = bank_centre.x, bank_cy = bank_centre.y;

// The window, with the dial point (ox, oy) at the origin of the current path.
void window_path(cairo_t* cr, double ox, double oy, double inset)
{
    const double cx = sphere_cx - ox, cy = sphere_cy - oy, r = window_radius - inset;
    const double bottom = window_bottom - oy - inset;
    const double half   = std::sqrt(r * r - (bottom - cy) * (bottom - cy));
    const double a      = std::atan2(bottom - cy, half); // below the centre: the angle where the flat cut begins
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, pi - a, 2 * pi + a); // over the top, clockwise on screen
    cairo_line_to(cr, cx - half, bottom);
    cairo_close_path(cr);
}

// ---- deviation scales -----------------------------------------------------------------------
//
// The glideslope pointer's index is the middle of its diamond, 8.5 rows below
// the top of its bitmap; at rest it stands on the scale's centre bar. The
// scale's bitmap (rows 92 to 192) holds every dot but the lower outer one,
// which the face carries below it on a strip of the scale's plate.

constexpr double gs_index_in_pointer = 8.5;
// clang-format off
constexpr double gs_centre_y = gs_pointer_at.y + gs_index_in_pointer;                     // dial
constexpr double gs_x = middle_x(gs_pointer_at, gs_pointer_bitmap);                      // dial: the column of dots and the pointer
constexpr double gs_dot_pitch = units_per_dot * glideslope_pixels_per_unit;             // 25.4 px
constexpr double lateral_centre_x = middle_x(lateral_pointer_at, lateral_pointer_bitmap); // dial: the pointer's tip at rest
constexpr double lateral_dot_pitch = units_per_dot * lateral_pixels_per_unit;           // 24.13 px
// clang-format on
constexpr double dot_radius = 2.2;
constexpr double gs_plate_bottom =
    gs_centre_y + deviation_dots * gs_dot_pitch + dot_radius + 2; // dial, with the strip on the face
static_assert(gs_centre_y - deviation_dots * gs_dot_pitch - dot_radius >= gs_scale_at.y,
              "the upper outer dot fits the scale");
static_assert(gs_centre_y + deviation_dots * gs_dot_pitch - dot_radius >= gs_scale_at.y + gs_scale_bitmap.height,
              "the lower outer dot lies wholly on the face");

// The dots of a column (glideslope) or a row (lateral) about `centre`,
// `pitch` apart, in dial pixels less (ox, oy); the centre mark is not a dot.
void deviation_dots_path(cairo_t* cr, bool column, double centre, double across, double pitch, double ox, double oy)
{
    for (int k = -deviation_dots; k <= deviation_dots; ++k) {
        if (k == 0) continue;
        const double along = centre + k * pitch;
        const double x = (column ? across : along) - ox, y = (column ? along : across) - oy;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, dot_radius, 0, 2 * pi);
    }
}

// ---- small shapes -----------------------------------------------------------------------------

// The inclinometer tube with its two wires; (ox, oy) the picture's own
// origin in dial pixels. Its inside reaches past the ball's travel at full
// deflection by the ball's radius and a little clearance, and its wall lies
// outside that, so the ball never touches the wall; tube and wall fit the
// lit glass's bitmap.
constexpr double ball_rest_x    = middle_x(inclinometer_ball_at, inclinometer_ball_bitmap); // the ball's middle at rest
constexpr double ball_rest_y    = middle_y(inclinometer_ball_at, inclinometer_ball_bitmap);
constexpr double ball_radius    = 7.5;
constexpr double ball_travel    = full_scale_units * ball_pixels_per_unit; // either way from rest
constexpr double tube_clearance = 0.3;
constexpr double tube_half_length = ball_travel + ball_radius + tube_clearance; // the inside
constexpr double tube_half_height = ball_radius + 1.0;
constexpr double tube_wall        = 1.0;
static_assert(ball_rest_x - tube_half_length - tube_wall >= inclinometer_glass_at.x);
static_assert(ball_rest_x + tube_half_length + tube_wall <= inclinometer_glass_at.x + inclinometer_glass_bitmap.width);
static_assert(ball_rest_y + tube_half_height + tube_wall <= inclinometer_glass_at.y + inclinometer_glass_bitmap.height);
static_assert(2 * ball_radius < inclinometer_ball_bitmap.width);

void inclinometer_tube(cairo_t* cr, double ox, double oy)
{
    const double x0 = ball_rest_x - tube_half_length - ox, y0 = ball_rest_y - tube_half_height - oy;
    const double w = 2 * tube_half_length, h = 2 * tube_half_height;
    rounded_rect(cr, x0, y0, w, h, tube_half_height);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.93, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.80, 0.80, 0.74);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.62, 0.56);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double half_wall = tube_wall / 2;
    rounded_rect(cr, x0 - half_wall, y0 - half_wall, w + tube_wall, h + tube_wall, tube_half_height + half_wall);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_set_line_width(cr, tube_wall);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        const double wx = ball_rest_x - ox + side * (ball_radius + 1.5);
        cairo_move_to(cr, wx, y0 + 1);
        cairo_line_to(cr, wx, y0 + h - 1);
    }
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

// A white mark with a dark rim, so it reads on sky and on ground.
void outlined_stroke(cairo_t* cr, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, near_black);
    cairo_set_line_width(cr, width + 1.6);
    cairo_stroke_preserve(cr);
    set_colour(cr, white);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Fills the current path in `fill` and draws its edge over it in `edge`.
void fill_with_edge(cairo_t* cr, Rgb fill, Rgb edge, double width)
{
    set_colour(cr, fill);
    cairo_fill_preserve(cr);
    set_colour(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// ---- the face ---------------------------------------------------------------------------------

void draw_face(cairo_t* cr, int w, int h)
{
    // Housing.
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 16);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    add_stop(p, 0, housing);
    add_stop(p, 0.4, housing);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.12, 0.13);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, housing_edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double x : {15.0, w - 15.0})
        for (double y : {15.0, h - 15.0}) screw(cr, x, y, 6.5, -pi / 4);

    // Bezel ring about the sphere, with a bright lip at the window.
    cairo_arc(cr, sphere_cx, sphere_cy, window_radius + 12, 0, 2 * pi);
    set_colour(cr, bezel);
    cairo_fill(cr);
    cairo_arc(cr, sphere_cx, sphere_cy, window_radius + 12, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.34, 0.34, 0.36);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    window_path(cr, 0, 0, -2);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.47);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);

    // Recesses of the glideslope scale, the tape window and the lateral
    // plate, `margin` pixels about each.
    struct Recess {
        PIXPOINT at;
        double   w, h;
        double   margin, radius;
        bool     rim;
    };
    const Recess recesses[] = {
        {gs_scale_at, gs_scale_bitmap.width, gs_plate_bottom - gs_scale_at.y, 4, 4, true},
        {height_tape_at, height_tape_mask.width, height_tape_mask.height, 4, 4, true},
        {lateral_scale_at, lateral_scale_bitmap.width, lateral_scale_bitmap.height, 3, 5, false},
    };
    const auto recess_path = [cr](const Recess& r) {
        rounded_rect(cr, r.at.x - r.margin, r.at.y - r.margin, r.w + 2 * r.margin, r.h + 2 * r.margin, r.radius);
    };
    set_colour(cr, bezel);
    for (const Recess& r : recesses) {
        recess_path(r);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.34, 0.34, 0.36);
    cairo_set_line_width(cr, 1);
    for (const Recess& r : recesses) {
        if (!r.rim) continue;
        recess_path(r);
        cairo_stroke(cr);
    }

    // The glideslope scale's plate goes on below its bitmap, with the lower
    // outer dot; the scale covers the rest.
    set_colour(cr, plate);
    cairo_rectangle(cr, gs_scale_at.x, gs_scale_at.y, gs_scale_bitmap.width, gs_plate_bottom - gs_scale_at.y);
    cairo_fill(cr);
    set_colour(cr, white);
    deviation_dots_path(cr, true, gs_centre_y, gs_x, gs_dot_pitch, 0, 0);
    cairo_fill(cr);

    // The DH lamp's frame and its lens, unlit; the lit lamp covers the lens.
    const double lens_x = middle_x(dh_lamp_at, dh_lamp_bitmap), lens_y = middle_y(dh_lamp_at, dh_lamp_bitmap);
    rounded_rect(cr, dh_lamp_at.x - 1.5, dh_lamp_at.y - 1.5, dh_lamp_bitmap.width + 3, dh_lamp_bitmap.height + 3, 2.5);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.57);
    cairo_fill(cr);
    cairo_rectangle(cr, dh_lamp_at.x, dh_lamp_at.y, dh_lamp_bitmap.width, dh_lamp_bitmap.height);
    cairo_set_source_rgb(cr, 0.30, 0.20, 0.06);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.14, 0.09, 0.03);
    stroke_text_centred(cr, "DH", lens_x, lens_y, {6, 1, 1.1});

    // Legends below the glideslope scale and the tape window.
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.76);
    stroke_text_centred(cr, "GS", middle_x(gs_scale_at, gs_scale_bitmap), 206, {6, 1.5, 1});
    stroke_text_centred(cr, "RA", middle_x(height_tape_at, height_tape_mask), 208, {6, 1.5, 1});

    inclinometer_tube(cr, 0, 0);

    // Open the sphere window; the sphere, bars and pointers show through it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    window_path(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---- masks of the sphere, bank pointer and command bars: the window, white ------------------------

void draw_sphere_mask(cairo_t* cr, int, int)
{
    window_path(cr, sphere_window_at.x, sphere_window_at.y, 0);
    set_colour(cr, white);
    cairo_fill(cr);
}

// ---- the attitude sphere --------------------------------------------------------------------------

// Texture pixels of the sphere and the command bars, from dial pixels about
// the centre: the texture's centre sits on the sphere's centre.
constexpr double texture_centre = sphere_bitmap.width / 2.0;
double           tex(double dial) { return texture_centre + dial / sphere_texture_scale; }

void draw_sphere(cairo_t* cr, int w, int h)
{
    const double horizon = texture_centre;
    // Sky and ground: plain across, so that the picture continues past its edges.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    add_stop(sky, 0, sky_top);
    add_stop(sky, 1, sky_horizon);
    cairo_rectangle(cr, 0, 0, w, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, horizon, 0, h);
    add_stop(ground, 0, ground_horizon);
    add_stop(ground, 1, ground_bottom);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);

    // Horizon line, across the whole texture.
    set_colour(cr, white);
    cairo_rectangle(cr, 0, horizon - 1, w, 2);
    cairo_fill(cr);

    // Pitch lines: 10 and 20 degrees long and numbered, 5 and 15 short.
    set_colour(cr, white);
    for (int deg : {-20, -15, -10, -5, 5, 10, 15, 20}) {
        const double y    = horizon - deg * pitch_pixels_per_degree; // nose-up lines above the horizon
        const int    a    = deg < 0 ? -deg : deg;
        const double half = a % 10 == 0 ? (a == 10 ? 30 : 40) : 12;
        cairo_rectangle(cr, texture_centre - half, y - 0.8, 2 * half, 1.6);
        cairo_fill(cr);
        if (a % 10 == 0) {
            const char* label = a == 10 ? "10" : "20";
            for (double side : {-1.0, 1.0})
                stroke_text_centred(cr, label, texture_centre + side * (half + 10), y, {7, 1.2, 1.3});
        }
    }
}

// ---- command bars: a V-bar that nests on the aircraft symbol --------------------------------------

void draw_command_bars(cairo_t* cr, int, int)
{
    // Dial pixels about the sphere centre; the lower edge runs 1.5 px above
    // the symbol's upper edge (rising 16 px over 47 px from its apex).
    const double slope = 16.0 / 47.0;
    for (double s : {-1.0, 1.0}) {
        const double x0 = 5, x1 = 60;
        cairo_move_to(cr, tex(s * x0), tex(-3.5 + slope * x0));
        cairo_line_to(cr, tex(s * x1), tex(-3.5 + slope * x1));
        cairo_line_to(cr, tex(s * x1), tex(-10 + slope * x1));
        cairo_line_to(cr, tex(s * x0), tex(-10 + slope * x0));
        cairo_close_path(cr);
    }
    fill_with_edge(cr, magenta, magenta_edge, 1);
}

// ---- bank pointer and bank scale -------------------------------------------------------------------

constexpr double bank_pointer_tip = 101; // radius about the bank centre, dial pixels

void draw_bank_pointer(cairo_t* cr, int w, int h)
{
    // The index at the top, pointing up at the scale; it turns with the bank
    // about the texture's centre, which sits on the bank centre.
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_move_to(cr, cx, cy - bank_pointer_tip);
    cairo_line_to(cr, cx + 6.5, cy - bank_pointer_tip + 12);
    cairo_line_to(cr, cx - 6.5, cy - bank_pointer_tip + 12);
    cairo_close_path(cr);
    fill_with_edge(cr, white, near_black, 1);
}

void draw_bank_scale(cairo_t* cr, int, int)
{
    const double ox = bank_scale_at.x, oy = bank_scale_at.y;
    const double cx = bank_cx - ox, cy = bank_cy - oy;

    // Marks at 10, 20, 30, 45 and 60 degrees of bank, either side.
    struct Mark {
        double deg, outer;
    };
    const Mark marks[] = {{10, 111}, {20, 111}, {30, 118}, {45, 111}, {60, 118}};
    for (const Mark& m : marks) {
        for (double side : {-1.0, 1.0}) {
            const double a = side * m.deg * pi / 180;
            cairo_move_to(cr, cx + 103.5 * std::sin(a), cy - 103.5 * std::cos(a));
            cairo_line_to(cr, cx + m.outer * std::sin(a), cy - m.outer * std::cos(a));
            outlined_stroke(cr, m.outer > 112 ? 2.4 : 1.8);
        }
    }
    // The zero index: a triangle pointing down at the pointer's tip.
    cairo_move_to(cr, cx, cy - 103);
    cairo_line_to(cr, cx + 6.5, cy - 115);
    cairo_line_to(cr, cx - 6.5, cy - 115);
    cairo_close_path(cr);
    fill_with_edge(cr, white, near_black, 1);

    // Fixed references at the sides of the window, level with the centre.
    const double sx = sphere_cx - ox, sy = sphere_cy - oy;
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, sx + side * (window_radius - 1), sy);
        cairo_line_to(cr, sx + side * (window_radius - 17), sy);
        outlined_stroke(cr, 2.4);
    }

    // The aircraft symbol: a yellow wedge, apex on the centre, and a dot.
    cairo_move_to(cr, sx, sy - 2);
    cairo_line_to(cr, sx + 47, sy + 14);
    cairo_line_to(cr, sx + 41, sy + 18);
    cairo_line_to(cr, sx, sy + 6);
    cairo_line_to(cr, sx - 41, sy + 18);
    cairo_line_to(cr, sx - 47, sy + 14);
    cairo_close_path(cr);
    fill_with_edge(cr, symbol_yellow, near_black, 1.2);
}

// ---- glideslope scale and pointer ----------------------------------------------------------------

void draw_gs_scale(cairo_t* cr, int, int)
{
    const double ox = gs_scale_at.x, oy = gs_scale_at.y;
    paint(cr, plate);
    set_colour(cr, white);
    deviation_dots_path(cr, true, gs_centre_y, gs_x, gs_dot_pitch, ox, oy);
    cairo_fill(cr);
    cairo_rectangle(cr, gs_x - ox - 7, gs_centre_y - oy - 1, 14, 2);
    cairo_fill(cr);
}

void draw_gs_pointer(cairo_t* cr, int w, int h)
{
    // A diamond on the scale's column, its middle on the index.
    const double cx = gs_x - gs_pointer_at.x, cy = gs_index_in_pointer, half = h - gs_index_in_pointer - 0.5;
    cairo_move_to(cr, cx, cy - half);
    cairo_line_to(cr, w - 1.5, cy);
    cairo_line_to(cr, cx, cy + half);
    cairo_line_to(cr, 1.5, cy);
    cairo_close_path(cr);
    fill_with_edge(cr, pointer_green, pointer_green_edge, 1);
}

// ---- lateral deviation: pointer, plate, shutter ----------------------------------------------------

void draw_lateral_pointer(cairo_t* cr, int w, int h)
{
    // Pointing down at the plate's dots.
    const double cx = w / 2.0;
    cairo_move_to(cr, cx, h - 0.5);
    cairo_line_to(cr, cx + 9, 3);
    cairo_line_to(cr, cx - 9, 3);
    cairo_close_path(cr);
    fill_with_edge(cr, pointer_green, pointer_green_edge, 1);
}

void draw_deviation_plate(cairo_t* cr, double centre_x)
{
    paint(cr, plate);
    set_colour(cr, white);
    deviation_dots_path(cr, false, centre_x, 7.5, lateral_dot_pitch, 0, 0);
    cairo_fill(cr);
    cairo_rectangle(cr, centre_x - 1, 1, 2, 13);
    cairo_fill(cr);
}

void draw_lateral_scale(cairo_t* cr, int w, int h)
{
    draw_deviation_plate(cr, lateral_centre_x - lateral_scale_at.x);
    // The plate's lower edge meets the inclinometer; a thin rim.
    cairo_set_source_rgb(cr, 0.34, 0.34, 0.36);
    cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
    cairo_fill(cr);
}

// A spare deviation plate, wider than the one the gauge uses.
void draw_spare_plate(cairo_t* cr, int w, int) { draw_deviation_plate(cr, w / 2.0); }

void draw_lateral_shutter(cairo_t* cr, int w, int h)
{
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.62, 0.64);
    add_stop(p, 0.5, shutter_grey);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.38, 0.40);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.21);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.42, 0.42, 0.44);
    for (double y : {7.0, 14.0}) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, w - 6, y);
    }
    cairo_stroke(cr);
}

// ---- warning flags ---------------------------------------------------------------------------------

// A red flag with a white rim and black stripes at its ends.
void flag_ground(cairo_t* cr, double x, double y, double w, double h, bool upright, double band)
{
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2);
    set_colour(cr, flag_red);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    set_colour(cr, near_black);
    for (int end = 0; end < 2; ++end) {
        for (double k = -w - h; k < w + h; k += 6) {
            if (upright) {
                const double y0 = end == 0 ? y : y + h - band;
                cairo_move_to(cr, x + k, y0);
                cairo_line_to(cr, x + k + 3, y0);
                cairo_line_to(cr, x + k + 3 + band, y0 + band);
                cairo_line_to(cr, x + k + band, y0 + band);
            } else {
                const double x0 = end == 0 ? x : x + w - band;
                cairo_move_to(cr, x0, y + k);
                cairo_line_to(cr, x0, y + k + 3);
                cairo_line_to(cr, x0 + band, y + k + 3 + band);
                cairo_line_to(cr, x0 + band, y + k + band);
            }
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2);
    set_colour(cr, white);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Letters one under the other, centred in the flag.
void upright_letters(cairo_t* cr, const char* text, double cx, double top, double bottom)
{
    const int    n      = int(std::strlen(text));
    const double height = 9, pitch = std::min(14.0, (bottom - top) / n);
    const double y0 = (top + bottom) / 2 - pitch * n / 2 + (pitch - height) / 2;
    set_colour(cr, white);
    for (int i = 0; i < n; ++i) {
        const char letter[2] = {text[i], '\0'};
        stroke_text_centred(cr, letter, cx, y0 + i * pitch + height / 2, {height, 0, 1.6});
    }
}

void draw_radalt_flag(cairo_t* cr, int w, int h)
{
    flag_ground(cr, 0, 0, w, h, true, 12);
    upright_letters(cr, "RADALT", w / 2.0, 14, h - 14);
}

void draw_gs_flag(cairo_t* cr, int w, int h)
{
    flag_ground(cr, 0, 0, w, h, true, 12);
    upright_letters(cr, "GS", w / 2.0, 14, h - 14);
}

void draw_gyro_computer_flag(cairo_t* cr, int, int h)
{
    // GYRO on the left, COMPUTER on the right; the window shows between them.
    flag_ground(cr, 1, 0, 52, h, false, 7);
    flag_ground(cr, 70, 0, 88, h, false, 7);
    set_colour(cr, white);
    stroke_text_centred(cr, "GYRO", 27, h / 2.0, {9, 2, 1.5});
    stroke_text_centred(cr, "COMPUTER", 114, h / 2.0, {9, 1.6, 1.5});
}

// ---- DH lamp: lit --------------------------------------------------------------------------------

void draw_dh_lamp(cairo_t* cr, int w, int h)
{
    // Lens from edge to edge (drawn without transparency): bright in the
    // middle, deeper amber at the rim, nothing of the face around it.
    const double     cx = w / 2.0, cy = h / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, 0.75 * w);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.92, 0.55);
    add_stop(p, 0.5, amber);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.45, 0.02);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.30, 0.14, 0.0);
    stroke_text_centred(cr, "DH", cx, cy, {6, 1, 1.1});
}

// ---- inclinometer: lit glass and ball --------------------------------------------------------------

void draw_inclinometer_glass(cairo_t* cr, int, int)
{
    inclinometer_tube(cr, inclinometer_glass_at.x, inclinometer_glass_at.y);
}

void draw_ball(cairo_t* cr, int w, int)
{
    const double     c = w / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 3, c - 3, 1, c, c, ball_radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.45, 0.47);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.10, 0.10, 0.11);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.03, 0.03);
    cairo_arc(cr, c, c, ball_radius - 0.3, 0, 2 * pi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---- radio-height tape ------------------------------------------------------------------------------
//
// The radio-height callback hands the tape the height above ground in whole
// metres times tape_units_per_metre (0.3048), and the host shows the tape
// through its 22 x 112 window (top left (248, 84)) from row f x (1100 - 112)
// = f x 988, with f = v / 225 for the tape value v (held to 0 .. 225). The
// marker icon sits 10 px below the window top; its index runs through its
// middle, 11 px further down, 21 px below the window top. A height of h feet
// is h / 3.2808 metres, so v = 0.3048 h / 3.2808 = 0.0929 h, and h stands at
// the index when its mark lies on row
//
//     y(h) = 21 + 988 x 0.0929 h / 225 = 21 + 0.408 h      (40.8 px per 100 ft)
//
// and that is where the marks below are drawn: 0 ft at row 21, 10 ft at 25.1,
// 50 ft at 41.4, 100 ft at 61.8, 200 ft at 102.6, 1000 ft at 429.0. The tape
// reaches its end (v = 225) at 2422 ft, row 1009; below that the window still
// shows marks to the image's last row, 2645 ft. The callback counts whole
// metres, so the marker moves in steps of 3.28 ft (1.3 rows). Larger heights
// lie further down the tape, so the tape moves up as the height grows. Above
// the 0 mark the tape is hatched: the ground.
//
// Marks every 10 ft up to 200 ft and every 50 ft above, numbered at 10, 50,
// 100, 150 and 200 ft and then every 100 ft.

constexpr double tape_index_row = (tape_marker_at.y - height_tape_at.y) + tape_marker_bitmap.height / 2.0;
constexpr double tape_travel    = height_tape_bitmap.height - height_tape_mask.height;
constexpr double tape_range     = tape_bottom_value - tape_top_value;

double tape_row(double feet)
{
    const double value = feet / feet_per_metre * tape_units_per_metre;
    return tape_index_row + tape_travel * (value - tape_top_value) / tape_range;
}

constexpr Lettering numerals{6, 0.4, 1.0}; // right-aligned on column 21.5
constexpr double    numerals_right = 21.5;
constexpr double    major_mark = 3.0, minor_mark = 1.8; // lengths from the left edge

bool numbered(int feet) { return feet == 10 || feet == 50 || feet == 150 || (feet >= 100 && feet % 100 == 0); }

void draw_height_tape(cairo_t* cr, int w, int h)
{
    paint(cr, Rgb{0.09, 0.09, 0.10});

    // Ground: hatched amber and black up to the 0 mark.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, tape_row(0));
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.55, 0.36, 0.12);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.03);
    for (double k = -30; k < 30; k += 6) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + 3, 0);
        cairo_line_to(cr, k + 3 + 25, 25);
        cairo_line_to(cr, k + 25, 25);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    set_colour(cr, white);
    cairo_rectangle(cr, 0, tape_row(0) - 0.75, height_tape_mask.width, 1.5);
    cairo_fill(cr);

    // The window shows columns 0 to 21.
    for (int feet = 10; tape_row(feet) + numerals.height / 2 < h; feet += feet < 200 ? 10 : 50) {
        const double y     = tape_row(feet);
        const bool   major = numbered(feet);
        cairo_rectangle(cr, 0, y - 0.7, major ? major_mark : minor_mark, 1.4);
        cairo_fill(cr);
        if (major) {
            char label[12];
            std::snprintf(label, sizeof label, "%d", feet);
            stroke_text(cr, label, numerals_right - text_width(label, numerals), y - numerals.height / 2, numerals);
        }
    }
}

void draw_tape_mask(cairo_t* cr, int, int) { paint(cr, white); }

void draw_tape_marker(cairo_t* cr, int, int h)
{
    // The index through the middle: a striped amber pointer over the marks at
    // the left, where the numerals leave room, and a thin line from it.
    const double c = h / 2.0;
    cairo_rectangle(cr, 0, c - 0.5, 9, 1);
    set_colour(cr, amber);
    cairo_fill(cr);
    cairo_move_to(cr, 0, c - 5);
    cairo_line_to(cr, 7, c);
    cairo_line_to(cr, 0, c + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, c - 5, 1.6, 10);
    cairo_rectangle(cr, 3, c - 3, 1.2, 6);
    set_colour(cr, near_black);
    cairo_fill(cr);
}

} // namespace

// clang-format off
ARTWORK_TABLE{
    //         module     bitmap                     bits draw
    bitmap_row("attdir",  face_bitmap,                24, draw_face),
    bitmap_row("attdir",  bank_pointer_bitmap,        24, draw_bank_pointer),
    bitmap_row("attdir",  bank_pointer_mask,           8, draw_sphere_mask),
    bitmap_row("attdir",  bank_scale_bitmap,          24, draw_bank_scale),
    bitmap_row("attdir",  sphere_bitmap,              24, draw_sphere),
    bitmap_row("attdir",  sphere_mask,                 8, draw_sphere_mask),
    bitmap_row("attdir",  gs_pointer_bitmap,           8, draw_gs_pointer),
    bitmap_row("attdir",  gs_flag_bitmap,             24, draw_gs_flag),
    bitmap_row("attdir",  gyro_computer_flag_bitmap,  24, draw_gyro_computer_flag),
    bitmap_row("attdir",  dh_lamp_bitmap,             24, draw_dh_lamp),
    bitmap_row("attdir",  lateral_pointer_bitmap,      8, draw_lateral_pointer),
    bitmap_row("attdir",  inclinometer_ball_bitmap,    8, draw_ball),
    bitmap_row("attdir",  spare_plate_bitmap,          8, draw_spare_plate),
    bitmap_row("attdir",  radalt_flag_bitmap,         24, draw_radalt_flag),
    bitmap_row("attdir",  tape_marker_bitmap,          8, draw_tape_marker),
    bitmap_row("attdir",  height_tape_bitmap,          8, draw_height_tape),
    bitmap_row("attdir",  height_tape_mask,            8, draw_tape_mask),
    bitmap_row("attdir",  gs_scale_bitmap,             8, draw_gs_scale),
    bitmap_row("attdir",  command_bars_bitmap,        24, draw_command_bars),
    bitmap_row("attdir",  command_bars_mask,           8, draw_sphere_mask),
    bitmap_row("attdir",  lateral_scale_bitmap,        8, draw_lateral_scale),
    bitmap_row("attdir",  lateral_shutter_bitmap,      8, draw_lateral_shutter),
    bitmap_row("attdir",  inclinometer_glass_bitmap,  24, draw_inclinometer_glass),
};
// clang-format on
