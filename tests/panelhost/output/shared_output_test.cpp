// What `panelhost render` leaves to share: --out holds one run's files
// (an earlier run's frames are removed, nothing else), the --animation that
// a browser plays, and the contact sheet of every window, which always ends
// on the last frame.
//
// The panel is two_windows.h's; Knobs' face is solid grey (96, 96, 96) at
// Window00's pixel (110, 90).
#include <gtest/gtest.h>

#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"
#include "tests/support/two_windows.h"

namespace {

namespace fs = std::filesystem;

using test_support::Picture;
using test_support::Result;
using Folder = test_support::TempFolder;
using render_tests::listing;
using render_tests::two_windows;

Result render(const Folder& panel, const std::string& flight_text, const fs::path& out,
              const std::vector<std::string>& options)
{
    const fs::path cfg    = panel.write("panel.cfg", two_windows);
    const fs::path flight = panel.write("flight.txt", flight_text);
    // clang-format off
    std::vector<std::string> words = {"render", cfg.string(), "--flight", flight.string(), "--out", out.string(),
                                      "--gauges", test_support::gauges_dir()};
    // clang-format on
    words.insert(words.end(), options.begin(), options.end());
    return test_support::run_panelhost(words);
}

TEST(shared_output, an_earlier_runs_frames_are_removed_and_everything_else_kept)
{
    Folder panel, out;
    // The earlier run's own files.
    for (const char* name :
         {"window00_0000.png", "window00_0007.png", "window01_0012.png", "vcockpit01_0003.png", "contact_sheet.png"})
        out.write(name, "old frame");
    // clang-format off
    // Look alike, but not render's.
    const std::set<std::string> others = {"notes.txt", "window00_0000.png.bak", "window0_0000.png",
                                          "window00_00000.png", "Window00_0001.png", "window00-0001.png",
                                          "window0a_0001.png", "contact_sheet.png.old", "my_contact_sheet.png"};
    // clang-format on
    for (const std::string& name : others) out.write(name, "keep me");
    fs::create_directory(out.path() / "window00_0005.png"); // a folder under a frame's name stays
    out.write("window00_0005.png/inside.txt", "keep me");

    const Result run = render(panel, "at 0\nat 0.25\n", out.path(), {"--window", "00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("removed 5 files of an earlier run\n"), std::string::npos) << run.out;

    std::set<std::string> expected = others;
    expected.insert({"window00_0000.png", "window00_0001.png", "window00_0005.png"});
    EXPECT_EQ(listing(out.path()), expected);
    EXPECT_TRUE(fs::exists(out.path() / "window00_0005.png" / "inside.txt"));
    for (const std::string& name : others) {
        std::ifstream in(out.path() / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me") << name;
    }
    EXPECT_TRUE(Picture(out.path() / "window00_0000.png").ok()); // written anew, not the old text

    // A second run finds only its own frames to remove.
    const Result again = render(panel, "at 0\nat 0.25\n", out.path(), {"--window", "00"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("removed 2 files of an earlier run\n"), std::string::npos) << again.out;
    EXPECT_EQ(listing(out.path()), expected);
}

// The frames of an animated WebP, decoded.
struct Decoded {
    bool                              ok    = false;
    int                               width = 0, height = 0;
    std::vector<int>                  ends; // each frame's end, in milliseconds
    std::vector<std::vector<uint8_t>> rgba; // each frame's pixels
    uint32_t                          rgb(std::size_t frame, int x, int y) const
    {
        const uint8_t* p = &rgba[frame][(static_cast<std::size_t>(y) * width + x) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

Decoded decode_webp(const fs::path& file)
{
    Decoded                d;
    std::ifstream          in(file, std::ios::binary);
    const std::string      bytes((std::istreambuf_iterator<char>(in)), {});
    WebPData               data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return d;
    options.color_mode       = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return d;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        d.ok     = true;
        d.width  = static_cast<int>(info.canvas_width);
        d.height = static_cast<int>(info.canvas_height);
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* pixels = nullptr;
            int      end    = 0;
            if (!WebPAnimDecoderGetNext(decoder, &pixels, &end)) {
                d.ok = false;
                break;
            }
            d.ends.push_back(end);
            d.rgba.emplace_back(pixels, pixels + static_cast<std::size_t>(d.width) * d.height * 4);
        }
    }
    WebPAnimDecoderDelete(decoder);
    return d;
}

TEST(shared_output, the_animation_holds_every_frame_of_every_window_for_1_over_fps)
{
    struct Case {
        const char*              what;
        const char*              flight;
        std::vector<std::string> options;
        int                      width, height;
        std::vector<int>         ends;
    };
    // clang-format off
    const Case cases[] = {
        {"both windows side by side, 4 gap pixels apart", "at 0\nat 1\n", {"--fps", "4"},
         160 + 4 + 150, 130, {250, 500, 750, 1000, 1250}},
        {"frames that do not fall on whole milliseconds", "at 0\nat 0.9\n", {"--fps", "3"},
         160 + 4 + 150, 130, {333, 666, 1000, 1333}},
        {"one window is the whole picture", "at 0\nat 0.5\n", {"--fps", "2", "--window", "00"},
         160, 130, {500, 1000}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder                   panel, out;
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--animation", (out.path() / "flight.webp").string()});
        const Result run = render(panel, c.flight, out.path() / "frames", options);
        ASSERT_EQ(run.status, 0) << run.err;
        const Decoded d = decode_webp(out.path() / "flight.webp");
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.ends, c.ends);
        const std::size_t last = d.rgba.size() - 1;
        // clang-format off
        EXPECT_EQ(d.rgb(last, 110, 90), 0x606060u);  // Knobs' face on Window00
        EXPECT_EQ(d.rgb(last, 1, 1), 0x0A141Eu);     // Window00's background
        // clang-format on
        if (c.width > 160) {
            EXPECT_EQ(d.rgb(last, 162, 1), 0x0A141Eu);   // the gap
            EXPECT_EQ(d.rgb(last, 165, 1), 0xC86432u);   // Window01's background
            EXPECT_EQ(d.rgb(last, 200, 125), 0x0A141Eu); // below Window01, which is shorter
        }
    }
}

TEST(shared_output, animation_files_that_cannot_be_written_are_refused_before_anything_is)
{
    struct Case {
        const char* file;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"flight.gif", ": the file must end in .webp, .mp4 or .webm\n"},
        {"flight",     ": the file must end in .webp, .mp4 or .webm\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Folder         panel, out;
        const fs::path file = out.path() / c.file;
        const Result   run  = render(panel, "at 0\n", out.path() / "frames", {"--animation", file.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "panelhost: render: --animation " + file.string() + c.error);
        EXPECT_FALSE(fs::exists(out.path() / "frames"));
    }
}

// Whether a program of that name is on PATH.
bool on_path(const std::string& program)
{
    const char* path    = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t colon = std::min(folders.find(':', start), folders.size());
        std::error_code   ec;
        if (fs::is_regular_file(fs::path(folders.substr(start, colon - start)) / program, ec)) return true;
        start = colon + 1;
    }
    return false;
}

// A later frame of the animation holds only what changed since the frame
// before it; decoded, every frame shows exactly what its PNG shows: Knobs'
// scale needle moves at 0.5 s, held at 1 s (a frame that changes nothing),
// and the panel lights dim the face from 1.25 s.
TEST(shared_output, every_frame_of_the_animation_shows_what_its_png_shows)
{
    Folder       panel, out;
    const Result run = render(panel,
                              "at 0\nset 614 0\nset panel_lights 0\nat 0.5\nset 614 50\nat 1\n"
                              "set panel_lights 0\nat 1.25\nset panel_lights 1 step\nat 1.5\n",
                              out.path() / "frames",
                              {"--window", "00", "--rate", "4", "--animation", (out.path() / "flight.webp").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Decoded d = decode_webp(out.path() / "flight.webp");
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.rgba.size(), 7u); // 0 to 1.5 s at 4 frames a second
    std::set<std::vector<uint8_t>> different;
    for (std::size_t n = 0; n < d.rgba.size(); ++n) {
        SCOPED_TRACE(n);
        char name[40]; // room for any size_t
        std::snprintf(name, sizeof name, "window00_%04zu.png", n);
        const Picture frame(out.path() / "frames" / name);
        ASSERT_TRUE(frame.ok());
        ASSERT_EQ(frame.width(), d.width);
        ASSERT_EQ(frame.height(), d.height);
        int wrong = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) wrong += d.rgb(n, x, y) != frame.rgb(x, y);
        EXPECT_EQ(wrong, 0);
        different.insert(d.rgba[n]);
    }
    EXPECT_GE(different.size(), 3u); // the flight did change what the frames show
}

TEST(shared_output, video_goes_through_ffmpeg_or_says_that_it_is_missing)
{
    for (const char* name : {"flight.mp4", "flight.webm"}) {
        SCOPED_TRACE(name);
        Folder         panel, out;
        const fs::path file = out.path() / name;
        const Result   run  = render(panel, "at 0\nat 1\n", out.path() / "frames", {"--animation", file.string()});
        if (on_path("ffmpeg")) {
            ASSERT_EQ(run.status, 0) << run.err;
            std::ifstream in(file, std::ios::binary);
            std::string   bytes((std::istreambuf_iterator<char>(in)), {});
            ASSERT_GT(bytes.size(), 32u);
            // An MP4 opens with its ftyp box, a WebM with the EBML mark.
            if (std::string(name).ends_with(".mp4")) {
                EXPECT_EQ(bytes.substr(4, 4), "ftyp");
            } else {
                EXPECT_EQ(bytes.substr(0, 4), "\x1A\x45\xDF\xA3");
            }
            // Nothing but the video is left beside it.
            EXPECT_EQ(listing(out.path()), (std::set<std::string>{"frames", name}));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("is written by ffmpeg, which is not installed (not on PATH)"), std::string::npos)
                << run.err;
            EXPECT_FALSE(fs::exists(out.path() / "frames"));
        }
    }
}

TEST(shared_output, the_contact_sheet_ends_on_the_last_frame_whatever_n)
{
    // 11 frames, 0 to 2.5 s at 4 fps; the panel lights come on at the last
    // one alone, which dims the Knobs' face. One cell is 80 x 65 pixels, and
    // Knobs' face at window (110, 90) is cell pixel (55, 45).
    struct Case {
        int every;
        int cells; // frames 0, N, 2N, ... and the last
        int columns, rows;
    };
    // clang-format off
    const Case cases[] = {
        {4,  4, 4, 1}, // 0, 4, 8, 10
        {5,  3, 3, 1}, // 0, 5, 10: the last falls on N already
        {3,  5, 4, 2}, // 0, 3, 6, 9, 10
        {20, 2, 2, 1}, // 0, 10
        {1, 11, 4, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("--sheet " + std::to_string(c.every));
        Folder       panel, out;
        const Result run = render(panel, "at 0\nset panel_lights 0\nat 2.5\nset panel_lights 1 step\n", out.path(),
                                  {"--window", "00", "--sheet", std::to_string(c.every)});
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture sheet(out.path() / "contact_sheet.png");
        ASSERT_TRUE(sheet.ok());
        EXPECT_EQ(sheet.width(), c.columns * 80);
        EXPECT_EQ(sheet.height(), c.rows * 65);
        for (int cell = 0; cell < c.cells; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const int x = (cell % c.columns) * 80 + 55, y = (cell / c.columns) * 65 + 45;
            if (cell + 1 < c.cells) {
                EXPECT_EQ(sheet.rgb(x, y), 0x606060u);
            } else {
                EXPECT_EQ(sheet.rgb(x, y), 0x1D1D1Du); // the last frame, under the lights: 96 × 0.3
            }
        }
    }
}

TEST(shared_output, the_contact_sheet_shows_every_window_side_by_side)
{
    Folder       panel, out;
    const Result run = render(panel, "at 0\nat 0.25\n", out.path(), {"--sheet", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture sheet(out.path() / "contact_sheet.png");
    ASSERT_TRUE(sheet.ok());
    // Two cells of the 314 x 130 mosaic at half size.
    EXPECT_EQ(sheet.width(), 2 * 157);
    EXPECT_EQ(sheet.height(), 65);
    EXPECT_EQ(sheet.rgb(55, 45), 0x606060u);            // Knobs' face
    EXPECT_EQ(sheet.rgb(82 + 40, 30), 0xC86432u);       // Window01 in the first cell
    EXPECT_EQ(sheet.rgb(157 + 82 + 40, 30), 0xC86432u); // and in the second
}

// Three windows of 2000 x 200 on red, green and blue: too wide to stand
// side by side on a sheet.
constexpr char three_wide_windows[] =
    "[Window00]\nsize_mm=2000,200\nbackground_color=200,0,0\n"
    "[Window01]\nsize_mm=2000,200\nbackground_color=0,200,0\n"
    "[Window02]\nsize_mm=2000,200\nbackground_color=0,0,200\n";

TEST(shared_output, a_wide_frames_cells_and_windows_flow_on_to_the_next_row)
{
    // At half size, windows 2 pixels apart; a sheet row holds at most 2560
    // pixels. two_windows.h's are 80 x 65 and 75 x 60 a scale: Window01's
    // background shows at its pixel (80, 60), Knobs' face at Window00's (110, 90).
    struct Spot {
        int      x, y; // in a cell
        uint32_t rgb;
    };
    struct Case {
        const char*       panel;
        const char*       scale;
        int               width, height;  // the sheet's
        int               cell_w, cell_h; // one frame's
        std::vector<Spot> spots;
    };
    // clang-format off
    const Case cases[] = {
        // panel                scale  sheet         cell         what each cell shows
        {two_windows,           "1",    314,   65,    157,  65,   {{82 + 40, 30, 0xC86432}, {55, 45, 0x606060}}},      // two cells a row
        {two_windows,           "10",  1552, 1300,   1552, 650,   {{802 + 400, 300, 0xC86432}, {550, 450, 0x606060}}}, // a cell a row
        {three_wide_windows,    "1",   2002,  404,   2002, 202,   {{500, 50, 0xC80000}, {1502, 50, 0x00C800},          // the third window
                                                                   {500, 152, 0x0000C8}, {1502, 152, 0xC80000}}},   // below the first
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel).substr(0, 40) + " --scale " + c.scale);
        Folder         panel, out;
        const fs::path cfg    = panel.write("panel.cfg", c.panel);
        const fs::path flight = panel.write("flight.txt", "at 0\nat 0.25\n");
        const Result   run = test_support::run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out",
                                                          out.path().string(), "--gauges", test_support::gauges_dir(),
                                                          "--sheet", "1", "--scale", c.scale});
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture sheet(out.path() / "contact_sheet.png");
        ASSERT_TRUE(sheet.ok());
        EXPECT_EQ(sheet.width(), c.width);
        EXPECT_EQ(sheet.height(), c.height);
        const int columns = c.width / c.cell_w;
        for (int cell = 0; cell < 2; ++cell) {
            const int left = (cell % columns) * c.cell_w, top = (cell / columns) * c.cell_h;
            for (const Spot& s : c.spots) {
                SCOPED_TRACE("cell " + std::to_string(cell) + " (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                             ")");
                EXPECT_EQ(sheet.rgb(left + s.x, top + s.y), s.rgb) << std::hex << sheet.rgb(left + s.x, top + s.y);
            }
        }
    }
}

} // namespace
