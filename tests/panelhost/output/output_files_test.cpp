// The files that the host writes land only where they are meant to, whole:
// nothing that stands in a frame's place is followed or written through, a
// write that fails leaves no partial file and gives the system's reason,
// and the bound on a PNG's size that the output limit counts with holds.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "panelhost/draw/png.h"
#include "tests/support/file_bytes.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;
using test_support::Result;
using Folder = test_support::TempFolder;

std::set<std::string> listing(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

bool is_png(const fs::path& file) { return file_bytes(file).rfind("\x89PNG\r\n\x1A\n", 0) == 0; }

// Renders one frame of a 100 x 60 window with the fixture's Knobs into
// `out`, from `folder`.
Result render_one_frame(const Folder& folder, const fs::path& out, const std::string& size = "100,60",
                        long file_size_limit = 0)
{
    folder.write("panel.cfg",
                 "[Window00]\nsize_mm=" + size + "\nbackground_color=1,2,3\ngauge00=fixture!Knobs, 0, 0\n");
    folder.write("flight.txt", "at 0\n");
    return test_support::run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", out.string(),
                                        "--gauges", test_support::gauges_dir()},
                                       {.from = folder.path(), .file_size_limit = file_size_limit});
}

} // namespace

TEST(output_files, nothing_that_stands_in_a_frames_place_is_followed_or_replaced)
{
    struct Case {
        const char* what;
        void (*place)(const fs::path& frame, const fs::path& victim);
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"a link to a file",
         [](const fs::path& frame, const fs::path& victim) { fs::create_symlink(victim, frame); },
         "a symbolic link stands in its place (links are not followed)"},
        {"a link to nothing yet",
         [](const fs::path& frame, const fs::path& victim) { fs::create_symlink(victim.string() + ".new", frame); },
         "a symbolic link stands in its place (links are not followed)"},
        {"a folder",
         [](const fs::path& frame, const fs::path&) { fs::create_directory(frame); },
         "a folder stands in its place"},
        {"a FIFO",
         [](const fs::path& frame, const fs::path&) { ASSERT_EQ(::mkfifo(frame.c_str(), 0600), 0); },
         "a special file (device, FIFO or socket) stands in its place"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder   folder;
        const fs::path victim = folder.path() / "precious.txt";
        std::ofstream(victim) << "keep me";
        const fs::path out = folder.path() / "out";
        fs::create_directory(out);
        const fs::path frame = out / "window00_0000.png";
        c.place(frame, victim);

        const Result run = render_one_frame(folder, out);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: cannot write " + frame.string() + ": " + c.reason + "\n");
        EXPECT_EQ(file_bytes(victim), "keep me");
        EXPECT_FALSE(fs::exists(victim.string() + ".new"));
        EXPECT_EQ(listing(out), std::set<std::string>{"window00_0000.png"}) << "no temporary file is left";
    }
}

TEST(output_files, a_file_already_in_place_is_replaced_not_written_through)
{
    // A hard link shares the old frame's contents: writing into the old
    // file would change the link too; a new file renamed into place does not.
    const Folder   folder;
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    std::ofstream(out / "window00_0000.png") << "an old frame";
    fs::create_hard_link(out / "window00_0000.png", folder.path() / "twin");

    const Result run = render_one_frame(folder, out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(is_png(out / "window00_0000.png"));
    EXPECT_EQ(file_bytes(folder.path() / "twin"), "an old frame");
    EXPECT_EQ(listing(out), std::set<std::string>{"window00_0000.png"});
}

TEST(output_files, a_write_that_fails_leaves_no_partial_file_and_gives_the_systems_reason)
{
    // 4 KB at most per file, as a nearly full disk: a frame of 2000 x 2000
    // pixels, even of one colour, takes more.
    {
        const Folder   folder;
        const fs::path out = folder.path() / "out";
        const Result   run = render_one_frame(folder, out, "2000,2000", 4096);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: cannot write " + (out / "window00_0000.png").string() + ": File too large\n");
        EXPECT_FALSE(fs::exists(out)); // as it was before the run
    }
    // The probe's pictures go the same way.
    const struct {
        const char* file;
        long        limit;
        const char* reason;
    } cases[] = {
        {"dial.png", 256, "File too large"},
        {"nothere/dial.png", 0, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Folder folder;
        const Result run =
            test_support::run_panelhost({"probe", test_support::module_file("fixture")},
                                        {.from            = folder.path(),
                                         .input           = std::string("update Dial\nrender Dial ") + c.file + "\n",
                                         .file_size_limit = c.limit});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "panelhost: stdin:2: cannot write " + (folder.path() / c.file).string() + ": " + c.reason + "\n");
        EXPECT_EQ(listing(folder.path()), std::set<std::string>{});
    }
}

TEST(output_files, a_png_never_takes_more_than_its_bound)
{
    // Noise does not compress: the file comes close to the bound, and stays below it.
    const struct {
        cairo_format_t format;
        int            channels;
        int            width, height;
    } cases[] = {{CAIRO_FORMAT_RGB24, 3, 123, 77}, {CAIRO_FORMAT_ARGB32, 4, 300, 211}, {CAIRO_FORMAT_RGB24, 3, 1, 1}};
    std::mt19937 noise(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        cairo_surface_t* surface = cairo_image_surface_create(c.format, c.width, c.height);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(surface);
        unsigned char* data   = cairo_image_surface_get_data(surface);
        const int      stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 4 * c.width; ++x) data[y * stride + x] = uint8_t(noise());
        if (c.format == CAIRO_FORMAT_ARGB32) // premultiplied: no channel above its alpha
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) data[y * stride + 4 * x + 3] = 0xFF;
        cairo_surface_mark_dirty(surface);
        const Folder   folder;
        std::string    error;
        const fs::path file = folder.path() / "noise.png";
        ASSERT_TRUE(panelhost::write_png(surface, file.string(), error)) << error;
        cairo_surface_destroy(surface);
        const uint64_t size        = fs::file_size(file);
        const uint64_t bound       = panelhost::png_size_bound(c.width, c.height, c.channels);
        const uint64_t noise_bytes = uint64_t(c.width) * c.height * 3; // the alpha of ARGB is constant
        const uint64_t pixels      = uint64_t(c.width) * c.height * c.channels;
        EXPECT_LE(size, bound);
        EXPECT_GE(size, noise_bytes) << "noise was compressed: the case shows nothing";
        EXPECT_LE(bound, pixels + pixels / 50 + 300) << "the bound is far from what a PNG takes";
    }
}
