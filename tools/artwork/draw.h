// draw.h - drawing helpers shared by the modules' pictures: colours,
// gradient fills, a rounded rectangle, a slotted screw head, and a stroke
// alphabet for panel lettering (A to Z, 0 to 9) that does not depend on
// installed fonts, and a log of the lettering drawn, for the check that it
// stays legible where a panel shows it small.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace artwork {

// ---- colours ----------------------------------------------------------------------------

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb(int r, int g, int b) { return Rgb{r / 255.0, g / 255.0, b / 255.0}; }

// A colour darkened to the fraction k of itself.
constexpr Rgb darker(Rgb c, double k) { return Rgb{c.r * k, c.g * k, c.b * k}; }

void set_colour(cairo_t* cr, Rgb c);

// A colour stop of a gradient.
void add_stop(cairo_pattern_t* pattern, double offset, Rgb c);

// Covers the whole picture in one colour.
void paint(cairo_t* cr, Rgb c);

// ---- gradient fills ---------------------------------------------------------------------
//
// Each fills the current path with its gradient and leaves the gradient as
// the source; with `keep` the path stays for a stroke.

struct Stop {
    double offset;
    Rgb    colour;
};

// A linear gradient from (x0, y0) to (x1, y1).
void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops,
                 bool keep = false);

// A radial gradient from the circle of radius r0 about (x0, y0) out to the
// circle of radius r1 about (x1, y1).
void fill_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                 std::initializer_list<Stop> stops, bool keep = false);

// ---- shapes -----------------------------------------------------------------------------

// Adds a closed sub-path: the rectangle with its corners rounded to radius r.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// A w x h plate with its corners rounded to `corner`: filled with a linear
// gradient from its top left to (to_x, to_y), its edge stroked 1 px wide in
// `edge` half a pixel inside the picture.
void edged_plate(cairo_t* cr, double w, double h, double corner, double to_x, double to_y,
                 std::initializer_list<Stop> stops, Rgb edge);

// A slotted screw head of the given radius, lit from the upper left, its
// slot turned slot_angle radians from the horizontal (clockwise on screen).
void screw(cairo_t* cr, double cx, double cy, double radius, double slot_angle);

// ---- stroke lettering -------------------------------------------------------------------
//
// Letters are `height` pixels tall and two thirds of that wide, `gap` pixels
// apart, drawn in strokes `line` pixels wide with round ends in the current
// colour. Characters without a glyph (a space) leave their place empty.

struct Lettering {
    double height;
    double gap;
    double line;
};

double text_width(const char* text, const Lettering& style);

// The text's top left at (x, y).
void stroke_text(cairo_t* cr, const char* text, double x, double y, const Lettering& style);

// The text's middle on (cx, cy).
void stroke_text_centred(cairo_t* cr, const char* text, double cx, double cy, const Lettering& style);

// ---- the lettering drawn ----------------------------------------------------------------
//
// Upright lettering as it was drawn, in the picture's pixels: its text and
// the box of its glyphs (height the letters' height). Turned lettering (on
// a card that turns) is not logged.

struct DrawnText {
    std::string text;
    double      x, y, w, h;
};

// While a log lives, every upright stroke_text of this thread, and every
// note_lettering, is written down in it. Logs do not nest.
class LetteringLog {
public:
    LetteringLog();
    ~LetteringLog();
    LetteringLog(const LetteringLog&)            = delete;
    LetteringLog& operator=(const LetteringLog&) = delete;

    const std::vector<DrawnText>& texts() const { return texts_; }

private:
    friend void            note_lettering(cairo_t*, const char*, double, double, double, double);
    std::vector<DrawnText> texts_;
};

// Writes down lettering drawn by other means (a sign such as a decimal
// point) with its box in user space, where a log lives and the drawing is
// upright.
void note_lettering(cairo_t* cr, const char* text, double x, double y, double w, double h);

} // namespace artwork
