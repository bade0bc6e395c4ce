// A module that crashes or never returns, through probe and info: the run
// ends with status 1 and one message that names the module, the gauge, the
// element and the callback or phase, never with a bare signal or a hang;
// what the run printed before stays printed.
#include <gtest/gtest.h>

#include <string>

#include "tests/supervise/faulty_modules.h"
#include "tests/support/probe_runner.h"

namespace {

using supervise_tests::call_timeout;
using supervise_tests::faulty_module;
using test_support::run_panelhost;
using test_support::TempFolder;

// A pass at a harmless airspeed that prints, then one at the faulty one.
constexpr char fly_into_fault[] =
    "update Faulty\n"
    "print Faulty\n"
    "set airspeed 120\n"
    "update Faulty\n"
    "print Faulty\n";

struct FaultCase {
    const char* variant;
    const char* message; // after "panelhost: "
    int lines_printed;   // by the script before the fault
};

// clang-format off
const FaultCase probe_faults[] = {
    {"crash", "faulty_crash!Faulty: the update callback of element 1 crashed (SIGSEGV)",           1},
    {"loop",  "faulty_loop!Faulty: the update callback of element 1 did not return within 0.5 s", 1},
    {"init",  "faulty_init: the module's init routine crashed (SIGSEGV)",                          0},
};
// clang-format on

TEST(supervise, a_probe_into_faulty_module_code_says_where_and_keeps_what_it_printed)
{
    for (const FaultCase& c : probe_faults) {
        SCOPED_TRACE(c.variant);
        const TempFolder folder;
        const auto run = run_panelhost({"probe", faulty_module(c.variant), "--call-timeout", call_timeout, "-"},
                                       {.from = folder.path(), .input = fly_into_fault});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: " + std::string(c.message) + "\n");
        EXPECT_EQ(int(run.lines.size()), c.lines_printed);
        EXPECT_TRUE(run.unreadable.empty());
    }
}

TEST(supervise, info_on_a_module_whose_init_crashes_says_so)
{
    const auto run = run_panelhost({"info", faulty_module("init")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "panelhost: faulty_init: the module's init routine crashed (SIGSEGV)\n");
}

TEST(supervise, module_code_that_returns_runs_as_without_the_supervisor)
{
    // Below the faulty airspeed the same modules run their passes and end
    // the run as usual, whatever the bound.
    for (const char* variant : {"crash", "loop"}) {
        SCOPED_TRACE(variant);
        const TempFolder folder;
        const auto run =
            run_panelhost({"probe", faulty_module(variant), "--call-timeout", call_timeout, "-"},
                          {.from = folder.path(), .input = "set airspeed 99\nupdate Faulty\nprint Faulty\n"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.lines.size(), 1u);
    }
}

TEST(supervise, a_call_timeout_that_is_no_positive_number_is_refused)
{
    for (const char* value : {"0", "-1", "nan", "inf", "soon"}) {
        SCOPED_TRACE(value);
        const auto run = run_panelhost({"probe", faulty_module("crash"), "--call-timeout", value});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "panelhost: probe: --call-timeout takes a number of seconds above 0, not '" +
                               std::string(value) + "'\n");
    }
    const auto run = run_panelhost({"info", faulty_module("crash"), "--call-timeout"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "panelhost: info: --call-timeout needs a number of seconds\n");
}

} // namespace
