// The host conventions, through `panelhost probe` on the fixture module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

using panelhost::Json;
using test_support::element;
using test_support::numbers;
using test_support::Result;
using test_support::TempFolder;

namespace {

// Dial's positions in update order.
enum DialPos { face = 0, needle = 1, slider = 2, lamp = 3, window = 4, card = 5, trace = 6 };

const char* const dial_variables =
    "set airspeed 42\n"
    "set barometric_setting 1013\n"
    "set marker_beacon 2\n"
    "set magnetic_heading 90\n"
    "set bank 10\n";

Result probe_fixture(const std::string& script)
{
    const TempFolder folder;
    Result           run = test_support::run_probe(test_support::module_file("fixture"), script, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
}

} // namespace

TEST(update_pass, elements_run_depth_first_and_each_slot_callback_in_slot_order)
{
    const auto run = probe_fixture(std::string(dial_variables) + "update Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    const Json& dial = run.lines[0];
    EXPECT_EQ(dial["gauge"].string, "Dial");

    struct Expected {
        int                 pos;
        const char*         kind;
        std::vector<double> values;
    };
    // clang-format off
    const Expected expected[] = {
        {face,   "static_image", {}},
        {needle, "needle",       {42}},
        {slider, "slider",       {1013, 1}},   // x read from its token, y the callback's count
        {lamp,   "icon",         {2}},
        {window, "moving_image", {0, 90}},     // x has neither token nor callback
        {card,   "sprite",       {3, -2, 10}}, // x and y from callbacks, angle from the bank
        {trace,  "string",       {1, 0, 0}},
    };
    // clang-format on
    ASSERT_EQ(dial["elements"].size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(element(dial, e.pos)["pos"].number, e.pos);
        EXPECT_EQ(element(dial, e.pos)["kind"].string, e.kind);
        EXPECT_EQ(numbers(element(dial, e.pos)["values"]), e.values);
    }
    // The needle before its next element the slider, then the lamp's next
    // element the window, then the card's three callbacks x, y, angle.
    EXPECT_EQ(element(dial, trace)["text"].string, "needle slider_y window_y card_x card_y card_angle");
}

TEST(update_pass, token_slots_are_read_each_pass_and_token_0_slots_keep_the_callback_result)
{
    const auto run = probe_fixture(
        "set airspeed 10\nupdate Dial\nprint Dial\n"
        "set airspeed 20\nupdate Dial\nprint Dial\n"
        "update Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 3u);
    struct Pass {
        double airspeed;
        double count; // slider y and trace first slot: no token, the callback adds one to what it finds
    };
    const Pass passes[] = {{10, 1}, {20, 2}, {20, 3}};
    for (std::size_t i = 0; i < std::size(passes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(numbers(element(run.lines[i], needle)["values"]), std::vector<double>{passes[i].airspeed});
        EXPECT_EQ(numbers(element(run.lines[i], slider)["values"])[1], passes[i].count);
        EXPECT_EQ(numbers(element(run.lines[i], trace)["values"])[0], passes[i].count);
        EXPECT_EQ(numbers(element(run.lines[i], window)["values"])[0], 0.0);
    }
}

TEST(update_pass, print_before_the_first_pass_shows_the_installed_gauge)
{
    const auto run = probe_fixture(std::string(dial_variables) + "print Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(numbers(element(run.lines[0], needle)["values"]), std::vector<double>{0});
    EXPECT_EQ(numbers(element(run.lines[0], card)["values"]), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(element(run.lines[0], trace)["text"].string, "");
}

TEST(hidden_element, is_reported_hidden_while_its_next_element_is_not)
{
    const auto run = probe_fixture("update Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_TRUE(element(run.lines[0], lamp)["hidden"].boolean);
    EXPECT_EQ(element(run.lines[0], lamp)["flags"].number, double(0x40000001u));
    EXPECT_FALSE(element(run.lines[0], window)["hidden"].boolean);
}

TEST(failures, each_action_applies_to_the_elements_that_list_the_key)
{
    struct Case {
        // clang-format off
        const char* fail;       // failure lines before the second pass
        // clang-format on
        int                 pos;
        const char*         failure; // as printed
        std::vector<double> values;  // after the second pass
        const char*         trace;   // the callbacks of the second pass
    };
    // clang-format off
    // First pass: airspeed 42, barometric 1013, heading 90, bank 10; the
    // second pass with airspeed 50, barometric 1020, heading 180, bank 20.
    const Case cases[] = {
        {"",                                     needle, "none",    {50},          "needle slider_y window_y card_x card_y card_angle"},
        {"fail 6 on\n",                          needle, "freeze",  {42},          "slider_y window_y card_x card_y card_angle"},
        {"fail airspeed_indicator on\n",         needle, "freeze",  {42},          "slider_y window_y card_x card_y card_angle"},
        {"fail 20 on\n",                         slider, "zero",    {0, 2},        "needle slider_y window_y card_x card_y card_angle"},
        {"fail pitot_static on\n",               window, "no_draw", {0, 180},      "needle slider_y window_y card_x card_y card_angle"},
        {"fail 2 on\n",                          card,   "none",    {3, -2, 20},   "needle slider_y window_y card_x card_y card_angle"},
        {"fail 14 on\n",                         card,   "freeze",  {3, -2, 10},   "needle slider_y window_y"},
        {"fail 14 on\nfail 5 on\n",              card,   "zero",    {3, -2, 0},    "needle slider_y window_y card_x card_y card_angle"},
        {"fail 14 on\nfail 5 on\nfail 21 on\n",  card,   "no_draw", {3, -2, 20},   "needle slider_y window_y card_x card_y card_angle"},
        {"fail 6 on\nfail 6 off\n",              needle, "none",    {50},          "needle slider_y window_y card_x card_y card_angle"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail);
        const auto run = probe_fixture(std::string(dial_variables) + "update Dial\n" + c.fail +
                                       "set airspeed 50\nset barometric_setting 1020\nset magnetic_heading 180\n"
                                       "set bank 20\nupdate Dial\nprint Dial\n");
        ASSERT_EQ(run.lines.size(), 1u);
        const Json& e = element(run.lines[0], c.pos);
        EXPECT_EQ(e["failure"].string, c.failure);
        EXPECT_EQ(numbers(e["values"]), c.values);
        EXPECT_EQ(element(run.lines[0], trace)["text"].string, c.trace);
    }
}

TEST(failures, zero_action_draws_a_needle_where_its_scale_puts_0_and_freeze_keeps_the_angle)
{
    // Knobs' scale needle lists key 20 with the zero action: its source
    // reads 0, which its table points straight up. Dial's needle lists key 6
    // with freeze.
    const auto run = probe_fixture(
        "set radio_height 55\nset airspeed 42\nupdate Knobs\nupdate Dial\n"
        "fail panel_electrical on\nfail airspeed_indicator on\nset airspeed 90\n"
        "update Knobs\nupdate Dial\nprint Knobs\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(element(run.lines[0], 1)["failure"].string, "zero");
    EXPECT_EQ(numbers(element(run.lines[0], 1)["values"]), std::vector<double>{0});
    EXPECT_NEAR(element(run.lines[0], 1)["angle"].number, -90.0, 1e-9);
    EXPECT_EQ(element(run.lines[1], needle)["angle"].number, 42.0);
}

TEST(needles, a_maximum_speed_limits_how_far_the_drawn_needle_moves_in_one_pass)
{
    // Slow Needle turns at most 10 degrees a pass towards the airspeed it
    // reads, from where the value 0 of its install put it; its value is the
    // reading at once.
    // clang-format off
    struct Row {
        const char* set;  // the airspeed before the pass
        double angle;     // drawn after the pass
    };
    const Row rows[] = {
        {"45",  10}, {"45", 20}, {"45", 30}, {"45", 40}, {"45", 45}, {"45", 45},  // closes in and stops on it
        {"-12", 35}, {"-12", 25},                                                  // back, as fast
        {"28",  28},                                                               // within a step: on it
        {"nan", 0},  {"7",  7},                                                    // no angle to move from: at the value
    };
    // clang-format on
    std::string script;
    for (const Row& r : rows)
        script += std::string("set airspeed ") + r.set + "\nupdate \"Slow Needle\"\nprint \"Slow Needle\"\n";
    const auto run = probe_fixture(script);
    ASSERT_EQ(run.lines.size(), std::size(rows)) << run.err;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1) + ", airspeed " + rows[i].set);
        const Json& n = element(run.lines[i], 1);
        if (std::string(rows[i].set) == "nan") { // no number: printed as null
            EXPECT_EQ(n["values"].array.at(0).kind, Json::Kind::null);
            EXPECT_EQ(n["angle"].kind, Json::Kind::null);
            continue;
        }
        EXPECT_EQ(numbers(n["values"])[0], std::strtod(rows[i].set, nullptr));
        EXPECT_DOUBLE_EQ(n["angle"].number, rows[i].angle);
    }
}

TEST(mouse, the_first_child_area_that_holds_the_point_and_answers_the_event_takes_the_click)
{
    // clang-format off
    struct Case {
        int x, y;
        const char* mouse;           // the click's event word; none is a left press
        const char* clicks;          // what the callback of area a saw
        std::vector<double> events;  // event ids received since the last print
    };
    const Case cases[] = {
        {15, 15, "",              "a 15 15 0x20000000", {}},
        {15, 15, "left",          "a 15 15 0x20000000", {}},  // the event's flags, not the area's 0x20200000
        {15, 15, "left_repeat",   "a 15 15 0x20200000", {}},
        {25, 25, "",              "a 25 25 0x20000000", {}},  // a and b overlap: a comes first
        {29, 29, "",              "a 29 29 0x20000000", {}},
        {15, 15, "right",         "",                   {}},  // a answers the left button alone
        {15, 15, "right_repeat",  "",                   {}},
        {15, 15, "left_double",   "",                   {}},
        {30, 30, "",              "",                   {0x1015B}},  // b alone; c with the same box is never reached
        {39, 39, "left_repeat",   "",                   {0x1015B}},
        {39, 39, "middle",        "",                   {}},
        {40, 40, "",              "",                   {}},  // just outside b
        {65, 5,  "",              "",                   {}},  // only a parent: it carries a help id, no event
        {75, 45, "",              "",                   {0x10345}},  // a child inside the nested parent
        {75, 45, "left_repeat",   "",                   {}},  // which answers a press, not its repeats
        {5,  5,  "",              "",                   {}},  // only the child beyond the end of the list covers it
        {-1, -1, "",              "",                   {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.mouse);
        const auto run = probe_fixture("update Knobs\nprint Knobs\nclick Knobs " + std::to_string(c.x) + " " +
                                       std::to_string(c.y) + " " + c.mouse + "\nupdate Knobs\nprint Knobs\n");
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_EQ(element(run.lines[1], 3)["text"].string, c.clicks);
        EXPECT_EQ(numbers(run.lines[1]["events"]), c.events);
    }
}

TEST(mouse, an_event_that_no_area_answers_is_warned_of_with_what_the_area_there_answers)
{
    const auto run = probe_fixture("click Knobs 75 45 right\nclick Knobs 75 45\nprint Knobs\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning: script.txt:1: the right click at dial pixel (75, 45) of 'Knobs' is on click area "
                           "7, which answers left, not right; it does nothing"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("script.txt:2:"), std::string::npos) << "the left click reaches its area";
}

TEST(mouse, events_are_listed_once_in_the_order_received)
{
    const auto run =
        probe_fixture("click Knobs 30 30\nclick Knobs 75 45\nclick Knobs 30 30\nprint Knobs\nprint Knobs\n");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(numbers(run.lines[0]["events"]), (std::vector<double>{0x1015B, 0x10345, 0x1015B}));
    EXPECT_EQ(numbers(run.lines[1]["events"]), std::vector<double>{});
}

TEST(mouse, a_knob_event_moves_the_variable_that_the_gauges_read)
{
    // Knob area b sends the barometric knob's "up" event; Dial's slider reads
    // the barometric setting on its x slot.
    const auto run = probe_fixture(
        "set barometric_setting 1013\nclick Knobs 30 30\nclick Knobs 30 30\nupdate Dial\n"
        "print Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(numbers(element(run.lines[0], slider)["values"])[0], 1015.0);
}

TEST(integer_variables, arrive_as_the_32_bit_pattern_in_the_low_half)
{
    // clang-format off
    struct Case {
        const char* value;
        const char* text;  // what the gauge read itself through lookup_var
        double slot;       // the slot that the host read, with no callback
    };
    const Case cases[] = {
        {"4294967295",  "int -1 hi 0 named 0",          -1},
        {"-1",          "int -1 hi 0 named 0",          -1},
        {"2147483648",  "int -2147483648 hi 0 named 0", -2147483648.0},
        {"-2147483648", "int -2147483648 hi 0 named 0", -2147483648.0},
        {"7",           "int 7 hi 0 named 0",           7},
        {"0x10",        "int 16 hi 0 named 0",          16},
        {"1e3",         "int 1000 hi 0 named 0",        1000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (const char* name : {"full_failure_word", "279"}) {
            const auto run =
                probe_fixture(std::string("set ") + name + " " + c.value + "\nupdate Knobs\nprint Knobs\n");
            ASSERT_EQ(run.lines.size(), 1u);
            EXPECT_EQ(element(run.lines[0], 2)["text"].string, c.text);
            EXPECT_EQ(numbers(element(run.lines[0], 2)["values"])[1], c.slot);
        }
    }
}

TEST(icon, the_truncated_value_picks_the_picture)
{
    // clang-format off
    struct Case {
        const char* marker;   // Dial's lamp: three pictures
        double lamp_picture;
        const char* nav;      // Knobs' flag: one picture
        double flag_picture;
    };
    const Case cases[] = {
        {"0",    0, "0",    0},
        {"1.9",  1, "1",    0},  // a one-picture icon shows its picture for 1 too
        {"2",    2, "1.5",  0},
        {"3",   -1, "2",   -1},
        {"-1",  -1, "-1",  -1},
        {"-0.5", 0, "-0.5", 0},
        {"inf", -1, "inf", -1},
    };
    // clang-format on
    std::string script;
    for (const Case& c : cases)
        script += std::string("set marker_beacon ") + c.marker + "\nset nav_valid " + c.nav +
                  "\nupdate Dial\nupdate Knobs\nprint Dial\nprint Knobs\n";
    const auto run = probe_fixture(script);
    ASSERT_EQ(run.lines.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].marker);
        EXPECT_EQ(element(run.lines[2 * i], lamp)["picture"].number, cases[i].lamp_picture);
        EXPECT_EQ(element(run.lines[2 * i + 1], 5)["picture"].number, cases[i].flag_picture);
    }
}

TEST(moving_image, the_value_moves_by_its_fraction_of_the_range)
{
    struct Case {
        const char*         heading;
        std::vector<double> fraction; // x has the range 0..0 and never moves
    };
    const Case  cases[] = {{"90", {0, 0.25}}, {"0", {0, 0}},   {"360", {0, 1}},
                           {"400", {0, 1}},   {"-10", {0, 0}}, {"nan", {0, 0}}};
    std::string script;
    for (const Case& c : cases)
        script += std::string("set magnetic_heading ") + c.heading + "\nupdate Dial\nprint Dial\n";
    const auto run = probe_fixture(script);
    ASSERT_EQ(run.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].heading);
        EXPECT_EQ(numbers(element(run.lines[i], window)["fraction"]), cases[i].fraction);
    }
}

TEST(needle, points_at_the_scale_point_that_its_table_interpolates)
{
    // Knobs' needle turns about (50, 30): value 0 at (50, 0) straight up,
    // 10 at (90, 30) to the right, 100 at (50, 60) straight down.
    struct Case {
        const char* height;
        double      angle;
    };
    const Case  cases[] = {{"0", -90}, {"5", -45}, {"10", 0}, {"55", 45}, {"100", 90}, {"250", 90}, {"-5", -90}};
    std::string script;
    for (const Case& c : cases) script += std::string("set radio_height ") + c.height + "\nupdate Knobs\nprint Knobs\n";
    const auto run = probe_fixture(script);
    ASSERT_EQ(run.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].height);
        EXPECT_NEAR(element(run.lines[i], 1)["angle"].number, cases[i].angle, 1e-9);
    }
}

TEST(needle, without_a_table_the_value_is_the_angle)
{
    const auto run = probe_fixture("set airspeed -37.5\nupdate Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(element(run.lines[0], needle)["angle"].number, -37.5);
}

TEST(named_variable, is_published_from_install_to_removal_and_written_as_another_gauge_would)
{
    const TempFolder folder;
    const auto       run = test_support::run_probe(test_support::module_file("fixture"),
                                                   "update Dial\nnamed fixture_setting 7\nupdate Knobs\nprint Knobs\n"
                                                         "named fixture_setting 4294967295\nupdate Knobs\nprint Knobs\n"
                                                         "remove Dial\nnamed fixture_setting 8\n",
                                                   folder);
    EXPECT_NE(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(element(run.lines[0], 2)["text"].string, "int 0 hi 0 named 7");
    EXPECT_EQ(element(run.lines[1], 2)["text"].string, "int 0 hi 0 named -1");
    EXPECT_EQ(run.err, "panelhost: script.txt:9: unknown named variable 'fixture_setting'\n");
}

TEST(lifecycle, install_updates_and_removal_call_the_gauge_and_its_routines_in_order)
{
    const auto run = probe_fixture(
        "update Dial\nupdate Dial\nremove Dial\n"
        "update \"Phased Gauge\"\nupdate \"Phased Gauge\"\nprint \"Phased Gauge\"\n"
        "remove \"Phased Gauge\"\nupdate Knobs\nprint Knobs\n");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(element(run.lines[1], 4)["text"].string,
              "init dial:2 dial:6 dial:6 dial:12 phased:query phased:install phased:initialize phased:update "
              "phased:update phased:kill");
}

TEST(lifecycle, a_gauge_installed_again_after_removal_starts_from_zero)
{
    const auto run = probe_fixture("update Dial\nupdate Dial\nremove Dial\nupdate Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(numbers(element(run.lines[0], slider)["values"])[1], 1.0);
}

TEST(phases, routines_that_pass_another_gauges_root_run_the_gauge_they_are_called_for)
{
    // Phased Gauge's routines pass Dial's root; its own text must count,
    // and Dial, also installed, must not run.
    const auto run = probe_fixture(
        "update Dial\nupdate \"Phased Gauge\"\nupdate \"Phased Gauge\"\n"
        "print \"Phased Gauge\"\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0]["gauge"].string, "Phased Gauge");
    EXPECT_EQ(element(run.lines[0], 1)["text"].string, "pass 2");
    EXPECT_EQ(numbers(element(run.lines[0], 1)["values"])[0], 2.0);
    EXPECT_EQ(numbers(element(run.lines[1], slider)["values"])[1], 1.0);
}

TEST(print, texts_are_utf8_from_windows_1252_and_escaped)
{
    const auto run = probe_fixture("update Bare\nprint Bare\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(element(run.lines[0], 1)["text"].string, "12\u00B0C \u20AC \"q\"");
    EXPECT_NE(run.out.find(R"("text": "12°C € \"q\"")"), std::string::npos) << run.out;
}

TEST(print, numbers_that_are_not_finite_print_as_null)
{
    const auto run = probe_fixture("set airspeed nan\nset bank -inf\nupdate Dial\nprint Dial\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_TRUE(element(run.lines[0], needle)["values"][0].is_null());
    EXPECT_TRUE(element(run.lines[0], needle)["angle"].is_null());
    EXPECT_TRUE(element(run.lines[0], card)["values"][2].is_null());
}

TEST(probe_script, comments_blank_lines_and_quotes_are_read_as_written)
{
    const auto run = probe_fixture(
        "# a comment line\n"
        "\n"
        "   set   airspeed\t12   # the rest of a line\r\n"
        "update \"Dial\"\n"
        "print Dial#no blank needed\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(numbers(element(run.lines[0], needle)["values"]), std::vector<double>{12});
}
