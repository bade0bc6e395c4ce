// A panel folder taken as it stands: the test cockpit folder
// (tests/panelhost/panel/cockpit_folder) rendered end to end - its frames, their
// sizes, backgrounds and placeholders, the warnings, --strict; scaled
// frames with clicks that keep their rectangles; backgrounds that cannot be
// drawn. What the folder gives without drawing is in
// panel_folder_reading_test.cpp.
//
// The fixture module's faces are solid: Dial blue (0, 0, 160), 100 x 100
// pixels, its header 40 wide; Knobs grey (96, 96, 96), 100 x 60, its header
// 50 x 30; Phased Gauge 40 x 40, its header 20 wide; Bare 40 x 25, its header
// 10 x 5. Knobs' first click area (10, 10, 20, 20) shows the dial point it
// got; its second (20, 20, 20, 20) sends event 0x1015B. The folder's
// backgrounds (tools/artwork/fixture_art.cpp): main.bmp 160 x 100, a
// windscreen of 20 rows left black over (90, 96, 104); overhead.bmp red,
// overhead_1024.bmp green (40, 120, 60).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/panel_folder.h"
#include "panelhost/panel/playback.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using namespace panelhost;
using test_support::gauges_dir;
using test_support::Picture;
using test_support::Result;
using Folder = test_support::TempFolder;
using Lines  = std::vector<std::string>;

// Serves both as the folder handed to the program and as the text of the paths in the expected
// messages, so the two must be built from this one value to compare equal.
const fs::path cockpit = fs::path(test_support::source_dir()) / "tests" / "panelhost" / "panel" / "cockpit_folder";

// clang-format off
constexpr uint32_t outside = 0x8AACCE;     // the outside view, (138, 172, 206)
constexpr uint32_t panel_face = 0x5A6068;  // main.bmp's face, (90, 96, 104)
// clang-format on
constexpr uint32_t dial_blue   = 0x0000A0;
constexpr uint32_t knobs_grey  = 0x606060;
constexpr uint32_t amber       = 0xE8A428; // a placeholder's edge
constexpr uint32_t placeholder = 0x3A3A3E; // and its fill

// Splits at newlines without returning an empty last line for a closing newline: "a\nb\n" gives
// {a, b}. A blank line in the middle stays as an empty string, and empty text gives no lines, so a
// stray blank line in the error output still fails a comparison.
Lines lines_of(const std::string& text)
{
    Lines       lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        // Must come before start moves on: npos + 1 wraps to 0, and text without a closing newline
        // would be split from its beginning again without end.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The names directly in a directory, as a set because directory_iterator gives them in no fixed
// order. A missing directory gives the same empty set as an empty one, so tests that need the
// directory to be absent ask fs::exists instead.
std::set<std::string> listing(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code       ec;
    if (!fs::is_directory(dir, ec)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Runs the program's render command with the test gauges folder. The extra words go last, after
// the fixed options. A test that wants the gauges folder found without --gauges calls
// run_panelhost itself.
Result render(const fs::path& cfg, const fs::path& flight, const fs::path& out, const Lines& extra = {})
{
    Lines words = {"render", cfg.string(), "--flight", flight.string(),
                   "--out",  out.string(), "--gauges", gauges_dir()};
    words.insert(words.end(), extra.begin(), extra.end());
    return test_support::run_panelhost(words);
}

// ---- the cockpit folder end to end ------------------------------------------------------

Lines cockpit_warnings()
{
    const std::string cfg = (cockpit / "panel.cfg").string();
    // In the order they are printed, which is not the order of the lines in panel.cfg: 29, 50, 43,
    // 27, 28. The test compares position by position, so a change in when a check runs shows up
    // here even if each text stays the same.
    return {
        "panelhost: warning: " + cfg + ":29: unknown key \"hud_color\" in [Window00]; not read",
        "panelhost: warning: " + cfg + ":50: [Window04] is not made: [Window Titles] stops before Window03",
        "panelhost: warning: " + cfg +
            ":43: background engine.bmp: not in the panel folder; [Window02] is filled "
            "with its background colour",
        "panelhost: warning: " + cfg +
            ":27: fixture!Nonesuch: module fixture has no gauge \"Nonesuch\"; it is drawn "
            "as a placeholder",
        "panelhost: warning: " + cfg +
            ":28: absent_module!Radio: no module file absent_module.so in the gauges "
            "folder " +
            gauges_dir() +
            " (--gauges DIR names another folder); it is drawn "
            "as a placeholder",
    };
}

// Names, sizes and single pixels are checked instead of whole reference pictures, so a failure
// tells which box or colour moved. The first frames are only checked to exist; sizes and pixels
// are read from the second ones.
TEST(cockpit_folder, renders_every_window_and_virtual_cockpit_with_warnings_once)
{
    Folder         work;
    const fs::path flight = work.write("flight.txt", "at 0\nat 0.25\n");
    const fs::path out    = work.path() / "frames";
    const Result   run    = render(cockpit / "panel.cfg", flight, out);
    ASSERT_EQ(run.status, 0) << run.err;
    // No --fps is given, so 4 is the default rate: the frame at 0 and the one at 0.25 s make two.
    // The virtual cockpit counts as a window here, three windows and one cockpit, which gives the
    // eight files listed below.
    EXPECT_EQ(run.out, "wrote 2 frames of 4 windows (0 to 0.25 s at 4 fps) to " + out.string() + "\n");
    EXPECT_EQ(lines_of(run.err), cockpit_warnings()); // once each, though two frames were drawn
    EXPECT_EQ(listing(out), (std::set<std::string>{"window00_0000.png", "window00_0001.png", "window01_0000.png",
                                                   "window01_0001.png", "window02_0000.png", "window02_0001.png",
                                                   "vcockpit01_0000.png", "vcockpit01_0001.png"}));

    struct Size {
        const char* file;
        int         width, height;
    };
    // clang-format off
    const Size sizes[] = {
        {"window00_0001.png",   640, 400}, // size_mm=640, in the 160 x 100 bitmap's aspect
        {"window01_0001.png",   240, 120},
        {"window02_0001.png",   200, 100},
        {"vcockpit01_0001.png", 512, 512}, // its pixel_size, not its 256 units
    };
    // clang-format on
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.file);
        const Picture frame(out / s.file);
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(frame.width(), s.width);
        EXPECT_EQ(frame.height(), s.height);
    }

    // Window00 is drawn at 4 pixels to a bitmap pixel, its gauges at one pixel a unit. Boxes are
    // pinned by pairs of probes, the last pixel inside and the first outside: Dial from x 20, 40
    // wide, ends at 20 + 40 - 1 = 59, so 59 is blue and 60 is panel. The windscreen is probed at
    // rows 77 and 82, not 79 and 80, because the colours blend where it meets the face. In the
    // virtual cockpit a unit is 512 / 256 = 2 pixels.
    struct Pixel {
        const char* file;
        int         x, y;
        uint32_t    rgb;
        const char* what;
    };
    // clang-format off
    const Pixel pixels[] = {
        {"window00_0001.png",   5,   5, outside,     "the windscreen's black shows the outside view"},
        {"window00_0001.png", 639,  77, outside,     "the windscreen to its edge at 80 (20 bitmap rows), less the blend"},
        {"window00_0001.png", 639,  82, panel_face,  "the panel face below it"},
        {"window00_0001.png",   5, 395, panel_face,  "the panel face, bottom left"},
        {"window00_0001.png",  59, 139, dial_blue,   "Dial at its header's width, 40 x 40 from (20, 100)"},
        {"window00_0001.png",  60, 139, panel_face,  "right of Dial"},
        {"window00_0001.png",  59, 140, panel_face,  "below Dial"},
        {"window00_0001.png", 100, 171, knobs_grey,  "Knobs 120 wide: 72 high in its dial's aspect"},
        {"window00_0001.png", 100, 172, panel_face,  "below that Knobs"},
        {"window00_0001.png", 220, 171, panel_face,  "right of that Knobs"},
        {"window00_0001.png", 300, 149, knobs_grey,  "Knobs stretched to 200 x 50"},
        {"window00_0001.png", 300, 150, panel_face,  "below the stretched Knobs"},
        {"window00_0001.png",  20, 250, amber,       "the placeholder of fixture!Nonesuch: its edge"},
        {"window00_0001.png", 179, 309, amber,       "its far corner: 160 x 60 as the line gives"},
        {"window00_0001.png",  23, 253, placeholder, "inside it"},
        {"window00_0001.png", 180, 309, panel_face,  "right of it"},
        {"window00_0001.png", 300, 250, amber,       "the placeholder of absent_module!Radio"},
        {"window00_0001.png", 379, 329, amber,       "its far corner: 640 / 8 = 80 units square"},
        {"window00_0001.png", 380, 329, panel_face,  "right of it"},
        {"window01_0001.png", 200, 100, 0x28783C,    "file_1024's green, not file's red"},
        {"window01_0001.png",  59,  39, knobs_grey,  "Knobs at its header's 50 x 30"},
        {"window01_0001.png",  60,  39, 0x28783C,    "right of it"},
        {"window01_0001.png",  59,  40, 0x28783C,    "below it"},
        {"window02_0001.png",   0,   0, 0xC86432,    "no background bitmap: background_color"},
        {"window02_0001.png", 189,  89, dial_blue,   "Dial 40 wide"},
        {"vcockpit01_0001.png", 199, 119, knobs_grey, "Knobs 100 units wide: 200 texture pixels"},
        {"vcockpit01_0001.png", 200, 119, 0x000028,   "right of it: background_color"},
        {"vcockpit01_0001.png", 199, 120, 0x000028,   "below it"},
        {"vcockpit01_0001.png", 335, 335, dial_blue,  "Dial from (128, 128) units: 256 to 335 pixels"},
        {"vcockpit01_0001.png", 336, 335, 0x000028,   "right of Dial"},
    };
    // clang-format on
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::string(p.file) + ": " + p.what);
        const Picture frame(out / p.file);
        ASSERT_TRUE(frame.ok());
        // The streamed value is in hex so that a failure can be held against the colour constants,
        // which are written that way.
        EXPECT_EQ(frame.rgb(p.x, p.y), p.rgb) << std::hex << frame.rgb(p.x, p.y);
    }
}

TEST(cockpit_folder, strict_stops_at_the_first_warning_and_writes_nothing)
{
    Folder         work;
    const fs::path flight = work.write("flight.txt", "at 0\n");
    // Only named, not created: the checks that it does not exist would fail if the program made
    // even an empty output directory before stopping.
    const fs::path out    = work.path() / "frames";
    const Result   run    = render(cockpit / "panel.cfg", flight, out, {"--strict"});
    EXPECT_EQ(run.status, 1);
    // The same text as the first entry of cockpit_warnings() but without the word "warning: ",
    // since under --strict it is the error that ends the run.
    EXPECT_EQ(run.err, "panelhost: " + (cockpit / "panel.cfg").string() +
                           ":29: unknown key \"hud_color\" in [Window00]; not read\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));

    // Warnings of the gauges stop it too: here only the placeholder is left.
    const fs::path cfg    = work.write("panel.cfg",
                                       "[Window00]\nsize_mm=100,100\ngauge00=fixture!Knobs, 0, 0\n"
                                          "gauge01=absent_module!Radio, 0, 50\n");
    const Result   strict = render(cfg, flight, out, {"--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "panelhost: " + cfg.string() +
                              ":4: absent_module!Radio: no module file absent_module.so "
                              "in the gauges folder " +
                              gauges_dir() +
                              " (--gauges DIR names another folder); it is "
                              "drawn as a placeholder\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(cockpit_folder, a_module_that_does_not_load_is_a_placeholder_too)
{
    Folder work;
    // This folder stands beside panel.cfg, and the run below passes no --gauges, so the modules
    // have to be found here from the place of the panel file alone.
    fs::create_directories(work.path() / "gauges");
    // Copied under a new name so that the gauge lines can say broken!Dial. The module file is
    // present but does not export Linkage, which is a different warning from that of a missing
    // file.
    fs::copy_file(fs::path(test_support::bad_module_dir()) / "bad_no_linkage.so", work.path() / "gauges" / "broken.so");
    fs::copy_file(fs::path(gauges_dir()) / "fixture.so", work.path() / "gauges" / "fixture.so");
    const fs::path cfg    = work.write("panel.cfg",
                                       "[Window00]\nsize_mm=100,100\ngauge00=broken!Dial, 0, 0, 40\n"
                                          "gauge01=fixture!Dial, 50, 0, 40\ngauge02=broken!Dial, 0, 50, 40\n");
    const fs::path flight = work.write("flight.txt", "at 0\n");
    Folder         out;
    // clang-format off
    const Result run = test_support::run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out",
                                                    out.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string module = (work.path() / "gauges" / "broken.so").string();
    EXPECT_EQ(lines_of(run.err), (Lines{
        "panelhost: warning: " + cfg.string() + ":3: broken!Dial: " + module + ": Linkage: not exported; it is drawn "
                                                "as a placeholder",
        "panelhost: warning: " + cfg.string() + ":5: broken!Dial: " + module + ": Linkage: not exported; it is drawn "
                                                "as a placeholder",
    }));
    // clang-format on
    const Picture frame(out.path() / "window00_0000.png");
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.rgb(0, 0), amber);
    // The last pixel of the working Dial: 50 + 40 - 1 = 89 across and 40 - 1 = 39 down, its square
    // dial giving it a height equal to its width. The placeholders are probed at their top left
    // corners, which are edge.
    EXPECT_EQ(frame.rgb(89, 39), dial_blue);
    EXPECT_EQ(frame.rgb(0, 50), amber);
}

TEST(cockpit_folder, panel_lights_dim_the_background_not_the_outside_view)
{
    Folder         work;
    const fs::path flight = work.write("flight.txt", "at 0\nset panel_lights 1\n");
    // With --window 00 only that window is drawn. The output goes into the folder that already
    // holds flight.txt, so this also runs with an output directory that exists and is not empty.
    const Result   run    = render(cockpit / "panel.cfg", flight, work.path(), {"--window", "00"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture night(work.path() / "window00_0000.png");
    ASSERT_TRUE(night.ok());
    // This point lies in the windscreen, left black in the bitmap. It keeps its full daylight
    // colour because the outside view is not part of what the lights dim.
    EXPECT_EQ(night.rgb(5, 5), outside);
    EXPECT_EQ(night.rgb(5, 395), 0x1B1D1Fu); // (90, 96, 104) at 0.3: (27, 29, 31)
}

// ---- scale ------------------------------------------------------------------------------

TEST(panel_scale, width_and_scale_draw_every_gauge_scaled_and_clicks_keep_their_rectangles)
{
    // Knobs at (20, 30), 120 units wide (72 high) in a 160 x 130 window: window
    // pixel (41, 45) is dial pixel (17, 12), in the first click area; (62, 72)
    // is dial (35, 35), where only the second one reaches.
    Folder         work;
    const fs::path cfg    = work.write("panel.cfg",
                                       "[Window00]\nsize_mm=160,130\nbackground_color=10,20,30\n"
                                          "gauge00=fixture!Knobs, 20, 30, 120\n");
    // Click positions are in the window's own pixels, at one pixel a unit, and stay the same for
    // each case below whatever size the frame is drawn at.
    const fs::path flight = work.write("flight.txt", "at 0\nclick Knobs 41 45\nclick Knobs 62 72\n");
    // clang-format off
    struct Case {
        Lines options;
        int width, height;               // the frame
        int left, top, right, bottom;    // Knobs' box on it: the last pixels inside
    };
    // The box is worked out from its edges, 20 and 140 across, 30 and 102 down, times the scale,
    // halves rounding up, and the last pixel is one less than the far edge. At 0.75 the top is
    // 22.5, so 23, and the bottom edge 76.5, so 77 and last row 76; the frame's height is 97.5, so
    // 98. --width 320 and --scale 2 must agree, as 320 / 160 = 2.
    const Case cases[] = {
        {{},                       160, 130,  20, 30, 139, 101},
        {{"--width", "320"},       320, 260,  40, 60, 279, 203},
        {{"--scale", "2"},         320, 260,  40, 60, 279, 203},
        {{"--width", "80"},         80,  65,  10, 15,  69,  50},
        {{"--scale", "0.75"},      120,  98,  15, 23, 104,  76},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Reads options[1] whenever the list is not empty, so a case must hold either no options
        // or an option with its value.
        SCOPED_TRACE(c.options.empty() ? "one unit, one pixel" : c.options[0] + " " + c.options[1]);
        Folder out;
        Lines  options = c.options;
        options.push_back("--print");
        const Result run = render(cfg, flight, out.path(), options);
        ASSERT_EQ(run.status, 0) << run.err;
        // One frame and one gauge print one line of JSON, which carries the result of both clicks.
        ASSERT_EQ(run.lines.size(), 1u);
        const panelhost::Json& knobs = run.lines[0];
        // The first click is 21 units right of and 15 below the box's corner; at 1.2 units to a
        // dial pixel, 21.5 / 1.2 = 17.9 and 15.5 / 1.2 = 12.9 give 17 and 12. The same answer at
        // every scale shows that the drawn size does not enter into it.
        EXPECT_EQ(test_support::element(knobs, 3)["text"].string, "a 17 12 0x20000000"); // the first area's dial point
        // clang-format off
        EXPECT_EQ(test_support::numbers(knobs["events"]), std::vector<double>{65883.0});  // the second area's event
        // clang-format on

        const Picture frame(out.path() / "window00_0000.png");
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(frame.width(), c.width);
        EXPECT_EQ(frame.height(), c.height);
        // Two corners inside the box and one pixel beyond each of its four sides; outside it the
        // window's background_color, (10, 20, 30), has to show. A box that is off by one row or
        // column at the top, left or bottom fails on one side or the other.
        EXPECT_EQ(frame.rgb(c.left, c.top), knobs_grey);
        EXPECT_EQ(frame.rgb(c.left, c.bottom), knobs_grey);
        EXPECT_EQ(frame.rgb(c.left - 1, c.top), 0x0A141Eu);
        EXPECT_EQ(frame.rgb(c.left, c.top - 1), 0x0A141Eu);
        EXPECT_EQ(frame.rgb(c.right + 1, c.bottom), 0x0A141Eu);
        EXPECT_EQ(frame.rgb(c.left, c.bottom + 1), 0x0A141Eu);
    }
}

TEST(panel_scale, a_click_on_a_gauge_drawn_smaller_than_its_dial_lands_where_its_pixels_centre_does)
{
    // Knobs' 100 x 60 dial drawn 17 x 10: window pixel (5, 4) spans dial x
    // 29.4 to 35.3 and y 24 to 30. Its centre, dial (32, 27), is past area
    // a (10 to 29 across) and in area b, which sends 0x1015B; its corner,
    // dial (29, 24), would be in a, whose callback takes the click.
    Folder         work;
    // The gauge line gives only a width of 17, so the height follows from the dial: 17 * 60 / 100
    // = 10.2, drawn as 10. A pixel is then 100 / 17 = 5.9 dial pixels wide and 6 high, coarse
    // enough for its corner and its centre to fall in different click areas.
    const fs::path cfg    = work.write("panel.cfg", "[Window00]\nsize_mm=40,20\ngauge00=fixture!Knobs, 0, 0, 17\n");
    const fs::path flight = work.write("flight.txt", "at 0\nclick Knobs 5 4\n");
    Folder         out;
    const Result   run = render(cfg, flight, out.path(), {"--print"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(test_support::numbers(run.lines[0]["events"]), std::vector<double>{65883.0});
    // rfind with position 0 matches only at the start of the text, so npos means that the text
    // does not begin with "a " and the first area's callback did not get the click.
    EXPECT_EQ(test_support::element(run.lines[0], 3)["text"].string.rfind("a ", 0), std::string::npos);
}

TEST(panel_scale, virtual_cockpit_clicks_are_in_its_texture_pixels_at_any_scale)
{
    // Knobs at (10, 10) units, 100 wide, in 256 units drawn on 512 pixels:
    // texture pixel (55, 45) is unit (27.75, 22.75), dial pixel (17, 12).
    Folder         work;
    const fs::path cfg    = work.write("panel.cfg",
                                       "[Vcockpit01]\nsize_mm=256,256\npixel_size=512,512\n"
                                          "gauge00=fixture!Knobs, 10, 10, 100\n");
    const fs::path flight = work.write("flight.txt", "at 0\nclick Knobs 55 45\n");
    // --scale 3 must change neither the texture's size nor where the click lands: a virtual
    // cockpit keeps its pixel_size, and --scale is accepted without effect on it.
    for (const Lines& options : {Lines{"--print"}, Lines{"--print", "--scale", "3"}}) {
        SCOPED_TRACE(options.back());
        Folder       out;
        const Result run = render(cfg, flight, out.path(), options);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(test_support::element(run.lines[0], 3)["text"].string, "a 17 12 0x20000000");
        const Picture frame(out.path() / "vcockpit01_0000.png");
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(frame.width(), 512);
        EXPECT_EQ(frame.height(), 512);
    }

    // A pixel on the texture beside the box, though inside it in units.
    const fs::path beside = work.write("beside.txt", "at 0\nclick Knobs 19 45\n");
    Folder         out;
    const Result   run = render(cfg, beside, out.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "panelhost: " + beside.string() +
                           ":2: window pixel (19, 45) is not on fixture!Knobs (its box: 10, 10, 100 x 60 units in "
                           "[Vcockpit01])\n");

    // --width has no window to size.
    const Result width = render(cfg, flight, out.path(), {"--width", "1024"});
    EXPECT_EQ(width.status, 1);
    EXPECT_EQ(width.err,
              "panelhost: render: --width sizes windows, and only virtual cockpits are drawn; they keep "
              "their pixel_size\n");
    // Both refused runs above were given this directory, and neither may leave a frame in it.
    EXPECT_EQ(listing(out.path()), std::set<std::string>{});
}

// ---- backgrounds that cannot be drawn -----------------------------------------------------

// A 4-bit DIB file of the size, every pixel palette entry 0.
std::string blank_dib(uint32_t width, uint32_t height)
{
    // Each row of a DIB is padded to a multiple of 4 bytes. 4100 pixels are 16400 bits, which
    // rounds up to 513 words of 32 bits, or 2052 bytes.
    const uint32_t row    = (width * 4 + 31) / 32 * 4;
    // Where the pixels start: the 14-byte file header, the 40-byte info header and 16 palette
    // entries of 4 bytes, 118 in all.
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::string    b;
    // Appends the low bytes of v, least significant first, as the format stores its numbers:
    // put(40, 4) gives 28 00 00 00 in hex.
    const auto     put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b += "BM";
    put(offset + row * height, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(4, 2);
    for (int i = 0; i < 6; ++i) put(0, 4); // no compression, sizes, resolution, palette counts
    // The palette and the pixels in one run of zeros. Entry 0 is therefore pure black, which a
    // background shows as the outside view. At 4 bits a pixel the largest file used here stays
    // near 8 MB.
    b.append(16 * 4 + static_cast<std::size_t>(row) * height, '\0');
    return b;
}

TEST(panel_backgrounds, damaged_missing_or_outside_the_folder_is_a_warning_and_the_colour_shows)
{
    Folder            work;
    std::ifstream     whole(cockpit / "main.bmp", std::ios::binary);
    const std::string bitmap{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    // If main.bmp could not be opened the string would be empty, and the files cut or copied from
    // it below would fail for the wrong reason.
    ASSERT_GT(bitmap.size(), 1000u);
    // With 256 palette entries the pixels begin at 14 + 40 + 256 * 4 = 1078, so a cut at 1000
    // bytes ends inside the palette.
    work.write("panel/short.bmp", bitmap.substr(0, 1000));
    work.write("panel/text.bmp", "not a bitmap\n");
    // A whole, readable bitmap just above the panel folder: it can only be turned down because its
    // name leads out of the folder, not because of what it holds.
    work.write("outside.bmp", bitmap);
    work.write("panel/sub/Inner.BMP", bitmap);
    // 4100 * 4100 = 16810000 pixels, a little over the limit, while the next file has exactly
    // 16384 * 1024 = 16777216 and has to be drawn. Together they fix the limit as inclusive.
    work.write("panel/huge.bmp", blank_dib(4100, 4100));
    work.write("panel/at_bound.bmp", blank_dib(16384, 1024)); // 16777216 pixels, the most taken
    const fs::path flight = work.write("flight.txt", "at 0\n");
    struct Case {
        const char* file;
        const char* warning; // after "CFG:3: ", as shown (escaped); empty: none
        uint32_t    pixel;   // at (5, 95)
    };
    // clang-format off
    const Case cases[] = {
        {"short.bmp",      "background short.bmp: truncated palette: 1078 bytes needed, 1000 present; [Window00] is filled with its background colour", 0x102030},
        {"text.bmp",       "background text.bmp: truncated info header; [Window00] is filled with its background colour", 0x102030},
        {"gone.bmp",       "background gone.bmp: not in the panel folder; [Window00] is filled with its background colour", 0x102030},
        {"../outside.bmp", "background ../outside.bmp: the name leaves the panel folder; [Window00] is filled with its background colour", 0x102030},
        {"/etc/passwd",    "background /etc/passwd: the name leaves the panel folder; [Window00] is filled with its background colour", 0x102030},
        {"C:\\panel.bmp",  "background C:\\\\panel.bmp: the name leaves the panel folder; [Window00] is filled with its background colour", 0x102030}, // a backslash is shown doubled
        {"sub",            "background sub: not a file; [Window00] is filled with its background colour", 0x102030},
        {"huge.bmp",       "background huge.bmp: the bitmap is 4100 x 4100 pixels; a background is at most 16777216 pixels; [Window00] is filled with its background colour", 0x102030},
        {"SUB\\inner.bmp", "", panel_face},
        {"at_bound.bmp",   "", outside},      // its pure black is the outside view
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path cfg = work.write("panel/panel.cfg", std::string("[Window00]\nsize_mm=160,100\nfile=") + c.file +
                                                               "\nbackground_color=16,32,48\n");
        Folder         out;
        const Result   run = render(cfg, flight, out.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, *c.warning == '\0' ? std::string()
                                              : "panelhost: warning: " + cfg.string() + ":3: " + c.warning + "\n");
        const Picture frame(out.path() / "window00_0000.png");
        ASSERT_TRUE(frame.ok());
        // The window is as large as main.bmp, so row 95 is the bitmap's row 95, well below the 20
        // rows of windscreen. The pixel tells three outcomes apart: the fill (16, 32, 48), the
        // panel face, and the outside view seen through black.
        EXPECT_EQ(frame.rgb(5, 95), c.pixel) << std::hex << frame.rgb(5, 95);
    }
}

// Calls the reading functions directly instead of running the program: parse_panel first, then
// place_panel_windows on the panel it filled, with the cockpit folder to find the bitmaps in.
// "p.cfg" need not exist, as the text is passed in and the name only appears in messages.
TEST(panel_backgrounds, the_most_detailed_variant_that_reads_is_drawn)
{
    struct Case {
        const char* files;
        const char* warning; // after "p.cfg:LINE: "; empty: none
        const char* drawn;
    };
    // clang-format off
    const Case cases[] = {
        {"file=overhead.bmp\nfile_1024=overhead_1024.bmp\n", "", "overhead_1024.bmp"},
        {"file_1024=overhead_1024.bmp\nfile=overhead.bmp\n", "", "overhead_1024.bmp"},
        {"file_640=overhead.bmp\nfile_1280=main.bmp\nfile_800=overhead_1024.bmp\n", "", "main.bmp"},
        {"file=overhead.bmp\nfile_1024=gone.bmp\n",
         "p.cfg:3: background gone.bmp: not in the panel folder; the window shows overhead.bmp instead", "overhead.bmp"},
        {"file=gone.bmp\n", "p.cfg:2: background gone.bmp: not in the panel folder; [Window00] is filled with its "
                            "background colour", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        PanelConfig panel;
        std::string error;
        ASSERT_TRUE(parse_panel(std::string("[Window00]\n") + c.files + "size_mm=100,100\n", "p.cfg", panel, error));
        ASSERT_TRUE(place_panel_windows(panel, cockpit, "p.cfg", error)) << error;
        EXPECT_EQ(panel.warnings, *c.warning == '\0' ? Lines{} : Lines{c.warning});
        EXPECT_EQ(panel.windows[0].bitmap_name, c.drawn);
        // A bitmap is held exactly when a name is: with no variant that reads, the name is empty
        // and the pointer null, and the window falls back to its colour.
        EXPECT_EQ(panel.windows[0].bitmap != nullptr, *c.drawn != '\0');
    }
}

} // namespace
