// End to end: `probe ... render` writes what the gauge shows, where the
// script says.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/probe_runner.h"

using test_support::TempFolder;

namespace {

// Channels run from 0 to 255 and are held as int, so a failed check streams them as numbers and
// not as characters.
struct Rgb {
    int r, g, b;
};

// Needs an image surface with 4 bytes a pixel and a point inside it, since nothing here checks the
// bounds. Alpha is dropped: a fully transparent pixel reads as 0, 0, 0, which is neither white nor
// dial_blue.
Rgb pixel(cairo_surface_t* surface, int x, int y)
{
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(surface);
    const unsigned char* data   = cairo_image_surface_get_data(surface);
    const int            stride = cairo_image_surface_get_stride(surface);
    // Rows lie stride bytes apart, which may exceed width * 4. Reading a whole native 32-bit word
    // makes the shifts below independent of byte order.
    const uint32_t       argb   = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

// The two ranges do not meet, so a blended edge pixel such as 128, 128, 190 fails either
// expectation.
bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool dial_blue(Rgb c) { return c.r < 40 && c.g < 40 && c.b > 120; }

} // namespace

TEST(render, the_needle_turns_clockwise_about_its_pivot_on_the_dial)
{
    // Dial's needle (drawn pointing up, pivot 35 pixels below its tip) sits
    // on (50, 50) of the blue 100 x 100 face.
    struct Case {
        const char* airspeed;
        bool        up_covered;    // (50, 30): above the pivot
        bool        right_covered; // (70, 50): right of the pivot
        bool        left_covered;  // (30, 50): left of the pivot
    };
    // The probed points lie 20 pixels from the pivot, within the needle's 35: at 90 the tip
    // reaches (85, 50) and covers (70, 50).
    const Case cases[] = {{"0", true, false, false}, {"90", false, true, false}, {"-90", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airspeed);
        const test_support::TempFolder folder;
        const auto                     run = test_support::run_probe(
                                test_support::module_file("fixture"),
                                std::string("set airspeed ") + c.airspeed + "\nupdate Dial\nrender Dial dial.png\n", folder);
        ASSERT_EQ(run.status, 0) << run.err;
        cairo_surface_t* png = cairo_image_surface_create_from_png((folder.path() / "dial.png").c_str());
        // On failure cairo returns a surface carrying an error status, not null, so this must pass
        // before pixels are read.
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(png), 100);
        EXPECT_EQ(cairo_image_surface_get_height(png), 100);
        const struct {
            int  x, y;
            bool covered;
        } probes[] = {{50, 30, c.up_covered}, {70, 50, c.right_covered}, {30, 50, c.left_covered}};
        for (const auto& p : probes) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            const Rgb seen = pixel(png, p.x, p.y);
            EXPECT_TRUE(p.covered ? white(seen) : dial_blue(seen)) << seen.r << " " << seen.g << " " << seen.b;
        }
        cairo_surface_destroy(png);
    }
}

TEST(probe_script, render_and_script_paths_are_relative_to_the_start_folder_not_the_module_folder)
{
    const TempFolder folder, module_cwd;
    const auto run = test_support::run_probe(test_support::module_file("fixture"), "render Dial out.png\n", folder,
                                             {"--cwd", module_cwd.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Two separate folders show which one the relative path was resolved against.
    EXPECT_TRUE(std::ifstream(folder.path() / "out.png").good());
    EXPECT_FALSE(std::ifstream(module_cwd.path() / "out.png").good());
}
