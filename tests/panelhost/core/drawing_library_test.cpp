// The program and its drawing library: the commands that do not draw run
// from a copy of the program that has no drawing library beside it, the
// same as from the build's; those that draw say that they cannot load it,
// and draw once it lies beside the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/commands/drawing_library.h"
#include "panelhost/core/command_line.h"
#include "tests/support/probe_runner.h"

namespace fs = std::filesystem;
using test_support::run_program;
using test_support::TempFolder;

namespace {

// A copy of the program alone in a folder of its own.
struct ProgramCopy {
    // The folder has to be declared before the program path: members are initialised in the order
    // of their declaration, and the path is built from the folder.
    TempFolder folder{"drawing_library_test"};
    fs::path   program = folder.path() / "panelhost";
    ProgramCopy() { fs::copy_file(test_support::panelhost_program(), program); }
    // Const because only the disk changes, not the members, so a test can hold a const copy and
    // still add the library halfway through.
    void add_library() const
    {
        // The build puts the library beside its own program, so the source path is found from
        // there and the target keeps the same file name, the one the program looks for.
        const fs::path built =
            fs::path(test_support::panelhost_program()).parent_path() / panelhost::drawing_library_file;
        fs::copy_file(built, folder.path() / panelhost::drawing_library_file);
    }
};

TEST(drawing_library, commands_that_do_not_draw_need_no_drawing_library)
{
    const ProgramCopy                           copy;
    const std::string                           fixture = test_support::module_file("fixture");
    const TempFolder                            work;
    const fs::path                              script   = work.write("script.txt", "update Dial\nprint Dial\n");
    const std::vector<std::vector<std::string>> commands = {
        {"info", fixture}, {"info", fixture, "--areas"}, {"vars"}, {"probe", fixture, script.string()}, {"--help"}};
    for (const auto& words : commands) {
        SCOPED_TRACE(words.front());
        // Both runs get the same words and the same working folder, so the library beside the
        // program is the difference that the comparison of output and messages tests.
        const auto built = test_support::run_panelhost(words, {.from = work.path()});
        const auto alone = run_program(copy.program.string(), words, {.from = work.path()});
        EXPECT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(alone.out, built.out);
        EXPECT_EQ(alone.err, built.err);
    }
}

TEST(drawing_library, commands_that_draw_load_it_from_beside_the_program)
{
    const ProgramCopy copy;
    const std::string fixture = test_support::module_file("fixture");
    const TempFolder  work;
    const fs::path    script = work.write("script.txt", "update Dial\nprint Dial\nrender Dial dial.png\n");
    const std::string cannot = "cannot load the drawing library: ";

    const auto probe = run_program(copy.program.string(), {"probe", fixture, script.string()}, {.from = work.path()});
    EXPECT_EQ(probe.status, panelhost::run_failed_status);
    EXPECT_EQ(probe.lines.size(), 1u) << "the lines before the render line run";
    EXPECT_NE(probe.err.find(":3: " + cannot), std::string::npos) << probe.err;
    EXPECT_FALSE(fs::exists(work.path() / "dial.png"));
    // No p.cfg is written to the work folder, yet the message expected is the library's, so the
    // load has to fail before a missing file could be reported.
    const std::vector<std::vector<std::string>> drawing = {
        {"render", "p.cfg", "--flight", "f", "--out", "o"},
        {"serve", "p.cfg"},
        {"sweep", fixture, "Dial", "airspeed", "0", "1", "2", "--out", "o"},
    };
    for (const auto& words : drawing) {
        const auto run = run_program(copy.program.string(), words, {.from = work.path()});
        EXPECT_EQ(run.status, panelhost::run_failed_status);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(run.err.rfind("panelhost: " + words.front() + ": " + cannot, 0), 0u) << run.err;
    }

    // The same copy and script are used again, so the added library alone turns the failure into a
    // picture.
    copy.add_library();
    const auto drawn = run_program(copy.program.string(), {"probe", fixture, script.string()}, {.from = work.path()});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(fs::exists(work.path() / "dial.png"));
}

} // namespace
