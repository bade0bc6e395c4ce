// What `panelhost render` says of a panel and a flight that it can fly but
// where a line does nothing or a name is not there: each a warning naming
// the file and line, once, before the first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;

// Runs one render over a panel and a flight that mix working lines with idle ones, then compares
// the whole of standard error. That checks the wording, that each warning comes once, that the
// panel's come before the flight's, and that the lines that do something stay silent.
TEST(render_warnings, a_sound_line_that_does_nothing_or_names_nothing_is_said_with_its_file_and_line)
{
    const TempFolder  files;
    const std::string cfg = files
                                .write("panel.cfg",
                                       "[Window00]\n"
                                       "size_mm=400,200\n"
                                       "gauge00=KVX!select1, 0, 0, 250, 40\n"
                                       "gauge01=qlm_attdir!attdir, 300, 0, 200, 200\n" // 100 units past the edge
                                       "gauge02=KVXX!display1, 0, 100, 250, 40\n"
                                       "gauge03=KVX!dispaly2, 0, 150, 250, 40\n")
                                .string();
    // clang-format off
    const std::string flight = files.write("flight.txt",
                                           "at 0\n"
                                           "click select1 5 5\n"     // the dial's corner: no button there
                                           "click select1 230 12\n"  // the point's up button
                                           "fail 99 on\n"            // no element lists key 99
                                           "fail 20 on\n")           // the attitude director's
                                   .string();
    // The relative out folder lands in the temporary folder the run starts in, while cfg and
    // flight are passed as the same strings that the expected messages repeat.
    const auto run = test_support::run_panelhost({"render", cfg, "--flight", flight, "--out", "out", "--gauges",
                                                  test_support::gauges_dir()},
                                                 {.from = files.path()});
    // Warnings alone leave the status at 0.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string said[] = {
        "panelhost: warning: " + cfg + ":4: qlm_attdir!attdir: its box (300, 0, 200 x 200 units) reaches outside "
        "[Window00] (400 x 200 units); what is outside is not drawn\n",
        "panelhost: warning: " + cfg + ":5: KVXX!display1: no module file KVXX" + test_support::module_suffix() +
        " in the gauges folder " + test_support::gauges_dir() +
        " (did you mean 'KVX'? --gauges DIR names another folder); it is drawn as a placeholder\n",
        "panelhost: warning: " + cfg + ":6: KVX!dispaly2: module KVX has no gauge \"dispaly2\" (did you mean "
        "'display2' or 'display1'?); it is drawn as a placeholder\n", // nearest first
        "panelhost: warning: " + flight + ":2: the click at window pixel (5, 5) lands on KVX!select1 at dial pixel "
        "(5, 5), on no click area; it does nothing\n",
        "panelhost: warning: " + flight + ":4: failure key '99' is listed by no element of the panel's gauges; it "
        "changes nothing\n",
    };
    // clang-format on
    std::string all;
    for (const std::string& s : said) all += s;
    EXPECT_EQ(run.err, all);
}

// The idle click of the test above, now under --strict: the status is 1 and the message loses the
// word warning but keeps its file, line and text.
TEST(render_warnings, strict_makes_the_first_flight_warning_the_error)
{
    const TempFolder  files;
    // Nothing in this panel draws a warning, so the click is the only thing left to report.
    const std::string cfg =
        files.write("panel.cfg", "[Window00]\nsize_mm=300,100\ngauge00=KVX!select1, 0, 0, 250, 40\n").string();
    const std::string flight = files.write("flight.txt", "at 0\nat 1\nclick select1 5 5\n").string();
    // clang-format off
    const auto run = test_support::run_panelhost({"render", cfg, "--flight", flight, "--out", "out", "--gauges",
                                                  test_support::gauges_dir(), "--strict"},
                                                 {.from = files.path()});
    // clang-format on
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "panelhost: " + flight +
                           ":3: the click at window pixel (5, 5) lands on KVX!select1 at dial "
                           "pixel (5, 5), on no click area; it does nothing\n");
    // The run must stop before it makes the output folder, not after some frames.
    EXPECT_FALSE(std::filesystem::exists(files.path() / "out"));
}

} // namespace
