// rotor_ioat_omi_render_test.cpp - the rotor tachometer, the outside-air-
// temperature readout and the marker lamps drawn by the panel host from the
// built QR410_Instruments module: every gauge draws with unsound values, each
// rotor needle's tip lies over its reading's mark, the readout's window is
// dark glass, each marker lights its own lamp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "tests/heli/rotor_ioat_omi_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace rotor_ioat_omi_test;

TEST(rotor_ioat_omi_drawn, every_gauge_draws_with_unsound_values_on_every_token)
{
    test_support::TempFolder folder("rotor_ioat_omi");
    for (const char* value : unsound_values) {
        SCOPED_TRACE(value);
        const std::string v   = value;
        const std::string png = (folder.path() / "unsound.png").string();
        const Result      run =
            probe("set 161 " + v + "\nset 136 " + v + "\nset 341 " + v + "\nset 335 " + v + "\nset 354 " + v +
                  "\nupdate Rotor\nrender Rotor " + png + "\nupdate IOAT\nrender IOAT " + png +
                  "\nupdate \"OMI Lights\"\nrender \"OMI Lights\" " + png + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// ---- the drawn gauges ------------------------------------------------------------------------------

using test_support::Rgba;
using Png = test_support::Picture;

bool white(Rgba c) { return c.a == 255 && c.r > 200 && c.g > 200 && c.b > 190; }
bool amber(Rgba c) { return c.a == 255 && c.r > 200 && c.g > 110 && c.g < 210 && c.b < 110; }

constexpr double pivot_x = 155, pivot_y = 155;

// The mean direction, in degrees clockwise from pointing right, of the
// points on a circle about the pivot within `span` of `around` whose pixels
// are `like`; none where no pixel is.
std::optional<double> direction_on_ring(const Png& png, double radius, double around, double span,
                                        const std::function<bool(Rgba)>& like)
{
    double sum   = 0;
    int    count = 0;
    for (double a = around - span; a <= around + span; a += 0.1) {
        const double r = a * std::numbers::pi / 180;
        if (like(png.at(pivot_x + radius * std::cos(r), pivot_y + radius * std::sin(r)))) {
            sum += a;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return sum / count;
}

// Counts of a speed variable that read `reading` dial units (16384 read 393).
std::string counts_for(double reading)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", reading * 16384.0 / 393.0);
    return text;
}

TEST(rotor_ioat_omi_drawn, each_rotor_needle_tip_lies_over_its_readings_mark)
{
    // Radii from the pivot: the wide needle's tip reaches 92 and the slim
    // one's 100; the marks run out to 112, beyond both tips.
    constexpr double wide_body = 80, slim_body = 92, marks = 108;
    struct Case {
        double wide_reading, wide_angle;
        double slim_reading, slim_angle;
    };
    const Case cases[] = {
        {0, -19, 200, 53},
        {100, -7, 350, 143},
        {250, 83, 450, 203},
        {400, 173, 50, -13},
    };
    test_support::TempFolder folder("rotor_ioat_omi");
    for (const Case& c : cases) {
        SCOPED_TRACE("wide at " + std::to_string(c.wide_reading) + ", slim at " + std::to_string(c.slim_reading));
        const std::string png_path = (folder.path() / "rotor.png").string();
        const Json        print =
            print_of("set 161 " + counts_for(c.wide_reading) + "\nset 136 " + counts_for(c.slim_reading) + "\n" +
                     repeated("update Rotor\n", 60) + "render Rotor " + png_path + "\nprint Rotor\n");
        EXPECT_NEAR(element(print, 1)["angle"].number, c.wide_angle, 0.01);
        EXPECT_NEAR(element(print, 2)["angle"].number, c.slim_angle, 0.01);

        const Png png(png_path);
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.width(), 310);
        ASSERT_EQ(png.height(), 310);
        struct Needle {
            const char*               name;
            double                    angle, body;
            std::function<bool(Rgba)> like;
        };
        const Needle needles[] = {{"wide", c.wide_angle, wide_body, white}, {"slim", c.slim_angle, slim_body, amber}};
        for (const Needle& n : needles) {
            SCOPED_TRACE(n.name);
            const std::optional<double> needle = direction_on_ring(png, n.body, n.angle, 10, n.like);
            const std::optional<double> mark   = direction_on_ring(png, marks, n.angle, 2.5, white);
            ASSERT_TRUE(needle.has_value());
            ASSERT_TRUE(mark.has_value());
            EXPECT_NEAR(*needle, n.angle, 0.8);
            EXPECT_NEAR(*mark, n.angle, 0.8);
            EXPECT_NEAR(*needle, *mark, 0.8);
        }
    }
}

TEST(rotor_ioat_omi_drawn, each_marker_lights_its_own_lamp_and_only_that_one)
{
    // The lamps' middles; the letters stand in them, so the lens is looked at
    // 5 pixels to either side.
    const double lamp_x[] = {10, 30, 50}, lamp_y = 12.5;
    // clang-format off
    const std::function<bool(Rgba)> lit[] = {
        [](Rgba c) { return c.b > 200 && c.r < 160 && c.b > c.g; },             // blue
        [](Rgba c) { return c.r > 200 && c.g > 110 && c.g < 215 && c.b < 100; }, // amber
        [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 190; },             // white
    };
    // clang-format on
    auto                     dark = [](Rgba c) { return c.r < 110 && c.g < 110 && c.b < 110; };
    test_support::TempFolder folder("rotor_ioat_omi");
    for (int marker = 0; marker <= 3; ++marker) {
        SCOPED_TRACE("marker " + std::to_string(marker));
        const std::string png_path = (folder.path() / "omi.png").string();
        const Result      run      = probe("set 354 " + std::to_string(marker) +
                                           "\nupdate \"OMI Lights\"\nrender \"OMI Lights\" " + png_path + "\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const Png png(png_path);
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.width(), 60);
        ASSERT_EQ(png.height(), 25);
        for (int lamp = 0; lamp < 3; ++lamp) {
            for (double side : {-5.0, 5.0}) {
                const Rgba c = png.at(lamp_x[lamp] + side, lamp_y);
                SCOPED_TRACE("lamp " + std::to_string(lamp) + ": " + std::to_string(c.r) + " " + std::to_string(c.g) +
                             " " + std::to_string(c.b));
                EXPECT_EQ(c.a, 255);
                EXPECT_TRUE(lamp == marker - 1 ? lit[lamp](c) : dark(c));
            }
        }
    }
}

TEST(rotor_ioat_omi_drawn, the_readout_window_is_dark_glass_behind_the_text)
{
    // The readout " 59 °F" leaves its first character cell (6 to 19 of the
    // 81 x 15 box at (6, 3)) empty: the panel's glass shows there, opaque.
    test_support::TempFolder folder("rotor_ioat_omi");
    const std::string        png_path = (folder.path() / "ioat.png").string();
    const Result             run      = probe("set 341 15\nset 335 0\nupdate IOAT\nrender IOAT " + png_path + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Png png(png_path);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), 90);
    ASSERT_EQ(png.height(), 29);
    for (int y = 5; y < 16; y += 3) {
        for (int x = 8; x < 18; x += 3) {
            const Rgba c = png.at(x, y);
            EXPECT_EQ(c.a, 255) << x << "," << y;
            EXPECT_LT(c.r + c.g + c.b, 30) << x << "," << y;
        }
    }
    // And the text is drawn in red within the box.
    bool red_seen = false;
    for (int y = 3; y < 18; ++y)
        for (int x = 6; x < 87; ++x) {
            const Rgba c = png.at(x, y);
            red_seen     = red_seen || (c.r > 180 && c.g < 60 && c.b < 60);
        }
    EXPECT_TRUE(red_seen);
}

} // namespace
