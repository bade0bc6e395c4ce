// The painter: each element kind drawn onto a small canvas and checked pixel
// by pixel, the flags of its draw item, the night look, and PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "panelhost/core/angles.h"
#include "panelhost/draw/png.h"
#include "panelhost/draw/render.h"
#include "tests/panelhost/draw/canvas.h"

namespace {

using panelhost::DrawItem;
using render_test::Bitmaps;
using render_test::Canvas;

using render_test::bg;
// Written as 0xRRGGBB without alpha, which is the form Canvas::rgb returns.
constexpr uint32_t white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
constexpr uint32_t sky = 0x0000FF, ground = 0x806000;
const double       nan = std::numeric_limits<double>::quiet_NaN();

// Fields not named here are zero, so an element built from this header carries no settings beyond
// these.
ELEMENT_HEADER header(int32_t type, int32_t id, int32_t x, int32_t y, uint32_t flags = 0)
{
    ELEMENT_HEADER h{};
    h.element_type = type;
    h.resource_id  = id;
    h.position     = {x, y};
    h.image_flags  = flags;
    return h;
}

// The item of an element whose pass left its record's flags as they are.
template <typename Element>
DrawItem item(const Element& e, double v0 = 0, double v1 = 0, double v2 = 0)
{
    DrawItem d;
    // The item points into the caller's element and copies nothing but the flags. The element must
    // therefore outlive the draw call, which is why the tests keep elements in named variables and
    // do not pass temporaries.
    d.element   = &e.header;
    d.flags     = e.header.image_flags;
    d.values[0] = v0;
    d.values[1] = v1;
    d.values[2] = v2;
    // The angle is worked out beforehand from the needle's own table or value and handed over in
    // the item. Other kinds keep the DrawItem default.
    if constexpr (std::is_same_v<Element, ELEMENT_NEEDLE>)
        d.angle = panelhost::needle_angle(e, v0); // as a pass leaves it
    return d;
}

struct Pixel {
    int      x, y;
    uint32_t rgb;
};

// Compares exact colours without tolerance, so the points chosen by the tests lie clear of blended
// edges.
void expect_pixels(const Canvas& canvas, const std::vector<Pixel>& pixels)
{
    for (const Pixel& p : pixels) EXPECT_EQ(canvas.rgb(p.x, p.y), p.rgb) << "at (" << p.x << ", " << p.y << ")";
}

// ---- static images and order --------------------------------------------------

TEST(drawing_static_image, transparency_drops_pure_black_only)
{
    struct Case {
        uint32_t flags;
        uint32_t black_shows_as;
    };
    // Bit 0x1 is what counts: 0x3 and 0x4001 contain it and drop black, while 0x2 alone does not.
    const Case        cases[] = {{0x0, 0x000000}, {0x2, 0x000000}, {IMAGE_TRANSPARENT, bg}, {0x3, bg}, {0x4001, bg}};
    Bitmaps           bitmaps;
    panelhost::Image& picture = bitmaps.add(1, 3, 1, 0x000000);
    // Almost black, and it must survive in each case: transparency goes by the exact colour and
    // not by a threshold.
    render_test::set_pixel(picture, 1, 0, 0x020202);
    render_test::set_pixel(picture, 2, 0, white);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ELEMENT_STATIC_IMAGE image{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 1, 1, c.flags)};
        Canvas               canvas(5, 3);
        canvas.draw({item(image)}, bitmaps.lookup());
        expect_pixels(canvas,
                      {{1, 1, c.black_shows_as}, {2, 1, 0x020202}, {3, 1, white}, {0, 1, bg}, {4, 1, bg}, {1, 0, bg}});
    }
}

// Draws the same two elements in both orders. The second canvas shows that the order of the list
// decides, since the large red image then covers the small blue one completely.
TEST(drawing_static_image, later_elements_are_on_top)
{
    Bitmaps bitmaps;
    bitmaps.add(1, 4, 4, red);
    bitmaps.add(2, 2, 2, blue);
    ELEMENT_STATIC_IMAGE big{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 0, 0)};
    ELEMENT_STATIC_IMAGE small{header(ELEMENT_TYPE_STATIC_IMAGE, 2, 1, 1)};
    {
        Canvas canvas(4, 4);
        canvas.draw({item(big), item(small)}, bitmaps.lookup());
        expect_pixels(canvas, {{0, 0, red}, {1, 1, blue}, {2, 2, blue}, {3, 3, red}});
    }
    {
        Canvas canvas(4, 4);
        canvas.draw({item(small), item(big)}, bitmaps.lookup());
        expect_pixels(canvas, {{1, 1, red}, {2, 2, red}});
    }
}

// The shown image stands right beside the hidden one, so the test also fails if a hidden element
// ends the drawing or shifts what follows.
TEST(drawing_static_image, hidden_element_alone_is_left_out)
{
    Bitmaps bitmaps;
    bitmaps.add(1, 2, 2, red);
    bitmaps.add(2, 2, 2, blue);
    ELEMENT_STATIC_IMAGE hidden{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 0, 0, IMAGE_HIDDEN)};
    ELEMENT_STATIC_IMAGE shown{header(ELEMENT_TYPE_STATIC_IMAGE, 2, 2, 0)};
    Canvas               canvas(4, 2);
    canvas.draw({item(hidden), item(shown)}, bitmaps.lookup());
    expect_pixels(canvas, {{0, 0, bg}, {1, 1, bg}, {2, 0, blue}, {3, 1, blue}});
}

TEST(drawing_flags, the_item_flags_decide_how_an_element_looks_not_its_record)
{
    // One record, shared as by two instances of a gauge: each item carries
    // the flags its own pass left. A 2 x 2 bitmap, black at its top left.
    Bitmaps           bitmaps;
    panelhost::Image& picture = bitmaps.add(1, 2, 2, 0x808080);
    render_test::set_pixel(picture, 0, 0, 0x000000);
    // Each case gives the record and the item opposite settings, so a painter that read the record
    // would give a wrong colour in at least one of the two pixels checked. The lights are on just
    // where brightness is tested, because without them bright and dimmed look alike.
    struct Case {
        const char* what;
        uint32_t    record_flags, item_flags;
        bool        lights;
        uint32_t    black_corner, grey;
    };
    // clang-format off
    const Case cases[] = {
        {"hidden record, shown item",        IMAGE_HIDDEN,      0,                 false, 0x000000, 0x808080},
        {"shown record, hidden item",        0,                 IMAGE_HIDDEN,      false, bg,       bg},
        {"opaque record, transparent item",  0,                 IMAGE_TRANSPARENT, false, bg,       0x808080},
        {"transparent record, opaque item",  IMAGE_TRANSPARENT, 0,                 false, 0x000000, 0x808080},
        {"bright record, dimmed item",       IMAGE_BRIGHT,      0,                 true,  0x000000, 0x262626},
        {"dimmed record, bright item",       0,                 IMAGE_BRIGHT,      true,  0x000000, 0x808080},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ELEMENT_STATIC_IMAGE image{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 0, 0, c.record_flags)};
        DrawItem             d = item(image);
        // Replaces the flags that item() copied from the record, while the record itself keeps its
        // own.
        d.flags                = c.item_flags;
        Canvas canvas(2, 2);
        canvas.draw({d}, bitmaps.lookup(), c.lights);
        // The dimmed grey is 30 % of the original: 128 x 0.3 = 38.4, which gives 38 or 0x26. Black
        // stays black under dimming.
        expect_pixels(canvas, {{0, 0, c.black_corner}, {1, 1, c.grey}});
    }
}

// ---- needles ------------------------------------------------------------------

// A white needle 4 wide and 20 long drawn pointing up, its pivot at the
// middle of its foot (2, 20), set on the dial at (30, 30).
TEST(drawing_needle, turns_clockwise_about_its_pivot)
{
    struct Case {
        double             value;
        std::vector<Pixel> pixels;
    };
    // Four points 15 pixels from the pivot, well inside the needle's length of 20. Each case
    // expects white where the needle points and background at others of the four, so a needle
    // turned the wrong way fails twice.
    const Pixel above{30, 15, white}, right{45, 30, white}, below{30, 45, white}, left{15, 30, white};
    auto        clear   = [](Pixel p) { return Pixel{p.x, p.y, bg}; };
    // Angles are in degrees with 0 pointing up. 450 is a full turn and 90 more, so it must look
    // like 90.
    const Case  cases[] = {
         {0, {above, clear(right), clear(below), clear(left)}},
         {90, {right, clear(above), clear(below), clear(left)}},
         {180, {below, clear(above), clear(right), clear(left)}},
         {-90, {left, clear(above), clear(right), clear(below)}},
         {450, {right, clear(above)}},
         {nan, {above, clear(right)}}, // a value that is no number is drawn as 0
    };
    Bitmaps bitmaps;
    bitmaps.add(5, 4, 20, white);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ELEMENT_NEEDLE needle{};
        needle.header = header(ELEMENT_TYPE_NEEDLE, 5, 30, 30);
        // The pivot is given in bitmap pixels and lands on the header's position. At 0 the needle
        // therefore covers x 28 to 31 and y 10 to 29.
        needle.offset = {2, 20};
        Canvas canvas(60, 60);
        canvas.draw({item(needle, c.value)}, bitmaps.lookup());
        expect_pixels(canvas, c.pixels);
    }
}

// Turned off the pixel grid, the needle's edges blend into the dial
// (bilinear filtering) instead of stepping between needle and dial.
TEST(drawing_needle, turned_needle_has_smooth_edges)
{
    Bitmaps bitmaps;
    bitmaps.add(5, 4, 20, white);
    ELEMENT_NEEDLE needle{};
    needle.header = header(ELEMENT_TYPE_NEEDLE, 5, 30, 30);
    needle.offset = {2, 20};
    Canvas canvas(60, 60);
    // At 30 degrees no side of the needle runs along the pixel grid, so its edges must cross
    // pixels partly. At a multiple of 90 there would be little to blend.
    canvas.draw({item(needle, 30)}, bitmaps.lookup());
    int blended = 0, solid = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const int r = canvas.red(x, y);
            // The canvas has red 0x40 and the needle 0xFF. The band from 0x50 to 0xF0 leaves out
            // both, with a margin for rounding, so it counts true mixtures.
            blended += r > 0x50 && r < 0xF0;
            solid += r == 0xFF;
        }
    // The bitmap has 80 pixels. The low bounds leave room for differences in filtering, yet fail
    // if the needle is missing, is blurred throughout or has hard edges.
    EXPECT_GT(solid, 20);
    EXPECT_GT(blended, 10);
}

// A needle drawn pointing right, pivot (50, 50), with a table that points it
// up at 0, right at 10 and down at 20.
TEST(drawing_needle, nonlinear_needle_points_at_the_table_points)
{
    // Each entry pairs a dial point with a value. Seen from the centre (50, 50), (50, 10) lies
    // straight up, (90, 50) right and (50, 90) down, and the needle must point along that
    // direction.
    NONLINEARITY table[] = {{{50, 10}, 0.0, 0.0}, {{90, 50}, 10.0, 0.0}, {{50, 90}, 20.0, 0.0}};
    struct Case {
        double             value;
        std::vector<Pixel> pixels;
    };
    const Pixel up{50, 35, white}, right{65, 50, white}, down{50, 65, white}, down_right{57, 57, white};
    auto        clear   = [](Pixel p) { return Pixel{p.x, p.y, bg}; };
    // Value 15 is halfway between 10 and 20, so the needle stands halfway between right and down.
    // The point (57, 57) is about 10 pixels out on that diagonal, within the needle's 20.
    const Case  cases[] = {
         {0, {up, clear(right), clear(down)}},
         {10, {right, clear(up), clear(down)}},
         {20, {down, clear(up), clear(right)}},
         {15, {down_right, clear(right), clear(down)}}, // halfway by angle
         {-5, {up, clear(right)}},                      // held at the first entry
         {30, {down, clear(right)}},                    // held at the last entry
    };
    Bitmaps bitmaps;
    bitmaps.add(5, 20, 4, white);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ELEMENT_NEEDLE needle{};
        needle.header             = header(ELEMENT_TYPE_NEEDLE, 5, 50, 50);
        // The pivot is the middle of the left end, since this bitmap points right when unturned.
        // Value 0 must still point up, so the drawing direction has to be taken into account.
        needle.offset             = {0, 2};
        needle.nonlinearity       = table;
        needle.nonlinearity_count = 3;
        Canvas canvas(100, 100);
        canvas.draw({item(needle, c.value)}, bitmaps.lookup());
        expect_pixels(canvas, c.pixels);
    }
}

// ---- sprites ------------------------------------------------------------------

// Horizon texture 10: 40 x 40, sky above row 20, ground below. Texture 20:
// red left of column 20, green right of it. Their masks (11, 21) open the
// whole 100 x 100 dial; the texture centre sits on the offset (50, 50).
Bitmaps sprite_bitmaps()
{
    Bitmaps           b;
    panelhost::Image& horizon = b.add(10, 40, 40, sky);
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 40; ++x) render_test::set_pixel(horizon, x, y, ground);
    // A mask has the id after its texture, so 10 goes with 11 and 20 with 21. White opens the dial
    // and black closes it.
    b.add(11, 100, 100, white);
    panelhost::Image& split = b.add(20, 40, 40, red);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) render_test::set_pixel(split, x, y, green);
    b.add(21, 100, 100, white);
    return b;
}

// The scales are set to 1 because the zeroed struct would otherwise shrink the texture to nothing
// and cancel shifts and turns. Tests pass 0 here, or set a NaN later, to get a transform that
// cannot be drawn.
ELEMENT_SPRITE sprite(int32_t id, double texture_scale = 1.0)
{
    ELEMENT_SPRITE s{};
    s.header          = header(ELEMENT_TYPE_SPRITE, id, 0, 0);
    s.offset          = {50, 50};
    s.texture_scale_x = texture_scale;
    s.texture_scale_y = texture_scale;
    s.scale_x         = 1.0;
    s.scale_y         = 1.0;
    s.scale_angle     = 1.0;
    return s;
}

TEST(drawing_sprite, shifts_in_its_own_frame_then_turns_counterclockwise)
{
    struct Case {
        const char*        name;
        int32_t            id;
        double             texture_scale, scale_x, scale_y, scale_angle;
        // These become values 0, 1 and 2 of the item: the shift along x, the shift along y and the
        // angle in degrees.
        double             x, y, angle;
        std::vector<Pixel> pixels;
    };
    // clang-format off
    const Case cases[] = {
        {"level", 10, 1, 1, 1, 1, 0, 0, 0, {{50, 47, sky}, {50, 52, ground}}},
        {"pitch shift moves the horizon down", 10, 1, 1, 1, 1, 0, 5, 0, {{50, 53, sky}, {50, 57, ground}}},
        {"shift times its scale", 10, 1, 1, 2, 1, 0, 5, 0, {{50, 58, sky}, {50, 62, ground}}},
        {"shift in texture pixels, scaled with the texture", 10, 2, 1, 1, 1, 0, 5, 0, {{50, 58, sky}, {50, 62, ground}}},
        {"turned 90 counterclockwise: sky on the left", 10, 1, 1, 1, 1, 0, 0, 90, {{47, 50, sky}, {52, 50, ground}}},
        {"the shift turns with it, square to the horizon", 10, 1, 1, 1, 1, 0, 5, 90,
         {{53, 50, sky}, {57, 50, ground}, {53, 10, sky}, {57, 90, ground}}},
        {"negative angle scale turns clockwise", 10, 1, 1, 1, -1, 0, 0, 90, {{52, 50, sky}, {47, 50, ground}}},
        {"horizontal shift", 20, 1, 2, 1, 1, 5, 0, 0, {{58, 50, red}, {62, 50, green}}},
        {"horizontal shift, turned half round", 20, 1, 1, 1, 1, 5, 0, 180, {{43, 50, green}, {47, 50, red}}},
        {"edge pixels continue beyond the texture", 10, 0.1, 1, 1, 1, 0, 0, 0,
         {{2, 2, sky}, {97, 2, sky}, {2, 97, ground}, {97, 97, ground}}},
        {"a shift far beyond the dial shows the edge colour", 10, 1, 1, 1, 1, 0, 1e300, 0, {{50, 97, sky}, {50, 2, sky}}},
    };
    // clang-format on
    const Bitmaps bitmaps = sprite_bitmaps();
    // The boundary between the two colours starts at 50 and the pixels are checked on either side
    // of it. A shift of 5 with scale 2 moves it to 60, so 58 is still sky and 62 is ground;
    // texture scale 2 does the same. Turned half round, a shift of 5 to the right ends up on the
    // left: the boundary is at 45 with the colours swapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ELEMENT_SPRITE s = sprite(c.id, c.texture_scale);
        s.scale_x        = c.scale_x;
        s.scale_y        = c.scale_y;
        s.scale_angle    = c.scale_angle;
        Canvas canvas(100, 100);
        canvas.draw({item(s, c.x, c.y, c.angle)}, bitmaps.lookup());
        expect_pixels(canvas, c.pixels);
    }
}

TEST(drawing_sprite, shows_only_through_its_mask)
{
    Bitmaps bitmaps = sprite_bitmaps();
    // Open only on the left half.
    panelhost::Image& mask = bitmaps.images[11];
    // Black closes the mask for x from 50 on. The texture covers x 30 to 69, so without a mask
    // both colours would reach into this half.
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) render_test::set_pixel(mask, x, y, 0x000000);
    ELEMENT_SPRITE s = sprite(10);
    Canvas         canvas(100, 100);
    canvas.draw({item(s)}, bitmaps.lookup());
    expect_pixels(canvas, {{20, 30, sky}, {20, 70, ground}, {80, 30, bg}, {80, 70, bg}});
}

// The mask's top left sits on the position; the texture centre sits on the
// offset, a dial point of its own (not one relative to the position).
TEST(drawing_sprite, mask_at_the_position_texture_centred_on_the_offset_point)
{
    Bitmaps bitmaps = sprite_bitmaps();
    // Replaces the full-size mask under the same id with one that covers 50 to 99 from its new
    // position.
    bitmaps.add(11, 50, 50, white);
    ELEMENT_SPRITE s  = sprite(10);
    s.header.position = {50, 50};
    Canvas canvas(100, 100);
    canvas.draw({item(s)}, bitmaps.lookup());
    // (52, 52) tells the two readings apart. With the texture centre at (50, 50) it lies just
    // below the horizon and is ground; were the offset counted from the position, the centre would
    // be (100, 100) and the pixel would be sky.
    expect_pixels(canvas, {{25, 25, bg}, {75, 25, bg}, {25, 75, bg}, {52, 52, ground}, {75, 75, ground}});
}

// ---- moving images --------------------------------------------------------------

// Strip 30: 100 x 10 in bands of 25 (red, green, blue, white) behind a
// 50 x 10 window (31) at (10, 0). Strip 40: 10 x 40, red above row 20 and
// blue below, behind a 10 x 20 window (41) at (60, 0).
Bitmaps strip_bitmaps()
{
    Bitmaps           b;
    panelhost::Image& strip   = b.add(30, 100, 10, red);
    const uint32_t    bands[] = {red, green, blue, white};
    // Bands of 25 are half the window's width, so the window shows exactly two neighbouring bands
    // at the positions tested.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) render_test::set_pixel(strip, x, y, bands[x / 25]);
    b.add(31, 50, 10, white);
    panelhost::Image& tape = b.add(40, 10, 40, red);
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 10; ++x) render_test::set_pixel(tape, x, y, blue);
    b.add(41, 10, 20, white);
    return b;
}

TEST(drawing_moving_image, window_shows_the_image_from_the_value_fraction)
{
    // The image can travel its width less the window's, 100 - 50 = 50 pixels. At f = 0.5 the
    // window shows columns 25 to 74, which begin green and end blue; at f = 1 it shows 50 to 99,
    // blue and white. For a reversed range f is still (v - min) / (max - min), so v = 0 between
    // 100 and 0 gives 1.
    struct Case {
        const char* name;
        double      v, min, max;
        uint32_t    first, last; // the window's first and last column
    };
    const Case cases[] = {
        {"f = 0", 0, 0, 100, red, green},
        {"f = 0.5", 50, 0, 100, green, blue},
        {"f = 1", 100, 0, 100, blue, white},
        {"held at 1 above the range", 150, 0, 100, blue, white},
        {"held at 0 below the range", -10, 0, 100, red, green},
        {"no movement when min = max", 7, 5, 5, red, green},
        {"reversed range, at its min", 100, 100, 0, red, green},
        {"reversed range, at its max", 0, 100, 0, blue, white},
    };
    const Bitmaps bitmaps = strip_bitmaps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // min_y and max_y stay 0, which is the case without movement, so the strip moves along x
        // alone.
        ELEMENT_MOVING_IMAGE strip{};
        strip.header = header(ELEMENT_TYPE_MOVING_IMAGE, 30, 10, 0);
        strip.min_x  = c.min;
        strip.max_x  = c.max;
        Canvas canvas(70, 10);
        canvas.draw({item(strip, c.v, 0)}, bitmaps.lookup());
        // The window covers columns 10 to 59. The columns just outside must stay background, as
        // the strip is twice as wide as its window.
        expect_pixels(canvas, {{10, 5, c.first}, {59, 5, c.last}, {9, 5, bg}, {60, 5, bg}});
    }
}

TEST(drawing_moving_image, vertical_axis_moves_the_tape)
{
    const Bitmaps bitmaps = strip_bitmaps();
    // The travel is 40 - 20 = 20 rows, so the two ends of the range show the red half and the blue
    // half with nothing of the other.
    for (double v : {0.0, 225.0}) {
        SCOPED_TRACE(v);
        ELEMENT_MOVING_IMAGE tape{};
        tape.header = header(ELEMENT_TYPE_MOVING_IMAGE, 40, 60, 0);
        tape.min_y  = 0;
        tape.max_y  = 225;
        Canvas canvas(70, 30);
        canvas.draw({item(tape, 0, v)}, bitmaps.lookup());
        const uint32_t shown = v == 0 ? red : blue;
        expect_pixels(canvas, {{60, 0, shown}, {69, 19, shown}, {65, 20, bg}, {59, 10, bg}});
    }
}

// ---- sliders and icons ----------------------------------------------------------

TEST(drawing_slider, bitmap_shifted_by_value_times_scale)
{
    struct Case {
        double x, y;
        int    left, top;
    };
    // The expected corner is the position plus value times scale: 10 + 3 x 2 = 16 across and 10 -
    // 2 x 1.5 = 7 down. Different scales for x and y make a mix-up of the axes show.
    const Case cases[] = {{0, 0, 10, 10}, {3, -2, 16, 7}, {-2, 4, 6, 16}};
    Bitmaps    bitmaps;
    bitmaps.add(50, 4, 4, white);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ELEMENT_SLIDER slider{};
        slider.header  = header(ELEMENT_TYPE_SLIDER, 50, 10, 10);
        slider.scale_x = 2.0;
        slider.scale_y = 1.5;
        Canvas canvas(30, 30);
        canvas.draw({item(slider, c.x, c.y)}, bitmaps.lookup());
        // Two opposite corners must be white and the pixels next to the edges background, which
        // fixes the bitmap's size as well as its place.
        expect_pixels(canvas, {{c.left, c.top, white},
                               {c.left + 3, c.top + 3, white},
                               {c.left - 1, c.top, bg},
                               {c.left + 4, c.top, bg},
                               {c.left, c.top - 1, bg},
                               {c.left, c.top + 4, bg}});
    }
}

TEST(drawing_icon, value_picks_the_picture)
{
    // The value loses its fraction towards zero, so 2.9 picks picture 2 and -0.5 picks picture 0,
    // while 3 of 3 and -1 draw nothing. An icon with a single picture shows it for both 0 and 1.
    struct Case {
        int32_t  pictures;
        double   value;
        uint32_t shown;
    };
    // clang-format off
    const Case cases[] = {
        {3, 0, red}, {3, 1, green},  {3, 2, blue}, {3, 2.9, blue}, {3, -0.5, red}, {3, 3, bg},
        {3, -1, bg}, {1, 0, red},    {1, 1, red},  {1, 2, bg},     {1, -1, bg},
    };
    // clang-format on
    Bitmaps bitmaps;
    bitmaps.add(60, 2, 2, red);
    // Pictures have consecutive ids from the icon's own. All three exist even for the one-picture
    // cases, so value 1 would come out green if it were taken as an index there.
    bitmaps.add(61, 2, 2, green);
    bitmaps.add(62, 2, 2, blue);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictures << " pictures, value " << c.value);
        ELEMENT_ICON icon{};
        icon.header        = header(ELEMENT_TYPE_ICON, 60, 1, 1);
        icon.picture_count = c.pictures;
        Canvas canvas(4, 4);
        canvas.draw({item(icon, c.value)}, bitmaps.lookup());
        expect_pixels(canvas, {{1, 1, c.shown}, {2, 2, c.shown}, {0, 0, bg}, {3, 3, bg}});
    }
}

// ---- missing bitmaps and values that cannot be drawn -------------------------------

TEST(drawing_missing_bitmaps, element_is_skipped_and_the_rest_drawn)
{
    Bitmaps bitmaps = sprite_bitmaps();
    bitmaps.images.erase(11); // the horizon's mask
    bitmaps.add(30, 100, 10, white);
    bitmaps.add(2, 2, 2, blue);
    ELEMENT_STATIC_IMAGE absent{header(ELEMENT_TYPE_STATIC_IMAGE, 90, 0, 0)};
    ELEMENT_STATIC_IMAGE no_bitmap{header(ELEMENT_TYPE_STATIC_IMAGE, -1, 0, 0)};
    ELEMENT_NEEDLE       needle{};
    needle.header                 = header(ELEMENT_TYPE_NEEDLE, 91, 50, 50);
    ELEMENT_SPRITE       maskless = sprite(10);
    ELEMENT_MOVING_IMAGE strip{}; // image 30 without its mask 31
    strip.header = header(ELEMENT_TYPE_MOVING_IMAGE, 30, 0, 0);
    ELEMENT_SLIDER slider{};
    slider.header = header(ELEMENT_TYPE_SLIDER, 92, 0, 0);
    ELEMENT_ICON icon{};
    // Value 1 picks id 93 + 1 = 94, the bitmap whose pixels are cut short below.
    icon.header        = header(ELEMENT_TYPE_ICON, 93, 0, 0);
    icon.picture_count = 2;
    // 10 x 10 needs 100 pixels and 50 remain, while width and height still claim the full size.
    // Drawing it would read past the end of the vector.
    bitmaps.add(94, 10, 10, red).pixels.resize(50); // pixels short of its size
    ELEMENT_STATIC_IMAGE short_pixels{header(ELEMENT_TYPE_STATIC_IMAGE, 94, 0, 0)};
    // Bitmap 2 does exist, so the unknown type alone must cause the skip. If it were drawn, blue
    // would show at (0, 0).
    ELEMENT_STATIC_IMAGE unknown_kind{header(99, 2, 0, 0)};
    // Comes last in the list and far from the others, so its blue pixels prove that none of the
    // items before it stopped the drawing.
    ELEMENT_STATIC_IMAGE last{header(ELEMENT_TYPE_STATIC_IMAGE, 2, 98, 98)};
    // clang-format off
    std::vector<DrawItem> items = {item(absent),   item(no_bitmap), item(needle),       item(maskless), item(strip),
                                   item(slider),   item(icon, 1),   item(short_pixels), item(unknown_kind),
                                   DrawItem{},     item(last)};
    // clang-format on
    Canvas canvas(100, 100);
    canvas.draw(items, bitmaps.lookup());
    expect_pixels(canvas, {{0, 0, bg}, {5, 5, bg}, {50, 50, bg}, {97, 97, bg}, {98, 98, blue}, {99, 99, blue}});
}

TEST(drawing_missing_bitmaps, a_transform_that_cannot_be_drawn_leaves_the_rest)
{
    Bitmaps bitmaps = sprite_bitmaps();
    bitmaps.add(2, 2, 2, blue);
    // A zero or NaN scale gives a matrix that cannot be inverted. Cairo puts a context that is
    // given one into an error state and ignores later drawing on it, so such an element has to be
    // caught before the matrix is set; the blue image drawn last shows that it was.
    ELEMENT_SPRITE flat       = sprite(10, 0.0); // a zero texture scale
    ELEMENT_SPRITE no_number  = sprite(10);
    no_number.texture_scale_x = nan;
    ELEMENT_STATIC_IMAGE last{header(ELEMENT_TYPE_STATIC_IMAGE, 2, 98, 98)};
    Canvas               canvas(100, 100);
    canvas.draw({item(flat), item(no_number), item(last)}, bitmaps.lookup());
    expect_pixels(canvas, {{50, 50, bg}, {2, 2, bg}, {98, 98, blue}});
}

// ---- panel lights ------------------------------------------------------------------

TEST(drawing_lights, night_look_tints_lit_keeps_bright_dims_the_rest)
{
    struct Case {
        bool     lights;
        uint32_t flags;
        uint32_t shown; // a 200, 200, 200 grey
    };
    // clang-format off
    const Case cases[] = {
        {false, 0x0, 0xC8C8C8},    {false, 0x4000, 0xC8C8C8}, {false, 0x4, 0xC8C8C8},
        {true, 0x0, 0x3C3C3C},     // dimmed to 30 %
        {true, 0x3, 0x3C3C3C},     {true, 0x80, 0x3C3C3C},
        {true, 0x4, 0xC8C8C8},     // bright: undimmed
        {true, 0x4000, 0xC8985C},  // lamp tint 1.00, 0.76, 0.46
        {true, 0x4003, 0xC8985C},  {true, 0x4004, 0xC8985C},
    };
    // clang-format on
    Bitmaps bitmaps;
    bitmaps.add(1, 2, 2, 0xC8C8C8);
    // 200 x 0.3 = 60 is 0x3C. The lamp tint gives 200, 152 and 92, which is C8 98 5C. For 0x4004
    // the tint wins over bright, and 0x80 changes nothing. With the lights off the flags have no
    // effect on the colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lights " << c.lights << ", flags " << c.flags);
        ELEMENT_STATIC_IMAGE image{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 0, 0, c.flags)};
        Canvas               canvas(3, 3);
        canvas.draw({item(image)}, bitmaps.lookup(), c.lights);
        expect_pixels(canvas, {{0, 0, c.shown}, {1, 1, c.shown}, {2, 2, bg}});
    }
}

TEST(drawing_lights, string_colours_follow_the_night_look)
{
    struct Case {
        bool     lights;
        uint32_t flags;
        uint32_t shown;
    };
    // The colour goes through the same rules as a bitmap's pixels: 200, 100, 0 dims to 60, 30, 0
    // and is tinted to 200, 76, 0.
    const Case cases[] = {
        {false, 0x0, 0xC86400}, {true, 0x0, 0x3C1E00}, {true, 0x4, 0xC86400}, {true, 0x4000, 0xC84C00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lights " << c.lights << ", flags " << c.flags);
        ELEMENT_STRING text{};
        // A string needs no bitmap, hence the id -1 and the empty store. With no text set, the box
        // filled with its background colour is what can be checked.
        text.header   = header(ELEMENT_TYPE_STRING, -1, 0, 0, c.flags);
        text.box      = {10, 10};
        text.bg_color = GAUGE_RGB(200, 100, 0);
        Canvas canvas(12, 12);
        // The lookup keeps a pointer to its Bitmaps. The temporary lives until the end of this
        // statement, which covers the draw, but a lookup stored from it for later use would
        // dangle.
        canvas.draw({item(text)}, Bitmaps().lookup(), c.lights);
        expect_pixels(canvas, {{0, 0, c.shown}, {9, 9, c.shown}, {10, 10, bg}});
    }
}

// ---- PNG ---------------------------------------------------------------------------

TEST(render_png, writes_the_drawn_gauge_on_a_clear_surface)
{
    Bitmaps bitmaps;
    bitmaps.add(1, 2, 2, red);
    ELEMENT_STATIC_IMAGE image{header(ELEMENT_TYPE_STATIC_IMAGE, 1, 1, 1)};
    const std::string    path = testing::TempDir() + "render_png_gauge.png";
    std::string          error;
    // The 2 x 2 image at (1, 1) leaves a border on the 4 x 3 surface, so both drawn and untouched
    // pixels can be read back.
    ASSERT_TRUE(panelhost::render_gauge_png({item(image)}, bitmaps.lookup(), {}, 4, 3, path, error)) << error;

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns a surface in an error state, not null, when it cannot load a file. Going on
    // would read pixels from a surface that has none, so the test stops here.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 4);
    EXPECT_EQ(cairo_image_surface_get_height(png), 3);
    const unsigned char* data   = cairo_image_surface_get_data(png);
    const int            stride = cairo_image_surface_get_stride(png);
    // Rows are stride bytes apart, which may be more than width x 4. Alpha is kept here, unlike in
    // Canvas::rgb, because the untouched pixels must be fully clear and not merely black.
    auto                 argb   = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    EXPECT_EQ(argb(1, 1), 0xFFFF0000u);
    EXPECT_EQ(argb(2, 2), 0xFFFF0000u);
    EXPECT_EQ(argb(0, 0), 0x00000000u);
    EXPECT_EQ(argb(3, 2), 0x00000000u);
    // data points into the surface, so the pixel checks have to come before this.
    cairo_surface_destroy(png);
}

TEST(render_png, reports_what_it_cannot_do)
{
    std::string error;
    EXPECT_FALSE(panelhost::render_gauge_png({}, Bitmaps().lookup(), {}, 4, 4, "/nonexistent-folder/gauge.png", error));
    // rfind with position 0 tests for a prefix. What follows the colon is the reason for the
    // failure and is not fixed by the test.
    EXPECT_EQ(error.rfind("cannot write /nonexistent-folder/gauge.png: ", 0), 0u) << error;

    // The folder is one that can be written to, so the refusal comes from the zero width. The same
    // error string is used again, so the full comparison below also shows that the earlier message
    // was replaced and not added to.
    EXPECT_FALSE(panelhost::render_gauge_png({}, Bitmaps().lookup(), {}, 0, 4, testing::TempDir() + "x.png", error));
    EXPECT_EQ(error, "cannot draw a gauge of 0 x 4 pixels");
}

} // namespace
