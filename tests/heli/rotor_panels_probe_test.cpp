// rotor_panels_probe_test.cpp - the rotor tachometer, the outside-air-
// temperature readout and the marker lamps in the built QR410_Instruments
// module, driven through `panelhost probe` as a panel drives them: each
// gauge's chain through the phases, needles, texts and pictures through the
// host, the failure lists, values that are not numbers or beyond any range,
// and the drawn gauges: each rotor needle's tip over its reading's mark, the
// readout's window, the lamps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace heli_test;
using test_support::Result;

// "\xC2\xB0" is the degree sign as the host prints it, in UTF-8.
const std::string degrees = "\xC2\xB0";

// ---- each gauge through the phases ----------------------------------------------------------------

TEST(rotor_panels_probe, each_gauge_shows_its_chain_after_a_pass_and_goes_through_removal)
{
    struct Case {
        const char* gauge;       // as the script names it
        const char* name;        // as printed
        const char* settings;
        std::vector<ChainRow> chain;
    };
    const Case cases[] = {
        {"Rotor", "Rotor", "set 161 16384\nset 136 8192\n",
         {{"static_image", 0x4003}, {"needle", 0x4083}, {"needle", 0x4083}, {"static_image", 0x3}}},
        {"IOAT", "IOAT", "set 341 15\nset 335 0\n", {{"static_image", 0x3}, {"string", 0x7}}},
        {"\"OMI Lights\"", "OMI Lights", "set 354 2\n", {{"static_image", 0x3}, {"icon", 0x7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string g = c.gauge;
        // Installed, updated, printed, removed, and installed anew.
        const std::vector<Json> passes = prints(
            c.settings + ("update " + g + "\nprint " + g + "\nremove " + g + "\nupdate " + g + "\nprint " + g + "\n"), 2);
        ASSERT_EQ(passes.size(), 2u);
        for (const Json& print : passes) {
            EXPECT_EQ(print["gauge"].string, c.name);
            expect_chain(print, c.chain);
            for (const Json& e : print["elements"].array) {
                EXPECT_FALSE(e["hidden"].boolean);
                EXPECT_EQ(e["failure"].string, "none");
            }
            EXPECT_TRUE(print["events"].array.empty());
        }
    }
}

TEST(rotor_panels_probe, what_each_gauge_shows_after_its_first_pass_of_the_named_variables)
{
    // The host's names of the tokens: a script written in them moves these gauges.
    const Json rotor = print_of("set rotor_speed 16384\nset power_turbine_speed 8192\nupdate Rotor\nprint Rotor\n");
    EXPECT_NEAR(element(rotor, 1)["angle"].number, 33.76, 1e-9); // 0.2 of 168.8
    EXPECT_NEAR(element(rotor, 2)["angle"].number, 10.18, 1e-9); // 0.2 of 50.9

    const Json ioat = print_of("set outside_air_temperature 15\nset temperature_unit 0\nupdate IOAT\nprint IOAT\n");
    EXPECT_EQ(element(ioat, 1)["text"].string, " 59 " + degrees + "F");
    EXPECT_EQ(element(ioat, 1)["values"][0].number, 15.0);

    const Json lamps = print_of("set marker_beacon 3\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
    EXPECT_EQ(element(lamps, 1)["picture"].number, 2);
}

// ---- the needles through the host ---------------------------------------------------------------

TEST(rotor_panels_probe, each_needle_follows_its_own_speed_through_its_own_lag)
{
    // The rotor speed steps to 16384 counts (168.8 degrees) while the turbine
    // stays at 0 (-19 degrees); then the turbine alone steps to 8192 (50.9).
    const std::vector<Json> passes = prints("set 161 16384\nset 136 0\n" +
                                                   repeated("update Rotor\nprint Rotor\n", 3) +
                                                   "set 161 0\nset 136 8192\nupdate Rotor\nprint Rotor\n",
                                               4);
    ASSERT_EQ(passes.size(), 4u);
    const double wide[] = {33.76, 60.768, 82.3744, 62.09952};
    const double slim[] = {-3.8, -6.84, -9.272, 2.7624};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_NEAR(element(passes[i], 1)["angle"].number, wide[i], 1e-9);
        EXPECT_NEAR(element(passes[i], 2)["angle"].number, slim[i], 1e-9);
    }
}

// ---- the readout and the lamps through the host -----------------------------------------------------

TEST(rotor_panels_probe, the_readout_shows_the_selected_unit_and_hands_back_celsius)
{
    struct Case {
        const char* celsius;
        const char* unit;
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"15", "1", " 15 " + degrees + "C", 15},
        {"100", "0", "212 " + degrees + "F", 100},
        {"-40", "0", "-40 " + degrees + "F", -40},
        {"20.6", "1", " 21 " + degrees + "C", 20.6},
        {"-75", "0", "-103 " + degrees + "F", -75}, // wider than the readout: kept whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.celsius) + " / " + c.unit);
        const Json print = print_of(std::string("set 341 ") + c.celsius + "\nset 335 " + c.unit + "\nupdate IOAT\nprint IOAT\n");
        EXPECT_EQ(element(print, 1)["text"].string, c.text);
        EXPECT_EQ(element(print, 1)["values"][0].number, c.value);
    }
}

TEST(rotor_panels_probe, the_marker_state_picks_the_lamp_picture)
{
    const int pictures[] = {-1, 0, 1, 2}; // none, outer, middle, inner
    for (int marker = 0; marker <= 3; ++marker) {
        const Json print = print_of("set 354 " + std::to_string(marker) + "\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
        EXPECT_EQ(element(print, 1)["picture"].number, pictures[marker]) << marker;
    }
}

// ---- failures ----------------------------------------------------------------------------------------

TEST(rotor_panels_probe, the_panels_supply_failing_zeroes_the_needles_and_takes_away_text_and_lamps)
{
    struct Case {
        const char* key;
        const char* needles; // Rotor's needles
        const char* text;    // IOAT's readout
        const char* lamps;   // OMI Lights' icon
    };
    const Case cases[] = {{"20", "zero", "no_draw", "no_draw"}, {"2", "none", "none", "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<Json> passes = prints(std::string("set 161 16384\nset 136 16384\nset 341 15\nset 354 1\nfail ") + c.key +
                                                       " on\nupdate Rotor\nprint Rotor\nupdate IOAT\nprint IOAT\n"
                                                       "update \"OMI Lights\"\nprint \"OMI Lights\"\n",
                                                   3);
        ASSERT_EQ(passes.size(), 3u);
        EXPECT_EQ(element(passes[0], 1)["failure"].string, c.needles);
        EXPECT_EQ(element(passes[0], 2)["failure"].string, c.needles);
        EXPECT_EQ(element(passes[0], 0)["failure"].string, "none");
        EXPECT_EQ(element(passes[1], 1)["failure"].string, c.text);
        EXPECT_EQ(element(passes[2], 1)["failure"].string, c.lamps);
    }
}

// ---- values that are not numbers or beyond any range -------------------------------------------------------

const char* const unsound_values[] = {"nan", "inf", "-inf", "1e300", "-1e300"};

TEST(rotor_panels_probe, an_unsound_speed_holds_or_extrapolates_its_needle_and_a_sound_one_brings_it_back)
{
    struct Case {
        const char* value;
        double angle; // after one pass from rest
    };
    const Case cases[] = {
        {"nan", 0}, {"inf", 0}, {"-inf", 0},                   // held at rest
        {"1e300", 2.87841796875e297}, {"-1e300", -5.7568359375e296}, // the end segments extrapolated
    };
    for (const char* token : {"161", "136"}) {
        const std::size_t pos = std::string(token) == "161" ? 1 : 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(token) + " = " + c.value);
            const std::vector<Json> passes = prints(std::string("set ") + token + " " + c.value +
                                                           "\nupdate Rotor\nprint Rotor\n",
                                                       1);
            ASSERT_EQ(passes.size(), 1u);
            const Json& angle = element(passes[0], pos)["angle"];
            ASSERT_FALSE(angle.is_null());
            if (c.angle == 0) EXPECT_EQ(angle.number, 0.0);
            else EXPECT_NEAR(angle.number / c.angle, 1.0, 1e-12);
        }
        // Held through unsound values, the needle moves on from where it was.
        const std::vector<Json> passes = prints(std::string("set ") + token + " 16384\nupdate Rotor\nset " + token +
                                                       " nan\nupdate Rotor\nset " + token + " inf\nupdate Rotor\nset " +
                                                       token + " 16384\nupdate Rotor\nprint Rotor\n",
                                                   1);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_NEAR(element(passes[0], pos)["angle"].number, 60.768, 1e-9) << token;
    }
}

TEST(rotor_panels_probe, an_unsound_temperature_or_unit_gives_a_defined_text)
{
    struct Case {
        const char* setting;
        std::vector<std::string> texts; // any of these
    };
    const Case cases[] = {
        {"set 341 nan\nset 335 1", {"nan " + degrees + "C", "-nan " + degrees + "C"}},
        {"set 341 inf\nset 335 0", {"inf " + degrees + "F"}},
        {"set 341 -inf\nset 335 1", {"-inf " + degrees + "C"}},
        {"set 341 15\nset 335 nan", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 inf", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 -inf", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 1e300", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 -1e300", {" 15 " + degrees + "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const Json print = print_of(std::string(c.setting) + "\nupdate IOAT\nprint IOAT\n");
        const std::string text = element(print, 1)["text"].string;
        bool known = false;
        for (const std::string& t : c.texts) known = known || text == t;
        EXPECT_TRUE(known) << text;
    }
    // A huge temperature fills the host's buffer with its digits, and no more.
    for (const char* value : {"1e300", "-1e300"}) {
        for (const char* unit : {"0", "1"}) {
            SCOPED_TRACE(std::string(value) + " / " + unit);
            const Json print = print_of(std::string("set 341 ") + value + "\nset 335 " + unit + "\nupdate IOAT\nprint IOAT\n");
            const std::string text = element(print, 1)["text"].string;
            EXPECT_EQ(text.size(), 255u);
            EXPECT_EQ(text.find_first_not_of("0123456789", value[0] == '-' ? 1 : 0), std::string::npos) << text;
        }
    }
}

TEST(rotor_panels_probe, an_unsound_marker_state_lights_no_lamp)
{
    for (const char* value : unsound_values) {
        SCOPED_TRACE(value);
        const Json print = print_of(std::string("set 354 ") + value + "\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
        EXPECT_EQ(element(print, 1)["picture"].number, -1);
    }
}

TEST(rotor_panels_probe, every_gauge_draws_with_unsound_values_on_every_token)
{
    test_support::TempFolder folder("rotor_panels");
    for (const char* value : unsound_values) {
        SCOPED_TRACE(value);
        const std::string v = value;
        const std::string png = (folder.path() / "unsound.png").string();
        const Result run = probe("set 161 " + v + "\nset 136 " + v + "\nset 341 " + v + "\nset 335 " + v + "\nset 354 " + v +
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
    double sum = 0;
    int count = 0;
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

TEST(rotor_panels_probe, each_rotor_needle_tip_lies_over_its_readings_mark)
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
    test_support::TempFolder folder("rotor_panels");
    for (const Case& c : cases) {
        SCOPED_TRACE("wide at " + std::to_string(c.wide_reading) + ", slim at " + std::to_string(c.slim_reading));
        const std::string png_path = (folder.path() / "rotor.png").string();
        const Json print = print_of("set 161 " + counts_for(c.wide_reading) + "\nset 136 " + counts_for(c.slim_reading) + "\n" +
                                    repeated("update Rotor\n", 60) + "render Rotor " + png_path + "\nprint Rotor\n");
        EXPECT_NEAR(element(print, 1)["angle"].number, c.wide_angle, 0.01);
        EXPECT_NEAR(element(print, 2)["angle"].number, c.slim_angle, 0.01);

        const Png png(png_path);
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.width(), 310);
        ASSERT_EQ(png.height(), 310);
        struct Needle {
            const char* name;
            double angle, body;
            std::function<bool(Rgba)> like;
        };
        const Needle needles[] = {{"wide", c.wide_angle, wide_body, white}, {"slim", c.slim_angle, slim_body, amber}};
        for (const Needle& n : needles) {
            SCOPED_TRACE(n.name);
            const std::optional<double> needle = direction_on_ring(png, n.body, n.angle, 10, n.like);
            const std::optional<double> mark = direction_on_ring(png, marks, n.angle, 2.5, white);
            ASSERT_TRUE(needle.has_value());
            ASSERT_TRUE(mark.has_value());
            EXPECT_NEAR(*needle, n.angle, 0.8);
            EXPECT_NEAR(*mark, n.angle, 0.8);
            EXPECT_NEAR(*needle, *mark, 0.8);
        }
    }
}

TEST(rotor_panels_probe, each_marker_lights_its_own_lamp_and_only_that_one)
{
    // The lamps' middles; the letters stand in them, so the lens is looked at
    // 5 pixels to either side.
    const double lamp_x[] = {10, 30, 50}, lamp_y = 12.5;
    const std::function<bool(Rgba)> lit[] = {
        [](Rgba c) { return c.b > 200 && c.r < 160 && c.b > c.g; },             // blue
        [](Rgba c) { return c.r > 200 && c.g > 110 && c.g < 215 && c.b < 100; }, // amber
        [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 190; },             // white
    };
    auto dark = [](Rgba c) { return c.r < 110 && c.g < 110 && c.b < 110; };
    test_support::TempFolder folder("rotor_panels");
    for (int marker = 0; marker <= 3; ++marker) {
        SCOPED_TRACE("marker " + std::to_string(marker));
        const std::string png_path = (folder.path() / "omi.png").string();
        const Result run = probe("set 354 " + std::to_string(marker) + "\nupdate \"OMI Lights\"\nrender \"OMI Lights\" " +
                                 png_path + "\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const Png png(png_path);
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.width(), 60);
        ASSERT_EQ(png.height(), 25);
        for (int lamp = 0; lamp < 3; ++lamp) {
            for (double side : {-5.0, 5.0}) {
                const Rgba c = png.at(lamp_x[lamp] + side, lamp_y);
                SCOPED_TRACE("lamp " + std::to_string(lamp) + ": " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                             std::to_string(c.b));
                EXPECT_EQ(c.a, 255);
                EXPECT_TRUE(lamp == marker - 1 ? lit[lamp](c) : dark(c));
            }
        }
    }
}

TEST(rotor_panels_probe, the_readout_window_is_dark_glass_behind_the_text)
{
    // The readout " 59 °F" leaves its first character cell (6 to 19 of the
    // 81 x 15 box at (6, 3)) empty: the panel's glass shows there, opaque.
    test_support::TempFolder folder("rotor_panels");
    const std::string png_path = (folder.path() / "ioat.png").string();
    const Result run = probe("set 341 15\nset 335 0\nupdate IOAT\nrender IOAT " + png_path + "\n");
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
            red_seen = red_seen || (c.r > 180 && c.g < 60 && c.b < 60);
        }
    EXPECT_TRUE(red_seen);
}

} // namespace
