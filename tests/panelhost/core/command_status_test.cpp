// The two failing statuses of panelhost, command by command: 2 for a
// command line that is wrong, whichever command reads it, and 1 for a run
// that the command understood and refused or could not do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/core/command_line.h"
#include "tests/support/probe_runner.h"

namespace {

TEST(command_status, a_wrong_command_line_is_2_and_a_refused_run_is_1_in_every_command)
{
    const int usage = panelhost::usage_error_status, refused = panelhost::run_failed_status;
    const struct {
        std::vector<std::string> words;
        int                      status;
        const char*              said; // the start of standard error
        // clang-format off
    } cases[] = {
        {{},                                                   usage,   "usage: panelhost COMMAND [ARGS]\n"},
        {{"swep"},                                             usage,   "panelhost: unknown command 'swep'; did you mean 'sweep'?"},
        {{"probe", "m.so", "--cdw", "x"},                      usage,   "panelhost: probe: unknown option '--cdw'; did you mean '--cwd'?"},
        {{"probe", "missing.so"},                              refused, "panelhost: missing.so: open: "},
        {{"info", "--areas"},                                  usage,   "panelhost: info: needs one module file"},
        {{"info", "missing.so"},                               refused, "panelhost: missing.so: open: "},
        {{"vars", "--module"},                                 usage,   "panelhost: vars: --module needs a module file\n"},
        {{"vars", "--module", "missing.so"},                   refused, "panelhost: missing.so: open: "},
        {{"render", "p.cfg", "--flight", "f", "--out", "o", "--fps", "x"},
                                                               usage,   "panelhost: render: --fps must be a whole number 1 to 60, got \"x\"\n"},
        {{"render", "p.cfg", "--flight", "f", "--ot", "o"},    usage,   "panelhost: render: unknown option '--ot'; did you mean '--out'?"},
        {{"render", "missing.cfg", "--flight", "f", "--out", "o"},
                                                               refused, "panelhost: missing.cfg: cannot open the panel configuration: No such file or directory\n"},
        {{"serve", "p.cfg", "--port"},                         usage,   "panelhost: serve: --port needs a value\n"},
        {{"serve", "missing.cfg"},                             refused, "panelhost: missing.cfg: cannot open the panel configuration: No such file or directory\n"},
        {{"sweep", "m.so", "g", "v", "0", "1", "x", "--out", "o"},
                                                               usage,   "panelhost: sweep: STEPS is a whole number from 1 to 100, not 'x'\n"},
        {{"sweep", "missing.so", "g", "v", "0", "1", "2", "--out", "o"},
                                                               refused, "panelhost: missing.so: open: "},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const test_support::TempFolder folder;
        const auto                     run = test_support::run_panelhost(c.words, {.from = folder.path()});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A word from the command line is escaped once in a message, as every other
// outside byte is: a backslash shows as two, not four.
TEST(command_status, a_word_in_a_message_is_escaped_once)
{
    const test_support::TempFolder folder;
    const auto                     run = test_support::run_panelhost({"vars", "a\\b\x1b"}, {.from = folder.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "panelhost: vars: nothing holds 'a\\\\b\\x1B'\n");
}

} // namespace
