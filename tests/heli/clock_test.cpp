// The panel clock `Clock` through `panelhost probe` on the built module:
// its chain, the hands from the time of day, the readout's six characters,
// the failure of the panels' supply, the knob and readout clicks with the
// variables they move, and readings that are not numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace heli_test;
using Png = test_support::Picture;

// Chain positions.
constexpr int readout = 1, hour = 2, minute = 3, second = 4;

TEST(clock, chain_runs_through_the_host_with_its_kinds_and_flags)
{
    const test_support::Result run = probe("update Clock\nprint Clock\nremove Clock\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    // clang-format off
    expect_chain(run.lines[0], {{"static_image", heli_flags::lit_face}, {"string", heli_flags::bright}, {"needle", heli_flags::moving_part},
                                {"needle", heli_flags::moving_part},       {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}});
    // clang-format on
}

// The hands are not reduced to one turn; a whole turn shows as none.
TEST(clock, hands_turn_once_in_twelve_hours_once_an_hour_and_once_a_minute)
{
    struct Case {
        const char* seconds;
        double      hour, minute, second;
    };
    // clang-format off
    const Case cases[] = {
        {"10800", 0.0, 990.0, 64710.0},          // 3:00:00: hour hand at 3, the others at 12
        {"37815", 225.125, 3691.5, 226800.0},    // 10:30:15: the minute hand just past the 6, the second hand at 3
        {"0", -90.0, -90.0, -90.0},              // midnight: all at 12
        {"86400", 630.0, 8550.0, 518310.0},      // midnight again: all at 12
        {"25920", 126.0, 2502.0, 155430.0},      // 7:12:00
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Json print = print_of(std::string("set time_of_day ") + c.seconds + "\nupdate Clock\nprint Clock\n");
        EXPECT_NEAR(angle(print, hour), c.hour, 1e-9);
        EXPECT_NEAR(angle(print, minute), c.minute, 1e-9);
        EXPECT_NEAR(angle(print, second), c.second, 1e-9);
    }
}

// Six characters with two decimals; a value that they cannot hold shows
// six dashes. The element's value is the variable's, unchanged.
TEST(clock, readout_prints_two_decimals_in_six_characters_and_dashes_for_what_does_not_fit)
{
    struct Case {
        const char* reading;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"118.3", "118.30"}, {"5.5", "  5.50"},    {"-1.234", " -1.23"}, {"0", "  0.00"},
        {"999.99", "999.99"}, {"-99.99", "-99.99"}, {"0.004", "  0.00"}, {"12.345678", " 12.35"},
        {"1000", "------"},  {"999.996", "------"}, {"-100", "------"},  {"123456789", "------"},
        {"nan", "------"},   {"inf", "------"},     {"-inf", "------"},  {"1e300", "------"},
        {"-1e300", "------"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const Json print = print_of(std::string("set clock_readout ") + c.reading + "\nupdate Clock\nprint Clock\n");
        EXPECT_EQ(element(print, readout)["text"].string, c.text);
    }
    const Json print = print_of("set 336 118.3\nupdate Clock\nprint Clock\n");
    EXPECT_EQ(value(print, readout, 0), 118.3);
}

TEST(clock, without_the_panels_supply_the_hands_freeze_and_the_readout_is_not_drawn)
{
    const Json print = print_of(
        "set 557 37815\nset 336 5.5\nupdate Clock\nfail panel_electrical on\n"
        "set 557 10800\nset 336 7\nupdate Clock\nprint Clock\n");
    EXPECT_EQ(element(print, readout)["failure"].string, "no_draw");
    for (int pos : {hour, minute, second}) EXPECT_EQ(element(print, pos)["failure"].string, "freeze") << pos;
    EXPECT_NEAR(angle(print, hour), 225.125, 1e-9);
    EXPECT_EQ(element(print, readout)["text"].string, "  7.00"); // the text is kept, only not drawn
}

// The knob's right half sets the clock a minute on, its left half a minute
// back, round midnight; the readout's right half steps its value up by 1,
// its left half down, held at 0 and 999.99. No two areas overlap.
TEST(clock, knob_and_readout_clicks_step_the_time_and_the_readout_value)
{
    // clang-format off
    struct Case {
        const char* time;
        const char* shown;
        int x, y;
        int64_t event;       // -1: no click area
        double second_hand;  // after the click
        const char* text;
    };
    const Case cases[] = {
        {"3600", "5", 20, 95, 0x1007A, 21870.0, "  5.00"},  // knob right half: 1:01:00
        {"3600", "5", 5, 95, 0x10079, 21150.0, "  5.00"},   // knob left half: 0:59:00
        {"3600", "5", 13, 85, 0x1007A, 21870.0, "  5.00"},  // the right half's top left
        {"3600", "5", 12, 108, 0x10079, 21150.0, "  5.00"}, // the left half's bottom right
        {"3600", "5", 25, 95, -1, 21510.0, "  5.00"},       // right of the knob
        {"3600", "5", 13, 109, -1, 21510.0, "  5.00"},      // below it
        {"86370", "5", 20, 95, 0x1007A, 90.0, "  5.00"},    // a minute on from 23:59:30: 0:00:30
        {"30", "5", 5, 95, 0x10079, 518130.0, "  5.00"},    // a minute back from 0:00:30: 23:59:30
        {"3600", "5", 70, 65, 0x100FD, 21510.0, "  6.00"},  // readout right half
        {"3600", "5", 40, 65, 0x100FE, 21510.0, "  4.00"},  // readout left half
        {"3600", "5", 57, 59, 0x100FD, 21510.0, "  6.00"},  // the right half's top left
        {"3600", "5", 56, 74, 0x100FE, 21510.0, "  4.00"},  // the left half's bottom right
        {"3600", "5", 83, 65, -1, 21510.0, "  5.00"},       // right of the readout
        {"3600", "5", 40, 75, -1, 21510.0, "  5.00"},       // below it
        {"3600", "0.5", 40, 65, 0x100FE, 21510.0, "  0.00"},   // held at 0
        {"3600", "999.5", 70, 65, 0x100FD, 21510.0, "999.99"}, // held at 999.99
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.shown + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const Json print =
            print_of(std::string("set 557 ") + c.time + "\nset 336 " + c.shown + "\nupdate Clock\nclick Clock " +
                     std::to_string(c.x) + " " + std::to_string(c.y) + "\nupdate Clock\nprint Clock\n");
        EXPECT_EQ(events(print), sent(c.event));
        EXPECT_NEAR(angle(print, second), c.second_hand, 1e-6);
        EXPECT_EQ(element(print, readout)["text"].string, c.text);
    }
}

// The hands follow any number; a reading that is not one shows as none
// (drawn at 0 by the host), and the gauge still draws.
TEST(clock, readings_that_are_not_numbers_or_beyond_any_range_give_defined_angles)
{
    struct Case {
        const char* reading;
        bool        finite;
        double      hour; // when finite
    };
    // clang-format off
    const Case cases[] = {
        {"nan", false, 0}, {"inf", false, 0}, {"-inf", false, 0}, {"1e300", true, 1e300 / 120}, {"-1e300", true, -1e300 / 120},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const test_support::Result run =
            probe(std::string("set 557 ") + c.reading + "\nset 336 " + c.reading + "\nupdate Clock\nprint Clock\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        for (int pos : {hour, minute, second})
            EXPECT_EQ(element(run.lines[0], pos)["angle"].is_null(), !c.finite) << pos;
        if (c.finite) {
            EXPECT_DOUBLE_EQ(angle(run.lines[0], hour), c.hour);
        }
        EXPECT_EQ(element(run.lines[0], readout)["text"].string, "------");
    }
}

} // namespace
