// Module files that are not gauge modules, or damaged ones: each gives one
// error that names the file and the stage, and a non-zero exit; none crashes
// the host. Lists that never end are read to a bound, and reported.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "panelhost/core/gauge.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

const std::string bad_dir = test_support::bad_module_dir();

struct BadModule {
    const char* file;  // without the module suffix
    const char* error; // after "FILE: "
};

// clang-format off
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
// clang-format on

std::string bad_module(const std::string& file) { return bad_dir + "/" + file + test_support::module_suffix(); }

} // namespace

TEST(loader, a_module_file_with_something_missing_gives_its_stage_and_reason)
{
    for (const BadModule& b : bad_modules) {
        SCOPED_TRACE(b.file);
        const std::string path = bad_module(b.file);
        for (const char* command : {"probe", "info"}) {
            const TempFolder folder;
            const auto       run = run_panelhost({command, path}, {.from = folder.path()});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "panelhost: " + path + ": " + b.error + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

#if !defined(_WIN32) // a FIFO, /dev/null and file modes are this platform's own
TEST(loader, a_file_that_is_no_library_or_no_file_fails_at_opening)
{
    const TempFolder  elsewhere;
    const std::string fifo = elsewhere.path().string() + "/fifo.so";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason; // after "FILE: open: "; null: the system's
    } cases[] = {
        {test_support::source_dir() + "/tests/fixture/not_a_module.txt", "not a shared library (no ELF header)"},
        {elsewhere.path().string() + "/missing.so", nullptr},
        {elsewhere.path().string(), "a folder, not a module file"},
        {"/dev/null", "not a regular file (a device, FIFO or socket)"},
        {fifo, "not a regular file (a device, FIFO or socket)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TempFolder folder;
        const auto       run = run_panelhost({"probe", c.path}, {.from = folder.path()});
        EXPECT_EQ(run.status, 1);
        const std::string prefix = "panelhost: " + c.path + ": open: ";
        if (c.reason != nullptr) {
            EXPECT_EQ(run.err, prefix + c.reason + "\n");
        }
        ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
        EXPECT_GT(run.err.size(), prefix.size() + 1) << "the reason is missing";
    }
}
#endif

#if !defined(_WIN32) // its fixtures are ELF module files
TEST(loader, a_module_file_cut_short_is_refused_before_the_system_loads_it)
{
    // Copies of the fixture cut at points that an interrupted copy leaves:
    // loading one would map pages that the file no longer has. The linker
    // starts the code segment at 4 KiB, so 5000 bytes cut into it.
    std::ifstream     in(test_support::module_file("fixture"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 4096u);
    const struct {
        std::size_t length;
        const char* reason; // the start of what follows "FILE: open: "
    } cases[] = {
        {10, "not a shared library (no ELF header)"},
        {40, "truncated: 40 bytes, too few for the ELF header (to byte 64)"},
        {100, "truncated: 100 bytes, too few for the program headers (to byte "},
        {5000, "truncated: 5000 bytes, too few for a loaded segment (to byte "},
        {whole.size() - 1, "truncated: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const TempFolder folder;
        const auto       cut = folder.write("cut.so", whole.substr(0, c.length));
        const auto       run =
            run_panelhost({"probe", "cut.so"}, {.from = folder.path(), .input = "update Dial\nprint Dial\n"});
        EXPECT_EQ(run.status, 1) << "no crash, a refusal";
        const std::string prefix = std::string("panelhost: cut.so: open: ") + c.reason;
        EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Cut at the end, it is the section headers, which come last, that are missing.
    const TempFolder folder;
    folder.write("cut.so", whole.substr(0, whole.size() - 1));
    const auto run = run_panelhost({"info", "cut.so"}, {.from = folder.path()});
    EXPECT_NE(run.err.find(" bytes, too few for the section headers"), std::string::npos) << run.err;
}
#endif

#if !defined(_WIN32) // its fixtures are ELF module files
TEST(loader, lists_of_a_module_without_their_end_are_read_to_a_bound_and_reported)
{
    // A next-element list of 1100 elements, a failure list and a mouse list
    // of 1100 records, none with its end marker.
    const TempFolder folder;
    const auto       run = test_support::run_probe(bad_dir + "/bad_endless_lists.so",
                                                   "update Bad\nclick Bad 100 100\nprint Bad\n", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "panelhost: gauge 'Bad': an element list has no end within 256 entries; the rest is not read\n"
              "panelhost: gauge 'Bad': a failure list has no end within 64 records; the rest is not read\n"
              "panelhost: gauge 'Bad': the mouse list has no end within 1024 rectangles; the rest is not read\n");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["elements"].size(), 1u + 256u); // the root and the first 256 of its list
}

#if !defined(_WIN32) // its fixtures are ELF module files
#endif

TEST(loader, a_resource_that_claims_more_than_its_module_holds_is_refused)
{
    // The bitmap's entry claims 12 MB; the module holds its 40-byte header.
    const std::string path = bad_dir + "/bad_resource_beyond.so";
    for (const char* command : {"probe", "info"}) {
        SCOPED_TRACE(command);
        const TempFolder folder;
        const auto       run = run_panelhost({command, path}, {.from = folder.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "panelhost: " + path +
                      ": ModuleResources: entry 0 (type 2, id 1, 12000040 bytes) reaches outside the module\n");
    }
}
#endif

TEST(loader, a_relative_module_path_is_named_as_written)
{
    const TempFolder folder;
    const auto       run = run_panelhost({"probe", "missing.so"}, {.from = folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("panelhost: missing.so: open: ", 0), 0u) << run.err;
}

TEST(loader, an_element_tree_that_loops_or_runs_too_deep_is_cut_not_followed)
{
    const TempFolder folder;
    const auto       run =
        test_support::run_probe(bad_module("bad_tangled_tree"), "update Bad\nupdate Bad\nprint Bad\n", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "panelhost: gauge 'Bad': element tree cut at 4096 elements\n"
              "panelhost: gauge 'Bad': element tree leads back to elements already in it; each is taken once\n");
    ASSERT_EQ(run.lines.size(), 1u);
    // The root once, the element that loops back once, then the chain.
    EXPECT_EQ(run.lines[0]["elements"].size(), 4096u);
    EXPECT_EQ(run.lines[0]["elements"][4095]["pos"].number, 4095.0);
}

TEST(loader, the_library_reports_the_same_error_and_keeps_working)
{
    panelhost::Host host;
    std::string     error;
    EXPECT_EQ(host.load_module(bad_module("bad_wrong_id"), error), nullptr);
    EXPECT_EQ(error, bad_module("bad_wrong_id") + ": Linkage: module id 0x12, expected 0x13");
    panelhost::Module* module = host.load_module(test_support::module_file("fixture"), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->gauges().size(), 5u);
    EXPECT_NE(module->find_gauge("Phased Gauge"), nullptr);
    EXPECT_EQ(module->find_gauge("Phased"), nullptr);
}

#if !defined(_WIN32) // the Windows build's runtime has no std::thread, and its host draws on one
// Painters of several gauges on several threads ask the module for the same
// bitmaps at once: each bitmap is decoded once, and every thread is given
// that one picture (one address, one serial).
TEST(loader, a_bitmap_asked_for_by_several_threads_at_once_is_decoded_once)
{
    constexpr int            threads_asking = 8;
    constexpr uint32_t       ids[]          = {1, 20, 31}; // the fixture's bitmaps
    panelhost::Host          host;
    std::string              error;
    const panelhost::Module* module = host.load_module(test_support::module_file("fixture"), error);
    ASSERT_NE(module, nullptr) << error;
    std::atomic<int>                                  ready{0};
    std::vector<std::vector<const panelhost::Image*>> got(threads_asking);
    std::vector<std::thread>                          threads;
    for (int i = 0; i < threads_asking; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < threads_asking) std::this_thread::yield();
            for (const uint32_t id : ids) got[i].push_back(module->bitmap(id));
        });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t b = 0; b < std::size(ids); ++b) {
        const panelhost::Image* first = got[0][b];
        ASSERT_NE(first, nullptr) << "bitmap " << ids[b];
        for (int i = 1; i < threads_asking; ++i) EXPECT_EQ(got[i][b], first) << "bitmap " << ids[b];
        EXPECT_EQ(module->bitmap(ids[b]), first);
        EXPECT_EQ(module->bitmap(ids[b])->serial, first->serial);
    }
}
#endif

TEST(info, lists_the_gauges_resources_and_version_of_a_module)
{
    const TempFolder folder;
    const auto       run = run_panelhost({"info", test_support::module_file("fixture")}, {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Bitmaps by their .bmp file's size: the resource holds it as the build
    // carries bitmaps.
    const auto bitmap = [](int id, std::size_t file_bytes, const char* picture) {
        return "  bitmap " + std::to_string(id) + "  language 2057  " +
               std::to_string(test_support::bitmap_resource_bytes(file_bytes)) + " bytes  " + picture + "\n";
    };
    // clang-format off
    const std::string lines[] = {
        "  id 0x13, version 0x100, flags 0x0, priority 0\n",
        // Each gauge, and under it the box that a gauge line without a width gives it.
        "  \"Dial\"  header version 700  size 40 x 0 mm  dial 100 x 100\n"
        "      placed without a width: 40 x 40 panel units (height 0: in the dial's aspect)\n",
        "  \"Knobs\"  header version 800  size 50 x 30 mm  dial 100 x 60\n"
        "      placed without a width: 50 x 30 panel units\n",
        "  \"Phased Gauge\"  header version 700  size 20 x 0 mm  dial 40 x 40\n"
        "      placed without a width: 20 x 20 panel units (height 0: in the dial's aspect)\n",
        "  \"Bare\"  header version 700  size 10 x 5 mm  dial 40 x 25\n"   // no root bitmap: the text box's reach
        "      placed without a width: 10 x 5 panel units\n",
        bitmap(1, 30054, "100 x 100, 24 bits"),
        bitmap(20, 1558, "10 x 40, 8 bits"),
        bitmap(31, 358, "20 x 20, 4 bits"),
        "version\n  FileVersion=1.0.0\n  ProductVersion=1.0.0\n  FileDescription=Panel host test fixture\n",
    };
    // clang-format on
    for (const std::string& line : lines)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;
}

#if !defined(_WIN32) // its fixtures are ELF module files
TEST(info, every_header_value_is_shown_as_it_stands_and_outside_text_escaped)
{
    // The extremes of each field; under the sanitizers any arithmetic on them
    // that is undefined stops the run.
    const std::string path = bad_dir + "/extreme_header.so";
    const TempFolder  folder;
    const auto        run = run_panelhost({"info", path}, {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The box a gauge line without a width gives is held to the largest side a panel takes.
    EXPECT_EQ(run.out, "module " + path +
                           "\n"
                           "  id 0x13, version 0xFFFFFFFF, flags 0xFFFFFFFF, priority 4294967295\n"
                           "gauges\n"
                           // clang-format off
                       "  \"\\x1B]0;pwned\\x07\xC3\x82\xE2\x80\xBA" "2J\"  header version -2147483648  size 4294967295 x 4294967295 mm  dial 16384 x 16384\n"
                       "      placed without a width: 8192 x 8192 panel units\n"
                           // clang-format on
                           "resources\n"
                           "  bitmap 4294967295  language 4294967295  40 bytes  -2147483648 x 2147483648, 65535 bits\n"
                           "  version 0  language 0  35 bytes\n"
                           "  other 7  language 0  0 bytes\n"
                           "version\n"
                           "  FileVersion=\\x1B[2J\n"
                           "  Comments=bell\\x07\\xFF\n");
}
#endif
