// Turn Indicator, Compass, Attitude, ADF and HSI in the built
// QR410_Instruments module, driven through `panelhost probe` as a panel
// would drive them: each tree through the phases, the instruments' edge
// cases, the knobs' events and what they move, which click area a click
// reaches, failures, and values that are not numbers or beyond any range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"

namespace {

using namespace heli_test;
using ProbeRun = test_support::Result;

// One update and print of a gauge after the settings.
std::string pass(const std::string& gauge, const std::string& settings)
{
    // The settings must end in a newline, or the update command would run on into the last of
    // them. A gauge whose name has a space must come already quoted, since the name is pasted in
    // as it stands.
    return settings + "update " + gauge + "\nprint " + gauge + "\n";
}

// ---- every tree through the phases ------------------------------------------------------------------

TEST(attitude_navigation_probe, each_gauge_shows_its_chain_after_a_pass)
{
    // Rows stand in chain order, and the tests below address elements by that position: in the
    // Turn Indicator the ball is 1, the needle 3 and the flag 4. An element added or moved in a
    // chain shifts those numbers too.
    struct Case {
        const char*           gauge;
        std::vector<ChainRow> chain;
    };
    // clang-format off
    const Case cases[] = {
        {"\"Turn Indicator\"", {{"static_image", heli_flags::lit_face}, {"slider", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}, {"needle", heli_flags::moving_part},
                               {"icon", heli_flags::lit_face}, {"static_image", heli_flags::plain_face}}},
        {"Compass", {{"static_image", heli_flags::lit_face}, {"moving_image", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}}},
        {"Attitude", {{"static_image", heli_flags::lit_face}, {"sprite", heli_flags::moving_part}, {"sprite", heli_flags::moving_part}, {"slider", heli_flags::plain_face},
                      {"static_image", heli_flags::plain_face}}},
        {"ADF", {{"static_image", heli_flags::plain_face}, {"sprite", heli_flags::moving_part}, {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}, {"needle", heli_flags::knob_picture}}},
        {"HSI", {{"static_image", heli_flags::plain_face}, {"needle", heli_flags::moving_part}, {"needle", heli_flags::moving_part}, {"needle", heli_flags::moving_part}, {"needle", heli_flags::moving_part},
                 {"sprite", heli_flags::moving_part}, {"icon", heli_flags::lit_face}, {"slider", heli_flags::moving_part}, {"slider", heli_flags::moving_part}, {"needle", heli_flags::knob_picture},
                 {"needle", heli_flags::knob_picture}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        // Signals present, so that nothing is hidden.
        expect_chain(print_of(pass(c.gauge, "set 853 1\nset 852 1\n")), c.chain);
    }
}

// ---- Turn Indicator ------------------------------------------------------------------------------------

TEST(turn_indicator_probe, needle_ball_and_flag_follow_rate_deflection_and_voltage)
{
    // The ball's slider has two inputs: across is the deflection as set, and the second is its
    // square, so -128 gives -128 and 16384. For the flag, picture 0 is the one shown and -1 means
    // none; the volts go either side of 20 independently of the rate.
    struct Case {
        const char* rate;
        double      needle;
        const char* ball;
        double      across, squared;
        const char* volts;
        int         flag_picture;
    };
    // clang-format off
    const Case cases[] = {
        {"0",     -90,  "64",   64,   4096,  "20.0",  0},
        {"256",   -80,  "-128", -128, 16384, "20.01", -1},
        {"1152",  -45,  "0",    0,    0,     "0",     0},
        {"-1152", -135, "1",    1,    1,     "28",    -1},
        {"9999",  -45,  "-1",   -1,   1,     "-3",    0},
        {"-9999", -135, "2",    2,    4,     "21",    -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rate ") + c.rate + ", ball " + c.ball + ", volts " + c.volts);
        // Variables can be set by name or by number; 69 is the ball's deflection, the value that
        // both of its inputs start from.
        const Json print = print_of(pass("\"Turn Indicator\"", std::string("set turn_rate ") + c.rate + "\nset 69 " +
                                                                   c.ball + "\nset bus_voltage " + c.volts + "\n"));
        EXPECT_EQ(angle(print, 3), c.needle);
        EXPECT_EQ(value(print, 1, 0), c.across);
        EXPECT_EQ(value(print, 1, 1), c.squared);
        EXPECT_EQ(picture(print, 4), c.flag_picture);
    }
}

TEST(turn_indicator_probe, no_click_anywhere_sends_an_event)
{
    // The two help areas, the gap between them and the corners.
    const Json print = print_of(
        "update \"Turn Indicator\"\nclick \"Turn Indicator\" 55 20\nclick \"Turn Indicator\" 55 55\n"
        "click \"Turn Indicator\" 55 80\nclick \"Turn Indicator\" 0 0\nclick \"Turn Indicator\" 110 110\n"
        "print \"Turn Indicator\"\n");
    // The print comes after all five clicks, so an event sent by any one of them would be in this
    // list.
    EXPECT_TRUE(print["events"].array.empty());
}

TEST(turn_indicator_probe, turn_failure_freezes_the_needle_and_vacuum_is_listed_without_action)
{
    // The first update puts the needle at -80, giving the freeze something to hold. With failure
    // 18 on, the rate of -512 must not reach it. Once 18 is off, the next update moves it to -90 -
    // 20 = -110, although failure 4 is on by then.
    const std::vector<Json> p = prints(
        "set 70 256\nupdate \"Turn Indicator\"\nfail 18 on\nset 70 -512\n"
        "update \"Turn Indicator\"\nprint \"Turn Indicator\"\nfail 18 off\nfail 4 on\n"
        "update \"Turn Indicator\"\nprint \"Turn Indicator\"\n",
        2);
    EXPECT_EQ(angle(p[0], 3), -80);
    EXPECT_EQ(element(p[0], 3)["failure"].string, "freeze");
    EXPECT_EQ(angle(p[1], 3), -110);
    EXPECT_EQ(element(p[1], 3)["failure"].string, "none");
}

// ---- Compass --------------------------------------------------------------------------------------------

TEST(compass_probe, strip_stands_at_360_less_the_heading_and_at_north_outside_0_to_360)
{
    // The fraction is the position over the strip's 360 degrees: heading 90 stands at 270, and 270
    // / 360 is 0.75. Headings 360, -5 and 365 all end at position 0, the first by subtraction and
    // the others because they are outside the range.
    struct Case {
        const char* heading;
        double      position, fraction;
    };
    const Case cases[] = {{"0", 360, 1}, {"360", 0, 0}, {"90", 270, 0.75}, {"270", 90, 0.25},
                          {"-5", 0, 0},  {"365", 0, 0}, {"180", 180, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("heading ") + c.heading);
        const Json print = print_of(pass("Compass", std::string("set magnetic_heading ") + c.heading + "\n"));
        EXPECT_EQ(value(print, 1, 0), c.position);
        // The vertical input stays at 1 whatever the heading, and its fraction below is 0, so the
        // strip moves sideways only.
        EXPECT_EQ(value(print, 1, 1), 1.0);
        EXPECT_EQ(element(print, 1)["fraction"][0].number, c.fraction);
        EXPECT_EQ(element(print, 1)["fraction"][1].number, 0.0);
    }
}

// ---- Attitude -------------------------------------------------------------------------------------------

TEST(attitude_probe, horizon_holds_pitch_to_43_and_both_sprites_take_the_bank)
{
    // Only the pitch is limited. The bank passes through as set, up to -179, and must reach the
    // horizon and the ring alike.
    struct Case {
        const char* pitch;
        double      shown;
        const char* bank;
    };
    const Case cases[] = {
        {"50", 43, "10"}, {"43", 43, "-30"}, {"-10", -10, "0"}, {"-60", -43, "90"}, {"12.5", 12.5, "-179"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pitch ") + c.pitch + ", bank " + c.bank);
        const Json print =
            print_of(pass("Attitude", std::string("set pitch ") + c.pitch + "\nset bank " + c.bank + "\n"));
        const double bank = std::stod(c.bank);
        // A sprite prints across, up and angle in that order. The horizon never shifts across, its
        // pitch is the second value and its bank the third.
        EXPECT_EQ(value(print, 1, 0), 0);
        EXPECT_EQ(value(print, 1, 1), c.shown);
        EXPECT_EQ(value(print, 1, 2), bank);
        EXPECT_EQ(value(print, 2, 1), 0); // the ring does not pitch
        EXPECT_EQ(value(print, 2, 2), bank);
    }
}

TEST(attitude_probe, aircraft_knob_moves_the_aircraft_a_click_at_a_time_and_holds_at_its_ends)
{
    // A click adds or takes 5 and the result is held to 100 either way: 98 + 5 would be 103 and
    // gives 100, and -97 - 5 would be -102 and gives -100. Pixels 127 to 152 step down and 153 to
    // 178 step up, so 152 and 153 test the border between the two areas.
    struct Case {
        const char* setting;
        // clang-format off
        int x;          // the click, on the knob's row
        // clang-format on
        double event;
        double after;
    };
    // clang-format off
    const Case cases[] = {
        {"0",   153, 0x1030E, 5},   {"0",   178, 0x1030E, 5},   {"0",   152, 0x1030F, -5},
        {"0",   127, 0x1030F, -5},  {"98",  160, 0x1030E, 100}, {"100", 160, 0x1030E, 100},
        {"-97", 140, 0x1030F, -100},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("setting ") + c.setting + ", click at " + std::to_string(c.x));
        // The update after the click is needed for the print to show the moved setting; the one
        // before it puts the gauge through a pass before it is clicked.
        const Json print =
            print_of(std::string("set miniature_aircraft ") + c.setting + "\nupdate Attitude\nclick Attitude " +
                     std::to_string(c.x) + " 260\nupdate Attitude\nprint Attitude\n");
        // Exactly one event per click: a click that reached both areas would list two and fail.
        EXPECT_EQ(events(print), std::vector<double>{c.event});
        EXPECT_EQ(value(print, 3, 1), c.after);
    }
}

TEST(attitude_probe, caging_knob_sends_its_event_and_moves_nothing)
{
    // Pitch, bank and aircraft start at distinct values other than zero, so a caging action that
    // levelled the horizon or reset the aircraft would show in the checks below.
    const Json print = print_of(
        "set pitch 5\nset bank 7\nset miniature_aircraft 20\nupdate Attitude\n"
        "click Attitude 242 258\nclick Attitude 307 323\nupdate Attitude\nprint Attitude\n");
    // Both clicks land in the knob's area and each sends the event once, in the order of the
    // clicks.
    EXPECT_EQ(events(print), (std::vector<double>{0x10345, 0x10345}));
    EXPECT_EQ(value(print, 1, 1), 5);
    EXPECT_EQ(value(print, 1, 2), 7);
    EXPECT_EQ(value(print, 3, 1), 20);
}

TEST(attitude_probe, clicks_beside_the_knobs_send_nothing)
{
    // The first two points are one pixel outside the aircraft knob, whose columns run from 127 to
    // 178. The next two are above and below it, 241 is one pixel left of the caging knob's column
    // 242, and the last is away from both knobs.
    const Json print = print_of(
        "update Attitude\nclick Attitude 126 260\nclick Attitude 179 260\nclick Attitude 160 240\n"
        "click Attitude 160 293\nclick Attitude 241 300\nclick Attitude 150 150\nprint Attitude\n");
    EXPECT_TRUE(print["events"].array.empty());
}

TEST(attitude_probe, failure_keys_of_the_sprites_are_listed_without_action)
{
    // The pitch goes from 10 to 20 while the failure is on. A frozen horizon would still read 10
    // and a zeroed one 0, so 20 shows that the key has no effect.
    for (const char* key : {"8", "2", "4"}) {
        SCOPED_TRACE(std::string("failure ") + key);
        const Json print = print_of(std::string("set pitch 10\nupdate Attitude\nfail ") + key +
                                    " on\nset pitch 20\nupdate Attitude\nprint Attitude\n");
        EXPECT_EQ(value(print, 1, 1), 20);
        EXPECT_EQ(element(print, 1)["failure"].string, "none");
        EXPECT_EQ(element(print, 2)["failure"].string, "none");
    }
}

// ---- ADF ----------------------------------------------------------------------------------------------

TEST(adf_probe, card_turns_with_its_setting_the_knob_with_it_and_the_pointer_follows_the_bearing_alone)
{
    // Setting and bearing differ in each row, so a pointer that took the card's setting, or added
    // it to the bearing, would fail. The rows with 270 and -45 also show that a negative bearing
    // is passed on without wrapping.
    struct Case {
        const char* setting;
        const char* bearing;
    };
    const Case cases[] = {{"90", "0"}, {"0", "135"}, {"270", "-45"}, {"359", "200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("setting ") + c.setting + ", bearing " + c.bearing);
        const Json print =
            print_of(pass("ADF", std::string("set adf_card ") + c.setting + "\nset adf_bearing " + c.bearing + "\n"));
        // The card and the knob get the same number, though they turn opposite ways on the screen:
        // one is a sprite and the other a needle.
        EXPECT_EQ(value(print, 1, 2), std::stod(c.setting)); // counterclockwise by the sprite rule
        EXPECT_EQ(angle(print, 2), std::stod(c.bearing));
        // clang-format off
        EXPECT_EQ(angle(print, 4), std::stod(c.setting));   // clockwise
        // clang-format on
    }
}

TEST(adf_probe, hdg_knob_turns_the_card_a_degree_a_click_round_through_north)
{
    // The new setting is wrapped into 0 up to but not including 360: 359.5 + 1 becomes 0.5, 0 - 1
    // becomes 359, and 359 + 1 becomes 0 and not 360. Columns 4 to 16 step down and 17 to 29 step
    // up.
    struct Case {
        const char* setting;
        int         x;
        double      event;
        double      after;
    };
    // clang-format off
    const Case cases[] = {
        {"90",    17, 0x10159, 91},  {"90",    29, 0x10159, 91},  {"90", 16, 0x1015A, 89}, {"90", 4, 0x1015A, 89},
        {"359.5", 20, 0x10159, 0.5}, {"0",     10, 0x1015A, 359}, {"359", 20, 0x10159, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("setting ") + c.setting + ", click at " + std::to_string(c.x));
        const Json print = print_of(std::string("set adf_card ") + c.setting + "\nupdate ADF\nclick ADF " +
                                    std::to_string(c.x) + " 126\nupdate ADF\nprint ADF\n");
        EXPECT_EQ(events(print), std::vector<double>{c.event});
        // Card and knob are both read after the second update, as both must follow the one setting
        // the click moved.
        EXPECT_EQ(value(print, 1, 2), c.after);
        EXPECT_EQ(angle(print, 4), c.after);
    }
    // Beside the knob: nothing.
    const Json beside =
        print_of("update ADF\nclick ADF 3 126\nclick ADF 30 126\nclick ADF 17 112\nclick ADF 17 140\nprint ADF\n");
    // The four clicks are one column to the left and right of the knob, then above and below it.
    EXPECT_TRUE(beside["events"].array.empty());
}

TEST(adf_probe, receiver_and_avionics_failures_draw_the_pointer_at_zero)
{
    // The next pass reads the bearing as 0: the pointer straight ahead.
    for (const char* key : {"5", "21"}) {
        // The pointer first stands at 120 from a normal pass, so the 0 after the failure can only
        // come from the failure, not from the state at load.
        const Json print =
            print_of(std::string("set adf_bearing 120\nupdate ADF\nfail ") + key + " on\nupdate ADF\nprint ADF\n");
        EXPECT_EQ(element(print, 2)["failure"].string, "zero") << key;
        EXPECT_EQ(angle(print, 2), 0) << key;
        // The failure belongs to the pointer alone; the card is turned by its knob setting and
        // keeps working.
        EXPECT_EQ(element(print, 1)["failure"].string, "none") << key;
    }
}

// ---- HSI ----------------------------------------------------------------------------------------------

// Positions in the HSI's chain.
constexpr int card = 1, marker = 2, course_pointer = 3, to_from = 4, bar = 5, nav_flag = 6, left_gs = 7, right_gs = 8,
              course_knob = 9, heading_knob = 10;

TEST(hsi_probe, pointers_turn_relative_to_the_heading)
{
    // Card is the heading negated, marker and course are setting less heading, all unwrapped. With
    // heading 10, course 350 and marker 5 that gives -10, 340 and -5.
    struct Case {
        const char* heading;
        const char* course;
        const char* marker_setting;
        double      card_angle, marker_angle, course_angle;
    };
    // clang-format off
    const Case cases[] = {
        {"90",  "90", "120", -90,  30,  0},
        {"350", "10", "350", -350, 0,   -340}, // the same direction as 20
        {"0",   "0",  "0",   0,    0,   0},
        {"10",  "350", "5",  -10,  -5,  340},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("heading ") + c.heading + ", course " + c.course);
        const Json print = print_of(pass("HSI", std::string("set heading ") + c.heading + "\nset course " + c.course +
                                                    "\nset heading_marker " + c.marker_setting + "\nset 853 1\n"));
        EXPECT_EQ(angle(print, card), c.card_angle);
        EXPECT_EQ(angle(print, marker), c.marker_angle);
        EXPECT_EQ(angle(print, course_pointer), c.course_angle);
        // The deviation bar is a sprite, so its angle is the third value; it must match the course
        // pointer exactly or the bar would stand askew to it.
        EXPECT_EQ(value(print, bar, 2), c.course_angle);
        EXPECT_EQ(angle(print, to_from), c.course_angle);
        // The knobs show their settings as they are, without the heading taken off: at heading 10
        // and course 350 the pointer is at 340 but its knob at 350.
        EXPECT_EQ(angle(print, course_knob), std::stod(c.course));
        EXPECT_EQ(angle(print, heading_knob), std::stod(c.marker_setting));
    }
}

TEST(hsi_probe, to_from_arrow_shows_to_and_from_and_hides_without_indication)
{
    // Heading 20 and course 50 put the arrow at 30, and -1 turns it half round to 210. With
    // indication 0 the arrow is hidden but its angle is still worked out, so the first row expects
    // 30 too.
    struct Case {
        const char* indication;
        bool        hidden;
        double      angle;
    };
    const Case cases[] = {{"0", true, 30}, {"1", false, 30}, {"-1", false, 210}, {"2", false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TO/FROM ") + c.indication);
        const Json print =
            print_of(pass("HSI", std::string("set heading 20\nset course 50\nset to_from ") + c.indication + "\n"));
        EXPECT_EQ(hidden(print, to_from), c.hidden);
        EXPECT_EQ(angle(print, to_from), c.angle);
    }
    // It shows again on the first pass after the indication returns.
    const std::vector<Json> p =
        prints("set to_from 0\nupdate HSI\nprint HSI\nset to_from -1\nupdate HSI\nprint HSI\n", 2);
    // Hiding is a flag kept on the element between passes, so the pass with an indication has to
    // clear it again; without that the arrow would stay away for good once hidden.
    EXPECT_TRUE(hidden(p[0], to_from));
    EXPECT_FALSE(hidden(p[1], to_from));
}

TEST(hsi_probe, glideslope_pointers_show_from_half_validity_and_the_nav_flag_up_to_half)
{
    // The two limits meet at 0.5 from opposite sides. At 0.5 the glideslope pointers show, and
    // they go at 0.49; the NAV flag also still shows at 0.5, and goes at 0.51. The two validities
    // are separate variables, and the rows set them independently.
    struct Case {
        const char* gs_valid;
        bool        gs_hidden;
        const char* nav_valid;
        int         nav_picture;
    };
    const Case cases[] = {
        {"0.5", false, "0.5", 0}, {"0.49", true, "0.51", -1}, {"1", false, "0", 0}, {"0", true, "1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gs valid ") + c.gs_valid + ", nav valid " + c.nav_valid);
        const Json print = print_of(pass("HSI", std::string("set glideslope_valid ") + c.gs_valid + "\nset nav_valid " +
                                                    c.nav_valid + "\nset nav_glideslope_deviation 0.25\n"));
        for (int pos : {left_gs, right_gs}) {
            EXPECT_EQ(hidden(print, pos), c.gs_hidden) << pos;
            // A hidden pointer still reports its inputs: validity as the first value and deviation
            // as the second, both unscaled. Hiding therefore does not stop the values from being
            // read.
            EXPECT_EQ(value(print, pos, 0), std::stod(c.gs_valid)) << pos;
            EXPECT_EQ(value(print, pos, 1), 0.25) << pos;
        }
        EXPECT_EQ(picture(print, nav_flag), c.nav_picture);
    }
}

TEST(hsi_probe, deviation_values_reach_the_bar_and_the_pointers)
{
    // The values printed are the inputs before any scaling to the dial, so a glideslope deviation
    // of 2 arrives as 2. Course and glideslope differ in the last row, which would catch a bar
    // wired to the wrong one.
    struct Case {
        const char* course_deviation;
        const char* gs_deviation;
    };
    for (const Case& c : {Case{"1", "1"}, Case{"-0.5", "-0.5"}, Case{"0.25", "2"}}) {
        const Json print =
            print_of(pass("HSI", std::string("set glideslope_valid 1\nset course_deviation ") + c.course_deviation +
                                     "\nset nav_glideslope_deviation " + c.gs_deviation + "\n"));
        EXPECT_EQ(value(print, bar, 0), std::stod(c.course_deviation));
        EXPECT_EQ(value(print, left_gs, 1), std::stod(c.gs_deviation));
        EXPECT_EQ(value(print, right_gs, 1), std::stod(c.gs_deviation));
    }
}

TEST(hsi_probe, heading_and_course_knobs_step_a_degree_round_through_north)
{
    // clang-format off
    struct Case {
        // Each knob has a step-down area on its left and a step-up area on its right: 150 to 164
        // and 165 to 179 for the heading, 6 to 20 and 21 to 35 for the course. The clicks are
        // placed on the outermost and the meeting columns.
        int x;
        double event;
        const char* moved;   // the variable the knob moves
        const char* before;
        double after;
        int pos;             // the knob's needle, which shows the new value
    };
    // Steps wrap through north and keep the fraction: 0.25 - 1 is -0.75, which becomes 359.25, and
    // 359.5 + 1 becomes 0.5. These are exact in a double, so the comparison below needs no
    // tolerance.
    const Case cases[] = {
        {165, 0x10157, "heading_marker", "10",    11,    heading_knob}, {179, 0x10157, "heading_marker", "359.5", 0.5, heading_knob},
        {164, 0x10158, "heading_marker", "0",     359,   heading_knob}, {150, 0x10158, "heading_marker", "10",    9,   heading_knob},
        {21,  0x1007F, "course",         "359",   0,     course_knob},  {35,  0x1007F, "course",         "90",    91,  course_knob},
        {20,  0x1007E, "course",         "0.25",  359.25, course_knob}, {6,   0x1007E, "course",         "90",    89,  course_knob},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + " " + c.before + ", click at " + std::to_string(c.x));
        const Json print = print_of(std::string("set ") + c.moved + " " + c.before + "\nupdate HSI\nclick HSI " +
                                    std::to_string(c.x) + " 145\nupdate HSI\nprint HSI\n");
        EXPECT_EQ(events(print), std::vector<double>{c.event});
        EXPECT_EQ(angle(print, c.pos), c.after);
    }
    // One column outside each edge of both knobs, then above and below the heading knob, and last
    // a point between the two.
    const Json beside = print_of(
        "update HSI\nclick HSI 5 145\nclick HSI 36 145\nclick HSI 149 145\nclick HSI 180 145\n"
        "click HSI 165 129\nclick HSI 165 160\nclick HSI 93 90\nprint HSI\n");
    EXPECT_TRUE(beside["events"].array.empty());
}

TEST(hsi_probe, failures_zero_the_arrow_and_bar_and_take_the_glideslope_pointers_away)
{
    // Keys 21 and 14 act alike: the arrow and the bar are zeroed, while the glideslope pointers
    // are not drawn at all. Key 11 is accepted but changes none of these elements, and the card is
    // unaffected in all three rows.
    struct Case {
        const char* key;
        const char *card, *arrow_and_bar, *gs;
    };
    const Case cases[] = {
        {"21", "none", "zero", "no_draw"}, {"14", "none", "zero", "no_draw"}, {"11", "none", "none", "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("failure ") + c.key);
        // No update stands between the fail and the print, so the failure state must show on the
        // elements as soon as the key is switched on.
        const Json print =
            print_of(std::string("set 853 1\nset 852 1\nupdate HSI\nfail ") + c.key + " on\nprint HSI\n");
        EXPECT_EQ(element(print, card)["failure"].string, c.card);
        EXPECT_EQ(element(print, to_from)["failure"].string, c.arrow_and_bar);
        EXPECT_EQ(element(print, bar)["failure"].string, c.arrow_and_bar);
        EXPECT_EQ(element(print, left_gs)["failure"].string, c.gs);
        EXPECT_EQ(element(print, right_gs)["failure"].string, c.gs);
        EXPECT_EQ(element(print, course_pointer)["failure"].string, "none");
    }
}

// ---- values beyond any range ------------------------------------------------------------------------------

TEST(attitude_navigation_probe, values_that_are_not_numbers_or_beyond_any_range_give_defined_results)
{
    // Every token the five gauges read, at once; each value in turn.
    const char* tokens[] = {"70", "69",  "753", "83",  "78",  "80",  "612", "22", "39",
                            "84", "849", "850", "851", "852", "853", "854", "855"};
    // Expected results follow from the limits. The strip is 0 throughout, since 360 less any of
    // these values is outside 0 to 360 or not a number. The arrow is never hidden, because none of
    // the values equals 0. The glideslope pointers go only for the two negative rows, which lie
    // below 0.5; nan does not.
    struct Case {
        const char* value;
        double      needle, flag, strip, pitch, nav_flag;
        bool        to_from_hidden, gs_hidden;
    };
    // clang-format off
    const Case cases[] = {
        {"nan",    -90,  0,  0, 0,   0,  false, false},
        {"inf",    -45,  -1, 0, 43,  -1, false, false},
        {"-inf",   -135, 0,  0, -43, 0,  false, true},
        {"1e300",  -45,  -1, 0, 43,  -1, false, false},
        {"-1e300", -135, 0,  0, -43, 0,  false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string script;
        // Settings come first for all gauges, so no gauge is updated while part of its inputs
        // still have their values from load.
        for (const char* t : tokens) script += std::string("set ") + t + " " + c.value + "\n";
        for (const char* g : {"\"Turn Indicator\"", "Compass", "Attitude", "ADF", "HSI"})
            script +=
                std::string("update ") + g + "\nprint " + g + "\nclick " + g + " 20 145\nclick " + g + " 160 260\n";
        // Each gauge prints once, so p follows the order of the loop above: Turn Indicator,
        // Compass, Attitude, ADF, HSI. A gauge's two clicks come after its own print, so they
        // cannot change that gauge's expected values. For the ADF, p[3], no value is compared.
        const std::vector<Json> p = prints(script, 5);
        EXPECT_EQ(angle(p[0], 3), c.needle);
        EXPECT_EQ(picture(p[0], 4), c.flag);
        EXPECT_EQ(value(p[1], 1, 0), c.strip);
        EXPECT_EQ(value(p[2], 1, 1), c.pitch);
        EXPECT_EQ(picture(p[4], nav_flag), c.nav_flag);
        EXPECT_EQ(hidden(p[4], to_from), c.to_from_hidden);
        EXPECT_EQ(hidden(p[4], left_gs), c.gs_hidden);
        EXPECT_EQ(hidden(p[4], right_gs), c.gs_hidden);
    }
}

} // namespace
