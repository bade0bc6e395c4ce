// Module files that are not gauge modules: each gives one error that names
// the file and the stage, and a non-zero exit; none crashes the host.
#include <gtest/gtest.h>

#include "panelhost/core/gauge.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

// Runs the panelhost program with a fresh temporary folder per run, or the library's Host
// in-process, and compares exit status, stderr and output with literal text. The table below pairs
// a fixture module with the error it must give, and both the probe and the info command go through
// it. The later tests cover paths that fail to open, a tangled element tree that is cut yet still
// succeeds, a Host that goes on after a failed load, and the info listing of a good module.
const std::string bad_dir = test_support::bad_module_dir();

struct BadModule {
    const char* file;  // without the module suffix
    const char* error; // after "FILE: "
};

const BadModule bad_modules[] = {
    {"bad_no_linkage",      "Linkage: not exported"},
    {"bad_no_import_table", "ImportTable: not exported"},
    {"bad_wrong_id",        "Linkage: module id 0x12, expected 0x13"},
    {"bad_no_gauges",       "Linkage: no gauges"},
    {"bad_empty_gauges",    "Linkage: no gauges"},
    {"bad_unnamed_gauge",   "Linkage: gauge 1 has no name"},
    {"bad_no_panels_entry", "ImportTable: no entry 0x0F before the end entry"},
    {"bad_resource_magic",  "ModuleResources: wrong magic 0x12345678"},
};

std::string bad_module(const std::string& file) { return bad_dir + "/" + file + test_support::module_suffix(); }

} // namespace

TEST(loader, a_module_file_with_something_missing_gives_its_stage_and_reason)
{
    for (const BadModule& b : bad_modules) {
        SCOPED_TRACE(b.file);
        const std::string path = bad_module(b.file);
        for (const char* command : {"probe", "info"}) {
            const TempFolder folder;
            const auto run = run_panelhost({command, path}, {.from = folder.path()});
            EXPECT_EQ(run.status, 1);
            // Equality on the whole text also rules out a second message. For bad_wrong_id it is
            // the prefix, the path, then "Linkage: module id 0x12, expected 0x13" and one newline.
            EXPECT_EQ(run.err, "panelhost: " + path + ": " + b.error + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(loader, a_file_that_is_no_library_or_no_file_fails_at_opening)
{
    const TempFolder elsewhere;
    const std::string paths[] = {
        test_support::source_dir() + "/tests/fixture/not_a_module.txt",
        elsewhere.path().string() + "/missing.so",
        elsewhere.path().string(), // a folder
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const TempFolder folder;
        const auto run = run_panelhost({"probe", path}, {.from = folder.path()});
        EXPECT_EQ(run.status, 1);
        const std::string prefix = "panelhost: " + path + ": open: ";
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test. What follows the prefix is left open here.
        ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
        // The 1 stands for the closing newline: a message of just the prefix and a newline would
        // have exactly prefix.size() + 1 characters and fail.
        EXPECT_GT(run.err.size(), prefix.size() + 1) << "the reason is missing";
    }
}

TEST(loader, a_relative_module_path_is_named_as_written)
{
    const TempFolder folder;
    // The run starts from a new, empty folder, so the file is missing there, and the message must
    // keep the bare name instead of an absolute path.
    const auto run = run_panelhost({"probe", "missing.so"}, {.from = folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("panelhost: missing.so: open: ", 0), 0u) << run.err;
}

TEST(loader, an_element_tree_that_loops_or_runs_too_deep_is_cut_not_followed)
{
    const TempFolder folder;
    // Two updates come before the print, yet one message is expected, so the cut is reported once
    // and not again by the second update.
    const auto run = test_support::run_probe(bad_module("bad_tangled_tree"), "update Bad\nupdate Bad\nprint Bad\n", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "panelhost: gauge 'Bad': element tree cut at 4096 elements\n");
    // Asserted, because the checks below index lines[0].
    ASSERT_EQ(run.lines.size(), 1u);
    // The root once, the element that loops back once, then the chain.
    EXPECT_EQ(run.lines[0]["elements"].size(), 4096u);
    EXPECT_EQ(run.lines[0]["elements"][4095]["pos"].number, 4095.0);
}

TEST(loader, the_library_reports_the_same_error_and_keeps_working)
{
    panelhost::Host host;
    std::string error;
    EXPECT_EQ(host.load_module(bad_module("bad_wrong_id"), error), nullptr);
    // The library's text has neither the "panelhost: " prefix nor the newline that the program's
    // stderr shows for the same module.
    EXPECT_EQ(error, bad_module("bad_wrong_id") + ": Linkage: module id 0x12, expected 0x13");
    // The same Host is used again on purpose: a failed load must not spoil the next one.
    panelhost::Module* module = host.load_module(test_support::module_file("fixture"), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->gauges().size(), 4u);
    EXPECT_NE(module->find_gauge("Phased Gauge"), nullptr);
    // Lookup takes the full name; the first word of "Phased Gauge" must not match.
    EXPECT_EQ(module->find_gauge("Phased"), nullptr);
}

TEST(info, lists_the_gauges_resources_and_version_of_a_module)
{
    const TempFolder folder;
    const auto run = run_panelhost({"info", test_support::module_file("fixture")}, {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Bitmaps by their .bmp file's size: the resource holds it as the build
    // carries bitmaps.
    const auto bitmap = [](int id, std::size_t file_bytes, const char* picture) {
        return "  bitmap " + std::to_string(id) + "  language 2057  " +
               std::to_string(test_support::bitmap_resource_bytes(file_bytes)) + " bytes  " + picture + "\n";
    };
    // The file sizes follow the BMP layout of 54 header bytes, a palette and rows padded to 4
    // bytes: 54 + 300 * 100 = 30054 at 24 bits, 54 + 1024 + 12 * 40 = 1558 at 8 bits, 54 + 64 + 12
    // * 20 = 358 at 4 bits.
    const std::string lines[] = {
        "  id 0x13, version 0x100, flags 0x0, priority 0\n",
        "  \"Dial\"  header version 700  size 40 x 0 mm  dial 100 x 100\n",
        "  \"Knobs\"  header version 800  size 50 x 30 mm  dial 100 x 60\n",
        "  \"Phased Gauge\"  header version 700  size 20 x 0 mm  dial 40 x 40\n",
        "  \"Bare\"  header version 700  size 10 x 5 mm  dial 40 x 25\n",   // no root bitmap: the text box's reach
        bitmap(1, 30054, "100 x 100, 24 bits"),
        bitmap(20, 1558, "10 x 40, 8 bits"),
        bitmap(31, 358, "20 x 20, 4 bits"),
        "version\n  FileVersion=1.0.0\n  ProductVersion=1.0.0\n  FileDescription=Panel host test fixture\n",
    };
    // Every entry is searched for by itself, so the listing may hold other lines and any order.
    for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}
