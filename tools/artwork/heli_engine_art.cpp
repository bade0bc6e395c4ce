// heli_engine_art.cpp - the pictures of the Delta NG gauge and the eight
// engine and systems needle gauges of QR410_Instruments.
//
// Every gauge is a black face with white markings behind a dark round
// bezel, with a white needle and a dark counterweight; a hub cap sits over
// the pivot and the panel screws in the corners. The cover (drawn last,
// with the transparency flag) is the bezel, the screws, the hub cap and, on
// Delta NG, the limit button: pure black everywhere else, so that face,
// needle and readout show through.
//
// Marks, numerals and coloured arcs stand where the gauge's own map puts the
// needle: the bearing of each reading comes from the needle's pivot, the way
// its bitmap points as drawn and the angle map in engine_geometry.h, the
// numbers that the needle callbacks use. Every mark starts a few pixels
// inside the needle's reach, so the tip of the needle lies over the mark of
// the reading it shows.
//
// Lettering is drawn with the stroke alphabet of draw.h (plus the few signs
// a dial needs), so the files do not depend on the fonts of the machine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "heli/engine/engine_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/dial.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
namespace eng = heli::engine;
using std::numbers::pi;

// ---- colours ------------------------------------------------------------------------------

constexpr Rgb face_middle   = rgb(36, 37, 40);
constexpr Rgb face_rim      = rgb(12, 12, 14);
constexpr Rgb marking       = rgb(240, 240, 234);
constexpr Rgb caption_grey  = rgb(196, 198, 194);
constexpr Rgb arc_green     = rgb(30, 186, 70);
constexpr Rgb arc_yellow    = rgb(250, 198, 20);
constexpr Rgb arc_red       = rgb(226, 38, 30);
constexpr Rgb needle_white  = rgb(246, 246, 240);
constexpr Rgb needle_edge   = rgb(86, 86, 88);
constexpr Rgb counterweight = rgb(30, 30, 32);
constexpr Rgb bezel_light   = rgb(104, 106, 112);
constexpr Rgb bezel_dark    = rgb(18, 18, 21);
constexpr Rgb window_rim    = rgb(58, 60, 64);
constexpr Rgb window_glass  = rgb(6, 6, 7);

// ---- placing things by bearing ----------------------------------------------------------------

// The tip of every needle stands this far inside its bitmap's far edge.
constexpr double tip_inset = 1.0;

// From the pivot to the needle's tip.
double needle_reach(PIXPOINT needle_pivot, heli::points points)
{
    return (points == heli::points::up ? needle_pivot.y : needle_pivot.x) - tip_inset;
}

// A dial's scale: where its readings stand about the pivot.
struct Scale {
    Point           pivot;
    heli::points    points;
    heli::angle_map map;
    double          reach;

    double bearing(double reading) const { return heli::drawn_bearing(points) + heli::angle_at(map, reading); }
};

// Marks start this far inside the needle's reach; minor marks end a little
// beyond it, major marks and coloured arcs further out.
constexpr double mark_inset       = 5;
constexpr double minor_beyond     = 4;
constexpr double arc_inner_beyond = 5;
constexpr double arc_outer_beyond = 10;
constexpr double major_beyond     = 10;
constexpr double numeral_gap      = 5;

// ---- lettering ------------------------------------------------------------------------------------
//
// The stroke alphabet, with the signs that dials need drawn on its 4 x 6
// grid: '-', '+', '.', '/', '%', '^' (a delta) and '*' (a degree sign).

double glyph_width(char c, const Lettering& style) { return (c == '.' ? 3.0 : 4.0) * style.height / 6; }

double label_width(const char* text, const Lettering& style)
{
    double w = 0;
    for (const char* p = text; *p != '\0'; ++p) w += glyph_width(*p, style) + (p[1] != '\0' ? style.gap : 0);
    return w;
}

void sign(cairo_t* cr, char c, double x, double y, double s)
{
    auto to = [&](double gx, double gy, bool draw) {
        if (draw) cairo_line_to(cr, x + gx * s, y + gy * s);
        else cairo_move_to(cr, x + gx * s, y + gy * s);
    };
    auto ring = [&](double gx, double gy, double r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + gx * s, y + gy * s, r * s, 0, 2 * pi);
    };
    switch (c) {
    case '-':
        to(0.4, 3, false);
        to(3.6, 3, true);
        break;
    case '+':
        to(0.4, 3, false);
        to(3.6, 3, true);
        to(2, 1.4, false);
        to(2, 4.6, true);
        break;
    case '.': ring(1.0, 5.3, 0.6); break; // a round dot that keeps a few pixels on a small dial
    case '/':
        to(3.6, 0, false);
        to(0.4, 6, true);
        break;
    case '%':
        ring(0.9, 1.0, 0.8);
        to(3.6, 0, false);
        to(0.4, 6, true);
        ring(3.1, 5.0, 0.8);
        break;
    case '^':
        to(0, 6, false);
        to(2, 0.2, true);
        to(4, 6, true);
        to(0, 6, true);
        break;
    case '*': ring(1.4, 1.1, 1.0); break;
    default: return;
    }
}

// The text's middle on (cx, cy), in the current colour.
void label(cairo_t* cr, const char* text, double cx, double cy, const Lettering& style)
{
    double       x = cx - label_width(text, style) / 2;
    const double y = cy - style.height / 2;
    for (const char* p = text; *p != '\0'; ++p) {
        if (std::strchr("-+./%^*", *p) != nullptr) {
            cairo_save(cr);
            cairo_new_path(cr);
            sign(cr, *p, x, y, style.height / 6);
            cairo_set_line_width(cr, style.line);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
            if (*p == '.') {
                const double s = style.height / 6, r = 0.6 * s + style.line / 2;
                note_lettering(cr, ".", x + 1.0 * s - r, y + 5.3 * s - r, 2 * r, 2 * r);
            }
        } else {
            const char one[2] = {*p, '\0'};
            stroke_text(cr, one, x, y, style);
        }
        x += glyph_width(*p, style) + style.gap;
    }
}

// ---- what every round gauge has ------------------------------------------------------------------

struct Round {
    Point  centre;
    double face_radius;
    double bezel_width;
};

// The gauge's round face and bezel in a dial of the given size, about `centre`.
Round round_in(PIXSIZE size, Point centre, double bezel_width)
{
    const double room = std::min({centre.x, centre.y, size.w - centre.x, size.h - centre.y});
    return Round{centre, room - bezel_width - 1, bezel_width};
}

void draw_face(cairo_t* cr, const Round& r)
{
    circle(cr, r.centre, r.face_radius + 1);
    fill_radial(cr, r.centre.x, r.centre.y - 0.3 * r.face_radius, 0.1 * r.face_radius, r.centre.x, r.centre.y,
                r.face_radius + 1, {{0, face_middle}, {1, face_rim}});
}

void draw_bezel(cairo_t* cr, const Round& r)
{
    const double inner = r.face_radius, outer = r.face_radius + r.bezel_width;
    cairo_new_path(cr);
    circle(cr, r.centre, outer);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, r.centre.x, r.centre.y, inner, 2 * pi, 0);
    fill_linear(cr, r.centre.x - outer, r.centre.y - outer, r.centre.x + outer, r.centre.y + outer,
                {{0, bezel_light}, {0.55, rgb(44, 45, 49)}, {1, bezel_dark}});
    // The lip where the glass sits, and the bezel's outer edge.
    cairo_set_line_width(cr, 1.4);
    set_colour(cr, bezel_dark);
    circle(cr, r.centre, inner + 0.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    circle(cr, r.centre, outer - 0.5);
    cairo_stroke(cr);
}

void draw_hub(cairo_t* cr, Point pivot, double radius)
{
    hub_cap(cr, pivot, radius, rgb(120, 122, 128), rgb(22, 22, 25), 0.35, bezel_dark);
}

// The four panel screws, one in each corner of the gauge's square.
void draw_screws(cairo_t* cr, PIXSIZE size)
{
    corner_screws(cr, size.w, size.h, {0.05 * size.w, 0.02 * size.w, {0.5, 2.2, 2.8, 1.1}});
}

// ---- scale markings ----------------------------------------------------------------------------------

void radial(cairo_t* cr, const Scale& s, double reading, double from, double to, double width)
{
    radial_mark(cr, s.pivot, s.bearing(reading), from, to, width);
}

struct Band {
    double from, to; // readings
    Rgb    colour;
};

void band(cairo_t* cr, const Scale& s, const Band& b)
{
    ring_band(cr, s.pivot, s.reach + arc_inner_beyond, s.reach + arc_outer_beyond, s.bearing(b.from), s.bearing(b.to),
              b.colour);
}

struct Numeral {
    double      reading;
    const char* text;
};

// Upright, its nearest edge a fixed gap inside the marks.
void numeral(cairo_t* cr, const Scale& s, const Numeral& n, const Lettering& style)
{
    const double b      = radians(s.bearing(n.reading));
    const double half_w = label_width(n.text, style) / 2, half_h = style.height / 2;
    const double r =
        s.reach - mark_inset - numeral_gap - (std::fabs(std::sin(b)) * half_w + std::fabs(std::cos(b)) * half_h);
    const Point c = polar(s.pivot, r, s.bearing(n.reading));
    label(cr, n.text, c.x, c.y, style);
}

struct Caption {
    const char* text;
    double      dx, dy; // its middle, from the pivot
    double      height;
};

// A dial's markings: marks from `first` to `last` every `minor`, long ones
// on the multiples of `major`; numerals, coloured arcs, red limit lines and
// captions.
struct Markings {
    double               first, last, minor, major;
    double               major_width, minor_width;
    Lettering            numerals;
    std::vector<Numeral> numbered;
    std::vector<Band>    bands;
    std::vector<double>  red_lines;
    std::vector<Caption> captions;
};

bool is_multiple(double v, double step) { return std::fabs(std::remainder(v, step)) < 1e-6 * step; }

void draw_markings(cairo_t* cr, const Scale& s, const Markings& m)
{
    for (const Band& b : m.bands) band(cr, s, b);
    set_colour(cr, marking);
    const double inner = s.reach - mark_inset;
    for (int k = 0;; ++k) {
        const double v = m.first + k * m.minor;
        if (v > m.last + 1e-6 * m.minor) break;
        const bool major = is_multiple(v, m.major);
        radial(cr, s, v, inner, s.reach + (major ? major_beyond : minor_beyond), major ? m.major_width : m.minor_width);
    }
    set_colour(cr, arc_red);
    for (double v : m.red_lines) radial(cr, s, v, inner, s.reach + major_beyond + 1, m.major_width + 0.6);
    set_colour(cr, marking);
    for (const Numeral& n : m.numbered) numeral(cr, s, n, m.numerals);
    set_colour(cr, caption_grey);
    for (const Caption& c : m.captions) {
        const Lettering style{c.height, c.height / 7, std::max(1.0, c.height / 6.5)};
        label(cr, c.text, s.pivot.x + c.dx, s.pivot.y + c.dy, style);
    }
}

// ---- needles ---------------------------------------------------------------------------------------------
//
// Drawn pointing up from the pivot, turned for a needle that points to the
// left: a white tapered pointer to the tip, a dark counterweight behind the
// pivot where the bitmap leaves room for one.

void draw_needle(cairo_t* cr, PIXSIZE size, PIXPOINT pivot, heli::points points)
{
    const double reach = needle_reach(pivot, points);
    const bool   up    = points == heli::points::up;
    const double tail  = (up ? size.h - pivot.y : size.w - pivot.x) - 1.0;
    const double room  = (up ? std::min(pivot.x, size.w - pivot.x) : std::min(pivot.y, size.h - pivot.y)) - 0.5;

    cairo_translate(cr, pivot.x, pivot.y);
    if (!up) cairo_rotate(cr, -pi / 2);

    const double half = std::clamp(reach * 0.024, 2.2, 3.6);
    if (tail > 6) {
        const double weight = std::min(room, half * 2.4);
        rounded_rect(cr, -weight, 2, 2 * weight, tail - 2, std::min(weight, 3.0));
        set_colour(cr, counterweight);
        cairo_fill_preserve(cr);
        set_colour(cr, needle_edge);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    const double tip_length = reach * 0.14;
    cairo_move_to(cr, 0, -reach);
    cairo_line_to(cr, half * 0.6, -reach + tip_length);
    cairo_line_to(cr, half, std::min(tail, 4.0));
    cairo_line_to(cr, -half, std::min(tail, 4.0));
    cairo_line_to(cr, -half * 0.6, -reach + tip_length);
    cairo_close_path(cr);
    set_colour(cr, needle_white);
    cairo_fill_preserve(cr);
    set_colour(cr, needle_edge);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

// ---- the eight needle gauges -----------------------------------------------------------------------------

const heli::needle_dial& row_of(std::size_t row) { return eng::needle_gauges[row]; }

Scale scale_of(std::size_t row)
{
    const heli::needle_dial& g = row_of(row);
    return Scale{point_of(g.pivot), g.needle_points, g.map, needle_reach(g.needle_pivot, g.needle_points)};
}

Round round_of(std::size_t row)
{
    const heli::needle_dial& g = row_of(row);
    return round_in(g.dial_size, Point{g.dial_size.w / 2.0, g.dial_size.h / 2.0}, std::round(0.028 * g.dial_size.w));
}

// The panels show the 300-pixel dials at about 0.37 of their size, the
// fuel quantity's at 0.51, the voltmeter's at 0.42 and torque's and the
// turbine temperature's at 0.58: lettering is drawn tall enough to stay at
// least 7 pixels tall there, and the scales are numbered sparsely enough
// for numerals of that size.
constexpr Lettering small_dial_numerals{21, 2.6, 3.2}; // 300-pixel dials
constexpr Lettering fuel_qty_numerals{16, 2.2, 2.6};   // 220-pixel dial
constexpr Lettering volt_numerals{19, 2.4, 3.0};       // 264-pixel dial
constexpr Lettering engine_numerals{14, 1.9, 2.3};     // 260-pixel dials
constexpr double    small_caption = 21, fuel_qty_caption = 16, volt_caption = 19, engine_caption = 14;

// clang-format off
const Markings& markings_of(std::size_t row)
{
    static const Markings rows[eng::needle_gauge_count] = {
        // Amperemeter: charge and discharge in tens of amperes
        {-250, 250, 25, 50, 3.4, 2.0, small_dial_numerals,
         {{-200, "20"}, {0, "0"}, {200, "20"}},
         {}, {},
         {{"-", -92, -30, small_caption}, {"+", 92, -30, small_caption}, {"AMPS", 0, 40, small_caption}, {"X10", 0, 68, small_caption}}},
        // Fuel_Press: bar
        {0, 0.8, 0.05, 0.1, 3.4, 2.0, small_dial_numerals,
         {{0, "0"}, {0.2, ".2"}, {0.4, ".4"}, {0.6, ".6"}, {0.8, ".8"}},
         {{0.2, 0.6, arc_green}}, {0.1},
         {{"FUEL", 0, 30, small_caption}, {"BAR", 0, 58, small_caption}}},
        // Fuel_Quantity: empty to full in quarters
        {0, 91, 11.375, 22.75, 2.8, 1.7, fuel_qty_numerals,
         {{0, "E"}, {45.5, "1/2"}, {91, "F"}},
         {{0, 11.375, arc_red}}, {},
         {{"FUEL", 0, -52, fuel_qty_caption}, {"QTY", 0, 52, fuel_qty_caption}}},
        // Oil_Press: bar
        {0, 10, 0.5, 1, 3.4, 2.0, small_dial_numerals,
         {{0, "0"}, {5, "5"}, {10, "10"}},
         {{1, 8, arc_green}, {8, 10, arc_yellow}}, {1},
         {{"OIL", 0, 30, small_caption}, {"BAR", 0, 58, small_caption}}},
        // Oil_Temp: tens of degrees Celsius
        {20, 120, 5, 10, 3.4, 2.0, small_dial_numerals,
         {{20, "2"}, {60, "6"}, {100, "10"}},
         {{40, 100, arc_green}, {100, 110, arc_yellow}}, {110},
         {{"OIL", 0, 30, small_caption}, {"*C X10", 0, 58, small_caption}}},
        // Torque: percent
        {0, 130, 5, 10, 2.8, 1.6, engine_numerals,
         {{0, "0"}, {20, "20"}, {40, "40"}, {60, "60"}, {80, "80"}, {100, "100"}, {120, "120"}},
         {{0, 100, arc_green}}, {100},
         {{"TORQUE", 0, 40, engine_caption}, {"%", 0, 60, engine_caption}}},
        // Turb_Temp: turbine outlet temperature in hundreds of degrees Celsius
        {100, 1000, 25, 50, 2.8, 1.6, engine_numerals,
         {{100, "1"}, {200, "2"}, {300, "3"}, {400, "4"}, {500, "5"}, {600, "6"}, {700, "7"}, {800, "8"}, {900, "9"}, {1000, "10"}},
         {{400, 750, arc_green}, {750, 810, arc_yellow}}, {810},
         {{"TOT", 0, -38, engine_caption}, {"*C X100", 0, 40, engine_caption}}},
        // Voltmeter: volts of the direct-current bus
        {0, 35, 1, 5, 3.0, 1.8, volt_numerals,
         {{0, "0"}, {10, "10"}, {20, "20"}, {30, "30"}},
         {{24, 29, arc_green}}, {30},
         {{"VOLTS", -8, 46, volt_caption}, {"DC", -8, 72, volt_caption}}},
    };
    return rows[row];
}
// clang-format on

template <std::size_t Row>
void draw_needle_dial(cairo_t* cr, int, int)
{
    draw_face(cr, round_of(Row));
    draw_markings(cr, scale_of(Row), markings_of(Row));
}

template <std::size_t Row>
void draw_needle_bitmap(cairo_t* cr, int, int)
{
    const heli::needle_dial& g = row_of(Row);
    draw_needle(cr, g.needle_size, g.needle_pivot, g.needle_points);
}

template <std::size_t Row>
void draw_needle_cover(cairo_t* cr, int, int)
{
    const heli::needle_dial& g = row_of(Row);
    draw_bezel(cr, round_of(Row));
    draw_screws(cr, g.dial_size);
    draw_hub(cr, point_of(g.pivot), std::round(0.045 * g.dial_size.w));
}

// ---- Delta NG ----------------------------------------------------------------------------------------------
//
// The face is round about the pivot; the readout window sits in its lower
// half, exactly behind the readout's text box; the limit button stands in
// the lower left corner, on the button's click area. The margin scale runs
// from -12 to +7 percentage points, green up to the limit and red beyond;
// a yellow index over the zero mark shows where the needle parks while the
// readout shows the limit.

namespace dng = eng::delta_ng;

Scale delta_ng_scale()
{
    return Scale{point_of(dng::pivot), dng::needle_points, dng::margin_map,
                 needle_reach(dng::needle_pivot, dng::needle_points)};
}

Round delta_ng_round() { return round_in(dng::dial_size, point_of(dng::pivot), 11); }

constexpr Lettering delta_ng_numerals{16, 2.2, 2.2};

const Markings& delta_ng_markings()
{
    // clang-format off
    static const Markings m = {
        -12, 7, 1, 5, 3.2, 1.8, delta_ng_numerals,
        {{-10, "-10"}, {-5, "-5"}, {0, "0"}, {5, "+5"}},
        {{dng::margin_map.low, dng::parked_margin, arc_green}, {dng::parked_margin, dng::margin_map.high, arc_red}},
        {},
        {{"^NG", 0, 40, 16}},
    };
    // clang-format on
    return m;
}

// The parked index: a yellow triangle beyond the arcs, pointing in at zero margin.
void draw_parked_index(cairo_t* cr, const Scale& s)
{
    const double b    = s.bearing(dng::parked_margin);
    const double near = s.reach + arc_outer_beyond + 2, far = near + 9;
    const Point  tip = polar(s.pivot, near, b), left = polar(polar(s.pivot, far, b), 5.5, b - 90),
                right = polar(polar(s.pivot, far, b), 5.5, b + 90);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, left.x, left.y);
    cairo_line_to(cr, right.x, right.y);
    cairo_close_path(cr);
    set_colour(cr, arc_yellow);
    cairo_fill(cr);
}

void draw_readout_window(cairo_t* cr)
{
    const double x = dng::readout_position.x, y = dng::readout_position.y;
    const double w = dng::readout_box.w, h = dng::readout_box.h;
    rounded_rect(cr, x - 4, y - 4, w + 8, h + 8, 4);
    set_colour(cr, window_rim);
    cairo_fill(cr);
    rounded_rect(cr, x - 1.5, y - 1.5, w + 3, h + 3, 2.5);
    set_colour(cr, bezel_dark);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    set_colour(cr, window_glass);
    cairo_fill(cr);
}

void draw_delta_ng_dial(cairo_t* cr, int, int)
{
    const Scale s = delta_ng_scale();
    draw_face(cr, delta_ng_round());
    draw_markings(cr, s, delta_ng_markings());
    draw_parked_index(cr, s);
    draw_readout_window(cr);
}

void draw_delta_ng_needle(cairo_t* cr, int, int)
{
    draw_needle(cr, dng::needle_size, dng::needle_pivot, dng::needle_points);
}

// A round push button in the middle of the button's click area, with its
// name engraved below it.
void draw_limit_button(cairo_t* cr)
{
    const double cx = dng::button.x + dng::button.w / 2.0, cy = dng::button.y + dng::button.h / 2.0;
    const double radius = 0.36 * dng::button.w;
    circle(cr, {cx + 0.6, cy + 0.8}, radius + 1.5);
    set_colour(cr, bezel_dark);
    cairo_fill(cr);
    circle(cr, {cx, cy}, radius);
    fill_linear(cr, cx - radius, cy - radius, cx + radius, cy + radius, {{0, bezel_light}, {1, bezel_dark}});
    circle(cr, {cx, cy}, 0.75 * radius);
    fill_radial(cr, cx - 0.3 * radius, cy - 0.3 * radius, 0.1 * radius, cx, cy, 0.75 * radius,
                {{0, rgb(96, 98, 104)}, {1, rgb(34, 35, 38)}});
    set_colour(cr, caption_grey);
    label(cr, "LIM", cx, cy + radius + 12, Lettering{16, 2.2, 2.2});
}

void draw_delta_ng_cover(cairo_t* cr, int, int)
{
    draw_bezel(cr, delta_ng_round());
    draw_screws(cr, dng::dial_size);
    draw_hub(cr, point_of(dng::pivot), 15);
    draw_limit_button(cr);
}

// The bitmaps' rows, from the gauges' own ids and sizes; all have 8 bits per pixel.
constexpr int bits = 8;

Bitmap bitmap(int id, PIXSIZE size, DrawFunction draw) { return sized_row("heli", id, size, bits, draw); }

template <std::size_t Row>
Bitmap dial_bitmap()
{
    return bitmap(row_of(Row).dial_id, row_of(Row).dial_size, draw_needle_dial<Row>);
}
template <std::size_t Row>
Bitmap needle_bitmap()
{
    return bitmap(row_of(Row).needle_id, row_of(Row).needle_size, draw_needle_bitmap<Row>);
}
template <std::size_t Row>
Bitmap cover_bitmap()
{
    return bitmap(row_of(Row).cover_id, row_of(Row).dial_size, draw_needle_cover<Row>);
}

} // namespace

// clang-format off
ARTWORK_TABLE{
    bitmap(dng::dial_id, dng::dial_size, draw_delta_ng_dial),
    bitmap(dng::needle_id, dng::needle_size, draw_delta_ng_needle),
    bitmap(dng::cover_id, dng::dial_size, draw_delta_ng_cover),
    dial_bitmap<eng::amperemeter>(),   needle_bitmap<eng::amperemeter>(),   cover_bitmap<eng::amperemeter>(),
    dial_bitmap<eng::fuel_press>(),    needle_bitmap<eng::fuel_press>(),    cover_bitmap<eng::fuel_press>(),
    dial_bitmap<eng::fuel_quantity>(), needle_bitmap<eng::fuel_quantity>(), cover_bitmap<eng::fuel_quantity>(),
    dial_bitmap<eng::oil_press>(),     needle_bitmap<eng::oil_press>(),     cover_bitmap<eng::oil_press>(),
    dial_bitmap<eng::oil_temp>(),      needle_bitmap<eng::oil_temp>(),      cover_bitmap<eng::oil_temp>(),
    dial_bitmap<eng::torque>(),        needle_bitmap<eng::torque>(),        cover_bitmap<eng::torque>(),
    dial_bitmap<eng::turb_temp>(),     needle_bitmap<eng::turb_temp>(),     cover_bitmap<eng::turb_temp>(),
    dial_bitmap<eng::voltmeter>(),     needle_bitmap<eng::voltmeter>(),     cover_bitmap<eng::voltmeter>(),
};
// clang-format on
