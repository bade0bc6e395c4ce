// The text of string elements: Windows-1252 bytes, box, colours, the glyph
// cell fixed by the element, placement by the DrawText flags, clipping, the
// decimal point, and which face draws what.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panelhost/core/encoding.h"
#include "panelhost/draw/render.h"
#include "panelhost/draw/text.h"
#include "tests/panelhost/draw/canvas.h"

namespace {

using panelhost::DrawItem;
using render_test::Bitmaps;
using render_test::Canvas;

using render_test::bg;

// Where red text left its ink: the pixels whose red stands well above the
// grey and near-black grounds.
struct Ink {
    int    count = 0;
    int    min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    double centre_x() const { return (min_x + max_x + 1) / 2.0; }
    double centre_y() const { return (min_y + max_y + 1) / 2.0; }
};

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

// A string element as the gauges have them: "Quartz", red on near-black,
// its box `characters` cells wide.
ELEMENT_STRING text_element(int32_t x, int32_t y, int32_t w, int32_t h, int32_t characters, uint32_t draw_text_flags)
{
    ELEMENT_STRING e{};
    e.header.element_type = ELEMENT_TYPE_STRING;
    e.header.resource_id  = -1;
    e.header.position     = {x, y};
    e.header.image_flags  = 7;
    e.box                 = {w, h};
    e.char_count          = characters;
    e.fg_color            = GAUGE_RGB(255, 0, 0);
    e.bg_color            = GAUGE_RGB(2, 2, 2);
    e.font_name           = "Quartz";
    e.font_weight         = 400;
    e.draw_text_flags     = draw_text_flags;
    return e;
}

DrawItem text_item(const ELEMENT_STRING& e, const std::string& text)
{
    DrawItem d;
    d.element = &e.header;
    d.flags   = e.header.image_flags;
    d.text    = text;
    return d;
}

Ink draw_text(int canvas_w, int canvas_h, const ELEMENT_STRING& e, const std::string& text)
{
    Canvas canvas(canvas_w, canvas_h);
    canvas.draw({text_item(e, text)}, Bitmaps().lookup());
    return ink_of(canvas);
}

// Which pixels of a rectangle of the canvas the text lit (red above 0x90),
// row by row.
std::vector<bool> lit(const Canvas& canvas, int x, int y, int w, int h)
{
    std::vector<bool> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(canvas.red(i, j) > 0x90);
    return out;
}

// The lit pixels of one rectangle of the element's text.
std::vector<bool> lit_in(const ELEMENT_STRING& e, const std::string& text, int x, int y, int w, int h)
{
    Canvas canvas(std::max(e.header.position.x + e.box.w + 10, x + w),
                  std::max(e.header.position.y + e.box.h + 10, y + h));
    canvas.draw({text_item(e, text)}, Bitmaps().lookup());
    return lit(canvas, x, y, w, h);
}

int count(const std::vector<bool>& pixels) { return int(std::count(pixels.begin(), pixels.end(), true)); }

// Pixels lit in `a` and dark in `b`.
int lit_only_in(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) n += a[k] && !b[k];
    return n;
}

TEST(string_text, windows_1252_bytes_become_unicode)
{
    struct Case {
        uint8_t  byte;
        char32_t character;
    };
    // clang-format off
    const Case cases[] = {
        {0x20, U' '},     {0x41, U'A'},     {0x7E, U'~'},     {0x80, U'\u20AC'}, {0x81, 0x81},
        {0x85, U'\u2026'}, {0x8A, U'\u0160'}, {0x8D, 0x8D},     {0x92, U'\u2019'}, {0x96, U'\u2013'},
        {0x9F, U'\u0178'}, {0xA0, 0xA0},     {0xB0, U'\u00B0'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'},
    };
    // clang-format on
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
    // clang-format off
    const Case cases[] = {
        {0x0, 0x00FF0000, 0x0000FF},     // COLORREF 0x00BBGGRR: blue
        {0x0, 0x000000FF, 0xFF0000},     // red
        {0x0, 0x00000000, 0x000000},     // black, drawn without transparency
        {0x1, 0x00000000, bg},           // black with transparency: not drawn
        {0x7, 0x00020202, 0x020202},     // near-black is drawn
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", colour " << c.colorref);
        ELEMENT_STRING e     = text_element(10, 5, 60, 20, 6, 0x25);
        e.header.image_flags = c.flags;
        e.bg_color           = c.colorref;
        Canvas canvas(80, 30);
        canvas.draw({text_item(e, "")}, Bitmaps().lookup());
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
    ELEMENT_STRING e = text_element(10, 5, 60, 20, 6, 0x25);
    Canvas         canvas(80, 30);
    canvas.draw({text_item(e, "KVX 88")}, Bitmaps().lookup());
    const Ink ink = ink_of(canvas);
    ASSERT_GT(ink.count, 50);
    EXPECT_GE(ink.min_x, 10);
    EXPECT_LE(ink.max_x, 69);
    EXPECT_GE(ink.min_y, 5);
    EXPECT_LE(ink.max_y, 24);
    bool full_colour = false;
    for (int y = 5; y < 25; ++y)
        for (int x = 10; x < 70; ++x) full_colour = full_colour || canvas.rgb(x, y) == 0xFF0000;
    EXPECT_TRUE(full_colour) << "no pixel in the text colour RGB(255, 0, 0)";
}

// The cell is the box height tall: a single line fills it from top to
// bottom, wherever the vertical flags would put a smaller one.
TEST(string_text, glyph_height_fills_the_box_height_whatever_the_vertical_flags)
{
    for (uint32_t flags : {0x20u, 0x24u, 0x28u, 0x25u}) {
        SCOPED_TRACE(flags);
        const Ink ink = draw_text(100, 30, text_element(0, 5, 100, 20, 5, flags), "8");
        EXPECT_LE(ink.min_y, 6);
        EXPECT_GE(ink.max_y, 23);
    }
}

// One cell of a 100-pixel box of five characters is 20 pixels wide; an "8"
// fills most of it.
TEST(string_text, placed_across_by_the_draw_text_flags)
{
    struct Case {
        uint32_t flags;
        int      min_x_low, max_x_high; // the ink lies within these columns
    };
    // clang-format off
    const Case cases[] = {
        {0x20, 0, 19},   // left: the first cell
        {0x21, 40, 59},  // DT_CENTER: the middle cell
        {0x22, 80, 99},  // DT_RIGHT: the last cell
        {0x25, 40, 59},  // DT_CENTER | DT_VCENTER
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Ink ink = draw_text(100, 20, text_element(0, 0, 100, 20, 5, c.flags), "8");
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.min_x, c.min_x_low);
        EXPECT_LE(ink.max_x, c.max_x_high);
        EXPECT_GE(ink.max_x - ink.min_x, 12); // a digit as wide as most of its cell
    }
}

// The glyph cell belongs to the element: a short name has the glyphs of a
// long one, cell for cell (here the first cell, left-aligned).
TEST(string_text, glyph_cell_is_fixed_by_the_element_whatever_the_text)
{
    const ELEMENT_STRING    point_name = text_element(0, 0, 100, 21, 10, 0x20);
    const std::vector<bool> first_cell = lit_in(point_name, "E", 0, 0, 10, 21);
    ASSERT_GT(count(first_cell), 20);
    for (const char* name : {"EC", "ECHO", "ECHO SOUTH", "ECHO SOUTH NORTH 12"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lit_in(point_name, name, 0, 0, 10, 21), first_cell);
        const Ink ink = draw_text(110, 30, point_name, name);
        EXPECT_LE(ink.min_y, 1); // the full 21 pixels, however many letters
        EXPECT_GE(ink.max_y, 19);
    }
    // And the same height centred, two letters or ten.
    const ELEMENT_STRING centred = text_element(0, 0, 100, 21, 10, 0x25);
    const Ink            two     = draw_text(110, 30, centred, "EC");
    const Ink            ten     = draw_text(110, 30, centred, "ECHO SOUTH");
    EXPECT_EQ(two.min_y, ten.min_y);
    EXPECT_EQ(two.max_y, ten.max_y);
    EXPECT_LE(two.max_x - two.min_x, 21); // two cells of 10
}

// A text longer than the element shows its first characters, in their
// cells, and is cut where the box ends.
TEST(string_text, text_longer_than_the_element_is_clipped_to_the_box)
{
    for (uint32_t flags : {0x20u, 0x21u, 0x22u, 0x25u}) {
        SCOPED_TRACE(flags);
        const ELEMENT_STRING e   = text_element(10, 4, 100, 21, 10, flags);
        const Ink            ink = draw_text(130, 30, e, "NOVEMBER 1 SOUTH 12");
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.min_x, 10);
        EXPECT_LE(ink.max_x, 109);
        EXPECT_LE(ink.min_y, 5); // not shrunk
        EXPECT_GE(ink.max_y, 23);
        EXPECT_EQ(lit_in(e, "NOVEMBER 1 SOUTH 12", 0, 0, 130, 30), lit_in(e, "NOVEMBER 1", 0, 0, 130, 30));
    }
}

// The segment face keeps a whole cell for a space, so padded readouts keep
// their columns: " 8" ends where "88" ends.
TEST(string_text, space_takes_a_display_cell)
{
    const Ink padded = draw_text(100, 20, text_element(0, 0, 100, 20, 5, 0x20), " 8");
    const Ink two    = draw_text(100, 20, text_element(0, 0, 100, 20, 5, 0x20), "88");
    EXPECT_EQ(padded.max_x, two.max_x);
    EXPECT_GT(padded.min_x, two.min_x + 10);
}

// In every box that a gauge gives its text (the KVX windows, the Delta NG
// readout, IOAT and the clock), the decimal point is a dot of several fully
// lit pixels in a cell of its own: "10.0" is not "10 0".
TEST(string_text, decimal_point_is_a_dot_of_several_lit_pixels_at_every_gauge_size)
{
    struct Case {
        const char* element;
        int         w, h, characters;
    };
    // clang-format off
    const Case cases[] = {
        {"KVX airfield code", 40, 21, 4},  {"KVX point name", 100, 21, 10}, {"KVX displays", 230, 21, 25},
        {"Delta NG readout", 120, 45, 5}, {"IOAT readout", 81, 15, 6},     {"Clock readout", 52, 16, 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const ELEMENT_STRING e = text_element(0, 0, c.w, c.h, c.characters, 0x20);
        Canvas               with_point(c.w, c.h), with_space(c.w, c.h);
        with_point.draw({text_item(e, "10.0")}, Bitmaps().lookup());
        with_space.draw({text_item(e, "10 0")}, Bitmaps().lookup());
        int full = 0, differing = 0, low = c.h, high = -1, left = c.w, right = -1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (with_point.rgb(x, y) == with_space.rgb(x, y)) continue;
                ++differing;
                if (with_point.rgb(x, y) != 0xFF0000) continue;
                ++full;
                low = std::min(low, y), high = std::max(high, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        EXPECT_GE(full, 9) << "fully lit pixels of the dot";
        EXPECT_LE(differing, full + 16) << "the dot alone differs";
        const double cell = double(c.w) / c.characters;
        EXPECT_GE(left, int(2 * cell)); // in the third cell
        EXPECT_LT(right, int(3 * cell) + 1);
        EXPECT_GE(high, c.h - 3); // on the baseline, at the foot of the cell
        EXPECT_LE(high - low, c.h / 4);
    }
}

// Where the segment face has a glyph that does not read as the character
// (a blank cell for '!', every segment lit for '~', and the symbols that its
// segments cannot shape) the fallback face draws it. No printable
// character of the code page draws nothing or the all-lit cell, which
// covers both the outer segments of an "8" and the inner ones of a "*".
TEST(string_text, every_printable_character_is_drawn_legibly)
{
    const ELEMENT_STRING    e             = text_element(0, 0, 20, 30, 1, 0x20);
    std::vector<bool>       every_segment = lit_in(e, "8", 0, 0, 20, 30);
    const std::vector<bool> star          = lit_in(e, "*", 0, 0, 20, 30);
    ASSERT_GT(count(every_segment), 60);
    ASSERT_GT(lit_only_in(star, every_segment), 20);
    for (std::size_t k = 0; k < star.size(); ++k) every_segment[k] = every_segment[k] || star[k];
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        const char32_t c = panelhost::cp1252_to_unicode(uint8_t(byte));
        if ((c >= 0x7F && c < 0xA0) || c == 0xA0) continue; // controls, the undefined bytes, the no-break space
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const std::vector<bool> drawn = lit_in(e, std::string(1, char(byte)), 0, 0, 20, 30);
        EXPECT_GT(count(drawn), 0) << "drawn as a blank cell";
        EXPECT_GT(lit_only_in(every_segment, drawn), 0) << "drawn as the cell with every segment lit";
    }
    // Symbols whose segment pictures are another character with strokes
    // added ('$' a 5, '@' a C, '%' an X, '<' and '>' an underscore): the
    // fallback draws them, and they do not hold that character.
    const struct {
        const char* symbol;
        const char* read_as;
    } lookalikes[] = {{"$", "5"}, {"@", "C"}, {"%", "X"}, {"<", "_"}, {">", "_"}};
    for (const auto& l : lookalikes) {
        SCOPED_TRACE(std::string(l.symbol) + " as " + l.read_as);
        EXPECT_GT(lit_only_in(lit_in(e, l.read_as, 0, 0, 20, 30), lit_in(e, l.symbol, 0, 0, 20, 30)), 20);
    }
    // '!' and '~' as the fallback draws them: a bar with a dot, and a wave
    // in the middle rows.
    const Ink bang = draw_text(20, 30, e, "!");
    EXPECT_LE(bang.max_x - bang.min_x, 6);
    EXPECT_GE(bang.max_y - bang.min_y, 12);
    const Ink tilde = draw_text(20, 30, e, "~");
    EXPECT_LE(tilde.max_y - tilde.min_y, 8);
}

// A readout's minus is one bar, lit from end to end along its middle row
// (not the two halves of a split bar, which read as "- -"), and its zero is
// a plain ring with nothing lit in the middle where a slash would cross.
TEST(string_text, minus_is_one_bar_and_zero_has_no_slash)
{
    constexpr int        w = 60, h = 90;
    const ELEMENT_STRING e     = text_element(0, 0, w, h, 1, 0x20);
    const Ink            minus = draw_text(w, h, e, "-");
    ASSERT_GT(minus.count, 0);
    EXPECT_GT(minus.max_x - minus.min_x, w / 2);
    const std::vector<bool> bar = lit_in(e, "-", 0, 0, w, h);
    const int               row = int(minus.centre_y());
    for (int x = minus.min_x; x <= minus.max_x; ++x) EXPECT_TRUE(bar[std::size_t(row * w + x)]) << "gap at x " << x;

    const std::vector<bool> zero = lit_in(e, "0", 0, 0, w, h);
    EXPECT_GT(count(zero), 200);
    const std::vector<bool> middle = lit_in(e, "0", w * 3 / 10, h * 3 / 10, w * 4 / 10, h * 4 / 10);
    EXPECT_EQ(count(middle), 0) << "the zero has a stroke through its middle";
    EXPECT_GT(count(lit_in(e, "8", w * 3 / 10, h * 3 / 10, w * 4 / 10, h * 4 / 10)), 0) << "the middle is the cell's";
}

// A word is drawn in segment capitals when the segment face has all its
// letters, lower case included, and all in the fallback face as written
// when it lacks one (an accented letter): its first letter then changes
// face with the rest. Digits beside a word keep their segments.
TEST(string_text, letters_of_one_word_come_from_one_face)
{
    const ELEMENT_STRING    e    = text_element(0, 0, 100, 21, 10, 0x20);
    const auto              cell = [&](const std::string& text, int k) { return lit_in(e, text, 10 * k, 0, 10, 21); };
    const std::vector<bool> segment_r = cell("R", 0);
    EXPECT_EQ(cell("Rudesheim", 0), segment_r);
    EXPECT_EQ(cell("Rudesheim", 1), cell("RUDESHEIM", 1)) << "lower case as the segment capital";
    // clang-format off
    const std::vector<bool> fallback_r = cell("R\xFC" "desheim", 0);
    EXPECT_GT(lit_only_in(segment_r, fallback_r) + lit_only_in(fallback_r, segment_r), 20)
        << "the R of a word with an accented letter comes from the fallback face";
    EXPECT_EQ(cell("R\xDC" "DESHEIM", 0), fallback_r);
    EXPECT_NE(cell("R\xFC" "desheim", 2), cell("R\xDC" "DESHEIM", 2)) << "the fallback keeps the case written";
    EXPECT_EQ(cell("R\xFC" "desheim 5", 0), fallback_r);
    EXPECT_EQ(cell("R\xFC" " 5", 3), cell("RU 5", 3)) << "a digit after the word keeps its segments";
    // clang-format on
    EXPECT_EQ(cell("5R\xFC", 0), cell("5RU", 0));
}

TEST(string_text, characters_from_either_face_and_controls_draw_nothing)
{
    struct Case {
        const char* name;
        std::string text;
        bool        ink;
    };
    // clang-format off
    const Case cases[] = {
        {"degree sign", "\xB0", true},
        {"euro sign from the fallback face", "\x80", true},
        {"'#' from the fallback face", "#", true},
        {"lower case", "abc", true},
        {"'!' from the fallback face", "!", true},
        {"undefined byte is a control", "\x81", false},
        {"controls", "\x01\x02\t\r", false},
        {"spaces", "   ", false},
        {"nothing after the end of the text", std::string("\0" "888", 4), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ink ink = draw_text(60, 20, text_element(0, 0, 60, 20, 3, 0x25), c.text);
        EXPECT_EQ(ink.count > 0, c.ink) << ink.count;
    }
}

// Without DT_SINGLELINE a '\n' starts a line one cell further down, below
// a box of one cell's height, so that only the first line shows; with it,
// the '\n' is a control and the digits share the line.
TEST(string_text, lines_break_only_without_single_line)
{
    const ELEMENT_STRING lines = text_element(0, 0, 40, 20, 2, 0x00);
    EXPECT_EQ(lit_in(lines, "8\n8", 0, 0, 50, 30), lit_in(lines, "8", 0, 0, 50, 30));
    const ELEMENT_STRING single = text_element(0, 0, 40, 20, 2, 0x20);
    EXPECT_EQ(lit_in(single, "8\n8", 0, 0, 50, 30), lit_in(single, "88", 0, 0, 50, 30));
    EXPECT_NE(lit_in(single, "88", 0, 0, 50, 30), lit_in(single, "8", 0, 0, 50, 30));
}

// A box or a character count of any size draws, and leaves the painter
// able to draw the elements that follow: here a second text's background.
TEST(string_text, boxes_of_any_size_leave_the_rest_of_the_gauge_drawn)
{
    struct Case {
        int32_t w, h, characters;
    };
    // clang-format off
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, 1}, {INT32_MAX, 21, 1}, {100, INT32_MAX, 10}, {100, 21, INT32_MAX}, {100, 21, -5}, {1, 1, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", " << c.characters << " characters");
        ELEMENT_STRING huge  = text_element(0, 0, c.w, c.h, c.characters, 0x25);
        ELEMENT_STRING after = text_element(10, 10, 5, 5, 1, 0x25);
        after.bg_color       = GAUGE_RGB(0, 0, 255);
        Canvas canvas(30, 30);
        // clang-format off
        canvas.draw({text_item(huge, "R\xFC" "desheim 10.0 ~!"), text_item(after, "")}, Bitmaps().lookup());
        // clang-format on
        EXPECT_EQ(canvas.rgb(12, 12), 0x0000FFu);
    }
}

TEST(string_text, without_font_files_nothing_is_drawn)
{
    auto fonts = panelhost::FontPair::load("/nonexistent/primary.ttf", "", true);
    ASSERT_NE(fonts, nullptr);
    EXPECT_FALSE(fonts->has_faces());
    Canvas canvas(40, 20);
    cairo_set_source_rgb(canvas.cr(), 1, 0, 0);
    EXPECT_FALSE(fonts->draw(canvas.cr(), U"88", panelhost::TextBox{0, 0, 40, 20}, 2, 0x25));
    EXPECT_EQ(ink_of(canvas).count, 0);
}

TEST(string_text, quartz_maps_to_installed_faces)
{
    const panelhost::FontPair* quartz = panelhost::fonts_for("Quartz", 400);
    ASSERT_NE(quartz, nullptr);
    EXPECT_TRUE(quartz->has_faces());
    EXPECT_EQ(panelhost::fonts_for("quartz", 400), quartz);
    EXPECT_EQ(panelhost::fonts_for(nullptr, 400), quartz);
    EXPECT_NE(panelhost::fonts_for("Quartz", 700), nullptr);
}

} // namespace
