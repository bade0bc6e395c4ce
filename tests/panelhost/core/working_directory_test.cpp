// The commands run in the process, as a tool that links them would: each
// leaves the process in the working directory where it found it, whether
// it succeeds or stops with an error after moving into its --cwd folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/commands/render_job.h"
#include "panelhost/core/probe.h"
#include "panelhost/draw/png.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempFolder;

TEST(working_directory, commands_with_cwd_leave_the_process_where_they_found_it)
{
    const TempFolder  files, modules_folder, out;
    const std::string fixture     = test_support::module_file("fixture");
    const fs::path    good_script = files.write("good.txt", "update Dial\nupdate Knobs\n");
    const fs::path    bad_script  = files.write("bad.txt", "update Dial\nset nothing 1\n");
    const fs::path    panel = files.write("panel.cfg", "[Window00]\nsize_mm=100,60\ngauge00=fixture!Knobs, 0, 0\n");
    const fs::path    good_flight = files.write("good_flight.txt", "at 0\n");
    const fs::path    bad_flight  = files.write("bad_flight.txt", "at 0\nclick Nowhere 1 1\n");
    const std::string cwd         = modules_folder.path().string();
    const std::string gauges      = test_support::gauges_dir();

    struct Case {
        const char*              what;
        bool                     render; // else probe
        std::vector<std::string> args;
        int                      status;
    };
    // clang-format off
    const Case cases[] = {
        {"probe", false, {fixture, "--cwd", cwd, good_script.string()}, 0},
        {"probe stopping at a bad line", false, {fixture, "--cwd", cwd, bad_script.string()}, 1},
        {"render", true,
         {panel.string(), "--flight", good_flight.string(), "--out", out.path().string(), "--gauges", gauges, "--cwd", cwd},
         0},
        {"render stopping at a bad click", true,
         {panel.string(), "--flight", bad_flight.string(), "--out", out.path().string(), "--gauges", gauges, "--cwd", cwd},
         1},
    };
    // clang-format on
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = c.render ? panelhost::render_command(c.args)
                                    : panelhost::probe_command(c.args, panelhost::gauge_renderer());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fs::current_path(), before);
    }
}

} // namespace
