// The PNG encoder against cairo's own: every compression decodes to the
// pixels that cairo's encoder gives for the same surface, opaque pictures
// and pictures with alpha alike; a surface that cannot be drawn on is an
// error with cairo's reason.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "panelhost/draw/png.h"
#include "tests/frames/frame_files.h"

namespace {

using panelhost::PngCompression;
using panelhost::Surface;

// A picture as panels look: flat areas, a gradient, a disc with soft edges
// and a band of noise, on an opaque or a transparent ground.
Surface sample_picture(cairo_format_t format, int width, int height)
{
    Surface surface(cairo_image_surface_create(format, width, height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.14, format == CAIRO_FORMAT_ARGB32 ? 0.0 : 1.0);
    // SOURCE replaces the pixels together with their alpha, so the ground gets exactly the alpha
    // chosen above; OVER would blend it with what is there. The shapes that follow do need
    // blending, hence the switch back.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, width, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.5, 0, 0.2);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.3, 1, 1.0);
    cairo_set_source(cr, ramp);
    cairo_rectangle(cr, 0, 0, width, height / 3.0);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.2, 0.6);
    // 6.3 is just over a full turn (2π is about 6.283), so the disc closes.
    cairo_arc(cr, width / 2.0, height / 2.0, height / 4.0, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 noise(7);
    // The noise fills the last eight rows, so the height must be at least 8; a smaller one would
    // start at a negative row and write before the buffer. The smallest case below is 9 high.
    for (int y = height - 8; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = format == CAIRO_FORMAT_ARGB32 ? noise() & 0xFF : 0xFF;
            // Cairo's ARGB32 holds premultiplied colour, so no channel may exceed alpha. With
            // alpha 128 the remainder by 129 gives 0 to 128.
            const auto channel = [&] { return alpha == 0 ? 0u : noise() % (alpha + 1); }; // premultiplied
            const uint32_t pixel = alpha << 24 | channel() << 16 | channel() << 8 | channel();
            // Rows are stepped by cairo's stride, which may be wider than 4 * width. The pixel is
            // copied as a native 32-bit value, the way cairo stores it.
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::vector<uint32_t> decoded(const std::string& png) { return frame_files::decoded(png).argb; }

std::string cairo_encoded(cairo_surface_t* surface)
{
    std::string png;
    // Cairo hands over the PNG in pieces, so each call appends. The lambda captures nothing, since
    // only then does it convert to the C callback type; the string arrives through `closure`.
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    EXPECT_EQ(cairo_surface_write_to_png_stream(surface, append, &png), CAIRO_STATUS_SUCCESS);
    return png;
}

// The encoders may produce different bytes for the same picture, so both results go through the
// same decoder and the pixels are compared.
TEST(png, every_compression_decodes_to_the_pixels_of_cairos_encoder)
{
    const struct {
        const char* name;
        cairo_format_t format;
        int width, height;
        // clang-format off
    } cases[] = {
        // clang-format on
        {"an opaque frame", CAIRO_FORMAT_RGB24, 585, 320},
        {"a gauge with alpha", CAIRO_FORMAT_ARGB32, 297, 299},
        {"a single pixel", CAIRO_FORMAT_RGB24, 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface picture = sample_picture(c.format, c.width, c.height);
        const std::vector<uint32_t> expected = decoded(cairo_encoded(picture.get()));
        // Without this check, two PNGs that both failed to decode would give two empty vectors and
        // pass as equal.
        ASSERT_EQ(expected.size(), std::size_t(c.width) * c.height);
        for (const PngCompression compression : {PngCompression::quick, PngCompression::small}) {
            std::string png, error;
            ASSERT_TRUE(panelhost::encode_png(picture.get(), png, error, compression)) << error;
            EXPECT_TRUE(decoded(png) == expected) << (compression == PngCompression::quick ? "quick" : "small");
        }
    }
}

TEST(png, small_files_are_smaller_than_quick_ones)
{
    const Surface picture = sample_picture(CAIRO_FORMAT_RGB24, 585, 320);
    std::string quick, small, error;
    ASSERT_TRUE(panelhost::encode_png(picture.get(), quick, error, PngCompression::quick)) << error;
    ASSERT_TRUE(panelhost::encode_png(picture.get(), small, error, PngCompression::small)) << error;
    // The order is strict: equal sizes would fail too. The sample has flat areas, a gradient and
    // noise, so the two settings have something to differ on.
    EXPECT_LT(small.size(), quick.size());
}

TEST(png, a_surface_in_error_is_not_encoded)
{
    // The negative width gives a surface in cairo's error state; its status text is the reason
    // expected after "cannot encode a PNG".
    const Surface broken(cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 10));
    std::string png, error;
    EXPECT_FALSE(panelhost::encode_png(broken.get(), png, error));
    EXPECT_EQ(
        error,
        "cannot encode a PNG: invalid value (typically too big) for the size of the input (surface, pattern, etc.)");
    // On failure no partial PNG is left in the output string.
    EXPECT_EQ(png, "");
}

} // namespace
