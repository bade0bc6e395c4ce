// A render that fails leaves its output as it was before the run: an
// earlier complete run stays, byte for byte, until the new one is written
// whole; what stands in one of the run's places is found before the first
// frame; and a run into a folder that was not there leaves none behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/probe_runner.h"

namespace {

namespace fs    = std::filesystem;
using RunResult = test_support::Result;
using Place     = test_support::TempFolder;

// Every entry of the folder, hidden ones too, with its bytes ("<folder>"
// for a folder, "-> TARGET" for a link).
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "<folder>";
        } else {
            std::ifstream      in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entries[name] = bytes.str();
        }
    }
    return entries;
}

// Five frames (0 to 1 s at 4 fps) of a 100 x 60 window with the fixture's
// Knobs into `out`, with the options after.
RunResult render_five_frames(const Place& panel, const fs::path& out, const std::vector<std::string>& options = {},
                             long file_size_limit = 0)
{
    panel.write("panel.cfg", "[Window00]\nsize_mm=100,60\nbackground_color=1,2,3\ngauge00=fixture!Knobs, 0, 0\n");
    panel.write("flight.txt", "at 0\nset bank 10\nat 1\nset bank 30\n");
    std::vector<std::string> words = {"render",     "panel.cfg", "--flight", "flight.txt", "--out",
                                      out.string(), "--fps",     "4",        "--gauges",   test_support::gauges_dir()};
    words.insert(words.end(), options.begin(), options.end());
    return test_support::run_panelhost(words, {.from = panel.path(), .file_size_limit = file_size_limit});
}

} // namespace

TEST(nothing_lost, a_run_that_fails_leaves_the_earlier_complete_run_as_it_was)
{
    struct Case {
        const char*              what;
        std::vector<std::string> options;
        void (*obstacle)(const fs::path& out); // what stands in the way, made after the earlier run
        long        file_size_limit;           // bytes a file; 0: none
        const char* error;                     // after "panelhost: cannot write OUT/"
    };
    // clang-format off
    const Case cases[] = {
        {"a folder at a later frame's place", {"--jobs", "1"},
         [](const fs::path& out) { fs::remove(out / "window00_0003.png"); fs::create_directory(out / "window00_0003.png"); }, 0,
         "window00_0003.png: a folder stands in its place"},
        {"the animation's name a link", {"--animation", "flight.webp"},
         [](const fs::path& out) { fs::create_symlink("contact_sheet.png", out / "flight.webp"); }, 0,
         "flight.webp: a symbolic link stands in its place (links are not followed)"},
        // Every frame fits; the contact sheet, written after them, does not.
        {"the disk full after the frames", {"--sheet", "1"}, [](const fs::path&) {}, 1200,
         "contact_sheet.png: File too large"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Place              panel, out;
        std::vector<std::string> options = c.options;
        if (options[0] == "--animation") options[1] = (out.path() / options[1]).string(); // in the folder
        const RunResult earlier = render_five_frames(panel, out.path(), {"--sheet", "2"});
        ASSERT_EQ(earlier.status, 0) << earlier.err;
        out.write("notes.txt", "keep me");
        c.obstacle(out.path());
        const auto before = snapshot(out.path());

        const RunResult run = render_five_frames(panel, out.path(), options, c.file_size_limit);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: cannot write " + (out.path() / c.error).string() + "\n");
        EXPECT_EQ(snapshot(out.path()), before) << "the folder as it was, with nothing of the run left in it";
    }
}

TEST(nothing_lost, a_failed_run_into_a_new_folder_leaves_no_folder)
{
    const Place     panel, place;
    const fs::path  out = place.path() / "runs" / "today";
    const RunResult run = render_five_frames(panel, out, {"--sheet", "1"}, 1200);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "panelhost: cannot write " + (out / "contact_sheet.png").string() + ": File too large\n");
    EXPECT_TRUE(fs::is_empty(place.path())) << "neither runs/ nor runs/today/ is left";

    // Done again without the limit, the run is there whole.
    const RunResult done = render_five_frames(panel, out, {"--sheet", "1"});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(snapshot(out).size(), 6u); // five frames and the sheet, nothing hidden
}
