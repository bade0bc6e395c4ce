// What the host reads that a user or a module gives it, taken hostile: a
// text that is no file, too large or UTF-16, lines ended in any way, a probe
// render line that names no PNG file, and module records whose fields claim
// more than they hold. Each case a small fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "panelhost/core/text_file.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

constexpr char what[] = "flight script";

std::string read_error(const fs::path& path)
{
    std::string text, error;
    EXPECT_FALSE(panelhost::read_text_file(path.string(), what, text, error)) << path;
    return error.substr(path.string().size()); // after the path
}

} // namespace

TEST(hostile_texts, a_text_that_is_no_regular_file_too_large_or_utf16_is_refused_in_plain_words)
{
    const TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes; // written to the file; ignored where `make` makes it
        const char* error; // after "PATH"
    };
    const std::string large(panelhost::max_text_bytes + 1, 'x');
    // clang-format off
    const Case cases[] = {
        {"missing",      "",                           ": cannot open the flight script: No such file or directory"},
        {"large",        large,                        ": the flight script is larger than 16777216 bytes, the most the host reads"},
        {"utf16le",      std::string("\xFF\xFEs\0", 4), ": the flight script is UTF-16 text, which the host does not read; save it as UTF-8"},
        {"utf16be",      std::string("\xFE\xFF\0s", 4), ": the flight script is UTF-16 text, which the host does not read; save it as UTF-8"},
        {"utf16_no_bom", std::string("a\0t\0", 4),      ": the flight script is UTF-16 text, which the host does not read; save it as UTF-8"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.bytes.empty() ? folder.path() / c.name : folder.write(c.name, c.bytes);
        EXPECT_EQ(read_error(path), c.error);
    }
    fs::create_directory(folder.path() / "folder");
    EXPECT_EQ(read_error(folder.path() / "folder"), ": is a folder, not a flight script");
#if !defined(_WIN32)
    // Neither blocks: a FIFO without a writer, a device without an end.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    for (const fs::path& special : {folder.path() / "fifo", fs::path("/dev/zero")})
        EXPECT_EQ(read_error(special),
                  ": is not a regular file (a device, FIFO or socket); a flight script is read from a file");
#endif
    // At the bound the text is read whole.
    std::string text, error;
    ASSERT_TRUE(panelhost::read_text_file(folder.write("full", large.substr(1)).string(), what, text, error)) << error;
    EXPECT_EQ(text.size(), panelhost::max_text_bytes);
}

TEST(hostile_texts, standard_input_is_read_to_the_same_bound)
{
    std::string        text, error;
    std::istringstream full(std::string(panelhost::max_text_bytes, '#'));
    EXPECT_TRUE(panelhost::read_text_stream(full, "stdin", "probe script", text, error)) << error;
    std::istringstream over(std::string(panelhost::max_text_bytes + 1, '#'));
    EXPECT_FALSE(panelhost::read_text_stream(over, "stdin", "probe script", text, error));
    EXPECT_EQ(error, "stdin: the probe script is larger than 16777216 bytes, the most the host reads");

    // Through the command: probe reads its script from standard input as '-'.
    const TempFolder folder;
    const auto       run = test_support::run_panelhost({"probe", test_support::module_file("fixture"), "-"},
                                                       {.from = folder.path(), .input = std::string(over.str())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "panelhost: " + error + "\n");
}

TEST(hostile_texts, a_line_ends_at_lf_cr_lf_or_a_lone_cr)
{
    std::istringstream    in("mac\rdos\r\nunix\n\rlast\r");
    panelhost::LineReader lines(in);
    std::string           line;
    for (const char* expected : {"mac", "dos", "unix", "", "last"}) {
        ASSERT_TRUE(lines.next(line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(lines.next(line));
    EXPECT_EQ(lines.number(), 5);
}

#if !defined(_WIN32) // the probe's render line draws
TEST(hostile_texts, a_probe_render_line_writes_only_over_a_png_file)
{
    const TempFolder folder;
    folder.write("notes.txt", "my notes\n");
    folder.write("notes.png", "my notes, misnamed\n");
    fs::create_directory(folder.path() / "pictures");
    struct Case {
        const char* file;
        const char* error; // after "panelhost: script.txt:2: "; empty: written
    };
    // clang-format off
    const Case cases[] = {
        {"notes.txt",   "render writes only PNG files, named FILE.png, not 'notes.txt'"},
        {"notes.png",   "'notes.png' is there and is not a PNG file; render replaces only a PNG file"},
        {"pictures/",   "render writes a file, and 'pictures/' names a folder"},
        {"Dial.PNG",    ""},
        {"Dial.PNG",    ""}, // a PNG file is replaced
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = test_support::run_probe(test_support::module_file("fixture"),
                                                 std::string("update Dial\nrender Dial ") + c.file + "\n", folder);
        if (*c.error == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::is_regular_file(folder.path() / c.file));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("panelhost: script.txt:2: ") + c.error + "\n");
        }
    }
    std::string text, error;
    ASSERT_TRUE(panelhost::read_text_file((folder.path() / "notes.txt").string(), what, text, error));
    EXPECT_EQ(text, "my notes\n");
    ASSERT_TRUE(panelhost::read_text_file((folder.path() / "notes.png").string(), what, text, error));
    EXPECT_EQ(text, "my notes, misnamed\n");
}
#endif

TEST(hostile_texts, a_record_that_claims_more_than_it_holds_is_read_to_a_bound)
{
    // A needle whose nonlinearity table claims 2^31 - 1 entries, of which it
    // has 300, the first 256 a quarter turn; its failure record's action is
    // 4, above the last (no draw), and acts as none.
    const TempFolder folder;
    const auto       run =
        test_support::run_probe(test_support::bad_module_dir() + "/bad_odd_records" + test_support::module_suffix(),
                                "set bank 1000\nupdate Bad\nfail 20 on\nset bank 100\nupdate Bad\n"
                                "print Bad\n",
                                folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "panelhost: gauge 'Bad': a needle's nonlinearity table claims more than 256 entries; the "
              "rest is not read\n");
    ASSERT_EQ(run.lines.size(), 1u);
    const panelhost::Json& needle = test_support::element(run.lines[0], 1);
    EXPECT_EQ(needle["failure"].string, "none");
    EXPECT_EQ(test_support::numbers(needle["values"]), std::vector<double>{100});
    // Entry 100 lies at (156, 100) from the pivot.
    EXPECT_NEAR(needle["angle"].number, std::atan2(100.0, 156.0) * 180.0 / M_PI, 1e-9);
}
