// What a panel builder looks at inside a module through the real program:
// the click areas that `info --areas` lists, the bitmap ids and variable
// names that `print` gives each element, what `vars` picks by word and by
// module; and what the host says where a name is unknown or a line of a
// script does nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panelhost/core/command_line.h"
#include "panelhost/core/nearest.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

TEST(info_areas, lists_select1s_four_buttons_with_their_boxes_and_callbacks)
{
    const TempFolder folder;
    const auto run = run_panelhost({"info", test_support::module_file("KVX"), "--areas"}, {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string select1 =
        "  \"select1\"\n"
        "    kind           x     y     w     h  cursor      help  click\n"
        "    parent         0     0     0     0  none           0  nothing: a parent (0 x 0: the "
        "whole dial); clicks go to its children\n"
        "    child        222    23    22    12  down_arrow     0  callback\n"
        "    child        222     8    22    12  up_arrow       0  callback\n"
        "    child         59    23    22    12  down_arrow     0  callback\n"
        "    child         59     8    22    12  up_arrow       0  callback\n"
        "    end_parent     0     0     0     0  none           0  nothing: the end of the list\n"
        "  \"display1\"\n";
    EXPECT_NE(run.out.find("areas\n" + select1), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("resources"), std::string::npos) << "--areas lists the areas alone";
}

TEST(info_areas, an_event_area_names_its_knob_and_the_variable_the_host_moves)
{
    const TempFolder folder;
    const auto       run =
        run_panelhost({"info", "--areas", test_support::module_file("QR410_Instruments")}, {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const char* const rows[] = {
        "    child         27   250    24    48  up_arrow   43834  event 0x1015B altimeter barometric knob, up: "
        "barometric_setting +1 mb\n",
        "    child         13   250    24    48  down_arrow 43834  event 0x1015C altimeter barometric knob, down: "
        "barometric_setting -1 mb\n",
        "    child         18   273    53    53  hand           0  callback\n", // Delta NG's button, the hand cursor
    };
    for (const char* row : rows) EXPECT_NE(run.out.find(row), std::string::npos) << row << "\nin\n" << run.out;
}

// One printed element of a probe run: its bitmap id and the names it reads.
struct ElementCase {
    const char*              module;
    const char*              gauge;
    std::size_t              pos;
    double                   bitmap; // -1: null
    std::vector<std::string> reads;
};

TEST(print, each_element_gives_its_bitmap_id_and_the_variables_its_record_names)
{
    // clang-format off
    const ElementCase cases[] = {
    //   module        gauge       pos  bitmap  reads
        {"qlm_attdir", "attdir",    0,  4096,   {}},
        {"qlm_attdir", "attdir",    2,  12294,  {"lateral_deviation"}},
        {"qlm_attdir", "attdir",    8,  8195,   {"pitch", "bank"}},
        {"qlm_attdir", "attdir",    9,  4099,   {"bank"}},
        {"KVX",        "display1",  1,  -1,     {}},      // a string element names no bitmap
    };
    // clang-format on
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " pos " + std::to_string(c.pos));
        const TempFolder folder;
        const auto       run =
            test_support::run_probe(test_support::module_file(c.module),
                                    std::string("update ") + c.gauge + "\nprint " + c.gauge + "\n", folder);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        const panelhost::Json& e = test_support::element(run.lines[0], c.pos);
        if (c.bitmap < 0) EXPECT_TRUE(e["bitmap"].is_null());
        else EXPECT_EQ(e["bitmap"].number, c.bitmap);
        std::vector<std::string> reads;
        for (const panelhost::Json& name : e["reads"].array) reads.push_back(name.string);
        EXPECT_EQ(reads, c.reads);
    }
}

// The names that `vars` lists under each of its headings: a variable's or
// failure key's name (the second word of its row), a knob event's variable,
// a named variable.
std::map<std::string, std::vector<std::string>> listed_names(const std::string& out)
{
    std::map<std::string, std::vector<std::string>> listed;
    std::istringstream                              lines(out);
    std::string                                     line, heading;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            heading = line;
            listed[heading];
            continue;
        }
        std::istringstream words(line);
        std::string        first, second;
        words >> first >> second;
        listed[heading].push_back(heading == "named variables" ? first : second);
    }
    return listed;
}

struct VarsCase {
    std::vector<std::string> args; // a module name stands for its module file after --module
    std::vector<std::string> variables;
    std::vector<std::string> failure_keys;
    std::vector<std::string> knob_events;
    std::vector<std::string> named;
};

TEST(vars, a_word_and_a_module_pick_the_rows_that_hold_the_word_and_that_the_module_uses)
{
    // clang-format off
    const VarsCase cases[] = {
        {{"bank"}, {"bank"}, {}, {}, {}},
        {{"ELECTRICAL"}, {"electrical_current", "bus_voltage"}, {"panel_electrical"}, {}, {}}, // any case
        {{"heading"},
         {"adf_card", "magnetic_heading", "heading", "heading_marker"}, // adf_card by its meaning
         {},
         {"heading_marker", "heading_marker"},
         {}},
        {{"--module", "KVX"}, {"clock_second", "latitude", "longitude", "magnetic_variation"}, {}, {}, {}},
        // The flag words are read only with the power on.
        {{"--module", "qlm_attdir"},
         {"ground_elevation", "panel_lights", "lateral_deviation", "glideslope_deviation", "gs_flag_input",
          "ball_deflection", "altitude", "pitch", "bank", "gyro_flag_word", "full_failure_word", "shutter_word",
          "gs_flag_word", "adi_power"},
         {"nav_receiver", "panel_electrical"},
         {},
         {"radalt_adi"}},
        {{"deviation", "--module", "qlm_attdir"}, {"lateral_deviation", "glideslope_deviation"}, {}, {}, {}},
        {{"--module", "QR410_Instruments", "course"},
         {"course_deviation", "course"},
         {},
         {"course", "course"},
         {}},
        {{"nothing_is_called_this"}, {}, {}, {}, {}},
    };
    // clang-format on
    for (const VarsCase& c : cases) {
        std::vector<std::string> args = {"vars"};
        std::string              shown;
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            const bool module = i > 0 && c.args[i - 1] == "--module";
            args.push_back(module ? test_support::module_file(c.args[i]) : c.args[i]);
            shown += c.args[i] + " ";
        }
        SCOPED_TRACE(shown);
        const TempFolder folder;
        const auto       run = run_panelhost(args, {.from = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        auto listed = listed_names(run.out);
        EXPECT_EQ(listed["variables"], c.variables);
        EXPECT_EQ(listed["failure keys"], c.failure_keys);
        EXPECT_EQ(listed["knob events"], c.knob_events);
        EXPECT_EQ(listed["named variables"], c.named);
    }
}

TEST(nearest_names, offers_up_to_three_close_names_nearest_first_and_none_when_nothing_is_close)
{
    const std::vector<std::string> variables = {"bank", "pitch", "heading", "magnetic_heading", "adf_card", "course"};
    const std::vector<std::string> options   = {"--flight", "--out", "--fps", "--sheet", "--scale", "--strict"};
    const struct {
        const char*                     word;
        const std::vector<std::string>& known;
        const char*                     said;
    } cases[] = {
        {"bnak", variables, "; did you mean 'bank'?"}, // two letters swapped: one edit
        {"BANK", variables, "; did you mean 'bank'?"}, // names are exact; any case is near
        {"heding", variables, "; did you mean 'heading'?"},
        {"cours", variables, "; did you mean 'course'?"},
        {"bank", variables, ""}, // known: nothing to offer
        {"xyzzy", variables, ""},
        {"b", variables, ""}, // one edit from a one-letter word is too far
        {"--fsp", options, "; did you mean '--fps'?"},
        {"--bogus", options, ""}, // the dashes bring no option near
        {"--stcale", options, "; did you mean '--scale'?"},
        {"--s", options, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(panelhost::did_you_mean(c.word, c.known), c.said) << c.word;

    // Several at one distance keep the order they are known in; never more than three.
    const std::vector<std::string> many = {"ab1", "ab2", "ab3", "ab4", "abc"};
    EXPECT_EQ(panelhost::did_you_mean("abc", {"abd", "xbc", "abx"}), "; did you mean 'abd', 'xbc' or 'abx'?");
    EXPECT_EQ(panelhost::nearest_names("ab", many), (std::vector<std::string>{"ab1", "ab2", "ab3"}));
    EXPECT_EQ(panelhost::did_you_mean("abcd", {"abdc", "abcdef"}), "; did you mean 'abdc'?");
}

// A probe script and what the host says of it on standard error: a warning
// for a sound line that does nothing, an error with the nearest names for an
// unknown one.
TEST(probe_messages, a_line_that_does_nothing_is_a_warning_and_an_unknown_name_gets_the_nearest)
{
    const struct {
        const char* module;
        const char* script;
        int         status;
        const char* said;
    } cases[] = {
        {"KVX", "click select1 10 10\n", 0,
         "panelhost: warning: script.txt:1: the click at dial pixel (10, 10) of 'select1' is on no click area; it "
         "does nothing\n"},
        {"KVX", "click select1 230 10\n", 0, ""}, // on the upper right button
        {"KVX", "fail 99 on\n", 0,
         "panelhost: warning: script.txt:1: failure key '99' is listed by no element of the module's gauges; it "
         "changes nothing\n"},
        {"qlm_attdir", "fail panel_electrical on\n", 0, ""},
        {"qlm_attdir", "set bnak 10\n", 1, "panelhost: script.txt:1: unknown variable 'bnak'; did you mean 'bank'?\n"},
        {"qlm_attdir", "update atdir\n", 1, "panelhost: script.txt:1: unknown gauge 'atdir'; did you mean 'attdir'?\n"},
        {"qlm_attdir", "fail pitot_statc on\n", 1,
         "panelhost: script.txt:1: unknown failure key 'pitot_statc'; did you mean 'pitot_static'?\n"},
        {"qlm_attdir", "update attdir\nnamed radalt_ad 200\n", 1,
         "panelhost: script.txt:2: unknown named variable 'radalt_ad'; did you mean 'radalt_adi'?\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const TempFolder folder;
        const auto       run = test_support::run_probe(test_support::module_file(c.module), c.script, folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.said);
    }
}

TEST(command_messages, an_unknown_command_or_option_gets_the_nearest_known_one)
{
    const std::string kvx = test_support::module_file("KVX");
    const struct {
        std::vector<std::string> words;
        const char*              said;
    } cases[] = {
        {{"swep"}, "panelhost: unknown command 'swep'; did you mean 'sweep'? (see 'panelhost --help')"},
        {{"frobnicate"}, "panelhost: unknown command 'frobnicate' (see 'panelhost --help')"},
        {{"info", kvx, "--area"},
         "panelhost: info: unknown option '--area'; did you mean '--areas'? (see 'panelhost info --help')"},
        {{"vars", "--modul", kvx},
         "panelhost: vars: unknown option '--modul'; did you mean '--module'? (see 'panelhost vars --help')"},
        {{"probe", kvx, "--cdw", "x"},
         "panelhost: probe: unknown option '--cdw'; did you mean '--cwd'? (see 'panelhost probe --help')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const TempFolder folder;
        const auto       run = run_panelhost(c.words, {.from = folder.path()});
        EXPECT_EQ(run.status, panelhost::usage_error_status);
        EXPECT_EQ(run.err, std::string(c.said) + "\n");
    }
}

// A word that picks no row is said so on standard error, with the names it
// is nearest to; the listing itself stays as it is, headings and all.
TEST(vars, a_word_that_picks_nothing_names_the_nearest_names)
{
    const struct {
        const char* word;
        const char* said;
    } cases[] = {
        {"bnak", "panelhost: vars: nothing holds 'bnak'; did you mean 'bank'?\n"},
        {"PICTH", "panelhost: vars: nothing holds 'PICTH'; did you mean 'pitch'?\n"},
        {"xyzzyq", "panelhost: vars: nothing holds 'xyzzyq'\n"},
        {"bank", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const TempFolder folder;
        const auto       run = run_panelhost({"vars", c.word}, {.from = folder.path()});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.said);
    }
}

} // namespace
