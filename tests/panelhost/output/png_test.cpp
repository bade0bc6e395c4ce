// The PNG encoder against cairo's own: every compression decodes to the
// pixels that cairo's encoder gives for the same surface, opaque pictures
// and pictures with alpha alike; a picture encoded after the one before it
// in its window shares the bytes of the bands that did not change and
// still decodes to its own pixels; a surface that cannot be drawn on is an
// error with cairo's reason.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "panelhost/draw/png.h"
#include "tests/panelhost/output/frame_files.h"

namespace {

using panelhost::PngCompression;
using panelhost::Surface;

// A picture as panels look: flat areas, a gradient, a disc with soft edges
// and a band of noise, on an opaque or a transparent ground.
Surface sample_picture(cairo_format_t format, int width, int height)
{
    Surface  surface(cairo_image_surface_create(format, width, height));
    cairo_t* cr = cairo_create(surface.get());
    // With alpha 0 the ARGB32 ground is fully transparent. The SOURCE operator set next writes
    // that value as it stands, where OVER would blend it with what is already there.
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.14, format == CAIRO_FORMAT_ARGB32 ? 0.0 : 1.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, width, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.5, 0, 0.2);
    // Alpha runs from 0.2 to 1.0 across the picture, so the top third of an ARGB32 picture has
    // many half-transparent pixels for the encoder to convert.
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.3, 1, 1.0);
    cairo_set_source(cr, ramp);
    cairo_rectangle(cr, 0, 0, width, height / 3.0);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.2, 0.6);
    // 6.3 is just over two pi (about 6.283), so the arc closes into a full disc.
    cairo_arc(cr, width / 2.0, height / 2.0, height / 4.0, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the pixel memory before it is written directly; the mark_dirty
    // call at the end tells cairo that the memory changed behind its back.
    cairo_surface_flush(surface.get());
    unsigned char* data   = cairo_image_surface_get_data(surface.get());
    const int      stride = cairo_image_surface_get_stride(surface.get());
    // The fixed seed starts the same sequence on each call, so a failing case can be run again
    // with the same noise.
    std::mt19937   noise(7);
    // The noise fills the last 8 rows, so the height must be at least 8: a picture of 9 rows
    // starts at row 1, while a lower one would begin before the pixel data.
    for (int y = height - 8; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha   = format == CAIRO_FORMAT_ARGB32 ? noise() & 0xFF : 0xFF;
            // A premultiplied channel must not exceed its alpha. With alpha 128 the remainder is
            // taken by 129 and gives 0 to 128.
            const auto     channel = [&] { return alpha == 0 ? 0u : noise() % (alpha + 1); }; // premultiplied
            const uint32_t pixel   = alpha << 24 | channel() << 16 | channel() << 8 | channel();
            // The stride counts bytes and each pixel takes 4, stored as one 32-bit word in the
            // machine's byte order, as cairo lays out both formats.
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::vector<uint32_t> decoded(const std::string& png) { return frame_files::decoded(png).argb; }

// Cairo hands over the file in pieces. The lambda captures nothing, so that it converts to the
// plain function pointer cairo takes, and reaches the string through the closure argument.
std::string cairo_encoded(cairo_surface_t* surface)
{
    std::string png;
    const auto  append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    EXPECT_EQ(cairo_surface_write_to_png_stream(surface, append, &png), CAIRO_STATUS_SUCCESS);
    return png;
}

TEST(png, every_compression_decodes_to_the_pixels_of_cairos_encoder)
{
    const struct {
        const char*    name;
        cairo_format_t format;
        int            width, height;
    } cases[] = {
        {"an opaque frame", CAIRO_FORMAT_RGB24, 585, 320},
        {"a gauge with alpha", CAIRO_FORMAT_ARGB32, 297, 299},
        {"a single pixel", CAIRO_FORMAT_RGB24, 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface               picture  = sample_picture(c.format, c.width, c.height);
        const std::vector<uint32_t> expected = decoded(cairo_encoded(picture.get()));
        // Two empty results would compare equal below, so the reference must first hold one value
        // for each pixel.
        ASSERT_EQ(expected.size(), std::size_t(c.width) * c.height);
        for (const PngCompression compression : {PngCompression::quick, PngCompression::small}) {
            std::string png, error;
            ASSERT_TRUE(panelhost::encode_png(picture.get(), png, error, compression)) << error;
            // Pixels are compared, not files, since two encoders may compress the same picture
            // differently. EXPECT_TRUE keeps a failure from printing the pixel vectors.
            EXPECT_TRUE(decoded(png) == expected) << (compression == PngCompression::quick ? "quick" : "small");
        }
    }
}

TEST(png, small_files_are_smaller_than_quick_ones)
{
    const Surface picture = sample_picture(CAIRO_FORMAT_RGB24, 585, 320);
    std::string   quick, small, error;
    ASSERT_TRUE(panelhost::encode_png(picture.get(), quick, error, PngCompression::quick)) << error;
    ASSERT_TRUE(panelhost::encode_png(picture.get(), small, error, PngCompression::small)) << error;
    EXPECT_LT(small.size(), quick.size());
}

TEST(png, a_surface_in_error_is_not_encoded)
{
    // For a negative width cairo returns a surface in an error state, not a null pointer; the text
    // expected after "cannot encode a PNG: " is cairo's own for that status.
    const Surface broken(cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 10));
    std::string   png, error;
    EXPECT_FALSE(panelhost::encode_png(broken.get(), png, error));
    EXPECT_EQ(
        error,
        "cannot encode a PNG: invalid value (typically too big) for the size of the input (surface, pattern, etc.)");
    EXPECT_EQ(png, "");
}

// A picture with rows first to first + count painted over in another colour.
Surface repainted(const Surface& from, int first, int count)
{
    const int width  = cairo_image_surface_get_width(from.get());
    const int height = cairo_image_surface_get_height(from.get());
    Surface   surface(cairo_image_surface_create(cairo_image_surface_get_format(from.get()), width, height));
    cairo_t*  cr = cairo_create(surface.get());
    cairo_set_source_surface(cr, from.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.7);
    // SOURCE is still set, so the rectangle replaces the pixels and does not blend with them. Its
    // top and bottom lie on whole rows, so no soft edge spills into a neighbouring row: first 20
    // and count 5 change rows 20 to 24 only. A count of 0 leaves a plain copy.
    cairo_rectangle(cr, width / 3.0, first, width / 4.0, count);
    cairo_fill(cr);
    cairo_destroy(cr);
    return surface;
}

TEST(png, a_picture_after_another_keeps_the_bytes_of_the_bands_it_shares_and_its_own_pixels)
{
    using panelhost::png_band_rows;
    const struct {
        const char*    name;
        cairo_format_t format;
        int            width, height;
        int            first, count;   // the rows that change
        bool           previous_known; // the previous picture's bands are at hand
    } cases[] = {
        {"a change within one band", CAIRO_FORMAT_RGB24, 300, 100, 20, 5, true},
        {"a change across two bands, with alpha", CAIRO_FORMAT_ARGB32, 120, 90, 30, 4, true},
        {"a change in the last, short band", CAIRO_FORMAT_RGB24, 64, 70, 66, 2, true},
        {"nothing changed", CAIRO_FORMAT_RGB24, 64, 40, 0, 0, true},
        {"the previous picture's bands lost", CAIRO_FORMAT_RGB24, 80, 50, 10, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface                              before = sample_picture(c.format, c.width, c.height);
        const Surface                              after  = repainted(before, c.first, c.count);
        std::string                                png, error;
        std::shared_ptr<const panelhost::PngBands> before_bands, after_bands;
        // The empty previous picture makes this a first encoding, which supplies the bands that
        // the next call may take over.
        ASSERT_TRUE(panelhost::encode_png_after(before.get(), {}, PngCompression::quick, png, before_bands, error));
        ASSERT_NE(before_bands, nullptr);
        png.clear();
        // The previous picture is a bare surface pointer and a function that gives its bands on
        // request. Both refer to locals here, which must outlive the encoding; a null result
        // stands for bands that are lost.
        const panelhost::PreviousPicture previous{before.get(),
                                                  [&] { return c.previous_known ? before_bands : nullptr; }};
        ASSERT_TRUE(panelhost::encode_png_after(after.get(), previous, PngCompression::quick, png, after_bands, error));
        EXPECT_TRUE(decoded(png) == decoded(cairo_encoded(after.get())));
        std::string alone;
        // No compression is named here, so the comparison that follows also requires the default
        // to give the same bytes as quick.
        ASSERT_TRUE(panelhost::encode_png(after.get(), alone, error)) << error;
        EXPECT_TRUE(png == alone) << "the same bytes as the picture encoded on its own";
        ASSERT_EQ(after_bands->bands.size(), before_bands->bands.size());
        for (std::size_t b = 0; b < after_bands->bands.size(); ++b) {
            // A band covers the rows from top up to, but not including, bottom. Were a band 32
            // rows, a change of rows 30 to 33 would touch band 0, as 30 < 32, and band 1, as 34 >
            // 32. In a short last band bottom may lie past the picture, which does not affect the
            // test.
            const int  top = int(b) * png_band_rows, bottom = top + png_band_rows;
            const bool changed = c.count > 0 && c.first < bottom && c.first + c.count > top;
            // With the previous bands lost, even bands whose rows did not change are expected to
            // differ. The comparison is therefore about sharing the band itself, not about equal
            // contents.
            EXPECT_EQ(after_bands->bands[b] == before_bands->bands[b], !changed && c.previous_known) << "band " << b;
        }
    }
}

TEST(png, a_previous_picture_of_another_size_or_format_is_not_compared)
{
    const Surface before = sample_picture(CAIRO_FORMAT_RGB24, 100, 60);
    // Each pair differs from the earlier picture in one respect: the first is one pixel wider, the
    // second has the same size but an alpha channel. Comparing rows by the new width would read
    // past the 100 pixels of an old row.
    for (const auto& [format, width] : {std::pair{CAIRO_FORMAT_RGB24, 101}, std::pair{CAIRO_FORMAT_ARGB32, 100}}) {
        const Surface                              after = sample_picture(format, width, 60);
        std::string                                png, error;
        std::shared_ptr<const panelhost::PngBands> bands;
        const panelhost::PreviousPicture           previous{before.get(), [] { return nullptr; }};
        ASSERT_TRUE(panelhost::encode_png_after(after.get(), previous, PngCompression::quick, png, bands, error));
        EXPECT_TRUE(decoded(png) == decoded(cairo_encoded(after.get())));
    }
}

} // namespace
