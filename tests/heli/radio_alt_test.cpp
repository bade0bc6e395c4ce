// The radio altimeter `Radio_Alt` through `panelhost probe` on the built
// module: its chain, the needles' angles as the host turns them through
// radio_alt_scale, the DH lamp, the panels' supply failing, the
// decision-height knob, and readings that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace heli_test;
using Png = test_support::Picture;

// Chain positions.
constexpr int pointer = 1, marker = 2, lamp = 3;

TEST(radio_alt, chain_runs_through_the_host_with_its_kinds_and_flags_and_no_callbacks)
{
    const test_support::Result run =
        probe("set 614 50\nset 615 20\nset 616 1\nupdate Radio_Alt\nprint Radio_Alt\nremove Radio_Alt\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const Json& print = run.lines[0];
    expect_chain(print, {{"static_image", heli_flags::lit_face},
                         {"needle", heli_flags::moving_part},
                         {"needle", heli_flags::moving_part},
                         {"icon", heli_flags::bright},
                         {"static_image", heli_flags::plain_face}});
    // The values are the variables themselves: nothing replaced them.
    EXPECT_EQ(value(print, pointer), 50.0);
    EXPECT_EQ(value(print, marker), 20.0);
    EXPECT_EQ(value(print, lamp), 1.0);
}

// Degrees clockwise from 3 o'clock as drawn: towards the scale's dial
// point at its height, between two points by the share of the way, held at
// the ends.
TEST(radio_alt, needles_point_at_the_scale_points_of_their_heights)
{
    struct Case {
        const char* metres;
        double      degrees;
        const char* where;
    };
    const Case cases[] = {
        {"0", -90.0, "straight up, towards (151, 38)"},
        {"15.24", -74.787417, "50 ft, towards (182, 42)"},
        {"45.72", -44.819908, "150 ft, half way from the 100 ft point to the 200 ft point"},
        {"91.44", 1.005086, "300 ft, almost exactly right, towards (265, 158)"},
        {"152.4", 66.092340, "500 ft, towards (194, 253)"},
        {"762", 151.305096, "2500 ft, towards (56, 208)"},
        {"1000", 151.408970, "about 3280 ft: on the last stretch, just past the 2500 ft point"},
        {"30479.69", 164.275254, "99 999 ft, towards (48, 185)"},
        {"100000", 164.275254, "beyond the table: held at its end"},
        {"-10", -90.0, "below the table: held at 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Json print = print_of(std::string("set radio_height ") + c.metres + "\nset decision_height " + c.metres +
                                    "\nupdate Radio_Alt\nprint Radio_Alt\n");
        EXPECT_NEAR(angle(print, pointer), c.degrees, 1e-5);
        EXPECT_NEAR(angle(print, marker), c.degrees, 1e-5); // one scale: a decision height at the radio height lines up
    }
}

TEST(radio_alt, dh_lamp_shows_yellow_for_0_and_red_for_1)
{
    for (const auto& [state, picture] : {std::pair{"0", 0.0}, std::pair{"1", 1.0}}) {
        SCOPED_TRACE(state);
        const Json print = print_of(std::string("set dh_lamp ") + state + "\nupdate Radio_Alt\nprint Radio_Alt\n");
        EXPECT_EQ(element(print, lamp)["picture"].number, picture);
    }
}

TEST(radio_alt, without_the_panels_supply_the_needles_drop_to_zero_and_the_lamp_goes_out)
{
    const Json print =
        print_of("set 614 91.44\nset 615 60.96\nset 616 1\nfail 20 on\nupdate Radio_Alt\nprint Radio_Alt\n");
    EXPECT_EQ(element(print, pointer)["failure"].string, "zero");
    EXPECT_EQ(element(print, marker)["failure"].string, "zero");
    EXPECT_NEAR(angle(print, pointer), -90.0, 1e-9); // drawn at 0 ft
    EXPECT_NEAR(angle(print, marker), -90.0, 1e-9);
    EXPECT_EQ(element(print, lamp)["failure"].string, "no_draw");
}

// The knob's left half lowers the decision height by 10 ft (3.048 m), its
// right half raises it, held at 0 and 2500 ft (762 m), the top of the scale.
TEST(radio_alt, knob_clicks_step_the_decision_height_that_the_marker_shows)
{
    struct Case {
        const char* start;
        int         x, y;
        int64_t     event;  // -1: no click area
        double      metres; // the marker's value after the click
    };
    const Case cases[] = {
        {"60.96", 20, 250, 0x10312, 57.912}, // left half
        {"60.96", 50, 250, 0x10311, 64.008}, // right half
        {"60.96", 38, 283, 0x10312, 57.912}, // the left half's bottom right
        {"60.96", 39, 236, 0x10311, 64.008}, // the right half's top left
        {"60.96", 63, 250, -1, 60.96},       // right of the knob
        {"60.96", 14, 250, -1, 60.96},       // left of it
        {"60.96", 40, 284, -1, 60.96},       // below it
        {"60.96", 40, 235, -1, 60.96},       // above it
        {"1", 20, 250, 0x10312, 0.0},        // held at 0
        {"760", 50, 250, 0x10311, 762.0},    // held at 762
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const Json print =
            print_of(std::string("set 615 ") + c.start + "\nupdate Radio_Alt\nclick Radio_Alt " + std::to_string(c.x) +
                     " " + std::to_string(c.y) + "\nupdate Radio_Alt\nprint Radio_Alt\n");
        EXPECT_EQ(events(print), sent(c.event));
        EXPECT_NEAR(value(print, marker), c.metres, 1e-9);
    }
}

// Not a number points at the table's first point; infinities and huge
// values are held at its ends; the gauge draws.
TEST(radio_alt, readings_that_are_not_numbers_or_beyond_any_range_point_at_the_table_ends)
{
    struct Case {
        const char* reading;
        double      degrees;
    };
    const Case cases[] = {
        {"nan", -90.0}, {"inf", 164.275254}, {"-inf", -90.0}, {"1e300", 164.275254}, {"-1e300", -90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const std::string          r = c.reading;
        const test_support::Result run =
            probe("set 614 " + r + "\nset 615 " + r + "\nset 616 " + r + "\nupdate Radio_Alt\nprint Radio_Alt\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_NEAR(angle(run.lines[0], pointer), c.degrees, 1e-5);
        EXPECT_NEAR(angle(run.lines[0], marker), c.degrees, 1e-5);
    }
}

} // namespace
