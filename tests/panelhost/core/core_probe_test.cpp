// The probe built on the core alone: it runs scripts and prints as the full
// panelhost does, and a `render` line says that this build cannot draw.
#include <gtest/gtest.h>

#include "tests/support/probe_runner.h"

namespace {

using test_support::Result;
using test_support::TempFolder;

// The script is handed over under the name script.txt, which the error text expected further down
// repeats.
Result run_core_probe(const std::string& script, const TempFolder& folder)
{
    return test_support::run_program(test_support::core_probe_program(), {test_support::module_file("fixture")},
                                     {.from = folder.path(), .script = script, .script_file = "script.txt"});
}

TEST(core_probe, prints_what_the_full_probe_prints)
{
    const std::string script =
        "set airspeed 42\nset full_failure_word 7\nupdate Dial\nupdate Knobs\nclick Knobs 25 25\n"
        "print Dial\nprint Knobs\nupdate Bare\nprint Bare\n";
    // Each program gets a folder of its own, so neither run can pick up anything the other left.
    const TempFolder core_folder, full_folder;
    const Result     core = run_core_probe(script, core_folder);
    const Result     full = test_support::run_probe(test_support::module_file("fixture"), script, full_folder);
    ASSERT_EQ(core.status, 0) << core.err;
    ASSERT_EQ(full.status, 0) << full.err;
    // One line for each of the three print lines. Without this count, two empty outputs would pass
    // the comparison below.
    EXPECT_EQ(core.lines.size(), 3u);
    EXPECT_EQ(core.out, full.out);
}

TEST(core_probe, a_render_line_fails_and_names_the_line)
{
    const TempFolder folder;
    const Result     run = run_core_probe("update Dial\nrender Dial dial.png\nprint Dial\n", folder);
    EXPECT_EQ(run.status, 1);
    // The 2 is the line of the script that holds render.
    EXPECT_EQ(run.err, "panelhost: script.txt:2: this panelhost cannot draw\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "dial.png"));
}

} // namespace
