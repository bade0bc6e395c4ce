/*
 * Draws gradients, plates, screw heads and stroked lettering straight onto a cairo context,
 * changing its source and path as it goes. The gradient fills build a pattern and hand it to one
 * shared helper, which adds the stops, fills and releases it. Lettering turns each character into
 * polylines from a glyph table and strokes the whole text at once. Before drawing, it reports its
 * box to the thread's current log, if one exists. Width, drawing and logging share the same letter
 * measurements, so a change to the glyph grid or the spacing must reach them all.
 */
#include "tools/artwork/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace artwork {

using std::numbers::pi;

void set_colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void add_stop(cairo_pattern_t* pattern, double offset, Rgb c)
{
    cairo_pattern_add_color_stop_rgb(pattern, offset, c.r, c.g, c.b);
}

void paint(cairo_t* cr, Rgb c)
{
    set_colour(cr, c);
    cairo_paint(cr);
}

namespace {

// Takes over the caller's reference to the pattern. cairo_set_source holds a reference of its own,
// so the destroy at the end leaves the source valid.
void fill_with(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops, bool keep)
{
    for (const Stop& s : stops) add_stop(pattern, s.offset, s.colour);
    cairo_set_source(cr, pattern);
    if (keep) cairo_fill_preserve(cr);
    else cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops, bool keep)
{
    fill_with(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, keep);
}

void fill_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                 std::initializer_list<Stop> stops, bool keep)
{
    fill_with(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops, keep);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The four arcs run clockwise from the top right corner. cairo_arc draws a line from the
    // current point to its start, which supplies the straight sides between corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void edged_plate(cairo_t* cr, double w, double h, double corner, double to_x, double to_y,
                 std::initializer_list<Stop> stops, Rgb edge)
{
    // A 1 px line centred half a pixel in covers exactly the outermost pixel row or column instead
    // of smearing over two. The fill keeps the path so that the same outline can be stroked.
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, corner);
    fill_linear(cr, 0, 0, to_x, to_y, stops, true);
    set_colour(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void screw(cairo_t* cr, double cx, double cy, double radius, double slot_angle)
{
    // The head's shadow, down and to the right.
    cairo_arc(cr, cx + 0.4, cy + 0.5, radius + 0.4, 0, 2 * pi);
    set_colour(cr, rgb(20, 20, 22));
    cairo_fill(cr);

    // The domed head with a dark rim.
    cairo_pattern_t* head =
        cairo_pattern_create_radial(cx - 0.3 * radius, cy - 0.3 * radius, 0.15 * radius, cx, cy, radius + 0.5);
    add_stop(head, 0, rgb(186, 187, 191));
    add_stop(head, 1, rgb(80, 81, 85));
    cairo_arc(cr, cx, cy, radius, 0, 2 * pi);
    cairo_set_source(cr, head);
    // Keeps the circle for the rim stroke below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(head);
    set_colour(cr, rgb(31, 31, 33));
    cairo_set_line_width(cr, 0.15 * radius);
    cairo_stroke(cr);

    // The slot, never thinner than 0.8 px so that it shows on small heads.
    const double dx = 0.85 * radius * std::cos(slot_angle), dy = 0.85 * radius * std::sin(slot_angle);
    // The slot runs through the centre, 0.85 of the radius to each side, so it stops short of the
    // rim. At radius 3 a quarter would be 0.75 px, so 0.8 is used; from 3.2 upwards the width
    // grows with the head.
    cairo_move_to(cr, cx - dx, cy - dy);
    cairo_line_to(cr, cx + dx, cy + dy);
    cairo_set_line_width(cr, std::max(0.8, 0.25 * radius));
    cairo_stroke(cr);
}

// ---- stroke lettering -------------------------------------------------------------------

namespace {

// Glyphs on a grid 4 wide and 6 high, y down: polylines of x, y pairs, each
// ended by X; E ends the glyph.
constexpr double X = -1, E = -2;

// Both markers are negative, so they cannot be mistaken for grid coordinates. Unused places in pts
// are zero, which is a valid coordinate, so each row needs its E to stop the reader. The longest
// row, the 8, takes 37 of the 40 places.
struct Glyph {
    char   c;
    double pts[40];
};

// clang-format off
constexpr Glyph glyphs[] = {
    {'0', {1,0, 3,0, 4,1, 4,5, 3,6, 1,6, 0,5, 0,1, 1,0, X, E}},
    {'1', {1,1.2, 2,0, 2,6, X, E}},
    {'2', {0,1, 1,0, 3,0, 4,1, 4,2, 0,6, 4,6, X, E}},
    {'3', {0,0, 4,0, 2,2.5, 3,2.5, 4,3.5, 4,5, 3,6, 1,6, 0,5, X, E}},
    {'4', {3,6, 3,0, 0,4, 4,4, X, E}},
    {'5', {4,0, 0.3,0, 0,2.6, 3,2.6, 4,3.6, 4,5, 3,6, 0,6, X, E}},
    {'6', {3.6,0, 1.5,0, 0,1.5, 0,5, 1,6, 3,6, 4,5, 4,3.6, 3,2.7, 1,2.7, 0,3.6, X, E}},
    {'7', {0,0, 4,0, 1.5,6, X, E}},
    {'8', {1,0, 3,0, 4,1, 4,2, 3,3, 1,3, 0,2, 0,1, 1,0, X, 1,3, 0,4, 0,5, 1,6, 3,6, 4,5, 4,4, 3,3, X, E}},
    {'9', {0.4,6, 2.5,6, 4,4.5, 4,1, 3,0, 1,0, 0,1, 0,2.4, 1,3.3, 3,3.3, 4,2.4, X, E}},
    {'A', {0,6, 0,2, 2,0, 4,2, 4,6, X, 0,3.5, 4,3.5, X, E}},
    {'B', {0,6, 0,0, 3,0, 4,1, 4,2, 3,3, 0,3, X, 3,3, 4,4, 4,5, 3,6, 0,6, X, E}},
    {'C', {4,1, 3,0, 1,0, 0,1, 0,5, 1,6, 3,6, 4,5, X, E}},
    {'D', {0,0, 0,6, 2.5,6, 4,4.5, 4,1.5, 2.5,0, 0,0, X, E}},
    {'E', {4,0, 0,0, 0,6, 4,6, X, 0,3, 3,3, X, E}},
    {'F', {4,0, 0,0, 0,6, X, 0,3, 3,3, X, E}},
    {'G', {4,1, 3,0, 1,0, 0,1, 0,5, 1,6, 3,6, 4,5, 4,3.5, 2.2,3.5, X, E}},
    {'H', {0,0, 0,6, X, 4,0, 4,6, X, 0,3, 4,3, X, E}},
    {'I', {2,0, 2,6, X, 1,0, 3,0, X, 1,6, 3,6, X, E}},
    {'J', {4,0, 4,5, 3,6, 1,6, 0,5, X, E}},
    {'K', {0,0, 0,6, X, 4,0, 0,3.5, X, 1.5,2.5, 4,6, X, E}},
    {'L', {0,0, 0,6, 4,6, X, E}},
    {'M', {0,6, 0,0, 2,3, 4,0, 4,6, X, E}},
    {'N', {0,6, 0,0, 4,6, 4,0, X, E}},
    {'O', {1,0, 3,0, 4,1, 4,5, 3,6, 1,6, 0,5, 0,1, 1,0, X, E}},
    {'P', {0,6, 0,0, 3,0, 4,1, 4,2, 3,3, 0,3, X, E}},
    {'Q', {1,0, 3,0, 4,1, 4,5, 3,6, 1,6, 0,5, 0,1, 1,0, X, 2.5,4.5, 4,6, X, E}},
    {'R', {0,6, 0,0, 3,0, 4,1, 4,2, 3,3, 0,3, X, 2,3, 4,6, X, E}},
    {'S', {4,1, 3,0, 1,0, 0,1, 0,2, 1,3, 3,3, 4,4, 4,5, 3,6, 1,6, 0,5, X, E}},
    {'T', {0,0, 4,0, X, 2,0, 2,6, X, E}},
    {'U', {0,0, 0,5, 1,6, 3,6, 4,5, 4,0, X, E}},
    {'V', {0,0, 2,6, 4,0, X, E}},
    {'W', {0,0, 1,6, 2,3, 3,6, 4,0, X, E}},
    {'X', {0,0, 4,6, X, 4,0, 0,6, X, E}},
    {'Y', {0,0, 2,3, 4,0, X, 2,3, 2,6, X, E}},
    {'Z', {0,0, 4,0, 0,6, 4,6, X, E}},
};
// clang-format on

const Glyph* find_glyph(char c)
{
    // Matches exactly, so lower case letters have no glyph and give null.
    for (const Glyph& g : glyphs)
        if (g.c == c) return &g;
    return nullptr;
}

} // namespace

double text_width(const char* text, const Lettering& style)
{
    const std::size_t n = std::strlen(text);
    // Each letter is 4 grid units of height / 6, with gaps only between letters: three letters at
    // height 12 and gap 2 take 24 + 4 = 28. The test for zero also keeps the unsigned n - 1 from
    // wrapping round on empty text.
    return n == 0 ? 0 : double(n) * 4 * style.height / 6 + double(n - 1) * style.gap;
}

namespace {

// One pointer per thread, so drawing on another thread does not reach this log. It does not own
// the log.
thread_local LetteringLog* current_log = nullptr;

} // namespace

LetteringLog::LetteringLog() { current_log = this; }

// Sets null rather than an earlier log, which is why logs cannot nest.
LetteringLog::~LetteringLog() { current_log = nullptr; }

void note_lettering(cairo_t* cr, const char* text, double x, double y, double w, double h)
{
    if (current_log == nullptr) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // With only a positive scale and a shift left, two opposite corners are enough to describe the
    // box in device pixels. Under a scale of 2, a 10 x 6 box is logged as 20 x 12.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return; // turned or mirrored
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    current_log->texts_.push_back(DrawnText{text, x0, y0, x1 - x0, y1 - y0});
}

void stroke_text(cairo_t* cr, const char* text, double x, double y, const Lettering& style)
{
    note_lettering(cr, text, x, y, text_width(text, style), style.height);
    const double s = style.height / 6;
    cairo_save(cr);
    // cairo_save does not cover the path, so a path the caller had begun is dropped here and is
    // not brought back by the restore.
    cairo_new_path(cr);
    // The advance sits in the loop header so that the continue for a missing glyph still moves x
    // on by one letter and gap, as text_width counts it.
    for (const char* p = text; *p != '\0'; ++p, x += 4 * s + style.gap) {
        const Glyph* g = find_glyph(*p);
        if (g == nullptr) continue;
        bool pen_down = false;
        for (int i = 0; g->pts[i] != E;) {
            // X lifts the pen and takes one place, while a point takes two. The next point then
            // starts a new polyline with a move.
            if (g->pts[i] == X) {
                pen_down = false;
                ++i;
                continue;
            }
            // At height 12 the scale is 2, so grid point (4, 6) of a letter at (10, 5) lands on
            // (18, 17).
            const double px = x + g->pts[i] * s, py = y + g->pts[i + 1] * s;
            if (pen_down) cairo_line_to(cr, px, py);
            else cairo_move_to(cr, px, py);
            pen_down = true;
            i += 2;
        }
    }
    cairo_set_line_width(cr, style.line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One stroke covers all the letters, and the restore then gives the caller back its line
    // width, cap and join.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void stroke_text_centred(cairo_t* cr, const char* text, double cx, double cy, const Lettering& style)
{
    stroke_text(cr, text, cx - text_width(text, style) / 2, cy - style.height / 2, style);
}

} // namespace artwork
