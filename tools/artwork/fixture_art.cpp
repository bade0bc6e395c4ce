// fixture_art.cpp - the bitmaps of the panel host's test fixture module.
//
// Plain shapes in solid colours, so that a test can tell from single pixels
// what the host drew: faces that fill their bitmap, needles that are one
// white bar with their pivot at a known offset, pictures of one colour each.
// Black (uncovered) is the host's transparent colour. Ids, sizes and the
// needles' pivots come from tests/fixture/fixture_geometry.h.
#include "tests/fixture/fixture_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"

namespace {

using namespace artwork;
using namespace fixture_geometry;

constexpr double needle_width = 6;

void bar(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// clang-format off
// Faces.
void draw_dial_face(cairo_t* cr, int, int) { paint(cr, rgb(0, 0, 160)); }    // 1: Dial, blue
void draw_knobs_face(cairo_t* cr, int, int) { paint(cr, rgb(96, 96, 96)); }  // 40: Knobs, grey
void draw_phased_face(cairo_t* cr, int, int) { paint(cr, rgb(0, 96, 0)); }   // 50: Phased Gauge, green
// clang-format on

// 2: 10 x 40, drawn pointing up: a bar 6 pixels wide (x 2 to 7) over the
// whole height, centred on the pivot at (5, 35), 35 pixels below its tip.
void draw_up_needle(cairo_t* cr, int, int h) { bar(cr, up_needle_pivot.x - needle_width / 2, 0, needle_width, h); }

// 4: 40 x 10, drawn pointing right: a bar 6 pixels high (y 2 to 7) over the
// whole width, centred on the pivot at (5, 5).
void draw_right_needle(cairo_t* cr, int w, int)
{
    bar(cr, 0, right_needle_pivot.y - needle_width / 2, w, needle_width);
}

// clang-format off
void draw_slider(cairo_t* cr, int, int) { paint(cr, rgb(200, 0, 0)); }    // 3: red
void draw_lamp_0(cairo_t* cr, int, int) { paint(cr, rgb(255, 0, 0)); }    // 10: red
void draw_lamp_1(cairo_t* cr, int, int) { paint(cr, rgb(0, 255, 0)); }    // 11: green
void draw_lamp_2(cairo_t* cr, int, int) { paint(cr, rgb(255, 255, 0)); }  // 12: yellow
// clang-format on

// 20: 10 x 40, four bands of 10 rows from the top: red, green, blue, white.
void draw_window_image(cairo_t* cr, int w, int)
{
    const double bands[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        cairo_set_source_rgb(cr, bands[i][0], bands[i][1], bands[i][2]);
        cairo_rectangle(cr, 0, 10 * i, w, 10);
        cairo_fill(cr);
    }
}

// clang-format off
void draw_white(cairo_t* cr, int, int) { paint(cr, rgb(255, 255, 255)); }  // 21, 31: masks open everywhere
// clang-format on

// 30: 32 x 32, sky over ground.
void draw_card(cairo_t* cr, int w, int h)
{
    cairo_set_source_rgb(cr, 0.3, 0.6, 1.0);
    cairo_rectangle(cr, 0, 0, w, h / 2.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.5, 0.3, 0.1);
    cairo_rectangle(cr, 0, h / 2.0, w, h / 2.0);
    cairo_fill(cr);
}

} // namespace

// clang-format off
ARTWORK_TABLE{
    //         module     bitmap               bits draw               picture
    bitmap_row("fixture", dial_face_bitmap,     24, draw_dial_face),
    bitmap_row("fixture", up_needle_bitmap,     24, draw_up_needle),
    bitmap_row("fixture", slider_bitmap,        24, draw_slider),
    bitmap_row("fixture", right_needle_bitmap,  24, draw_right_needle),
    bitmap_row("fixture", lamp_bitmap,           8, draw_lamp_0,       0),
    bitmap_row("fixture", lamp_bitmap,           8, draw_lamp_1,       1),
    bitmap_row("fixture", lamp_bitmap,           8, draw_lamp_2,       2),
    bitmap_row("fixture", window_bitmap,         8, draw_window_image),
    bitmap_row("fixture", window_mask,           4, draw_white),
    bitmap_row("fixture", card_bitmap,          24, draw_card),
    bitmap_row("fixture", card_mask,             4, draw_white),
    bitmap_row("fixture", knobs_face_bitmap,    24, draw_knobs_face),
    bitmap_row("fixture", phased_face_bitmap,   24, draw_phased_face),
};
// clang-format on

// ---- the backgrounds of the test panel folder (tests/panelhost/panel/cockpit_folder) ---
//
// Solid colours too. main.bmp, 160 x 100 at 8 bits: a windscreen band of 20
// rows left undrawn (pure black, where the outside view shows) over a panel
// face of (90, 96, 104). overhead.bmp, 60 x 30 at 8 bits, red, and its
// resolution variant overhead_1024.bmp, 120 x 60 at 24 bits, green: the
// window draws the variant.

namespace {

constexpr int windscreen_rows = 20;

void draw_main_background(cairo_t* cr, int w, int h)
{
    set_colour(cr, rgb(90, 96, 104));
    cairo_rectangle(cr, 0, windscreen_rows, w, h - windscreen_rows);
    cairo_fill(cr);
}

void draw_overhead_background(cairo_t* cr, int, int) { paint(cr, rgb(150, 40, 40)); }
void draw_overhead_1024_background(cairo_t* cr, int, int) { paint(cr, rgb(40, 120, 60)); }

} // namespace

// clang-format off
PANEL_ARTWORK_TABLE{
    // folder                                 file                  width height bits draw
    {"tests/panelhost/panel/cockpit_folder", "main.bmp",            160,  100,   8,  draw_main_background},
    {"tests/panelhost/panel/cockpit_folder", "overhead.bmp",         60,   30,   8,  draw_overhead_background},
    {"tests/panelhost/panel/cockpit_folder", "overhead_1024.bmp",   120,   60,  24,  draw_overhead_1024_background},
};
// clang-format on
