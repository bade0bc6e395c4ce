// dial.h - what the pictures of round instruments share: places found by
// their angle about a pivot, marks, bands and lettering on a ring, shaded
// discs (hub caps, knob bodies), knurled rims, and the screws in the corners
// of a case.
//
// Angles are degrees clockwise from 12 o'clock on the screen, the way a
// pointer that turns clockwise reads them; cairo's y runs down.
#pragma once

#include <cairo.h>

#include <optional>

#include "tools/artwork/draw.h"

namespace artwork {

struct Point {
    double x, y;
};

// A geometry record's point (anything with an x and a y) as a drawing point.
template <typename XY>
constexpr Point point_of(const XY& p)
{
    return Point{double(p.x), double(p.y)};
}

// 3 o'clock: where a pointer bitmap drawn pointing right points as drawn.
inline constexpr double right_from_up = 90.0;

double radians(double degrees);

// The point r pixels from `centre` in the direction `degrees`.
Point polar(Point centre, double r, double degrees);

// Adds a closed sub-path: the circle of radius r about c.
void circle(cairo_t* cr, Point c, double r);

// A straight mark along the radius from r_in out to r_out, `width` wide with
// butt ends, in the current colour.
void radial_mark(cairo_t* cr, Point c, double degrees, double r_in, double r_out, double width);

// The band between the radii r_in and r_out from `from` to `to` degrees,
// filled in `colour`.
void ring_band(cairo_t* cr, Point c, double r_in, double r_out, double from, double to, Rgb colour);

// Text centred on the point r from c at `degrees`, upright, in the current
// colour; turned_text_on_ring turns it `turn` degrees clockwise about that
// point.
void text_on_ring(cairo_t* cr, const char* text, Point c, double r, double degrees, const Lettering& style);
void turned_text_on_ring(cairo_t* cr, const char* text, Point c, double r, double degrees, double turn,
                         const Lettering& style);

// A disc lit from the upper left: a radial gradient from `light` about a
// highlight `highlight` x r up and left of the centre out to `dark` at the
// rim. The path is not kept.
void shaded_disc(cairo_t* cr, Point c, double r, Rgb light, Rgb dark, double highlight);

// A cap over a pivot: a shaded disc with a 1 px edge in `edge`.
void hub_cap(cairo_t* cr, Point c, double r, Rgb light, Rgb dark, double highlight, Rgb edge);

// The ridges of a knurled rim: `count` marks round it, `depth` long and
// `width` wide, the first at 12 o'clock, in the current colour.
void knurl(cairo_t* cr, Point c, double r, int count, double depth, double width);

// The screws in the corners of a w x h case, `inset` in from both edges:
// the slot angle of each (radians, see screw()), clockwise from the top
// left; none where that corner has no screw.
struct CornerScrews {
    double                inset;
    double                radius;
    std::optional<double> slot[4]; // top left, top right, bottom right, bottom left
};

void corner_screws(cairo_t* cr, double w, double h, const CornerScrews& screws);

} // namespace artwork
