// heli_rotor_ioat_omi_art.cpp - the pictures of QR410_Instruments' rotor
// tachometer, outside-air-temperature readout and marker lamps.
//
//   Rotor        a black 310 x 310 face with one scale for both needles,
//                "RPM x 100": 0 to 100 squeezed into the first marks at the
//                right, the working range 100 to 450 running clockwise round
//                the bottom to the upper left, a green band about the
//                governed speed and red limit lines. Every mark and numeral
//                stands where table_angle puts a needle on rotor_scale, so the
//                face reads what the needles are told. The wide white needle
//                is the rotor, the slim amber one the power turbine, as the
//                legend in the gap at the top says in their colours. The
//                cover is the case and bezel with a centre cap; it is open
//                over the face.
//   IOAT         a small panel with a dark glass window behind the readout's
//                text box and the engraved legend "OAT".
//   OMI Lights   three marker lamps on a plate, dark, each with its letter;
//                each lit picture is one lamp glowing (blue outer, amber
//                middle, white inner) and pure black elsewhere, so it lays
//                over the panel.
//
// Lettering uses the stroke alphabet of draw.h, so the pictures do not depend
// on the fonts of the machine that draws them.
#include <cmath>
#include <numbers>

#include "heli/engine/rotor_ioat_geometry.h"
#include "heli/engine/table_angle.h"
#include "heli/flight/omi_lights_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/dial.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
using std::numbers::pi;

// ---- colours ------------------------------------------------------------------------------

constexpr Rgb case_grey    = rgb(46, 47, 51);
constexpr Rgb case_edge    = rgb(84, 85, 90);
constexpr Rgb bezel_dark   = rgb(20, 20, 22);
constexpr Rgb bezel_light  = rgb(104, 105, 110);
constexpr Rgb face_black   = rgb(16, 16, 18);
constexpr Rgb mark_white   = rgb(242, 242, 236);
constexpr Rgb legend_grey  = rgb(170, 170, 166);
constexpr Rgb needle_white = rgb(240, 240, 232);
constexpr Rgb needle_amber = rgb(255, 176, 32);
constexpr Rgb needle_edge  = rgb(36, 36, 38);
constexpr Rgb band_green   = rgb(40, 190, 70);
constexpr Rgb limit_red    = rgb(222, 40, 32);
constexpr Rgb glass_black  = rgb(2, 2, 2); // reads as black; pure black would be see-through

// ---- the tachometer's scale ------------------------------------------------------------------

constexpr Point centre = point_of(heli::rotor_pivot); // both needles turn about this dial point

// The direction in which the needles point for a reading in dial units:
// the scale's angle, degrees clockwise on the screen from pointing right
// (3 o'clock), as cairo measures arcs, and as degrees from 12 o'clock.
double scale_radians(double reading)
{
    return heli::table_angle(reading, heli::rotor_scale, heli::rotor_scale_count) * pi / 180.0;
}

double scale_degrees(double reading)
{
    return heli::table_angle(reading, heli::rotor_scale, heli::rotor_scale_count) + right_from_up;
}

// clang-format off
// Radii in dial pixels. The wide needle's tip reaches 92 from the pivot and
// the slim one's 100, so both tips lie over the marks.
constexpr double face_radius        = 144;
constexpr double major_inner        = 86;  // every 100, and the scale's ends
constexpr double medium_inner       = 90;  // every 50
constexpr double minor_inner        = 100; // every 10 of the working range
constexpr double mark_outer         = 112;
constexpr double numeral_radius     = 128;
constexpr double band_inner         = 113;
constexpr double band_outer         = 119;

// Readings in dial units (16384 counts read 393, the governed speed).
constexpr double scale_low          = 0;
constexpr double squeezed_top       = 100; // the end of the squeezed part
constexpr double scale_high         = 450;
constexpr double governed_low       = 370; // the green band
constexpr double governed_high      = 400;
constexpr double limit_low          = 360; // red lines
constexpr double limit_high         = 410;
// clang-format on

void radial(cairo_t* cr, double reading, double inner, double outer, double width)
{
    radial_mark(cr, centre, scale_degrees(reading), inner, outer, width);
}

// An arc along the scale between two readings, at `radius`.
void scale_arc(cairo_t* cr, double from, double to, double radius, double width)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, scale_radians(from), scale_radians(to));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

constexpr Lettering numeral_lettering{16, 3, 2.3};
constexpr Lettering title_lettering{13, 3, 2.0};
constexpr Lettering legend_lettering{13, 2.2, 1.9};

void draw_rotor_dial(cairo_t* cr, int, int)
{
    circle(cr, centre, face_radius);
    set_colour(cr, face_black);
    cairo_fill(cr);

    // The green band and the red lines, under the marks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, band_green);
    scale_arc(cr, governed_low, governed_high, (band_inner + band_outer) / 2, band_outer - band_inner);

    // The marks: the squeezed part has its ends and its middle, the working
    // range a mark every 10, longer every 50, longest every 100.
    set_colour(cr, mark_white);
    scale_arc(cr, scale_low, scale_high, mark_outer - 0.6, 1.2);
    radial(cr, scale_low, major_inner, mark_outer, 3.2);
    radial(cr, (scale_low + squeezed_top) / 2, medium_inner, mark_outer, 2.4);
    for (int reading = int(squeezed_top); reading <= int(scale_high); reading += 10) {
        if (reading % 100 == 0 || reading == int(scale_high)) radial(cr, reading, major_inner, mark_outer, 3.2);
        else if (reading % 50 == 0) radial(cr, reading, medium_inner, mark_outer, 2.4);
        else radial(cr, reading, minor_inner, mark_outer, 1.4);
    }

    set_colour(cr, limit_red);
    radial(cr, limit_low, major_inner, band_outer + 1, 3.0);
    radial(cr, limit_high, major_inner, band_outer + 1, 3.0);

    // Numerals in hundreds.
    set_colour(cr, mark_white);
    const char* numerals[] = {"0", "1", "2", "3", "4"};
    for (int hundreds = 0; hundreds <= 4; ++hundreds) {
        const double reading = 100.0 * hundreds;
        text_on_ring(cr, numerals[hundreds], centre, numeral_radius, scale_degrees(reading), numeral_lettering);
    }

    // The legend in the gap at the top, each needle's name in its colour.
    set_colour(cr, needle_white);
    stroke_text_centred(cr, "ROTOR", centre.x, centre.y - 72, title_lettering);
    set_colour(cr, needle_amber);
    stroke_text_centred(cr, "TURBINE", centre.x, centre.y - 54, legend_lettering);
    set_colour(cr, legend_grey);
    stroke_text_centred(cr, "RPM X 100", centre.x, centre.y + 52, legend_lettering);
}

// A needle pointing right along the bitmap row `axis`, its pivot at
// (pivot_x, axis): a counterweighted tail, a shaft tapering from `root` to
// `neck` half-widths, and a pointed tip at `tip_x`.
struct NeedleShape {
    double pivot_x, axis;
    double tail_x, tail_half;
    double root_half, neck_x, neck_half, tip_x;
};

void needle_path(cairo_t* cr, const NeedleShape& s)
{
    cairo_new_path(cr);
    cairo_move_to(cr, s.tip_x, s.axis);
    cairo_line_to(cr, s.neck_x, s.axis - s.neck_half);
    cairo_line_to(cr, s.pivot_x, s.axis - s.root_half);
    cairo_line_to(cr, s.tail_x + s.tail_half, s.axis - s.tail_half);
    cairo_arc_negative(cr, s.tail_x + s.tail_half, s.axis, s.tail_half, -pi / 2, -3 * pi / 2);
    cairo_line_to(cr, s.pivot_x, s.axis + s.root_half);
    cairo_line_to(cr, s.neck_x, s.axis + s.neck_half);
    cairo_close_path(cr);
}

void draw_needle(cairo_t* cr, const NeedleShape& s, Rgb colour)
{
    needle_path(cr, s);
    set_colour(cr, needle_edge);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
    // The hub about the pivot.
    circle(cr, {s.pivot_x, s.axis}, s.root_half + 1.5);
    set_colour(cr, needle_edge);
    cairo_fill(cr);
}

void draw_rotor_wide_needle(cairo_t* cr, int width, int)
{
    const double px = heli::rotor_wide_offset.x, axis = heli::rotor_wide_offset.y;
    draw_needle(cr, {px, axis, 2.0, 7.5, 6.5, width - 18.0, 3.8, width - 0.5}, needle_white);
}

void draw_rotor_slim_needle(cairo_t* cr, int width, int)
{
    const double px = heli::rotor_slim_offset.x, axis = heli::rotor_slim_offset.y;
    draw_needle(cr, {px, axis, 2.0, 4.5, 2.6, width - 14.0, 1.5, width - 0.5}, needle_amber);
}

// The case with its four screws, the bezel ring and the centre cap; open
// (pure black) over the face.
void draw_rotor_cover(cairo_t* cr, int width, int height)
{
    edged_plate(cr, width, height, 18, width, height,
                {{0.0, rgb(64, 65, 70)}, {0.5, case_grey}, {1.0, rgb(30, 31, 34)}}, case_edge);
    corner_screws(cr, width, height, {20, 7.5, {pi / 5, pi / 5, pi / 5, pi / 5}});

    // The bezel: lit from the upper left, a dark lip at the glass.
    circle(cr, centre, 154);
    fill_linear(cr, centre.x - 150, centre.y - 150, centre.x + 150, centre.y + 150,
                {{0.0, bezel_light}, {0.5, rgb(52, 53, 57)}, {1.0, bezel_dark}});
    circle(cr, centre, face_radius + 1.5);
    set_colour(cr, bezel_dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, centre, face_radius);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // The centre cap over both hubs.
    circle(cr, centre, 9.5);
    fill_radial(cr, centre.x - 3, centre.y - 3, 1, centre.x, centre.y, 10,
                {{0.0, rgb(120, 121, 126)}, {1.0, rgb(28, 28, 30)}});
}

// ---- panels of the two indicators ---------------------------------------------------------------

// A small dark plate with a light upper edge.
void draw_plate(cairo_t* cr, int width, int height)
{
    rounded_rect(cr, 0, 0, width, height, 3);
    fill_linear(cr, 0, 0, 0, height, {{0.0, rgb(72, 73, 78)}, {0.15, rgb(54, 55, 59)}, {1.0, rgb(32, 33, 36)}});
    rounded_rect(cr, 0.5, 0.5, width - 1, height - 1, 2.5);
    set_colour(cr, rgb(18, 18, 20));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

constexpr Lettering panel_lettering{6, 2, 1};

// Engraved: a dark groove with the paint offset from it.
void engrave(cairo_t* cr, const char* text, double cx, double cy)
{
    set_colour(cr, rgb(12, 12, 14));
    stroke_text_centred(cr, text, cx + 0.6, cy + 0.6, panel_lettering);
    set_colour(cr, rgb(214, 216, 210));
    stroke_text_centred(cr, text, cx, cy, panel_lettering);
}

void draw_ioat_panel(cairo_t* cr, int width, int height)
{
    draw_plate(cr, width, height);
    const double x = heli::ioat_text_position.x, y = heli::ioat_text_position.y;
    const double w = heli::ioat_text_box.w, h = heli::ioat_text_box.h;

    // The recessed window: a shadowed rim, then the glass behind the text.
    rounded_rect(cr, x - 2, y - 2, w + 4, h + 4, 2);
    set_colour(cr, rgb(14, 14, 16));
    cairo_fill(cr);
    cairo_move_to(cr, x - 1.5, y + h + 1.5);
    cairo_line_to(cr, x + w + 1.5, y + h + 1.5);
    cairo_line_to(cr, x + w + 1.5, y - 1.5);
    set_colour(cr, rgb(98, 99, 104));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, w, h);
    set_colour(cr, glass_black);
    cairo_fill(cr);

    const double below = y + h + 2;
    engrave(cr, "OAT", width / 2.0, (below + height) / 2.0 + 0.5);
    screw(cr, 5, (below + height) / 2.0 + 0.5, 2.2, 0.7);
    screw(cr, width - 5, (below + height) / 2.0 + 0.5, 2.2, 2.2);
}

// ---- the marker lamps --------------------------------------------------------------------------------

struct Lamp {
    double      cx, cy;
    const char* letter;
    // clang-format off
    Rgb dark;  // the lens unlit
    Rgb lit;   // the lens glowing
    // clang-format on
};

constexpr double lamp_lens_radius = 7.5;
// clang-format off
constexpr double lamp_rim_radius  = 9.5;
constexpr Lamp lamps[heli::omi_lamp_count] = {
    {10, 12.5, "O", rgb(18, 30, 70),   rgb(70, 140, 255)},  // outer marker: blue
    {30, 12.5, "M", rgb(70, 46, 10),   rgb(255, 176, 30)},  // middle marker: amber
    {50, 12.5, "I", rgb(64, 64, 62),   rgb(250, 250, 240)}, // inner marker: white
};
// clang-format on

void lens_letter(cairo_t* cr, const Lamp& lamp, Rgb colour)
{
    set_colour(cr, colour);
    stroke_text_centred(cr, lamp.letter, lamp.cx, lamp.cy, {7, 1, 1.3});
}

void draw_omi_panel(cairo_t* cr, int width, int height)
{
    draw_plate(cr, width, height);
    for (const Lamp& lamp : lamps) {
        circle(cr, {lamp.cx, lamp.cy}, lamp_rim_radius);
        fill_linear(cr, lamp.cx - 9, lamp.cy - 9, lamp.cx + 9, lamp.cy + 9,
                    {{0.0, rgb(150, 151, 156)}, {1.0, rgb(30, 30, 33)}});

        circle(cr, {lamp.cx, lamp.cy}, lamp_lens_radius);
        set_colour(cr, lamp.dark);
        cairo_fill(cr);
        lens_letter(cr, lamp, darker(lamp.dark, 0.5));
    }
}

// One lamp glowing, brightest in the middle; the rest of the picture stays
// pure black, which is not drawn.
void draw_lit_lamp(cairo_t* cr, const Lamp& lamp)
{
    circle(cr, {lamp.cx, lamp.cy}, lamp_lens_radius);
    fill_radial(cr, lamp.cx - 1.5, lamp.cy - 1.5, 0.5, lamp.cx, lamp.cy, lamp_lens_radius,
                {{0.0, Rgb{1, 1, 1}}, {0.55, lamp.lit}, {1.0, darker(lamp.lit, 0.8)}});
    lens_letter(cr, lamp, darker(lamp.lit, 0.45));
}

void draw_outer_lit(cairo_t* cr, int, int) { draw_lit_lamp(cr, lamps[0]); }
void draw_middle_lit(cairo_t* cr, int, int) { draw_lit_lamp(cr, lamps[1]); }
void draw_inner_lit(cairo_t* cr, int, int) { draw_lit_lamp(cr, lamps[2]); }

} // namespace

// clang-format off
ARTWORK_TABLE{
    //        module  id                        size                   bits  draw
    sized_row("heli", heli::rotor_dial_bitmap,  heli::rotor_dial_size, 8,    draw_rotor_dial),
    sized_row("heli", heli::rotor_wide_bitmap,  heli::rotor_wide_size, 8,    draw_rotor_wide_needle),
    sized_row("heli", heli::rotor_slim_bitmap,  heli::rotor_slim_size, 8,    draw_rotor_slim_needle),
    sized_row("heli", heli::rotor_cover_bitmap, heli::rotor_dial_size, 8,    draw_rotor_cover),
    sized_row("heli", heli::ioat_panel_bitmap,  heli::ioat_panel_size, 8,    draw_ioat_panel),
    sized_row("heli", heli::omi_panel_bitmap,   heli::omi_panel_size,  8,    draw_omi_panel),
    sized_row("heli", heli::omi_first_lamp + 0, heli::omi_panel_size,  8,    draw_outer_lit),
    sized_row("heli", heli::omi_first_lamp + 1, heli::omi_panel_size,  8,    draw_middle_lit),
    sized_row("heli", heli::omi_first_lamp + 2, heli::omi_panel_size,  8,    draw_inner_lit),
};
// clang-format on
