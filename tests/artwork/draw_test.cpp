/*
 * Draws stroke lettering in opaque white on a transparent cairo image and measures the box of
 * pixels it covers. The tests hold that box against the cell, spacing and centring that the
 * lettering promises. Widths from text_width are checked separately as plain arithmetic, then used
 * to predict where centred ink begins and ends.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/artwork/draw.h"

namespace {

// The box around the pixels a drawing covers at least half.
struct Ink {
    // Inverted limits, so the first covered pixel sets all four; right stays -1 when nothing is
    // drawn.
    int  left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

template <typename Draw>
Ink ink_of(int width, int height, Draw draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t*         cr      = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    draw(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(surface);
    const unsigned char* data   = cairo_image_surface_get_data(surface);
    const int            stride = cairo_image_surface_get_stride(surface);
    Ink                  ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stride bytes apart, which may be more than 4 * width; alpha is the top byte
            // of each native-endian word.
            const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
            if ((argb >> 24) < 128) continue;
            ink.left   = std::min(ink.left, x);
            ink.right  = std::max(ink.right, x);
            ink.top    = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    cairo_surface_destroy(surface);
    return ink;
}

constexpr artwork::Lettering large{12, 2, 1.5};

TEST(artwork_lettering, every_letter_and_digit_is_drawn_inside_its_cell)
{
    const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : characters) {
        const char text[2] = {c, '\0'};
        const Ink  ink     = ink_of(24, 24, [&](cairo_t* cr) { artwork::stroke_text(cr, text, 6, 6, large); });
        ASSERT_FALSE(ink.empty()) << "no glyph for " << c;
        // The cell is 8 x 12 pixels from (6, 6); round ends reach half a line beyond it.
        EXPECT_GE(ink.left, 5) << c;
        EXPECT_LE(ink.right, 14) << c;
        EXPECT_GE(ink.top, 5) << c;
        EXPECT_LE(ink.bottom, 18) << c;
        // Both rows are inclusive, so a difference of 10 means at least 11 rows of the 12.
        EXPECT_GE(ink.bottom - ink.top, 10) << c << ": letters stand the full height";
    }
}

TEST(artwork_lettering, a_space_takes_its_place_but_draws_nothing)
{
    EXPECT_TRUE(ink_of(24, 24, [](cairo_t* cr) { artwork::stroke_text(cr, " ", 6, 6, large); }).empty());
    // Three cells of 8 and the two gaps of 2 between them make 28; no gap follows the last letter.
    EXPECT_DOUBLE_EQ(artwork::text_width("A B", large), 3 * 8 + 2 * 2);
    EXPECT_DOUBLE_EQ(artwork::text_width("", large), 0);
}

TEST(artwork_lettering, centred_text_spans_its_width_about_the_point)
{
    const double width = artwork::text_width("COMPUTER", large);
    // 64 + 14 = 78, so the ink should run from 21 to 99 about x = 60.
    EXPECT_DOUBLE_EQ(width, 8 * 8 + 7 * 2);
    const Ink ink = ink_of(120, 40, [](cairo_t* cr) { artwork::stroke_text_centred(cr, "COMPUTER", 60, 20, large); });
    ASSERT_FALSE(ink.empty());
    // C starts at its left edge, R ends at its right edge.
    EXPECT_NEAR(ink.left, 60 - width / 2, 1.5);
    // right is the last covered pixel; adding 1 gives its outer edge.
    EXPECT_NEAR(ink.right + 1, 60 + width / 2, 1.5);
    EXPECT_NEAR(ink.top, 20 - large.height / 2, 1.5);
    EXPECT_NEAR(ink.bottom + 1, 20 + large.height / 2, 1.5);
}

} // namespace
