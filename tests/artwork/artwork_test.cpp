#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tools/artwork/artwork.h"

namespace {

// Left half: opaque black and an opaque red square; right half: red at 40 %
// and at 60 % coverage; the rest untouched.
void coverage_scene(cairo_t* cr, int, int)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 4, 0, 4, 4);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.4);
    cairo_rectangle(cr, 8, 0, 4, 4);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.6);
    cairo_rectangle(cr, 12, 0, 4, 4);
    cairo_fill(cr);
}

TEST(artwork_pixels, coverage_decides_transparency_and_drawn_black_stays_visible)
{
    const artwork::Bitmap       bitmap{"test", 1, 20, 4, 24, coverage_scene};
    const std::vector<uint32_t> pixels = artwork::draw_pixels(bitmap);
    ASSERT_EQ(pixels.size(), 80u);
    struct Case {
        int      x;
        uint32_t rgb;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0x020202}, // drawn black: near-black, not the transparent colour
        {5, 0xFF0000}, // opaque red as drawn
        {9, 0x000000}, // less than half covered: transparent
        {13, 0x0000FF}, // more than half covered: its colour, not darkened by the coverage
        {17, 0x000000}, // never drawn: transparent
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(pixels[std::size_t(1 * 20 + c.x)] /* row 1 */, c.rgb) << "x " << c.x;
}

// A 32 x 32 colour ramp: 1024 colours (pure black among them) for a
// palette of 16 or 256.
std::vector<uint32_t> ramp()
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) pixels.push_back((x * 8) << 16 | (y * 8) << 8 | ((x + y) * 4));
    return pixels;
}

int channel_error(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

TEST(artwork_palette, reduction_keeps_black_for_transparency_alone)
{
    const std::vector<uint32_t> pixels = ramp();
    struct Case {
        int colours;
        int max_error; // worst channel error of any pixel
    };
    for (const Case c : {Case{16, 64}, Case{256, 16}}) {
        SCOPED_TRACE(c.colours);
        std::vector<uint8_t>        indices;
        const std::vector<uint32_t> palette = artwork::reduce_palette(pixels, c.colours, indices);
        ASSERT_LE(palette.size(), std::size_t(c.colours));
        ASSERT_EQ(indices.size(), pixels.size());
        EXPECT_EQ(palette[0], 0u);
        for (std::size_t k = 1; k < palette.size(); ++k) EXPECT_NE(palette[k], 0u) << "entry " << k;
        std::set<uint8_t> used;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_LT(indices[i], palette.size());
            EXPECT_EQ(indices[i] == 0, pixels[i] == 0) << "pixel " << i;
            EXPECT_LE(channel_error(palette[indices[i]], pixels[i]), c.max_error) << "pixel " << i;
            used.insert(indices[i]);
        }
        EXPECT_EQ(used.size(), std::size_t(c.colours)); // the whole palette is put to use
    }
}

TEST(artwork_palette, few_colours_are_kept_exactly)
{
    const std::vector<uint32_t> pixels = {0x000000, 0x123456, 0xFFFFFF, 0x123456, 0x020202};
    std::vector<uint8_t>        indices;
    const std::vector<uint32_t> palette = artwork::reduce_palette(pixels, 16, indices);
    ASSERT_EQ(palette.size(), 4u);
    for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(palette[indices[i]], pixels[i]);
}

} // namespace
