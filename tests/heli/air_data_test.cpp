// The air-data instruments `Airspeed`, `Altimeter` and `Vertical_Speed`
// through `panelhost probe` on the built module: their chains as the host
// runs them, the needles' maps, stops and lag from load, the altimeter's
// pointers and card, failures, the barometric knob and where its clicks
// land, and readings that are not numbers or beyond any range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace heli_test;
using Png = test_support::Picture;

constexpr double tolerance = 1e-9;
constexpr int    settle    = 120; // updates after which a lagged needle stands on its target (0.8^120 < 1e-11)

// ---- the chains -------------------------------------------------------------------------------------

TEST(air_data, each_chain_runs_through_the_host_with_its_kinds_and_flags)
{
    struct Case {
        const char*           gauge;
        std::vector<ChainRow> rows;
    };
    // clang-format off
    const Case cases[] = {
        {"Airspeed", {{"static_image", heli_flags::lit_face}, {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}}},
        {"Altimeter", {{"static_image", heli_flags::lit_face}, {"sprite", heli_flags::moving_part}, {"needle", heli_flags::moving_part}, {"needle", heli_flags::moving_part},
                       {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}}},
        {"Vertical_Speed", {{"static_image", heli_flags::lit_face}, {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const std::string          g   = c.gauge;
        const test_support::Result run = probe("update " + g + "\nprint " + g + "\nremove " + g + "\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        const Json& print = run.lines[0];
        EXPECT_EQ(print["gauge"].string, g);
        expect_chain(print, c.rows);
        for (const Json& e : print["elements"].array) EXPECT_EQ(e["failure"].string, "none");
    }
}

// ---- Airspeed -----------------------------------------------------------------------------------------

TEST(airspeed, from_load_the_needle_closes_in_on_its_stop_a_fifth_of_the_way_each_update)
{
    const std::vector<Json> lines = prints("set airspeed 0\n" + repeated("update Airspeed\nprint Airspeed\n", 3));
    ASSERT_EQ(lines.size(), 3u);
    const double expected[] = {3.0, 5.4, 7.32};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(angle(lines[std::size_t(i)], 1), expected[i], tolerance) << "update " << i + 1;
}

TEST(airspeed, needle_settles_on_the_map_of_the_airspeed_held_at_30_and_180_knots)
{
    struct Case {
        const char* knots;
        double      degrees;
    };
    // clang-format off
    const Case cases[] = {
        {"100", 169.0}, {"30", 15.0}, {"65", 92.0}, {"180", 345.0},
        {"250", 345.0}, {"0", 15.0}, {"-40", 15.0}, {"179.9", 344.78},
    };
    // clang-format on
    std::string script;
    for (const Case& c : cases)
        script += std::string("set 61 ") + c.knots + "\n" + repeated("update Airspeed\n", settle) + "print Airspeed\n";
    const std::vector<Json> lines = prints(script);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].knots);
        EXPECT_NEAR(angle(lines[i], 1), cases[i].degrees, 1e-6);
    }
}

TEST(airspeed, needle_freezes_with_the_indicator_or_the_pitot_static_system)
{
    for (const char* key : {"6", "3", "airspeed_indicator", "pitot_static"}) {
        SCOPED_TRACE(key);
        const std::vector<Json> lines =
            prints("set 61 100\n" + repeated("update Airspeed\n", settle) + "fail " + key + " on\nset 61 30\n" +
                   repeated("update Airspeed\n", 5) + "print Airspeed\nfail " + key +
                   " off\nupdate Airspeed\nprint Airspeed\n");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(angle(lines[0], 1), 169.0, 1e-6);
        EXPECT_EQ(element(lines[0], 1)["failure"].string, "freeze");
        EXPECT_NEAR(angle(lines[1], 1), 169.0 * 0.8 + 15.0 * 0.2, 1e-6); // moving again, one step
    }
}

// ---- Altimeter ------------------------------------------------------------------------------------------

// Chain positions.
constexpr int card = 1, ten_thousands = 2, thousands = 3, hundreds = 4;

TEST(altimeter, pointers_turn_once_per_thousand_ten_thousand_and_hundred_thousand_feet_without_lag)
{
    struct Case {
        const char* feet;
        double      hundreds, thousands, ten_thousands;
    };
    // clang-format off
    const Case cases[] = {
        {"1500", 450.0, -36.0, -84.6},
        {"-200", -162.0, -97.2, -90.72},
        {"0", -90.0, -90.0, -90.0},
        {"1000", 270.0, -54.0, -86.4},
        {"100000", 35910.0, 3510.0, 270.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet);
        const Json print = print_of(std::string("set altitude_ft ") + c.feet + "\nupdate Altimeter\nprint Altimeter\n");
        EXPECT_NEAR(angle(print, hundreds), c.hundreds, tolerance);
        EXPECT_NEAR(angle(print, thousands), c.thousands, tolerance);
        EXPECT_NEAR(angle(print, ten_thousands), c.ten_thousands, tolerance);
    }
}

TEST(altimeter, card_turns_2_957_degrees_a_millibar_from_952_and_stops_at_952_and_1067)
{
    struct Case {
        const char* millibars;
        double      degrees;
    };
    const Case cases[] = {
        {"1013.25", 181.11625}, {"900", 0.0},   {"1100", 340.055}, {"952", 0.0},
        {"1067", 340.055},      {"955", 8.871}, {"1065", 334.141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millibars);
        const Json print =
            print_of(std::string("set barometric_setting ") + c.millibars + "\nupdate Altimeter\nprint Altimeter\n");
        EXPECT_NEAR(value(print, card, 2), c.degrees, 1e-9);
        EXPECT_EQ(value(print, card, 0), 0.0); // the card only turns
        EXPECT_EQ(value(print, card, 1), 0.0);
    }
}

TEST(altimeter, pointers_freeze_with_the_altimeter_or_the_pitot_static_system_but_the_card_still_turns)
{
    for (const char* key : {"7", "3"}) {
        SCOPED_TRACE(key);
        const Json print = print_of(std::string("set 74 1500\nset 75 1013.25\nupdate Altimeter\nfail ") + key +
                                    " on\nset 74 2000\nset 75 1000\nupdate Altimeter\nprint Altimeter\n");
        for (int pos : {ten_thousands, thousands, hundreds}) {
            EXPECT_EQ(element(print, pos)["failure"].string, "freeze") << pos;
        }
        EXPECT_NEAR(angle(print, hundreds), 450.0, tolerance);
        EXPECT_EQ(element(print, card)["failure"].string, "none");
        EXPECT_NEAR(value(print, card, 2), 141.936, 1e-9); // 1000 mb
    }
}

// The knob: a click on its right part turns the setting up a millibar, on
// its left part down, and the card follows it to its stops; the right part
// is listed first, so it takes the clicks where the two overlap (x 27 to 36).
TEST(altimeter, knob_clicks_step_the_barometric_setting_that_the_card_shows)
{
    struct Case {
        const char* start;
        int         x, y, clicks;
        int64_t     event;        // -1: the click reaches no click area
        double      card_degrees; // after the clicks
    };
    // clang-format off
    const Case cases[] = {
        {"1013",   45, 270, 1, 0x1015B, 183.334}, // right part alone: up to 1014
        {"1013",   20, 270, 1, 0x1015C, 177.420}, // left part alone: down to 1012
        {"1013",   30, 270, 1, 0x1015B, 183.334}, // the overlap: the right part
        {"1013",   27, 250, 1, 0x1015B, 183.334}, // the right part's top left corner
        {"1013",   26, 250, 1, 0x1015C, 177.420}, // just left of it
        {"1013",   36, 297, 1, 0x1015B, 183.334}, // the overlap's last pixel
        {"1013",   13, 297, 1, 0x1015C, 177.420}, // the left part's bottom left pixel
        {"1013",   51, 270, 1, -1,      180.377}, // right of the knob
        {"1013",   30, 298, 1, -1,      180.377}, // below it
        {"1013",   12, 270, 1, -1,      180.377}, // left of it
        {"1013",   45, 270, 3, 0x1015B, 189.248}, // three steps up: 1016
        {"1066.5", 45, 270, 2, 0x1015B, 340.055}, // the card stops at 1067
        {"952.5",  20, 270, 2, 0x1015C, 0.0},     // and at 952
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const std::string click = "click Altimeter " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        const Json        print = print_of(std::string("set 75 ") + c.start + "\nupdate Altimeter\n" +
                                           repeated(click, c.clicks) + "update Altimeter\nprint Altimeter\n");
        EXPECT_EQ(events(print), sent(c.event, c.clicks));
        EXPECT_NEAR(value(print, card, 2), c.card_degrees, 1e-9);
    }
}

// ---- Vertical_Speed -----------------------------------------------------------------------------------

TEST(vertical_speed, from_load_the_needle_closes_in_on_level_air_data_clock_radio_alt_fifth_of_the_way_each_update)
{
    const std::vector<Json> lines =
        prints("set vertical_speed 0\n" + repeated("update Vertical_Speed\nprint Vertical_Speed\n", 3));
    ASSERT_EQ(lines.size(), 3u);
    const double expected[] = {36.0, 64.8, 87.84};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(angle(lines[std::size_t(i)], 1), expected[i], tolerance) << "update " << i + 1;
}

TEST(vertical_speed, needle_settles_at_0_08_degrees_a_foot_per_minute_from_9_o_clock_held_at_2000_either_way)
{
    struct Case {
        const char* units; // 1/256 m/s
        double      degrees;
    };
    // clang-format off
    const Case cases[] = {
        {"0", 180.0},        {"1300.48", 260.0},  // 1000 ft/min
        {"650.24", 220.0},   {"-1300.48", 100.0},
        {"2600.96", 340.0},  {"-2600.96", 20.0},  // 2000 ft/min: the stops
        {"2700", 340.0},     {"-2700", 20.0},
        {"100000", 340.0},   {"-100000", 20.0},
    };
    // clang-format on
    std::string script;
    for (const Case& c : cases)
        script += std::string("set 65 ") + c.units + "\n" + repeated("update Vertical_Speed\n", settle) +
                  "print Vertical_Speed\n";
    const std::vector<Json> lines = prints(script);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].units);
        EXPECT_NEAR(angle(lines[i], 1), cases[i].degrees, 1e-4);
    }
}

TEST(vertical_speed, needle_freezes_with_the_indicator_or_the_pitot_static_system)
{
    for (const char* key : {"19", "3"}) {
        SCOPED_TRACE(key);
        const Json print =
            print_of("set 65 2700\n" + repeated("update Vertical_Speed\n", settle) + "fail " + key + " on\nset 65 0\n" +
                     repeated("update Vertical_Speed\n", 5) + "print Vertical_Speed\n");
        EXPECT_NEAR(angle(print, 1), 340.0, 1e-6);
        EXPECT_EQ(element(print, 1)["failure"].string, "freeze");
    }
}

// ---- readings that are not numbers or beyond any range ------------------------------------------------------

// A smoothed needle holds where it stands on a reading that is not a
// number and moves on with the next number; infinities and huge values go
// to the stops. Each case starts from a settled needle.
TEST(air_data, smoothed_needles_hold_on_a_reading_that_is_not_a_number_and_stop_at_the_ends_beyond_any_range)
{
    struct Case {
        const char* gauge;
        const char* token;
        const char* settled_at; // the reading the needle settles on first
        double      settled;    // its angle
        const char* reading;
        // clang-format off
        double after_one;       // the angle one update later
        double after_many;      // and once it has settled again
        // clang-format on
    };
    const Case cases[] = {
        {"Airspeed", "61", "100", 169.0, "nan", 169.0, 169.0},
        {"Airspeed", "61", "100", 169.0, "inf", 204.2, 345.0},
        {"Airspeed", "61", "100", 169.0, "-inf", 138.2, 15.0},
        {"Airspeed", "61", "100", 169.0, "1e300", 204.2, 345.0},
        {"Airspeed", "61", "100", 169.0, "-1e300", 138.2, 15.0},
        {"Vertical_Speed", "65", "0", 180.0, "nan", 180.0, 180.0},
        {"Vertical_Speed", "65", "0", 180.0, "inf", 212.0, 340.0},
        {"Vertical_Speed", "65", "0", 180.0, "-inf", 148.0, 20.0},
        {"Vertical_Speed", "65", "0", 180.0, "1e300", 212.0, 340.0},
        {"Vertical_Speed", "65", "0", 180.0, "-1e300", 148.0, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.reading);
        const std::string       g = c.gauge, set = std::string("set ") + c.token + " ";
        const std::vector<Json> lines = prints(
            set + c.settled_at + "\n" + repeated("update " + g + "\n", settle) + "print " + g + "\n" + set + c.reading +
            "\nupdate " + g + "\nprint " + g + "\n" + repeated("update " + g + "\n", settle) + "print " + g + "\n" +
            set + c.settled_at + "\n" + repeated("update " + g + "\n", settle) + "print " + g + "\n");
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_NEAR(angle(lines[0], 1), c.settled, 1e-6);
        EXPECT_NEAR(angle(lines[1], 1), c.after_one, 1e-6);
        EXPECT_NEAR(angle(lines[2], 1), c.after_many, 1e-6);
        EXPECT_NEAR(angle(lines[3], 1), c.settled, 1e-6); // and back again
    }
}

// The altimeter's maps have no stops: the pointers follow any number, and
// a reading that is not one shows as none (the host draws it at 0). The
// card stops at its ends; not a number turns it not at all.
TEST(altimeter, readings_that_are_not_numbers_or_beyond_any_range_give_defined_angles)
{
    struct Case {
        const char* token;
        const char* reading;
        bool        pointers_finite;
        double      hundreds; // when finite
        bool        card_finite;
        double      card_degrees;
    };
    // clang-format off
    const Case cases[] = {
        {"74", "nan", false, 0, true, 181.11625},
        {"74", "inf", false, 0, true, 181.11625},
        {"74", "-inf", false, 0, true, 181.11625},
        {"74", "1e300", true, 3.6e299, true, 181.11625},
        {"74", "-1e300", true, -3.6e299, true, 181.11625},
        {"75", "nan", true, 450.0, false, 0},
        {"75", "inf", true, 450.0, true, 340.055},
        {"75", "-inf", true, 450.0, true, 0.0},
        {"75", "1e300", true, 450.0, true, 340.055},
        {"75", "-1e300", true, 450.0, true, 0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + c.reading);
        const Json print = print_of(std::string("set 74 1500\nset 75 1013.25\nset ") + c.token + " " + c.reading +
                                    "\nupdate Altimeter\nprint Altimeter\n");
        for (int pos : {ten_thousands, thousands, hundreds})
            EXPECT_EQ(element(print, pos)["angle"].is_null(), !c.pointers_finite) << pos;
        if (c.pointers_finite) {
            EXPECT_DOUBLE_EQ(angle(print, hundreds), c.hundreds);
        }
        EXPECT_EQ(element(print, card)["values"][2].is_null(), !c.card_finite);
        if (c.card_finite) {
            EXPECT_NEAR(value(print, card, 2), c.card_degrees, 1e-9);
        }
    }
}

TEST(air_data_clock_radio_alt_catalogue, panelhost_vars_lists_the_variables_and_knob_events_of_these_gauges)
{
    const test_support::Result run = test_support::run_panelhost({"vars"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A line with `first` and then, after blanks, `second`.
    auto listed = [&](const std::string& first, const std::string& second) {
        const std::size_t at = run.out.find(first);
        if (at == std::string::npos) return false;
        const std::size_t next = run.out.find_first_not_of(' ', at + first.size());
        return next != std::string::npos && run.out.compare(next, second.size(), second) == 0;
    };
    const struct {
        const char* token;
        const char* name;
    } variables[] = {
        {"  61  ", "airspeed"},           {"  65  ", "vertical_speed"},  {"  74  ", "altitude_ft"},
        {"  75  ", "barometric_setting"}, {" 336  ", "clock_readout"},   {" 557  ", "time_of_day"},
        {" 614  ", "radio_height"},       {" 615  ", "decision_height"}, {" 616  ", "dh_lamp"},
    };
    for (const auto& v : variables) EXPECT_TRUE(listed(v.token, v.name)) << v.token << v.name;
    const struct {
        const char* event;
        const char* moves;
    } events[] = {
        {"0x1015B", "barometric_setting"}, {"0x1015C", "barometric_setting"}, {"0x10311", "decision_height"},
        {"0x10312", "decision_height"},    {"0x1007A", "time_of_day"},        {"0x10079", "time_of_day"},
        {"0x100FD", "clock_readout"},      {"0x100FE", "clock_readout"},
    };
    for (const auto& e : events) EXPECT_TRUE(listed(std::string("  ") + e.event + "  ", e.moves)) << e.event;
}

// ---- the module file ----------------------------------------------------------------------------------------

// The line of `text` that begins (after blanks) with `start`; empty if none.
std::string line_starting(const std::string& text, const std::string& start)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end   = text.find('\n', at);
        const std::string line  = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, start.size(), start) == 0) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}

// The gauges with their header version, width and dial, and every bitmap
// with its language, size and colour depth, as `panelhost info` reads them
// from the module file.
TEST(air_data_clock_radio_alt_module, info_shows_the_gauges_and_their_bitmaps_with_sizes_and_depths)
{
    const test_support::Result run =
        test_support::run_panelhost({"info", test_support::module_file("QR410_Instruments")});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        const char* gauge;
        const char* rest;
    } gauges[] = {
        {"\"Airspeed\"", "header version 700  size 40 x 0 mm  dial 302 x 302"},
        {"\"Altimeter\"", "header version 700  size 90 x 0 mm  dial 307 x 311"},
        {"\"Vertical_Speed\"", "header version 700  size 83 x 0 mm  dial 306 x 309"},
        {"\"Clock\"", "header version 700  size 113 x 0 mm  dial 113 x 111"},
        {"\"Radio_Alt\"", "header version 700  size 90 x 0 mm  dial 302 x 302"},
    };
    for (const auto& g : gauges) {
        const std::string line = line_starting(run.out, g.gauge);
        EXPECT_NE(line.find(g.rest), std::string::npos) << g.gauge << ": " << line;
    }
    const struct {
        int         id;
        const char* size;
    } bitmaps[] = {
        {110, "302 x 302"},  {120, "30 x 180"},  {130, "302 x 302"},  {150, "307 x 311"},  {160, "174 x 17"},
        {170, "104 x 27"},   {180, "187 x 128"}, {190, "256 x 256"},  {191, "37 x 50"},    {200, "307 x 311"},
        {1060, "306 x 309"}, {1070, "138 x 21"}, {1080, "306 x 309"}, {1210, "113 x 111"}, {1220, "59 x 9"},
        {1230, "45 x 11"},   {1240, "36 x 11"},  {1250, "113 x 111"}, {1450, "302 x 302"}, {1460, "112 x 25"},
        {1470, "132 x 21"},  {1480, "34 x 34"},  {1481, "34 x 34"},   {1490, "302 x 302"},
    };
    for (const auto& b : bitmaps) {
        const std::string line = line_starting(run.out, "bitmap " + std::to_string(b.id) + " ");
        EXPECT_NE(line.find("language 0 "), std::string::npos) << b.id << ": " << line;
        EXPECT_NE(line.find(std::string(b.size) + ", 8 bits"), std::string::npos) << b.id << ": " << line;
    }
}

} // namespace
