// The frames of `panelhost render` through the real program and the demo
// panel: the same files with one encoder and with eight, and the
// helicopter panel's drawn on one thread and on several, --small-files
// smaller files of the same pixels, no progress line off a terminal, and
// the options' errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/panelhost/output/frame_files.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using test_support::Result;
using Folder = test_support::TempFolder;

constexpr int demo_frames_at_1_fps = 57;  // 0 to 56 s
constexpr int heli_frames_at_1_fps = 191; // 0 to 190 s

Result render_demo(const fs::path& out, const std::vector<std::string>& more)
{
    const std::string demo = test_support::source_dir() + "/panels/demo";
    // clang-format off
    std::vector<std::string> words = {"render", demo + "/panel.cfg", "--gauges", test_support::gauges_dir(),
                                      "--flight", demo + "/flight.txt", "--fps", "1", "--out", out.string()};
    // clang-format on
    words.insert(words.end(), more.begin(), more.end());
    return test_support::run_panelhost(words);
}

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> files(const fs::path& dir)
{
    std::map<std::string, std::string> all;
    for (const std::string& name : frame_files::listing(dir)) all[name] = frame_files::contents(dir / name);
    return all;
}

std::vector<uint32_t> pixels(const fs::path& file) { return frame_files::decoded(frame_files::contents(file)).argb; }

TEST(render_frames, one_encoder_and_eight_write_the_same_files_and_say_nothing_off_a_terminal)
{
    const Folder one, eight;
    const Result with_one   = render_demo(one.path(), {"--jobs", "1"});
    const Result with_eight = render_demo(eight.path(), {"--jobs", "8"});
    for (const Result* run : {&with_one, &with_eight}) {
        EXPECT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(run->err, "") << "no progress line off a terminal";
    }
    const auto files_one   = files(one.path());
    const auto files_eight = files(eight.path());
    EXPECT_EQ(files_one.size(), std::size_t(demo_frames_at_1_fps));
    EXPECT_TRUE(files_one == files_eight) << "the same names and the same bytes";
}

// The helicopter panel's gauges drawn on several threads at once, a frame
// a second of its whole flight (the panel lights, failures and every gauge
// moving among them): every file the same bytes as drawn on one.
TEST(render_frames, the_helicopter_panel_drawn_on_several_threads_writes_the_bytes_of_one)
{
    const std::string heli        = test_support::source_dir() + "/panels/heli";
    const auto        render_heli = [&](const fs::path& out, const char* jobs) {
        // clang-format off
        return test_support::run_panelhost({"render", heli + "/panel.cfg", "--gauges", test_support::gauges_dir(),
                                            "--flight", heli + "/flight.txt", "--fps", "1", "--out", out.string(),
                                            "--jobs", jobs});
        // clang-format on
    };
    const Folder one;
    const Result with_one = render_heli(one.path(), "1");
    ASSERT_EQ(with_one.status, 0) << with_one.err;
    const auto files_one = files(one.path());
    EXPECT_EQ(files_one.size(), std::size_t(heli_frames_at_1_fps));
    for (const char* jobs : {"2", "3", "8"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const Folder several;
        const Result run = render_heli(several.path(), jobs);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(files(several.path()) == files_one) << "the same names and the same bytes";
    }
}

TEST(render_frames, small_files_hold_the_same_pixels_in_fewer_bytes)
{
    const Folder quick, small;
    ASSERT_EQ(render_demo(quick.path(), {}).status, 0);
    const Result run = render_demo(small.path(), {"--small-files"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto quick_files = files(quick.path());
    const auto small_files = files(small.path());
    ASSERT_EQ(small_files.size(), quick_files.size());
    std::size_t quick_bytes = 0, small_bytes = 0;
    for (const auto& [name, bytes] : quick_files) {
        quick_bytes += bytes.size();
        small_bytes += small_files.at(name).size();
    }
    EXPECT_LT(small_bytes, quick_bytes);
    for (const char* frame : {"window00_0000.png", "window00_0020.png", "window00_0056.png"}) {
        SCOPED_TRACE(frame);
        const std::vector<uint32_t> expected = pixels(quick.path() / frame);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(pixels(small.path() / frame) == expected);
    }
}

TEST(render_frames, jobs_is_a_number_of_encoders_from_1_to_256)
{
    const struct {
        const char* value;
    } refused[] = {{"0"}, {"257"}, {"-2"}, {"four"}, {""}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        const Folder out;
        const Result run = render_demo(out.path() / "frames", {"--jobs", c.value});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  std::string("panelhost: render: --jobs must be a whole number 1 to 256, got \"") + c.value + "\"\n");
        EXPECT_FALSE(fs::exists(out.path() / "frames"));
    }
}

} // namespace
