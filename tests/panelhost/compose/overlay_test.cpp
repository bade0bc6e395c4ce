// The overlay of `panelhost render --overlay` and of the probe's
// `render GAUGE FILE.png --overlay`: each gauge's box and its click areas
// outlined where they lie, a bright line on the outermost pixels of each
// box with a dark one inside it, and labelled.
//
// The fixture's Knobs is a solid grey (96, 96, 96) dial of 100 x 60 pixels.
// Its click areas, in dial pixels: a (10, 10, 20, 20) with a callback;
// b and c both (20, 20, 20, 20), sending events; (0, 40, 10, 10) and
// (10, 40, 10, 10); and (70, 40, 10, 10) inside a parent (60, 0, 40, 60),
// which only carries a help id and is not a click area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using test_support::Picture;
using test_support::Result;
using Folder = test_support::TempFolder;

constexpr uint32_t magenta = 0xFF00FF; // a gauge's box
constexpr uint32_t cyan    = 0x00FFFF; // a click area
constexpr uint32_t dark    = 0x000000; // inside each line
constexpr uint32_t grey    = 0x606060; // Knobs' face

struct Pixel {
    const char* what;
    int         x, y;
    uint32_t    rgb;
};

void expect_pixels(const Picture& picture, const Pixel* begin, const Pixel* end)
{
    for (const Pixel* p = begin; p != end; ++p) {
        SCOPED_TRACE(p->what);
        EXPECT_EQ(picture.rgb(p->x, p->y), p->rgb) << std::hex << picture.rgb(p->x, p->y);
    }
}

// Whether some pixel of the rectangle leans to the colour, each channel on
// its side of the middle: where a label's text is, drawn smooth.
bool any_leaning(const Picture& picture, int left, int top, int right, int bottom, uint32_t rgb)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t c     = picture.rgb(x, y);
            bool           leans = true;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int have = (c >> shift) & 0xFF, want = (rgb >> shift) & 0xFF;
                leans = leans && (want > 128 ? have > 150 : have < 110);
            }
            if (leans) return true;
        }
    }
    return false;
}

TEST(overlay, probe_outlines_the_dial_and_each_click_area_at_its_edges)
{
    Folder       folder;
    const Result run =
        test_support::run_probe(test_support::module_file("fixture"),
                                "update Knobs\nrender Knobs plain.png\nrender Knobs over.png --overlay\n", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture plain(folder.path() / "plain.png");
    const Picture over(folder.path() / "over.png");
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(over.ok());
    ASSERT_EQ(over.width(), 100);
    ASSERT_EQ(over.height(), 60);
    // clang-format off
    const Pixel pixels[] = {
        {"box: top edge",                  50,  0, magenta},
        {"box: inside the top edge",       50,  1, dark},
        {"box: bottom edge",               50, 59, magenta},
        {"box: right edge",                99, 30, magenta},
        {"box: inside the right edge",     98, 30, dark},
        {"box: left edge over area (0, 40)", 0, 45, magenta},
        {"a: left edge",                   10, 25, cyan},
        {"a: inside its left edge",        11, 25, dark},
        {"a: bottom edge",                 15, 29, cyan},
        {"b: left edge below a",           20, 35, cyan},
        {"b: right edge",                  39, 35, cyan},
        {"b: bottom edge",                 30, 39, cyan},
        {"(0, 40): right edge",             9, 45, cyan},
        {"(10, 40): left edge",            10, 45, cyan},
        {"(70, 40): right edge",           79, 45, cyan},
        {"(70, 40): bottom edge",          75, 49, cyan},
        {"the parent draws no line",       60, 54, grey},
        {"away from every area and label", 90, 15, grey},
        {"below the labels",               50, 56, grey},
    };
    // clang-format on
    expect_pixels(over, std::begin(pixels), std::end(pixels));
    // Without --overlay the same pixels show the dial.
    for (const Pixel& p : pixels) {
        if (p.rgb != grey) {
            EXPECT_NE(plain.rgb(p.x, p.y), p.rgb) << p.what;
        }
    }
    // The labels: the gauge's name inside the box's corner; what area a
    // does beside it, to its right, where a's 20 x 20 pixels have no room.
    EXPECT_TRUE(any_leaning(over, 3, 3, 30, 10, magenta));
    EXPECT_TRUE(any_leaning(over, 32, 11, 76, 20, cyan));
    EXPECT_FALSE(any_leaning(over, 12, 12, 20, 20, cyan));
    EXPECT_FALSE(any_leaning(plain, 3, 3, 30, 10, magenta));
    EXPECT_FALSE(any_leaning(plain, 32, 11, 76, 20, cyan));
}

// The first frame of the panel's window 00 as `render --overlay --scale
// SCALE` draws it into `out`; not ok() where the run failed (its message
// goes to the test's output).
Picture overlay_frame(const fs::path& cfg, const fs::path& flight, const char* scale, Folder& out)
{
    const Result run =
        test_support::run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", out.path().string(),
                                     "--gauges", test_support::gauges_dir(), "--overlay", "--scale", scale});
    EXPECT_EQ(run.status, 0) << run.err;
    return Picture(out.path() / "window00_0000.png");
}

TEST(overlay, render_outlines_each_gauge_where_the_window_shows_it)
{
    Folder panel;
    // Knobs at (20, 30), 120 x 72 units: 1.2 frame pixels a dial pixel at
    // one unit a pixel, 2.4 at --scale 2.
    const fs::path cfg    = panel.write("panel.cfg",
                                        "[Window Titles]\nWindow00=Gauges\n[Window00]\nsize_mm=160,130\n"
                                           "background_color=10,20,30\ngauge00=fixture!Knobs, 20, 30, 120\n");
    const fs::path flight = panel.write("flight.txt", "at 0\n");
    struct Case {
        const char*        scale;
        std::vector<Pixel> pixels;
    };
    // clang-format off
    const Case cases[] = {
        {"1", {{"box: top edge",            80,  30, magenta},
               {"box: inside it",           80,  31, dark},
               {"box: right edge",         139,  60, magenta},
               {"box: bottom edge",         80, 101, magenta},
               {"outside the box",          80,  29, 0x0A141E},
               {"a: left edge (dial 10)",   32,  50, cyan},
               {"a: right edge (dial 29)",  55,  45, cyan},
               {"away from areas",         128,  50, grey}}},
        {"2", {{"box: top edge",           160,  60, magenta},
               {"box: left edge",           40, 100, magenta},
               {"box: right edge",         279, 100, magenta},
               {"a: left edge (dial 10)",   64, 100, cyan},
               {"a: right edge (dial 29)", 111,  90, cyan}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--scale ") + c.scale);
        Folder        out;
        const Picture frame = overlay_frame(cfg, flight, c.scale, out);
        ASSERT_TRUE(frame.ok());
        expect_pixels(frame, c.pixels.data(), c.pixels.data() + c.pixels.size());
    }
}

TEST(overlay, labels_keep_a_legible_size_grow_with_the_scale_and_stand_beside_small_areas)
{
    // Knobs at (20, 30), 120 x 72 units. The label text is 9 pixels high at
    // one frame pixel a window pixel or fewer, 9 a pixel beyond, on a plate
    // one pixel larger each way.
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg",
                                        "[Window00]\nsize_mm=160,130\nbackground_color=10,20,30\n"
                                           "gauge00=fixture!Knobs, 20, 30, 120\n");
    const fs::path flight = panel.write("flight.txt", "at 0\n");
    struct Case {
        const char* scale;
        int         plate_x, plate_top; // the name's plate: its first column, before the text, and its top
        int         plate_h;            // the text's height and 2
    };
    // clang-format off
    const Case cases[] = {
        {"0.5",  7, 52, 11},  // 60 x 36: the name does not fit in the box; it stands below, moved onto the frame
        {"1",   22, 32, 11},  // in the box's corner, 2 pixels in from (20, 30)
        {"2",   42, 62, 20},
        {"3",   62, 92, 29},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--scale ") + c.scale);
        Folder        out;
        const Picture frame = overlay_frame(cfg, flight, c.scale, out);
        ASSERT_TRUE(frame.ok());
        for (int y = c.plate_top; y < c.plate_top + c.plate_h; ++y)
            EXPECT_EQ(frame.rgb(c.plate_x, y), dark) << "the plate at row " << y;
        EXPECT_NE(frame.rgb(c.plate_x, c.plate_top + c.plate_h), dark) << "below the plate";
        if (std::string(c.scale) == "1") {
            // Area a, dial (10, 10, 20, 20), is frame (32, 42) to (56, 66):
            // "callback" stands to its right, none of it inside.
            EXPECT_TRUE(any_leaning(frame, 70, 42, 103, 67, cyan));
            EXPECT_FALSE(any_leaning(frame, 34, 44, 43, 53, cyan));
        }
    }
}

} // namespace
