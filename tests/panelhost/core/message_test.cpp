// Messages are safe to print: every byte that came from outside is shown
// escaped, whatever command or reader put it in the message; and messages
// name what is wrong in the user's terms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "panelhost/core/message.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

} // namespace

TEST(messages, outside_bytes_are_shown_escaped)
{
    // The input is a std::string because a row may hold a NUL: "nul\0after" is 3 + 1 + 5 = 9
    // bytes, and without that explicit length the string would end at "nul".
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"plain text, 'quoted' \"too\"", "plain text, 'quoted' \"too\""},
        {"a\\b", "a\\\\b"},
        {"line\nbreak\rand\ttab", "line\\nbreak\\rand\\ttab"},
        {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {std::string("nul\0after", 9), "nul\\x00after"},
        {"del\x7F", "del\\x7F"},
        {"caf\xC3\xA9 \xC2\xB0 \xE2\x82\xAC \xF0\x9F\x9B\xA9", "caf\xC3\xA9 \xC2\xB0 \xE2\x82\xAC \xF0\x9F\x9B\xA9"},
        {"csi \xC2\x9B"
         "31m",
         "csi \\u009B31m"}, // a C1 control, as UTF-8
        {"latin-1 \xE9t\xE9", "latin-1 \\xE9t\\xE9"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"stray \x80\xBF", "stray \\x80\\xBF"},
        {"bom \xEF\xBB\xBF", "bom \xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(panelhost::escaped(c.bytes), c.shown);
    }
}

#if !defined(_WIN32) // render, which draws
// Two routes are covered: a probe script with one faulty line per case, then a panel configuration
// and a flight script given to render. Every expected error holds the escaped form of the bytes
// that were put in.
TEST(messages, what_a_script_or_panel_says_cannot_drive_the_terminal_or_stop_the_message)
{
    const std::string module = test_support::module_file("fixture");
    const TempFolder  folder;
    struct Case {
        const char* what;
        std::string script;
        std::string error; // after "panelhost: script.txt:1: "
    };
    // clang-format off
    const Case cases[] = {
        {"escape sequence in a gauge name", "update \"\x1B[2J\x1B[31mDial\"\n",  "unknown gauge '\\x1B[2J\\x1B[31mDial'"},
        {"NUL in a word",                   std::string("set air\0speed 1\n", 16), "unknown variable 'air\\x00speed'; did you mean 'airspeed'?"},
        {"invalid UTF-8 in a number",       "set airspeed 1\xFF\n",               "bad number '1\\xFF'"},
        {"bell and backspace in a key",     "fail \a\b on\n",                     "unknown failure key '\\x07\\x08'"},
        {"DEL in a name",                   "named \"a\x7F" "b\" 1\n",               "unknown named variable 'a\\x7Fb'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = test_support::run_probe(module, c.script, folder);
        EXPECT_EQ(run.status, 1);
        // The whole of stderr is compared, so a raw copy of the bytes anywhere in it, or a second
        // message, fails the case.
        EXPECT_EQ(run.err, "panelhost: script.txt:1: " + c.error + "\n");
    }

    // clang-format off
    // A panel configuration and a flight reach messages the same way: the
    // warning about the module name, here made an error by --strict.
    folder.write("panel.cfg", "[Window00]\nsize_mm=100,60\ngauge00=\x1B[5m\x9B" "1m!Knobs, 0, 0\n");
    // clang-format on
    folder.write("flight.txt", "at 0\n");
    const auto bad_module = run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges",
                                           test_support::gauges_dir(), "--strict"},
                                          {.from = folder.path()});
    EXPECT_EQ(bad_module.status, 1);
    EXPECT_EQ(bad_module.err,
              "panelhost: panel.cfg:3: \\x1B[5m\\x9B1m!Knobs: module name \"\\x1B[5m\\x9B1m\" is not a "
              "plain file name in the gauges folder; it is drawn as a placeholder\n");
    // The configuration is replaced by a sound one, so that the run gets as far as the flight,
    // where the second line names a gauge that the panel does not have.
    folder.write("panel.cfg", "[Window00]\nsize_mm=100,60\ngauge00=fixture!Knobs, 0, 0\n");
    folder.write("flight.txt", "at 0\nclick \"Kno\x1B[8mbs\" 1 1\n");
    // clang-format off
    const auto bad_click = run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges",
                                          test_support::gauges_dir()},
                                         {.from = folder.path()});
    // clang-format on
    EXPECT_EQ(bad_click.status, 1);
    EXPECT_EQ(bad_click.err, "panelhost: flight.txt:2: no gauge \"Kno\\x1B[8mbs\" on the panel\n");
    // Both render runs above were given the same output folder, so this one check shows that
    // neither of them created it before failing.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
}
#endif

#if !defined(_WIN32) // render, which draws
// On POSIX systems a folder can often be opened like a file and fails only when it is read, so a
// check of the opening alone would not give these messages.
TEST(messages, a_folder_given_as_a_file_is_called_a_folder)
{
    const TempFolder folder;
    std::filesystem::create_directories(folder.path() / "dir");
    // This configuration and the flight below are sound, so in each case the folder "dir" is the
    // only thing wrong with the command line.
    folder.write("panel.cfg", "[Window00]\nsize_mm=100,60\ngauge00=fixture!Knobs, 0, 0\n");
    folder.write("flight.txt", "at 0\n");
    const std::string module = test_support::module_file("fixture");
    const std::string gauges = test_support::gauges_dir();
    const struct {
        // The complete command line; "dir" stands in turn where the script, the configuration and
        // the flight belong.
        std::vector<std::string> words;
        const char*              error;
    } cases[] = {
        {{"probe", module, "dir"}, "dir: is a folder, not a probe script"},
        {{"render", "dir", "--flight", "flight.txt", "--out", "o", "--gauges", gauges},
         "dir: is a folder, not a panel configuration"},
        {{"render", "panel.cfg", "--flight", "dir", "--out", "o", "--gauges", gauges},
         "dir: is a folder, not a flight script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto run = run_panelhost(c.words, {.from = folder.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("panelhost: ") + c.error + "\n");
        EXPECT_EQ(run.out, "");
    }
}
#endif

#if !defined(_WIN32) // render, which draws
// Each of the three readers gets a file with the mark in front and CR LF line ends. A mark left in
// place would become part of the first word, and a CR left in place part of the last one.
TEST(messages, a_byte_order_mark_before_the_first_line_is_taken_as_editors_write_it)
{
    const TempFolder  folder;
    const std::string bom = "\xEF\xBB\xBF";
    const auto        probe =
        test_support::run_probe(test_support::module_file("fixture"), bom + "update Dial\r\nprint Dial\r\n", folder);
    EXPECT_EQ(probe.status, 0) << probe.err;
    // The script has one print command, so one line of output shows that the command after the
    // marked line ran too.
    EXPECT_EQ(probe.lines.size(), 1u);

    // Here the mark stands directly before the "[" of the section header, which has to be
    // recognised for the window to exist at all.
    folder.write("panel.cfg", bom + "[Window00]\r\nsize_mm=100,60\r\ngauge00=fixture!Knobs, 0, 0\r\n");
    folder.write("flight.txt", bom + "at 0\r\nset airspeed 5\r\n");
    // clang-format off
    const auto render = run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges",
                                       test_support::gauges_dir()},
                                      {.from = folder.path()});
    // clang-format on
    EXPECT_EQ(render.status, 0) << render.err;
    // The picture of window00 shows that the section was read and drawn, which exit status 0 would
    // not show by itself.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "out" / "window00_0000.png"));
}
#endif
