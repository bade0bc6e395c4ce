// dial.cpp - the drawing helpers of round instruments' pictures.
#include "tools/artwork/dial.h"

#include <cmath>
#include <numbers>

namespace artwork {

using std::numbers::pi;

double radians(double degrees) { return degrees * pi / 180.0; }

// Sine goes to x and minus cosine to y because 0 degrees points up while y grows downwards. From
// (50, 50) with r 10, 90 degrees gives (60, 50) and 180 degrees gives (50, 60).
Point polar(Point centre, double r, double degrees)
{
    const double a = radians(degrees);
    return Point{centre.x + r * std::sin(a), centre.y - r * std::cos(a)};
}

void circle(cairo_t* cr, Point c, double r)
{
    // Without a new sub-path, cairo_arc would draw a line from the current point to the circle's
    // start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * pi);
}

void radial_mark(cairo_t* cr, Point c, double degrees, double r_in, double r_out, double width)
{
    const Point a = polar(c, r_in, degrees), b = polar(c, r_out, degrees);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// cairo measures arc angles from 3 o'clock.
void ring_band(cairo_t* cr, Point c, double r_in, double r_out, double from, double to, Rgb colour)
{
    const double a0 = radians(from - 90.0), a1 = radians(to - 90.0);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r_out, a0, a1);
    // The inner arc runs backwards, so cairo joins the two outer ends with one straight edge and
    // closing the path adds the other.
    cairo_arc_negative(cr, c.x, c.y, r_in, a1, a0);
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

void text_on_ring(cairo_t* cr, const char* text, Point c, double r, double degrees, const Lettering& style)
{
    const Point p = polar(c, r, degrees);
    stroke_text_centred(cr, text, p.x, p.y, style);
}

void turned_text_on_ring(cairo_t* cr, const char* text, Point c, double r, double degrees, double turn,
                         const Lettering& style)
{
    const Point p = polar(c, r, degrees);
    // The origin moves to the ring point before the rotation, so the text, centred on 0, 0, turns
    // about its own middle. The restore undoes both.
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, radians(turn));
    stroke_text_centred(cr, text, 0, 0, style);
    cairo_restore(cr);
}

void shaded_disc(cairo_t* cr, Point c, double r, Rgb light, Rgb dark, double highlight)
{
    circle(cr, c, r);
    fill_radial(cr, c.x - highlight * r, c.y - highlight * r, 0.1 * r, c.x, c.y, r, {{0, light}, {1, dark}});
}

void hub_cap(cairo_t* cr, Point c, double r, Rgb light, Rgb dark, double highlight, Rgb edge)
{
    shaded_disc(cr, c, r, light, dark, highlight);
    // The disc's fill used up the path, so the circle is added again for the edge.
    circle(cr, c, r);
    set_colour(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void knurl(cairo_t* cr, Point c, double r, int count, double depth, double width)
{
    // The 360.0 keeps the division in floating point: 48 marks stand 7.5 degrees apart. A count of
    // zero draws nothing.
    for (int i = 0; i < count; ++i) radial_mark(cr, c, 360.0 * i / count, r - depth, r, width);
}

void corner_screws(cairo_t* cr, double w, double h, const CornerScrews& screws)
{
    const double d          = screws.inset;
    // Same order as the slot array, since one index serves both.
    const Point  corners[4] = {{d, d}, {w - d, d}, {w - d, h - d}, {d, h - d}};
    for (int i = 0; i < 4; ++i)
        if (screws.slot[i]) screw(cr, corners[i].x, corners[i].y, screws.radius, *screws.slot[i]);
}

} // namespace artwork
