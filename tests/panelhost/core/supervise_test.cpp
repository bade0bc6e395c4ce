// A module that crashes or never returns, through probe and info, and a
// module file damaged so that the system's loader faults on it: the run
// ends with status 1 and one message that names the module, the gauge, the
// element and the callback or phase, never with a bare signal, a hang or
// (under wine) a debugger; what the run printed before stays printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/panelhost/core/faulty_modules.h"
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
    const char* message;       // after "panelhost: "
    int         lines_printed; // by the script before the fault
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
        const auto       run = run_panelhost({"probe", faulty_module(c.variant), "--call-timeout", call_timeout, "-"},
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
        const auto       run =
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

// ---- a module file that the system's loader crashes on ----------------------------

// The fixture module with the code that the loader runs as it opens the
// file pointed into the file's headers, which are not code: every check
// of the file holds (its headers, segments and dynamic section lie within
// it), and the loader faults. An ELF file's DT_INIT entry is set to its
// first byte; a PE file's entry point to its DOS header's byte 0x40.
std::string init_at_header(const std::string& module)
{
    std::ifstream in(module, std::ios::binary);
    std::string   bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#if defined(_WIN32)
    uint32_t pe = 0;
    std::memcpy(&pe, bytes.data() + 0x3C, 4);
    const uint32_t into_header = 0x40;
    std::memcpy(bytes.data() + pe + 24 + 16, &into_header, 4); // the optional header's AddressOfEntryPoint
    return bytes;
#else
    auto read64 = [&](std::size_t at) {
        uint64_t v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    };
    constexpr uint32_t pt_dynamic      = 2;
    constexpr uint64_t dt_init         = 12;
    const uint64_t     program_headers = read64(32);
    uint16_t           count = 0, entry_size = 0;
    std::memcpy(&entry_size, bytes.data() + 54, 2);
    std::memcpy(&count, bytes.data() + 56, 2);
    for (uint16_t i = 0; i < count; ++i) {
        const std::size_t header = program_headers + std::size_t(i) * entry_size;
        uint32_t          type   = 0;
        std::memcpy(&type, bytes.data() + header, 4);
        if (type != pt_dynamic) continue;
        const uint64_t offset = read64(header + 8), size = read64(header + 32);
        for (uint64_t at = offset; at + 16 <= offset + size; at += 16) {
            if (read64(at) != dt_init) continue;
            std::memset(bytes.data() + at + 8, 0, 8);
            return bytes;
        }
    }
    return {};
#endif
}

TEST(supervise, a_module_file_that_crashes_the_loader_is_reported_as_the_loader_crashing)
{
    const TempFolder  folder;
    const std::string damaged = init_at_header(test_support::module_file("fixture"));
    ASSERT_FALSE(damaged.empty()) << "the fixture module has no DT_INIT entry";
    folder.write("damaged" + test_support::module_suffix(), damaged);
    for (const char* command : {"probe", "info"}) {
        SCOPED_TRACE(command);
        const auto run = run_panelhost({command, "damaged" + test_support::module_suffix()}, {.from = folder.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: damaged: the system's loader opening the module file crashed (SIGSEGV)\n");
    }
}

} // namespace
