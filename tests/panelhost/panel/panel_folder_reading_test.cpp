// A panel folder as the host reads it, without drawing: the box each
// size_mm and gauge-line form gives a gauge, windows that have no size, and
// file names as a panel folder writes them. Built in both builds.
//
// The fixture module's gauges: Dial's header 40 wide; Knobs' 50 x 30;
// Phased Gauge's 20 wide; Bare's 10 x 5. The test cockpit folder's main.bmp
// is 160 x 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/panel_folder.h"
#include "panelhost/panel/playback.h"
#include "tests/support/probe_runner.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;

using test_support::gauges_dir;
using Lines = std::vector<std::string>;

const fs::path cockpit_folder =
    fs::path(test_support::source_dir()) / "tests" / "panelhost" / "panel" / "cockpit_folder";

// ---- the box each form of size_mm and gauge line gives -----------------------------------

TEST(panel_units, size_mm_and_gauge_line_forms_give_each_gauge_its_box)
{
    struct Case {
        const char* window;           // the section's lines before the gauge line
        const char* gauge;            // the gauge line's value
        int         units_w, units_h; // the window's units
        int         own_w, own_h;     // its own pixels
        int         x, y, w, h;       // the gauge's box, in units
        bool        placeholder;
    };
    // clang-format off
    const Case cases[] = {
        // window                                                  gauge line                          units       own        box                  placeholder
        {"[Window00]\nsize_mm=640,400",                           "fixture!Dial, 10, 20",              640, 400,  640, 400,  10, 20,  40,  40, false},
        {"[Window00]\nsize_mm=640\nfile=main.bmp",                "fixture!Dial, 10, 20",              640, 400,  640, 400,  10, 20,  40,  40, false},
        {"[Window00]\nfile=main.bmp",                             "fixture!Dial, 10, 20",              160, 100,  160, 100,  10, 20,  40,  40, false},
        {"[Window00]\nsize_mm=300",                               "fixture!Dial, 10, 20",              300, 300,  300, 300,  10, 20,  40,  40, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Dial, 10, 20, 30",          640, 400,  640, 400,  10, 20,  30,  30, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Knobs, -5, 7",              640, 400,  640, 400,  -5,  7,  50,  30, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Knobs, 0, 0, 120",          640, 400,  640, 400,   0,  0, 120,  72, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Knobs, 0, 0, 121",          640, 400,  640, 400,   0,  0, 121,  73, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Knobs, 0, 0, 120, 10",      640, 400,  640, 400,   0,  0, 120,  10, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Knobs, 0, 0, , 45",         640, 400,  640, 400,   0,  0,  50,  45, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Phased Gauge, 0, 0",        640, 400,  640, 400,   0,  0,  20,  20, false},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Bare, 0, 0",                640, 400,  640, 400,   0,  0,  10,   5, false},
        {"[Window00]\nsize_mm=640,400",                           "FIXTURE!knobs, 0, 0",               640, 400,  640, 400,   0,  0,  50,  30, false},
        {"[Window00]\nsize_mm=640,400",                           "absent!Gauge, 1, 2",                640, 400,  640, 400,   1,  2,  80,  80, true},
        {"[Window00]\nsize_mm=640,400",                           "absent!Gauge, 1, 2, 50",            640, 400,  640, 400,   1,  2,  50,  50, true},
        {"[Window00]\nsize_mm=640,400",                           "fixture!Gone, 1, 2, 50, 20",        640, 400,  640, 400,   1,  2,  50,  20, true},
        {"[Vcockpit01]\nsize_mm=256,256\npixel_size=512,512",     "fixture!Knobs, 0, 0, 100",          256, 256,  512, 512,   0,  0, 100,  60, false},
        {"[Vcockpit01]\npixel_size=512,256",                      "fixture!Dial, 0, 0",                512, 256,  512, 256,   0,  0,  40,  40, false},
        {"[Vcockpit01]\nsize_mm=256\npixel_size=512,256",         "fixture!Dial, 0, 0",                256, 128,  512, 256,   0,  0,  40,  40, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " / " + c.gauge);
        Host        host;
        PanelConfig panel;
        Flight      flight;
        std::string error;
        ASSERT_TRUE(parse_panel(std::string(c.window) + "\ngauge00=" + c.gauge + "\n", "p.cfg", panel, error)) << error;
        ASSERT_TRUE(place_panel_windows(panel, cockpit_folder, "p.cfg", error)) << error;
        Playback playback(host, panel, flight, "p.cfg", "f.txt");
        ASSERT_TRUE(playback.install(gauges_dir(), error)) << error;
        ASSERT_EQ(panel.windows.size(), 1u);
        const PanelWindow& w = panel.windows[0];
        EXPECT_EQ(w.width, c.units_w);
        EXPECT_EQ(w.height, c.units_h);
        EXPECT_EQ(w.own_width, c.own_w);
        EXPECT_EQ(w.own_height, c.own_h);
        ASSERT_EQ(playback.placements().size(), 1u);
        const Placement& p = playback.placements()[0];
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_EQ(p.instance == nullptr, c.placeholder);
        const auto placeholders = std::count_if(playback.warnings().begin(), playback.warnings().end(),
                                                [](const std::string& w) { return w.find("placeholder") != w.npos; });
        EXPECT_EQ(placeholders, c.placeholder ? 1 : 0);
    }
}

TEST(panel_units, a_headers_zero_side_takes_the_dials_pixels_or_its_aspect)
{
    struct Case {
        uint32_t size_x, size_y; // the header's default size
        int      dial_w, dial_h; // the dial's pixels
        int      line_w, line_h; // the gauge line's; 0 where it gives none
        int      w, h;           // the box
    };
    // clang-format off
    const Case cases[] = {
        // header        dial       line       box
        {250,   0,      250, 40,     0,   0,  250,  40},   // KVX's displays: the height from the dial
        {  0,   0,      302, 300,    0,   0,  302, 300},   // no default: the dial's own pixels
        {  0,  50,      302, 300,    0,   0,  302, 300},   // a height without a width is not taken
        { 40,  30,      100, 100,    0,   0,   40,  30},
        { 40,  30,      100, 100,   60,   0,   60,  60},   // a width given: the header's height is not taken
        { 40,   0,        3,   1,    0,   0,   40,  13},   // rounded: 13.33
        {4294967295u, 0, 16384, 16384, 0, 0, 8192, 8192},  // held to the largest side a panel takes
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size_x) + " x " + std::to_string(c.size_y));
        GAUGEHDR header{};
        header.size_x_mm = c.size_x;
        header.size_y_mm = c.size_y;
        int w = c.line_w, h = c.line_h;
        size_gauge_box(header, c.dial_w, c.dial_h, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// A 24-bit bottom-up Windows bitmap of w x h grey pixels, as a panel folder
// holds a background.
std::string grey_dib(int w, int h)
{
    const int   row  = (3 * w + 3) / 4 * 4;
    const int   size = 54 + row * h;
    std::string b(std::size_t(size), '\0');
    const auto  put = [&](int at, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b[std::size_t(at + k)] = char((v >> (8 * k)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(size), 4);
    put(10, 54, 4);
    put(14, 40, 4); // the info header
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) b[std::size_t(54 + y * row + x)] = char(0x80);
    return b;
}

// size_mm with its width alone: the height keeps the background's aspect,
// rounded to the nearer unit where the aspect does not divide the width.
TEST(panel_units, one_width_takes_the_backgrounds_aspect_rounded_to_the_nearer_unit)
{
    struct Case {
        int bitmap_w, bitmap_h, size_mm, height;
    };
    const Case cases[] = {
        {3, 2, 100, 67}, // 66.67
        {3, 1, 100, 33}, // 33.33
        {2, 3, 100, 150},
        {160, 100, 640, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitmap_w << " x " << c.bitmap_h << " at size_mm=" << c.size_mm);
        const test_support::TempFolder folder;
        folder.write("back.bmp", grey_dib(c.bitmap_w, c.bitmap_h));
        PanelConfig panel;
        std::string error;
        ASSERT_TRUE(parse_panel("[Window00]\nsize_mm=" + std::to_string(c.size_mm) + "\nfile=back.bmp\n", "p.cfg",
                                panel, error))
            << error;
        ASSERT_TRUE(place_panel_windows(panel, folder.path(), "p.cfg", error)) << error;
        ASSERT_EQ(panel.windows.size(), 1u);
        EXPECT_TRUE(panel.warnings.empty()) << panel.warnings.front();
        EXPECT_EQ(panel.windows[0].width, c.size_mm);
        EXPECT_EQ(panel.windows[0].height, c.height);
    }
}

TEST(panel_units, a_window_without_a_size_is_not_drawn_and_one_width_without_a_bitmap_is_square)
{
    PanelConfig panel;
    std::string error;
    ASSERT_TRUE(parse_panel("[Window00]\nsize_mm=300\n[Window01]\nbackground_color=1,2,3\n[Vcockpit01]\n", "p.cfg",
                            panel, error));
    ASSERT_TRUE(place_panel_windows(panel, cockpit_folder, "p.cfg", error)) << error;
    ASSERT_EQ(panel.windows.size(), 1u);
    EXPECT_EQ(window_section(panel.windows[0]), "Window00");
    // clang-format off
    EXPECT_EQ(panel.warnings, (Lines{
        "p.cfg:2: size_mm gives [Window00] only its width, and no background bitmap gives its height; the window "
        "is taken square",
        "p.cfg:3: [Window01] has no size_mm and no background bitmap to take a size from; it is not drawn",
        "p.cfg:5: [Vcockpit01] has no size_mm or pixel_size and no background bitmap to take a size from; it is not "
        "drawn",
    }));
    // clang-format on

    PanelConfig none;
    ASSERT_TRUE(parse_panel("[Window00]\nvisible=1\n", "p.cfg", none, error));
    EXPECT_FALSE(place_panel_windows(none, cockpit_folder, "p.cfg", error));
    EXPECT_EQ(error, "p.cfg: no window to draw");
}

// ---- file names as panel folders write them -----------------------------------------------

TEST(panel_files, names_are_found_in_either_case_and_never_outside_the_folder)
{
    test_support::TempFolder work;
    work.write("Panel/Gauges/Main.BMP", "x");
    work.write("Panel/panel.cfg", "x");
    struct Case {
        const char* name;
        const char* found; // within the folder; empty: refused
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"panel.cfg",                 "Panel/panel.cfg",        ""},
        {"PANEL.CFG",                 "Panel/panel.cfg",        ""},
        {"gauges\\main.bmp",          "Panel/Gauges/Main.BMP",  ""},
        {"./Gauges//Main.BMP",        "Panel/Gauges/Main.BMP",  ""},
        {"gauges",                    "",                       "not a file"},
        {"gauges\\other.bmp",         "",                       "not in the panel folder"},
        {"",                          "",                       "no file name"},
        {"..\\Panel\\panel.cfg",      "",                       "the name leaves the panel folder"},
        {"gauges/../panel.cfg",       "",                       "the name leaves the panel folder"},
        {"/Panel/panel.cfg",          "",                       "the name leaves the panel folder"},
        {"\\Panel\\panel.cfg",        "",                       "the name leaves the panel folder"},
        {"D:panel.cfg",               "",                       "the name leaves the panel folder"},
        {"panel\x01.cfg",             "",                       "the name holds a control character"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path    found;
        std::string why;
        const bool  ok = find_in_folder(work.path() / "Panel", c.name, found, why);
        EXPECT_EQ(ok, *c.found != '\0');
        if (ok) {
            // The file itself: on Windows, whose names ignore case, the path
            // keeps the case the name gave.
            std::error_code ec;
            EXPECT_TRUE(fs::equivalent(found, work.path() / c.found, ec)) << found << " " << ec.message();
            EXPECT_TRUE(found.lexically_relative(work.path()).generic_string().starts_with("Panel/")) << found;
        } else {
            EXPECT_EQ(why, c.why);
        }
    }
}

} // namespace
} // namespace panelhost
