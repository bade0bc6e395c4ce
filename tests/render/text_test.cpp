// The text of string elements: Windows-1252 bytes, box, colours, placement
// by the DrawText flags, shrinking to fit, and the faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/core/encoding.h"
#include "panelhost/draw/render.h"
#include "panelhost/draw/text.h"
#include "tests/render/canvas.h"

namespace {

using panelhost::DrawItem;
using render_test::Bitmaps;
using render_test::Canvas;

// Compared with Canvas::rgb(), whose values read 0xRRGGBB, not in the COLORREF order of the
// element's colours.
constexpr uint32_t bg = Canvas::background;

// Where red text left its ink: the pixels whose red stands well above the
// grey and near-black grounds.
struct Ink {
    int count = 0;
    // The limits start inverted, so the first ink pixel sets all four. Without ink they stay that
    // way, and a check such as max_x <= 69 passes on -1; tests that rely on such limits need to
    // check count as well.
    int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    // The + 1 takes the far edge of the last pixel: ink in columns 47 to 52 has its centre at (47
    // + 52 + 1) / 2 = 50.0, the middle of a canvas 100 wide.
    double centre_x() const { return (min_x + max_x + 1) / 2.0; }
    double centre_y() const { return (min_y + max_y + 1) / 2.0; }
};

// The whole canvas is scanned, not just the element's box, so ink that strays outside the box
// widens the limits. Faint edge pixels with red of 0x90 or less are not counted, so the limits can
// lie slightly inside the drawn shape.
Ink ink_of(const Canvas& canvas)
{
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.red(x, y) > 0x90) {
                ++ink.count;
                ink.min_x = std::min(ink.min_x, x);
                ink.max_x = std::max(ink.max_x, x);
                ink.min_y = std::min(ink.min_y, y);
                ink.max_y = std::max(ink.max_y, y);
            }
    return ink;
}

// A string element as the gauges have them: "Quartz", red on near-black.
ELEMENT_STRING text_element(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t draw_text_flags)
{
    ELEMENT_STRING e{};
    e.header.element_type = ELEMENT_TYPE_STRING;
    e.header.resource_id = -1;
    e.header.position = {x, y};
    e.header.image_flags = 7;
    e.box = {w, h};
    e.fg_color = GAUGE_RGB(255, 0, 0);
    // Near-black rather than black: the flags above include 0x1, with which a pure black ground is
    // not drawn at all, as the background test shows.
    e.bg_color = GAUGE_RGB(2, 2, 2);
    e.font_name = "Quartz";
    e.font_weight = 400;
    e.draw_text_flags = draw_text_flags;
    return e;
}

// The item points into e and doesn't own it, so e must outlive the item. The flags are copied
// here: a later change to e.header.image_flags does not reach d.flags, and tests that vary them do
// so before this call.
DrawItem text_item(const ELEMENT_STRING& e, const std::string& text)
{
    DrawItem d;
    d.element = &e.header;
    d.flags = e.header.image_flags;
    d.text = text;
    return d;
}

// Every call has a canvas of its own, so the ink returned comes from this text alone and two
// results can be compared.
Ink draw_text(int canvas_w, int canvas_h, const ELEMENT_STRING& e, const std::string& text)
{
    Canvas canvas(canvas_w, canvas_h);
    canvas.draw({text_item(e, text)}, Bitmaps().lookup());
    return ink_of(canvas);
}

TEST(string_text, windows_1252_bytes_become_unicode)
{
    struct Case {
        uint8_t byte;
        char32_t character;
    };
    // Windows-1252 differs from Unicode in 0x80 to 0x9F, hence the many cases there. The bytes it
    // leaves undefined, 0x81 and 0x8D here, keep their number as a control character; from 0xA0
    // on, byte and code point are equal.
    const Case cases[] = {
        {0x20, U' '},     {0x41, U'A'},     {0x7E, U'~'},     {0x80, U'\u20AC'}, {0x81, 0x81},
        {0x85, U'\u2026'}, {0x8A, U'\u0160'}, {0x8D, 0x8D},     {0x92, U'\u2019'}, {0x96, U'\u2013'},
        {0x9F, U'\u0178'}, {0xA0, 0xA0},     {0xB0, U'\u00B0'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'},
    };
    // The cast prints the failing byte as a number; a uint8_t would be streamed as a character.
    for (const Case& c : cases) EXPECT_EQ(panelhost::cp1252_to_unicode(c.byte), c.character) << int(c.byte);
    EXPECT_EQ(panelhost::decode_cp1252("KVX 005\xB0 \x80"), U"KVX 005\u00B0 \u20AC");
}

TEST(string_text, background_fills_the_box_in_its_colorref_colour)
{
    struct Case {
        uint32_t flags;
        uint32_t colorref;
        uint32_t inside;
    };
    const Case cases[] = {
        {0x0, 0x00FF0000, 0x0000FF},     // COLORREF 0x00BBGGRR: blue
        {0x0, 0x000000FF, 0xFF0000},     // red
        {0x0, 0x00000000, 0x000000},     // black, drawn without transparency
        {0x1, 0x00000000, bg},           // black with transparency: not drawn
        {0x7, 0x00020202, 0x020202},     // near-black is drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", colour " << c.colorref);
        ELEMENT_STRING e = text_element(10, 5, 60, 20, 0x25);
        e.header.image_flags = c.flags;
        e.bg_color = c.colorref;
        Canvas canvas(80, 30);
        // Empty text leaves only the ground to look at, and shows that the box is filled even
        // without characters.
        canvas.draw({text_item(e, "")}, Bitmaps().lookup());
        // A box at (10, 5) of 60 x 20 covers columns 10 to 69 and rows 5 to 24. Two opposite
        // corners are checked, then the next pixel beyond each of the four sides, so a box one
        // pixel too large or too small fails.
        EXPECT_EQ(canvas.rgb(10, 5), c.inside);
        EXPECT_EQ(canvas.rgb(69, 24), c.inside);
        EXPECT_EQ(canvas.rgb(9, 5), bg);
        EXPECT_EQ(canvas.rgb(70, 24), bg);
        EXPECT_EQ(canvas.rgb(10, 4), bg);
        EXPECT_EQ(canvas.rgb(69, 25), bg);
    }
}

TEST(string_text, text_colour_inside_the_box_and_none_outside)
{
    ELEMENT_STRING e = text_element(10, 5, 60, 20, 0x25);
    Canvas canvas(80, 30);
    canvas.draw({text_item(e, "KVX 88")}, Bitmaps().lookup());
    const Ink ink = ink_of(canvas);
    // Must come before the limits below, which would all hold for a canvas without ink.
    ASSERT_GT(ink.count, 50);
    EXPECT_GE(ink.min_x, 10);
    EXPECT_LE(ink.max_x, 69);
    EXPECT_GE(ink.min_y, 5);
    EXPECT_LE(ink.max_y, 24);
    // Ink also counts pixels blended with the ground, so one pixel of exactly the text colour is
    // looked for separately.
    bool full_colour = false;
    for (int y = 5; y < 25; ++y)
        for (int x = 10; x < 70; ++x) full_colour = full_colour || canvas.rgb(x, y) == 0xFF0000;
    EXPECT_TRUE(full_colour) << "no pixel in the text colour RGB(255, 0, 0)";
}

TEST(string_text, glyph_height_fills_the_box_height)
{
    // The box covers rows 5 to 24, and one row of slack is left at either end. It is wide enough
    // for a single digit to keep its full height.
    const Ink ink = draw_text(100, 30, text_element(0, 5, 100, 20, 0x25), "8");
    EXPECT_LE(ink.min_y, 6);
    EXPECT_GE(ink.max_y, 23);
}

TEST(string_text, placed_across_by_the_draw_text_flags)
{
    struct Case {
        uint32_t flags;
        double centre_low, centre_high;
    };
    // One 20-pixel digit is about 12 pixels of ink in a cell of 16.
    const Case cases[] = {
        {0x20, 0, 16},    // left
        {0x21, 47, 53},   // DT_CENTER
        {0x22, 84, 100},  // DT_RIGHT
        {0x25, 47, 53},   // DT_CENTER | DT_VCENTER
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Ink ink = draw_text(100, 20, text_element(0, 0, 100, 20, c.flags), "8");
        EXPECT_GE(ink.centre_x(), c.centre_low);
        EXPECT_LE(ink.centre_x(), c.centre_high);
    }
    // The centre ranges are wide for left and right, so the ink's outer edge is checked too:
    // within the last 7 columns for DT_RIGHT, the first 7 for left.
    const Ink right = draw_text(100, 20, text_element(0, 0, 100, 20, 0x22), "8");
    EXPECT_GE(right.max_x, 93);
    const Ink left = draw_text(100, 20, text_element(0, 0, 100, 20, 0x20), "8");
    EXPECT_LE(left.min_x, 6);
}

// Eight digits in a 40 x 30 box are shrunk to about 6 pixels high, which
// leaves room to place them down the box.
TEST(string_text, placed_down_by_the_draw_text_flags_on_a_single_line)
{
    struct Case {
        uint32_t flags;
        double centre_low, centre_high;
    };
    // With ink about 6 pixels high in 30, the centre should be near 3 at the top, 15 in the middle
    // and 27 at the bottom; each range allows 3 pixels either way.
    const Case cases[] = {
        {0x20, 0, 6},     // top
        {0x24, 12, 18},   // DT_VCENTER
        {0x28, 24, 30},   // DT_BOTTOM
        {0x04, 0, 6},     // DT_VCENTER without DT_SINGLELINE: top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Ink ink = draw_text(40, 30, text_element(0, 0, 40, 30, c.flags), "88888888");
        ASSERT_GT(ink.count, 0);
        // At full height the ink would fill the box and its centre would say nothing about
        // placement.
        EXPECT_LE(ink.max_y - ink.min_y, 8);
        EXPECT_GE(ink.centre_y(), c.centre_low);
        EXPECT_LE(ink.centre_y(), c.centre_high);
    }
}

TEST(string_text, text_wider_than_the_box_is_shrunk_to_fit)
{
    // At full height twenty cells of 16 pixels would need 320, but the box has 100. Scaled by 100
    // / 320, the 20-pixel digits become about 6 pixels high.
    const Ink ink = draw_text(120, 20, text_element(10, 0, 100, 20, 0x25), std::string(20, '8'));
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(ink.max_y - ink.min_y, 7);  // not clipped at full height
    EXPECT_GE(ink.max_x - ink.min_x, 90); // but as wide as the box
    EXPECT_GE(ink.min_x, 10);
    EXPECT_LE(ink.max_x, 109);
}

// The segment face keeps a whole cell for a space, so padded readouts keep
// their columns: " 8" ends where "88" ends.
TEST(string_text, space_takes_a_display_cell)
{
    const Ink padded = draw_text(100, 20, text_element(0, 0, 100, 20, 0x20), " 8");
    const Ink two = draw_text(100, 20, text_element(0, 0, 100, 20, 0x20), "88");
    EXPECT_EQ(padded.max_x, two.max_x);
    // The missing first digit moves the left edge by about one cell of 16 pixels; more than 10 is
    // enough to tell that from no shift.
    EXPECT_GT(padded.min_x, two.min_x + 10);
}

TEST(string_text, characters_from_either_face_and_controls_draw_nothing)
{
    struct Case {
        const char* name;
        std::string text;
        bool ink;
    };
    // The last case passes its length, 4, to keep the digits after the NUL in the string; built
    // from the pointer alone it would be empty and prove nothing. The text must end at that NUL
    // although the string goes on.
    const Case cases[] = {
        {"degree sign", "\xB0", true},
        {"euro sign from the fallback face", "\x80", true},
        {"'#' from the fallback face", "#", true},
        {"lower case", "abc", true},
        {"undefined byte is a control", "\x81", false},
        {"controls", "\x01\x02\t\r", false},
        {"spaces", "   ", false},
        {"nothing after the end of the text", std::string("\0" "888", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ink ink = draw_text(60, 20, text_element(0, 0, 60, 20, 0x25), c.text);
        EXPECT_EQ(ink.count > 0, c.ink) << ink.count;
    }
}

TEST(string_text, lines_break_only_without_single_line)
{
    // Two lines of 20 pixels fill the 40-pixel height, so ink must come near both the top and the
    // bottom. The width limit rules out both digits standing side by side.
    const Ink lines = draw_text(20, 40, text_element(0, 0, 20, 40, 0x01), "8\n8");
    EXPECT_LE(lines.min_y, 4);
    EXPECT_GE(lines.max_y, 36);
    EXPECT_LE(lines.max_x - lines.min_x, 16); // one digit wide

    // DT_SINGLELINE is set, so the newline neither breaks the line nor draws anything.
    const Ink single = draw_text(20, 40, text_element(0, 0, 20, 40, 0x21), "8\n8");
    EXPECT_LE(single.max_y, 16); // "88" shrunk to the width, at the top
}

TEST(string_text, without_font_files_nothing_is_drawn)
{
    // Loading fails softly: the pair exists but has no faces, and draw() reports false instead of
    // drawing.
    auto fonts = panelhost::FontPair::load("/nonexistent/primary.ttf", "", true);
    ASSERT_NE(fonts, nullptr);
    EXPECT_FALSE(fonts->has_faces());
    Canvas canvas(40, 20);
    // Red, so that anything drawn by mistake would be counted by ink_of().
    cairo_set_source_rgb(canvas.cr(), 1, 0, 0);
    EXPECT_FALSE(fonts->draw(canvas.cr(), U"88", panelhost::TextBox{0, 0, 40, 20}, 0x25));
    EXPECT_EQ(ink_of(canvas).count, 0);
}

TEST(string_text, quartz_maps_to_installed_faces)
{
    const panelhost::FontPair* quartz = panelhost::fonts_for("Quartz", 400);
    ASSERT_NE(quartz, nullptr);
    EXPECT_TRUE(quartz->has_faces());
    // The same pointer is expected: case is ignored in the name, and a null name gives the Quartz
    // pair. For weight 700 a pair must exist, but whether it is a different one is left open.
    EXPECT_EQ(panelhost::fonts_for("quartz", 400), quartz);
    EXPECT_EQ(panelhost::fonts_for(nullptr, 400), quartz);
    EXPECT_NE(panelhost::fonts_for("Quartz", 700), nullptr);
}

} // namespace
