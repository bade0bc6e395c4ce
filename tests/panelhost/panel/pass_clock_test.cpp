// `panelhost render` runs the gauges' update passes on the simulator's
// clock, whatever the frame rate: what a smoothed needle shows at each
// frame, --settle, and switches written with `step`.
//
// The helicopter's Airspeed needle is lagged: each pass it moves 0.2 of the
// way to where the airspeed puts it (0.8 of the distance stays), 81 degrees
// at 60 kt and 213 degrees at 120 kt. The fixture's Dial needle shows token
// 61 as it is, without a lag.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using panelhost::Json;
using test_support::gauges_dir;
using test_support::Result;
using Folder = test_support::TempFolder;

// clang-format off
constexpr double at_60_kt = 81.0;   // degrees
// clang-format on
constexpr double at_120_kt = 213.0;

// The needle's value in each printed frame of `gauge`.
std::map<int, double> needle_by_frame(const Result& run, const std::string& gauge)
{
    std::map<int, double> needles;
    for (const Json& line : run.lines) {
        if (line["gauge"].string != gauge) continue;
        for (const Json& e : line["elements"].array) {
            if (e["kind"].string == "needle")
                needles[static_cast<int>(line["frame"].number)] = e["values"].array[0].number;
        }
    }
    return needles;
}

// Renders the flight on a window holding the one gauge, printing every frame.
Result render(const std::string& gauge, const std::string& flight_text, const std::vector<std::string>& options)
{
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg",
                                        "[Window Titles]\nWindow00=One gauge\n[Window00]\nsize_mm=100,100\n"
                                           "gauge00=" +
                                            gauge + ", 0, 0, 100, 100\n");
    const fs::path flight = panel.write("flight.txt", flight_text);
    Folder         out;
    // clang-format off
    std::vector<std::string> words = {"render", cfg.string(), "--flight", flight.string(), "--out",
                                      out.path().string(), "--gauges", gauges_dir(), "--print"};
    // clang-format on
    words.insert(words.end(), options.begin(), options.end());
    return test_support::run_panelhost(words);
}

// Where the lag stands after `passes` passes towards 120 kt from a needle settled at 60 kt.
double lagged(int passes) { return at_120_kt - (at_120_kt - at_60_kt) * std::pow(0.8, passes); }

TEST(pass_clock, a_lag_reaches_one_less_0_8_to_the_18th_of_a_step_after_one_second)
{
    // Settled at 60 kt; the step to 120 kt comes just after pass 0, so the
    // passes at 1/18 s, ..., 18/18 s move the needle towards it.
    const Result run =
        render("QR410_Instruments!Airspeed", "at 0\nset airspeed 60\nat 0.01\nset airspeed 120 step\nat 1\n",
               {"--fps", "1", "--settle", "20"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::map<int, double> needle = needle_by_frame(run, "Airspeed");
    ASSERT_EQ(needle.size(), 2u);
    EXPECT_NEAR(needle.at(0), at_60_kt, 1e-9);
    const double share = (needle.at(1) - at_60_kt) / (at_120_kt - at_60_kt);
    EXPECT_NEAR(share, 0.98198560149051802, 1e-12); // 1 - 0.8^18
}

TEST(pass_clock, each_frame_shows_the_passes_due_by_its_time_at_any_ratio)
{
    struct Frame {
        int frame;
        int passes; // towards 120 kt by then
    };
    struct Case {
        const char*        rate;
        const char*        fps;
        std::vector<Frame> frames;
    };
    // clang-format off
    const Case cases[] = {
        // 4.5 passes a frame: 0.25 s holds passes 1 to 4, 0.75 s up to 13.
        {"18", "4",  {{1, 4}, {2, 9}, {3, 13}, {4, 18}}},
        // 3 1/3 passes a frame.
        {"10", "3",  {{1, 3}, {2, 6}, {3, 10}}},
        // More frames than passes: a frame between two passes shows the earlier one.
        {"18", "60", {{1, 0}, {3, 0}, {4, 1}, {7, 2}, {60, 18}}},
        {"4",  "18", {{4, 0}, {5, 1}, {9, 2}, {18, 4}}},
        {"1",  "2",  {{1, 0}, {2, 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--rate ") + c.rate + " --fps " + c.fps);
        const Result run =
            render("QR410_Instruments!Airspeed", "at 0\nset airspeed 60\nat 0.01\nset airspeed 120 step\nat 1\n",
                   {"--rate", c.rate, "--fps", c.fps, "--settle", "200"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::map<int, double> needle = needle_by_frame(run, "Airspeed");
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(f.frame));
            ASSERT_EQ(needle.count(f.frame), 1u);
            EXPECT_NEAR(needle.at(f.frame), lagged(f.passes), 1e-9);
        }
    }
}

TEST(pass_clock, settle_runs_passes_at_the_start_before_the_first_frame)
{
    // The needle starts at 0 and the airspeed is 120 kt from the start: the
    // first frame shows the settling passes and the pass at 0 s.
    struct Case {
        std::vector<std::string> options;
        int                      passes;
    };
    // clang-format off
    const Case cases[] = {
        {{},                                  1},
        {{"--settle", "1"},                   19},
        {{"--settle", "0.5"},                 10},
        {{"--settle", "1", "--rate", "4"},    5},
        {{"--settle", "0.1", "--rate", "30"}, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& o : c.options) shown += o + " ";
        SCOPED_TRACE(shown);
        const Result run = render("QR410_Instruments!Airspeed", "at 0\nset airspeed 120\n", c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::map<int, double> needle = needle_by_frame(run, "Airspeed");
        ASSERT_EQ(needle.count(0), 1u);
        EXPECT_NEAR(needle.at(0), at_120_kt * (1.0 - std::pow(0.8, c.passes)), 1e-9);
    }
}

TEST(pass_clock, a_step_key_jumps_at_its_time_and_a_plain_key_is_slid_to)
{
    struct Case {
        const char* what;
        const char* flight;
        double      at[4]; // frames at 0, 0.5, 1 and 1.5 s
    };
    // clang-format off
    const Case cases[] = {
        {"plain: slides to 100, then to 50",
         "at 0\nset airspeed 0\nat 1\nset airspeed 100\nat 2\nset airspeed 50\n",      {0.0, 50.0, 100.0, 75.0}},
        {"step: holds 0, jumps at 1 s, then slides to 50",
         "at 0\nset airspeed 0\nat 1\nset airspeed 100 step\nat 2\nset airspeed 50\n", {0.0, 0.0, 100.0, 75.0}},
        {"step last: holds 0 up to its key",
         "at 0\nset airspeed 0\nat 1\nset airspeed 100 step\nat 1.5\n",                {0.0, 0.0, 100.0, 100.0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result run = render("fixture!Dial", c.flight, {"--fps", "2"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::map<int, double> needle = needle_by_frame(run, "Dial");
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            ASSERT_EQ(needle.count(frame), 1u);
            EXPECT_DOUBLE_EQ(needle.at(frame), c.at[frame]);
        }
    }
}

TEST(pass_clock, rate_and_settle_take_only_what_they_can_run)
{
    struct Case {
        std::vector<std::string> options;
        const char*              error;
    };
    // clang-format off
    const Case cases[] = {
        {{"--rate", "0"},       "panelhost: render: --rate must be a whole number of passes a second, 1 to 1000, got \"0\"\n"},
        {{"--rate", "1001"},    "panelhost: render: --rate must be a whole number of passes a second, 1 to 1000, got \"1001\"\n"},
        {{"--rate", "18.5"},    "panelhost: render: --rate must be a whole number of passes a second, 1 to 1000, got \"18.5\"\n"},
        {{"--settle", "-1"},    "panelhost: render: --settle must be a number of seconds 0 to 600, got \"-1\"\n"},
        {{"--settle", "601"},   "panelhost: render: --settle must be a number of seconds 0 to 600, got \"601\"\n"},
        {{"--settle", "nan"},   "panelhost: render: --settle must be a number of seconds 0 to 600, got \"nan\"\n"},
        {{"--settle"},          "panelhost: render: --settle needs a value\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front() + (c.options.size() > 1 ? " " + c.options[1] : std::string()));
        const Result run = render("fixture!Dial", "at 0\n", c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.error);
    }
}

} // namespace
