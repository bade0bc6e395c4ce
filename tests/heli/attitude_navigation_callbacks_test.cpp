// The callbacks of the Turn Indicator, Compass, Attitude and HSI, called
// directly with element records of the tests' own and a fake host: the
// instruments' edge cases, values that are not numbers or beyond any range,
// and how the HSI reads the heading and the course.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "heli/flight/attitude.h"
#include "heli/flight/compass.h"
#include "heli/flight/hsi.h"
#include "heli/flight/turn_indicator.h"
#include "tests/heli/heli_flags.h"
#include "tests/support/fake_host.h"

namespace {

using test_support::FakeHost;

// A quiet NaN makes ordered comparisons false, so the nan rows below pin down which branch each
// callback falls into when its limits cannot be compared.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Used for trace messages alone. std::to_string writes six decimals, so the heading -1e-14 appears
// as -0.000000 and 1e300 as a very long number.
std::string text(double v) { return std::to_string(v); }

// The picture a flag's callback picks for the value in its icon's variable.
double flag_picture(ICON_CALLBACK callback, double value)
{
    // Value-initialised, so everything but the one value under test is zero; the callback gets the
    // address of this local record.
    ELEMENT_ICON flag{};
    flag.source_var.var_value.n = value;
    return callback(&flag);
}

// ---- Turn Indicator ------------------------------------------------------------------------------

TEST(turn_indicator_callbacks, needle_stands_up_at_no_turn_and_swings_at_most_45_degrees)
{
    // The angle is -90 plus 10 degrees for each 256 of rate: 128 gives -85, and 1152 gives 45
    // degrees of swing, so -45. One unit more, 1153, is already held. A nan stands the needle
    // upright at -90 and not at a stop.
    struct Case {
        double rate;
        double angle;
    };
    // clang-format off
    const Case cases[] = {
        {0, -90},        {256, -80},     {-256, -100},  {128, -85},    {1152, -45},  {1153, -45},
        {1e6, -45},      {-1152, -135},  {-5000, -135}, {inf, -45},    {-inf, -135}, {1e300, -45},
        {-1e300, -135},  {nan, -90},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + text(c.rate));
        ELEMENT_NEEDLE needle{};
        needle.source_var.var_value.n = c.rate;
        EXPECT_EQ(heli::turn_needle_cb(&needle), c.angle);
    }
}

TEST(turn_indicator_callbacks, ball_rises_with_the_square_of_its_deflection)
{
    struct Case {
        double deflection;
        double square;
    };
    // The sign is lost in the square, so -128 gives 16384 as 128 would. Squaring 1e300 overflows a
    // double to infinity, and the callback passes that on without holding it.
    const Case cases[] = {{0, 0}, {64, 4096}, {-128, 16384}, {-0.5, 0.25}, {1e300, inf}, {-inf, inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE("deflection " + text(c.deflection));
        ELEMENT_SLIDER ball{};
        ball.source_x.var_value.n = 12345; // the across value is not the one squared
        ball.source_y.var_value.n = c.deflection;
        EXPECT_EQ(heli::turn_ball_cb(&ball), c.square);
    }
    // NaN needs its own check, because it is unequal to itself and EXPECT_EQ in the table would
    // fail even on the right result.
    ELEMENT_SLIDER ball{};
    ball.source_y.var_value.n = nan;
    EXPECT_TRUE(std::isnan(heli::turn_ball_cb(&ball)));
}

TEST(turn_indicator_callbacks, power_flag_shows_at_20_volts_and_below)
{
    struct Case {
        double volts;
        double picture;
    };
    // The limit belongs to the shown side: 20.0 gives 1 and 20.01 gives -1. A nan counts as no
    // power and shows the flag.
    const Case cases[] = {{20.0, 1}, {20.01, -1}, {0, 1},    {28, -1},    {-5, 1},
                          {nan, 1},  {inf, -1},   {-inf, 1}, {1e300, -1}, {-1e300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("volts " + text(c.volts));
        EXPECT_EQ(flag_picture(heli::turn_flag_cb, c.volts), c.picture);
    }
}

// ---- Compass ---------------------------------------------------------------------------------------

TEST(compass_callbacks, strip_position_runs_from_360_at_north_down_to_0_and_shows_north_outside)
{
    // Position is 360 less the heading while that lies in 0 to 360, and 0 otherwise: -5 would give
    // 365 and 365 would give -5, so both show 0. Neighbouring doubles just above 360 are about
    // 5.7e-14 apart, so adding 1e-14 rounds back to 360 and stays inside.
    struct Case {
        double heading;
        double position;
    };
    // clang-format off
    const Case cases[] = {{0, 360},   {360, 0},  {90, 270},  {270, 90},    {359.5, 0.5},  {-5, 0},
                          {365, 0},   {nan, 0},  {inf, 0},   {-inf, 0},    {1e300, 0},    {-1e300, 0},
                          // 360 - heading rounds to 360 as a double: the strip's end, in
                          // every build (an 80-bit register would hold it above 360).
                          {-1e-14, 360}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + text(c.heading));
        ELEMENT_MOVING_IMAGE strip{};
        strip.source_x.var_value.n = c.heading;
        EXPECT_EQ(heli::compass_strip_x_cb(&strip), c.position);
        EXPECT_EQ(heli::compass_strip_y_cb(&strip), 1.0);
    }
}

// ---- Attitude --------------------------------------------------------------------------------------

TEST(attitude_callbacks, pitch_is_held_to_43_degrees_either_way)
{
    // Values between the limits pass unchanged, such as 42.9, and beyond them the nearer limit is
    // returned. A nan has no nearer limit and gives level, 0.
    struct Case {
        double pitch;
        double shown;
    };
    // clang-format off
    const Case cases[] = {{50, 43},     {43, 43},    {42.9, 42.9}, {-10, -10},     {-43, -43}, {-43.5, -43},
                          {inf, 43},    {-inf, -43}, {1e300, 43},  {-1e300, -43},  {nan, 0}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + text(c.pitch));
        ELEMENT_SPRITE horizon{};
        // The 7 and the 9 are decoys: neither is an expected result, so a callback that took the
        // across value or the angle in place of the pitch would fail.
        horizon.source_x.var_value.n     = 7;
        horizon.source_y.var_value.n     = c.pitch;
        horizon.source_angle.var_value.n = 9;
        EXPECT_EQ(heli::attitude_pitch_cb(&horizon), c.shown);
    }
}

// ---- HSI ----------------------------------------------------------------------------------------------

ELEMENT_NEEDLE needle_with(double value)
{
    // Returned by value, so callers keep it in a named local whose address they can hand to the
    // callback, and whose flags they can inspect afterwards.
    ELEMENT_NEEDLE n{};
    n.source_var.var_value.n = value;
    return n;
}

TEST(hsi_callbacks, card_turns_back_by_the_heading)
{
    const double headings[] = {0, 90, 350, -20, 1e300};
    // The angle is the heading negated and not wrapped: 350 gives -350, not 10. Since -0.0 equals
    // 0.0, the first row does not check the sign of zero.
    const double cards[]    = {-0.0, -90, -350, 20, -1e300};
    for (int i = 0; i < 5; ++i) {
        ELEMENT_NEEDLE card = needle_with(headings[i]);
        EXPECT_EQ(heli::hsi_card_cb(&card), cards[i]) << headings[i];
    }
}

TEST(hsi_callbacks, marker_pointer_and_bar_turn_relative_to_the_heading_read_from_the_host)
{
    // The result is value less heading, left unwrapped: 10 - 350 is -340 and 350 - 10 is 340. Both
    // callbacks must give the same angle from the same inputs.
    struct Case {
        double heading;
        double value; // heading marker, or course for pointer and bar
        double relative;
    };
    const Case cases[] = {
        {90, 90, 0}, {90, 120, 30}, {350, 10, -340}, {10, 350, 340}, {0, 0, 0}, {45.5, 45, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + text(c.heading) + ", value " + text(c.value));
        FakeHost host;
        host.set(84, c.heading);
        host.set(854, 777); // the course the host has: the bar takes its own angle value
        ELEMENT_NEEDLE pointer = needle_with(c.value);
        EXPECT_EQ(heli::hsi_heading_relative_cb(&pointer), c.relative);
        ELEMENT_SPRITE bar{};
        bar.source_angle.var_value.n = c.value;
        EXPECT_EQ(heli::hsi_deviation_bar_cb(&bar), c.relative);
        // Two callbacks ran, so there are two heading reads. A read of the course would add 854 to
        // the list and fail here, even if its value went unused.
        EXPECT_EQ(host.reads, (std::vector<int32_t>{84, 84}));
    }
}

TEST(hsi_callbacks, to_from_arrow_points_along_the_course_or_back_from_it_and_hides_without_indication)
{
    // Only an indication of 0 hides the arrow; nan is not equal to 0, so it shows. Of these rows
    // only -1 adds the half turn, -340 + 180 = -160, while -0.5 and -inf leave the arrow along the
    // course.
    struct Case {
        double indication;
        double angle;
        bool   hidden;
    };
    // Heading 350, course 10: -340 is the same direction as 20.
    const Case cases[] = {{0, -340, true},     {1, -340, false},   {-1, -160, false},  {2, -340, false},
                          {-0.5, -340, false}, {nan, -340, false}, {-inf, -340, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("indication " + text(c.indication));
        FakeHost host;
        host.set(84, 350);
        host.set(854, 10);
        ELEMENT_NEEDLE arrow = needle_with(c.indication);
        arrow.header.image_flags =
            heli_flags::moving_part | (c.hidden ? 0u : IMAGE_HIDDEN); // the opposite of what must come
        EXPECT_EQ(heli::hsi_to_from_cb(&arrow), c.angle);
        EXPECT_EQ((arrow.header.image_flags & IMAGE_HIDDEN) != 0, c.hidden);
        // The callback may change the hidden bit alone; the flags the element was built with must
        // come through untouched.
        EXPECT_EQ(arrow.header.image_flags & ~IMAGE_HIDDEN, heli_flags::moving_part);
        EXPECT_EQ(host.reads, (std::vector<int32_t>{84, 854})); // heading, then course
    }
}

TEST(hsi_callbacks, heading_and_course_are_read_into_a_record_of_each_call_and_the_constants_stay_unwritten)
{
    EXPECT_EQ(heli::hsi_heading_var.id, 84);
    EXPECT_EQ(heli::hsi_course_var.id, 854);

    FakeHost host;
    host.set(84, 30);
    host.set(854, 100);
    ELEMENT_NEEDLE arrow = needle_with(1);
    // Course less heading: 100 - 30 is 70, and 100 - 40 is 60 once the heading has moved. A value
    // kept from the first call would give 70 again.
    EXPECT_EQ(heli::hsi_to_from_cb(&arrow), 70);
    host.set(84, 40); // a new heading is read anew on the next call
    EXPECT_EQ(heli::hsi_to_from_cb(&arrow), 60);
    ELEMENT_NEEDLE marker = needle_with(50);
    EXPECT_EQ(heli::hsi_heading_relative_cb(&marker), 10);

    // Two arrow calls read heading and course, and the marker call reads the heading alone: 2 + 2
    // + 1.
    ASSERT_EQ(host.read_records.size(), 5u);
    for (const MODULE_VAR* record : host.read_records) {
        EXPECT_NE(record, &heli::hsi_heading_var);
        EXPECT_NE(record, &heli::hsi_course_var);
    }
    for (const MODULE_VAR* constant : {&heli::hsi_heading_var, &heli::hsi_course_var}) {
        // The values are compared as bits, so that even a written negative zero would be noticed.
        EXPECT_EQ(constant->reserved, 0);
        EXPECT_EQ(constant->var_value.bits, 0u);
        EXPECT_EQ(constant->var_old.bits, 0u);
    }
}

TEST(hsi_callbacks, nav_flag_shows_at_half_validity_and_below)
{
    struct Case {
        double valid;
        double picture;
    };
    // At exactly 0.5 the flag still shows, and 0.51 takes it away. A nan is treated like a lost
    // signal and shows the flag.
    const Case cases[] = {{0.5, 1}, {0.51, -1}, {0, 1}, {1, -1}, {nan, 1}, {inf, -1}, {-inf, 1}, {1e300, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("valid " + text(c.valid));
        EXPECT_EQ(flag_picture(heli::hsi_nav_flag_cb, c.valid), c.picture);
    }
}

TEST(hsi_callbacks, glideslope_pointer_shows_from_half_validity_and_follows_the_deviation)
{
    // Validity below 0.5 hides the pointer and 0.5 itself shows it. A nan is not below 0.5, so the
    // pointer stays visible, although the NAV flag also shows on nan. The deviation is returned
    // unheld, hidden or not.
    struct Case {
        double valid;
        double deviation;
        bool   hidden;
    };
    // clang-format off
    const Case cases[] = {{0.5, 1.0, false}, {0.49, 1.0, true}, {1, -0.5, false}, {0, 0, true},
                          {nan, 0.25, false}, {-inf, 2, true},  {inf, -1e300, false}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("valid " + text(c.valid) + ", deviation " + text(c.deviation));
        ELEMENT_SLIDER pointer{};
        // Starts in the opposite state, so a callback that left the flag alone would fail in both
        // the shown and the hidden rows.
        pointer.header.image_flags   = heli_flags::moving_part | (c.hidden ? 0u : IMAGE_HIDDEN);
        pointer.source_x.var_value.n = c.valid;
        pointer.source_y.var_value.n = c.deviation;
        EXPECT_EQ(heli::hsi_glideslope_cb(&pointer), c.deviation);
        EXPECT_EQ((pointer.header.image_flags & IMAGE_HIDDEN) != 0, c.hidden);
        EXPECT_EQ(pointer.header.image_flags & ~IMAGE_HIDDEN, heli_flags::moving_part);
    }
}

} // namespace
