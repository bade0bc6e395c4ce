// kvx_art.cpp - the two faces of the KVX reporting-point unit.
//
// Both are small avionics boxes, 250 x 40 pixels: a dark grey bezel with
// four screws and engraved labels, and recessed near-black glass windows
// behind the module's texts. The selector has a code window and a name
// window, each with a pair of step buttons to its right that stand exactly
// on the gauge's click areas (upper steps forward, lower steps back). The
// display has one long window.
//
// The labels are drawn with a small stroke alphabet of our own, as panel
// engraving is, so the pictures do not depend on the fonts installed.
#include <cmath>
#include <cstring>

#include "tools/artwork/artwork.h"

namespace {

struct Rect {
    double x, y, w, h;
};

// Where the module puts its texts and click areas (dial pixels).
constexpr Rect code_window{10, 12, 40, 21};
constexpr Rect name_window{107, 12, 100, 21};
constexpr Rect text_window{10, 12, 230, 21};
constexpr Rect airfield_up{59, 8, 22, 12};
constexpr Rect airfield_down{59, 23, 22, 12};
constexpr Rect point_up{222, 8, 22, 12};
constexpr Rect point_down{222, 23, 22, 12};

void set_rgb(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// ---- engraved labels -----------------------------------------------------------

// One letter as strokes on a grid 4 wide and 6 high, y downwards; each
// stroke is a polyline of up to five points, ended by a negative x.
struct Glyph {
    char letter;
    double strokes[3][10];
};

constexpr double end = -1;

constexpr Glyph alphabet[] = {
    {'A', {{0, 6, 0, 2, 2, 0, 4, 2, 4, 6}, {0, 3.5, 4, 3.5, end}, {end}}},
    {'I', {{2, 0, 2, 6, end}, {1, 0, 3, 0, end}, {1, 6, 3, 6, end}}},
    {'K', {{0, 0, 0, 6, end}, {4, 0, 0, 3.5, end}, {1.5, 2.5, 4, 6, end}}},
    {'N', {{0, 6, 0, 0, 4, 6, 4, 0, end}, {end}, {end}}},
    {'O', {{1, 0, 3, 0, 4, 1, 4, 5, end}, {4, 5, 3, 6, 1, 6, 0, 5, end}, {0, 5, 0, 1, 1, 0, end}}},
    {'P', {{0, 6, 0, 0, 3, 0, 4, 1, 4, 2}, {4, 2, 3, 3, 0, 3, end}, {end}}},
    {'T', {{0, 0, 4, 0, end}, {2, 0, 2, 6, end}, {end}}},
    {'V', {{0, 0, 2, 6, 4, 0, end}, {end}, {end}}},
    {'X', {{0, 0, 4, 6, end}, {4, 0, 0, 6, end}, {end}}},
};

const Glyph* find_glyph(char c)
{
    for (const auto& g : alphabet)
        if (g.letter == c) return &g;
    return nullptr;
}

constexpr double glyph_scale = 1.0; // pixels per grid unit: letters 4 x 6 px
constexpr double glyph_advance = 6.0;

double label_width(const char* text) { return glyph_advance * double(std::strlen(text)) - (glyph_advance - 4.0); }

void stroke_text(cairo_t* cr, const char* text, double x, double y)
{
    for (const char* c = text; *c != '\0'; ++c, x += glyph_advance) {
        const Glyph* g = find_glyph(*c);
        if (g == nullptr) continue;
        for (const auto& s : g->strokes) {
            if (s[0] < 0) continue;
            cairo_move_to(cr, x + s[0] * glyph_scale, y + s[1] * glyph_scale);
            for (int i = 2; i < 10 && s[i] >= 0; i += 2) cairo_line_to(cr, x + s[i] * glyph_scale, y + s[i + 1] * glyph_scale);
        }
    }
    cairo_stroke(cr);
}

// Engraved: a dark groove with the paint fill offset by half a pixel.
void engrave(cairo_t* cr, const char* text, double centre_x, double top)
{
    const double x = std::round(centre_x - label_width(text) / 2) + 0.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.0);
    set_rgb(cr, 14, 15, 17);
    stroke_text(cr, text, x + 0.6, top + 0.6);
    set_rgb(cr, 214, 216, 210);
    stroke_text(cr, text, x, top);
}

// ---- the box -------------------------------------------------------------------------

void draw_bezel(cairo_t* cr, int width, int height)
{
    // Body: brushed dark grey, lighter at the top edge.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 78 / 255.0, 80 / 255.0, 84 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 0.12, 58 / 255.0, 60 / 255.0, 64 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 0.88, 44 / 255.0, 45 / 255.0, 49 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 26 / 255.0, 27 / 255.0, 30 / 255.0);
    rounded_rect(cr, 0, 0, width, height, 3.5);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Fine horizontal brushing.
    cairo_set_line_width(cr, 1.0);
    for (int y = 2; y < height - 2; y += 2) {
        const double shade = (y * 37 % 11) / 11.0;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.015 + 0.02 * shade);
        cairo_move_to(cr, 2, y + 0.5);
        cairo_line_to(cr, width - 2, y + 0.5);
        cairo_stroke(cr);
    }

    // Edge: light above and left, dark below and right.
    rounded_rect(cr, 0.5, 0.5, width - 1, height - 1, 3.0);
    set_rgb(cr, 18, 19, 21);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, 1.5);
    cairo_line_to(cr, width - 3, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, height - 1.5);
    cairo_line_to(cr, width - 3, height - 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
}

void draw_screw(cairo_t* cr, double cx, double cy, double slot_angle)
{
    const double r = 2.3;
    cairo_arc(cr, cx + 0.4, cy + 0.5, r + 0.4, 0, 2 * M_PI);
    set_rgb(cr, 20, 20, 22);
    cairo_fill(cr);
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - 0.8, cy - 0.8, 0.2, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(head, 0.0, 190 / 255.0, 192 / 255.0, 196 / 255.0);
    cairo_pattern_add_color_stop_rgb(head, 1.0, 92 / 255.0, 94 / 255.0, 98 / 255.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    cairo_set_line_width(cr, 0.8);
    set_rgb(cr, 40, 40, 44);
    cairo_move_to(cr, cx - r * 0.8 * std::cos(slot_angle), cy - r * 0.8 * std::sin(slot_angle));
    cairo_line_to(cr, cx + r * 0.8 * std::cos(slot_angle), cy + r * 0.8 * std::sin(slot_angle));
    cairo_stroke(cr);
}

void draw_screws(cairo_t* cr, int width, int height)
{
    draw_screw(cr, 4.5, 5.0, 0.6);
    draw_screw(cr, 4.5, height - 5.0, 2.1);
    draw_screw(cr, width - 4.0, 5.0, 1.2);
    draw_screw(cr, width - 4.0, height - 5.0, 2.7);
}

// A recessed window of dark glass: a shadowed rim around the text box, the
// glass itself near-black (pure black would be see-through) with a faint
// reflection along its top.
void draw_window(cairo_t* cr, const Rect& w)
{
    rounded_rect(cr, w.x - 2, w.y - 2, w.w + 4, w.h + 4, 2.0);
    set_rgb(cr, 16, 17, 19);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, w.x - 1.5, w.y + w.h + 1.5);
    cairo_line_to(cr, w.x + w.w + 1.5, w.y + w.h + 1.5);
    cairo_line_to(cr, w.x + w.w + 1.5, w.y - 1.5);
    set_rgb(cr, 96, 98, 103);
    cairo_stroke(cr);

    cairo_rectangle(cr, w.x, w.y, w.w, w.h);
    set_rgb(cr, 2, 2, 2);
    cairo_fill(cr);
    cairo_pattern_t* glare = cairo_pattern_create_linear(0, w.y, 0, w.y + w.h * 0.45);
    cairo_pattern_add_color_stop_rgba(glare, 0.0, 1, 1, 1, 0.07);
    cairo_pattern_add_color_stop_rgba(glare, 1.0, 1, 1, 1, 0.0);
    cairo_rectangle(cr, w.x, w.y, w.w, w.h * 0.45);
    cairo_set_source(cr, glare);
    cairo_fill(cr);
    cairo_pattern_destroy(glare);
}

// A step button filling its click area, with its arrow engraved on it.
void draw_button(cairo_t* cr, const Rect& b, bool up)
{
    rounded_rect(cr, b.x, b.y, b.w, b.h, 2.0);
    set_rgb(cr, 14, 15, 17);
    cairo_fill(cr);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgb(cap, 0.0, 112 / 255.0, 115 / 255.0, 120 / 255.0);
    cairo_pattern_add_color_stop_rgb(cap, 0.5, 82 / 255.0, 84 / 255.0, 89 / 255.0);
    cairo_pattern_add_color_stop_rgb(cap, 1.0, 62 / 255.0, 64 / 255.0, 68 / 255.0);
    rounded_rect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 1.5);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, b.x + 2, b.y + 1.5);
    cairo_line_to(cr, b.x + b.w - 2, b.y + 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);

    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double half = 4.0, rise = 2.5;
    const double tip = up ? cy - rise : cy + rise, base = up ? cy + rise : cy - rise;
    cairo_move_to(cr, cx, tip);
    cairo_line_to(cr, cx + half, base);
    cairo_line_to(cr, cx - half, base);
    cairo_close_path(cr);
    set_rgb(cr, 232, 232, 226);
    cairo_fill(cr);
}

void draw_selector(cairo_t* cr, int width, int height)
{
    draw_bezel(cr, width, height);
    draw_screws(cr, width, height);
    draw_window(cr, code_window);
    draw_window(cr, name_window);
    draw_button(cr, airfield_up, true);
    draw_button(cr, airfield_down, false);
    draw_button(cr, point_up, true);
    draw_button(cr, point_down, false);
    engrave(cr, "APT", code_window.x + code_window.w / 2, 3);
    engrave(cr, "POINT", name_window.x + name_window.w / 2, 3);
    engrave(cr, "KVX", (airfield_up.x + airfield_up.w + name_window.x) / 2, 3);
}

void draw_display(cairo_t* cr, int width, int height)
{
    draw_bezel(cr, width, height);
    draw_screws(cr, width, height);
    draw_window(cr, text_window);
    engrave(cr, "KVX", text_window.x + 12, 3);
    engrave(cr, "NAV", text_window.x + text_window.w - 12, 3);
}

} // namespace

ARTWORK_TABLE{
    {"kvx", 4096, 250, 40, 24, draw_selector},
    {"kvx", 4099, 250, 40, 24, draw_display},
};
