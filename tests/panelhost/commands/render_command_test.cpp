// `panelhost render` through the real program and the fixture module: the
// files it writes, what the windows show, how the flight reaches the gauges,
// and the errors it stops with before writing anything.
//
// The fixture's faces are solid: Dial 100 x 100 blue (0, 0, 160), Knobs
// 100 x 60 grey (96, 96, 96), Phased Gauge 40 x 40 green (0, 96, 0). Their
// headers' default sizes: Dial 40 wide, Knobs 50 x 30. Knobs'
// first click area (10, 10, 20, 20) has a callback that shows the dial point
// it got; its second (20, 20, 20, 20, where the first does not reach) sends
// event 0x1015B. Knobs' status text shows token 279 and the named variable
// "fixture_setting"; Dial's needle shows token 61, its slider has failure
// key 20 with the zero action.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"
#include "tests/support/two_windows.h"

namespace {

namespace fs = std::filesystem;

using panelhost::Json;
using test_support::gauges_dir;
using test_support::Result;
using Folder = test_support::TempFolder;
using render_tests::listing;
using render_tests::two_windows;

// Runs panelhost with the words, its standard output and error caught;
// from the folder `from` when one is given.
Result panelhost(const std::vector<std::string>& words, const fs::path& from = {})
{
    return test_support::run_panelhost(words, {.from = from});
}

// The file names a run should write for one window: frames are numbered from 0 with at least four
// digits, so 5 frames of window00 are window00_0000.png to window00_0004.png. Being a set, it
// compares directly with what listing returns, whatever order the folder gives its files in.
std::set<std::string> frame_names(const std::string& window, int frames)
{
    std::set<std::string> names;
    for (int i = 0; i < frames; ++i) {
        // A name such as window00_0000.png takes 17 characters and the closing zero. snprintf
        // would cut a longer one to fit, and the comparison with the folder would then fail.
        char name[40];
        std::snprintf(name, sizeof name, "%s_%04d.png", window.c_str(), i);
        names.insert(name);
    }
    return names;
}

// A colour with channels 0 to 255. The default of -1 in each channel equals no pixel that Png::at
// can return, so an unset colour can't match by accident.
struct Rgb {
    int  r = -1, g = -1, b = -1;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets a failed EXPECT_EQ print the colours as numbers; without it GoogleTest would show only the
// bytes of the struct. It has to stand in the same namespace as Rgb to be found.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG as the test reads it back.
class Png {
public:
    // Cairo returns a surface object even when the file is missing or unreadable, with the failure
    // kept in its status. The constructor therefore doesn't report anything itself: ask ok()
    // before reading a pixel.
    explicit Png(const fs::path& file) : surface_(cairo_image_surface_create_from_png(file.string().c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    // The object owns one reference to the surface and gives it up in the destructor. A copy would
    // give up the same reference a second time.
    Png(const Png&)            = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int  width() const { return cairo_image_surface_get_width(surface_); }
    int  height() const { return cairo_image_surface_get_height(surface_); }
    // Reads one pixel, counted from the top left. It checks neither the surface nor the range, so
    // call it only after ok() and with x below width() and y below height().
    Rgb  at(int x, int y) const
    {
        cairo_surface_flush(surface_);
        // Rows are a stride apart, which cairo may make longer than 4 bytes times the width, so
        // the row's start can't be worked out from the width.
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        uint32_t p = 0;
        // Cairo keeps a pixel of its 32-bit formats as one number in the machine's byte order,
        // with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Copying it into a
        // uint32_t makes the shifts right on either byte order. An opaque 0xFF0000A0 gives (0, 0,
        // 160); the top byte is dropped.
        std::memcpy(&p, row + 4 * x, 4);
        return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    cairo_surface_t* surface_;
};

// The printed lines of a run by (frame, gauge).
std::map<std::pair<int, std::string>, Json> printed(const Result& run)
{
    // The key has the gauge's name without its module, and a later line replaces an earlier one
    // with the same key. Two placements of one gauge in a frame thus count once, which the tests
    // that check the number of lines rely on. A line that isn't JSON fails the test but doesn't
    // stop the reading.
    std::map<std::pair<int, std::string>, Json> lines;
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    for (const Json& j : run.lines) lines[{static_cast<int>(j["frame"].number), j["gauge"].string}] = j;
    return lines;
}

// The first element of a printed gauge of the given kind.
const Json& element(const Json& gauge, const std::string& kind)
{
    // The result is a reference, so the value for "not found" must outlive the call, hence static.
    // A found element lies inside the gauge passed in: keep that gauge alive while the result is
    // used, and don't pass a temporary.
    static const Json none;
    for (const Json& e : gauge["elements"].array) {
        if (e["kind"].string == kind) return e;
    }
    return none;
}

// The flight runs from 0 to 1 s and no --fps is given, so the default of 4 applies. Both ends are
// drawn: 0, 0.25, 0.5, 0.75 and 1 s make 1 * 4 + 1 = 5 frames for each of the two windows.
TEST(render_command, writes_one_png_per_window_and_frame_and_nothing_else)
{
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg", two_windows);
    const fs::path flight = panel.write("flight.txt", "at 0\nset airspeed 0\nat 1\nset airspeed 10\n");
    Folder         out;
    // This folder doesn't exist yet; the run has to create it. Placing it one level down lets the
    // test also see whether anything was written beside it.
    const fs::path frames = out.path() / "frames";
    // clang-format off
    const Result run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", frames.string(), "--gauges",
                               gauges_dir()});
    // clang-format on
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 5 frames of 2 windows (0 to 1 s at 4 fps) to " + frames.string() + "\n");

    std::set<std::string> expected = frame_names("window00", 5);
    // The two sets share no name because each starts with its window's, so merge leaves all 10
    // names in expected.
    expected.merge(frame_names("window01", 5));
    EXPECT_EQ(listing(frames), expected);
    // The panel's folder is the modules' working directory by default, so this also catches a file
    // left behind there.
    EXPECT_EQ(listing(panel.path()), (std::set<std::string>{"flight.txt", "panel.cfg"}));
    EXPECT_EQ(listing(out.path()), std::set<std::string>{"frames"});

    // The last frame of one window and the first of the other are measured, so the size is checked
    // at both ends of the run.
    const Png w0(frames / "window00_0004.png");
    const Png w1(frames / "window01_0000.png");
    ASSERT_TRUE(w0.ok());
    ASSERT_TRUE(w1.ok());
    EXPECT_EQ(w0.width(), 160);
    EXPECT_EQ(w0.height(), 130);
    EXPECT_EQ(w1.width(), 150);
    EXPECT_EQ(w1.height(), 120);
}

// Reads pixels on the edges of each gauge's box and right beside them. A box one pixel too large,
// too small or shifted changes at least one of them, which a look at the middle of the gauge would
// miss.
TEST(render_command, gauges_fill_exactly_their_boxes)
{
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg", two_windows);
    // A flight with a single keyframe at 0 lasts no time and gives exactly one frame, number 0.
    const fs::path flight = panel.write("flight.txt", "at 0\n");
    Folder         out;
    // clang-format off
    const Result run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", out.path().string(),
                               "--gauges", gauges_dir()});
    // clang-format on
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(listing(out.path()), (std::set<std::string>{"window00_0000.png", "window01_0000.png"}));

    // The faces are of one colour and the window backgrounds differ from them and from each other,
    // so a pixel tells which gauge or window it belongs to.
    const Rgb grey{96, 96, 96}, blue{0, 0, 160};
    const Rgb back0{10, 20, 30}, back1{200, 100, 50};
    // Knobs, 100 x 60 on its dial, is drawn 120 wide in window 00, which is 1.2 times, so it is 60
    // * 1.2 = 72 high and covers x 20 to 139 and y 30 to 101. At 0.4 times in window 01 it is 40 x
    // 24, covering x 0 to 39 and y 80 to 103.
    struct Case {
        const char* file;
        int         x, y;
        Rgb         colour;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {"window00_0000.png",   0,   0, back0, "background"},
        {"window00_0000.png",  20,  30, grey,  "Knobs, top left of its box"},
        {"window00_0000.png", 139, 101, grey,  "Knobs, bottom right: 20 + 120 - 1, 30 + 72 - 1"},
        {"window00_0000.png",  19,  30, back0, "left of Knobs"},
        {"window00_0000.png",  20,  29, back0, "above Knobs"},
        {"window00_0000.png", 140, 101, back0, "right of Knobs"},
        {"window00_0000.png", 139, 102, back0, "below Knobs: the height follows the dial's aspect"},
        {"window01_0000.png", 149, 119, back1, "background"},
        {"window01_0000.png",  45,  40, blue,  "Dial at its header's default width, left edge"},
        {"window01_0000.png",  84,  54, blue,  "Dial, bottom right: 45 + 40 - 1, 15 + 40 - 1"},
        {"window01_0000.png",  85,  54, back1, "right of Dial"},
        {"window01_0000.png",  84,  55, back1, "below Dial"},
        {"window01_0000.png",   0,  80, grey,  "Knobs again at 0.4 times, top left"},
        {"window01_0000.png",  39, 103, grey,  "Knobs again, bottom right"},
        {"window01_0000.png",  40, 103, back1, "right of the second Knobs"},
        {"window01_0000.png",  39, 104, back1, "below the second Knobs"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.what);
        const Png png(out.path() / c.file);
        // Stops at the first picture that can't be read, since at() would otherwise read through a
        // surface without pixels.
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.at(c.x, c.y), c.colour);
    }
}

// Compares the same gauge pixel and the same background pixel with the lights off and on. The
// gauge must get darker while the window's own background keeps its exact colour.
TEST(render_command, panel_lights_dim_the_gauges_not_the_window)
{
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg", two_windows);
    // Two keyframes share the time 0.25: the first still holds 0, the second sets 1. The value
    // thus jumps there, where a single keyframe would leave room for a gradual change from 0 s on.
    // The flight ends at 0.25 s, which gives two frames.
    const fs::path flight = panel.write("flight.txt",
                                        "at 0\nset panel_lights 0\nat 0.25\nset panel_lights 0\n"
                                        "at 0.25\nset panel_lights 1\n");
    Folder         out;
    // One update pass a frame: the lights come on at the pass of 0.25 s.
    const Result run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", out.path().string(),
                                  "--gauges", gauges_dir(), "--window", "00", "--rate", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(listing(out.path()), frame_names("window00", 2));
    const Png day(out.path() / "window00_0000.png");
    const Png night(out.path() / "window00_0001.png");
    ASSERT_TRUE(day.ok());
    ASSERT_TRUE(night.ok());
    EXPECT_EQ(day.at(139, 101), (Rgb{96, 96, 96}));
    // Only the sum of the channels is compared, with 3 * 96 = 288 for the undimmed grey. The test
    // asks that the light dims the face, not by how much or towards which tint.
    const Rgb dimmed = night.at(139, 101);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 3 * 96) << dimmed;
    EXPECT_EQ(night.at(0, 0), (Rgb{10, 20, 30}));
}

// Follows one flight through the printed lines: a value that moves evenly between keyframes, one
// that steps, a named variable, clicks given with and without the module, and a failure. The
// keyframe at 1 s must show first in frame 1 * 4 = 4, not a frame sooner or later.
TEST(render_command, flight_reaches_the_gauges_frame_by_frame)
{
    Folder         panel;
    const fs::path cfg = panel.write("panel.cfg", two_windows);
    // Knobs sits at (20, 30) at 1.2 times: window (41, 45) is dial (17, 12),
    // inside the first click area; window (62, 72) is dial (35, 35), where
    // only the second one reaches.
    const fs::path flight = panel.write("flight.txt",
                                        "at 0\n"
                                        "set airspeed 0\n"
                                        "set full_failure_word 0\n"
                                        "at 1\n"
                                        "set airspeed 100\n"
                                        "set full_failure_word 7\n"
                                        "named fixture_setting 42\n"
                                        "click Knobs 41 45\n"
                                        "click fixture!Knobs 62 72\n"
                                        "fail 20 on\n"
                                        "at 2\n"
                                        "set full_failure_word 4294967295\n");
    Folder         out;
    // One update pass a frame, so that each frame shows the flight at its own time.
    const Result run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", out.path().string(),
                                  "--gauges", gauges_dir(), "--print", "--rate", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Throughout this test lines are looked up by frame and gauge, so their order in the output
    // doesn't matter.
    const auto lines = printed(run);
    ASSERT_EQ(lines.size(), 9u * 2u) << run.out; // frames 0 to 8, Knobs and Dial each (Knobs is placed twice)

    // What one frame should print. Airspeed goes from 0 to 100 within the first second, so frame 1
    // at 0.25 s shows 25 and frame 3 shows 75; after 1 s no keyframe changes it and it stays at
    // 100. The status text keeps 0 until the keyframe itself and then shows 7, without values in
    // between.
    struct Frame {
        int                 frame;
        double              time;
        double              needle;  // Dial's needle: token 61, linear
        const char*         status;  // Knobs' status text: token 279 steps, the named variable once
        const char*         clicked; // Knobs' click text
        // Events belong to the frame in which they were sent: the second click gives 0x1015B,
        // which is 65883, in frame 4, and the list is empty again in frame 5. The click text
        // stays, since it shows the last point the callback got.
        std::vector<double> events;
        const char*         slider_failure;
    };
    // clang-format off
    const Frame frames[] = {
        {0, 0.0,    0.0, "int 0 hi 0 named 0",   "",               {},        "none"},
        {1, 0.25,  25.0, "int 0 hi 0 named 0",   "",               {},        "none"},
        {3, 0.75,  75.0, "int 0 hi 0 named 0",   "",               {},        "none"},
        {4, 1.0,  100.0, "int 7 hi 0 named 42",  "a 17 12 0x20000000", {65883.0}, "zero"},
        {5, 1.25, 100.0, "int 7 hi 0 named 42",  "a 17 12 0x20000000", {},    "zero"},
        {7, 1.75, 100.0, "int 7 hi 0 named 42",  "a 17 12 0x20000000", {},    "zero"},
        {8, 2.0,  100.0, "int -1 hi 0 named 42", "a 17 12 0x20000000", {},    "zero"},
    };
    // clang-format on
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        // at() throws for a missing line and so fails the test, where [] would quietly add an
        // empty one.
        const Json& dial  = lines.at({f.frame, "Dial"});
        const Json& knobs = lines.at({f.frame, "Knobs"});
        EXPECT_EQ(dial["module"].string, "fixture");
        EXPECT_DOUBLE_EQ(dial["time"].number, f.time);
        // Checked with ASSERT because the next line takes the first value; with an empty array
        // that would read past its end.
        ASSERT_EQ(element(dial, "needle")["values"].array.size(), 1u);
        EXPECT_DOUBLE_EQ(element(dial, "needle")["values"].array[0].number, f.needle);
        EXPECT_EQ(element(dial, "slider")["failure"].string, f.slider_failure);
        // The texts are picked by their place in the gauge: element 2 is the status and element 3
        // the click text. The count guards those two indexes.
        ASSERT_EQ(knobs["elements"].array.size(), 6u);
        EXPECT_EQ(knobs["elements"].array[2]["text"].string, f.status);
        EXPECT_EQ(knobs["elements"].array[3]["text"].string, f.clicked);
        std::vector<double> events;
        for (const Json& e : knobs["events"].array) events.push_back(e.number);
        EXPECT_EQ(events, f.events);
    }
}

TEST(render_command, gauges_and_data_are_found_beside_the_panel)
{
    // Without --gauges and --cwd the modules come from the folder "gauges"
    // beside the panel, and their working directory is the panel's folder;
    // --cwd moves the working directory.
    const fs::path kvx = fs::path(gauges_dir()) / "KVX.so";
    // Stops here with the path if the module isn't built, rather than with an exception from the
    // copy below.
    ASSERT_TRUE(fs::exists(kvx)) << kvx;
    Folder         panel;
    // The panel lies in a subfolder and the flight above it, so "beside the panel" can't be
    // confused with "beside the flight".
    const fs::path cfg = panel.write("cockpit/panel.cfg", "[Window00]\nsize_mm=260,50\ngauge00=KVX!select1, 5, 5\n");
    fs::create_directories(panel.path() / "cockpit" / "gauges");
    fs::copy_file(kvx, panel.path() / "cockpit" / "gauges" / "KVX.so");
    // The two data files differ in content only, so the printed text tells which folder the module
    // read from. The name BSIDE has five letters and the gauge shows four of them, hence the
    // expected BSID.
    panel.write("cockpit/kvx.dat", "A:BSIDE\nBESIDE\n50\n-8\n");
    panel.write("elsewhere/kvx.dat", "A:ELSE\nELSEWHERE\n50\n-8\n");
    const fs::path flight = panel.write("flight.txt", "at 0\n");

    struct Case {
        std::vector<std::string> extra;
        const char*              code;
        const char*              point;
    };
    const Case cases[] = {
        {{}, "BSID", "BESIDE"},
        {{"--cwd", (panel.path() / "elsewhere").string()}, "ELSE", "ELSEWHERE"},
    };
    // The words hold no --gauges in either case, so the second one also shows that --cwd doesn't
    // move the search for modules.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Folder out;
        // clang-format off
        std::vector<std::string> words = {"render", cfg.string(), "--flight", flight.string(), "--out",
                                          out.path().string(), "--print"};
        // clang-format on
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const Result run = panelhost(words);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto  lines  = printed(run);
        const Json& select = lines.at({0, "select1"});
        ASSERT_EQ(select["elements"].array.size(), 3u);
        EXPECT_EQ(select["elements"].array[1]["text"].string, c.code);
        EXPECT_EQ(select["elements"].array[2]["text"].string, c.point);
        EXPECT_EQ(listing(out.path()), frame_names("window00", 1));
    }
}

TEST(render_command, relative_paths_are_taken_from_where_it_runs)
{
    // The modules' working directory is the panel's folder, but --out,
    // --flight and --gauges given relative mean the folder the command runs in.
    Folder here;
    // Panel, flight and modules each get a folder of their own below the one the command runs in.
    // A path taken from the panel's folder by mistake would then point at nothing, or put the
    // frames into cockpit.
    here.write("cockpit/panel.cfg", "[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0\n");
    here.write("flights/short.txt", "at 0\nat 0.25\n");
    fs::create_directories(here.path() / "modules");
    fs::copy_file(fs::path(gauges_dir()) / "fixture.so", here.path() / "modules" / "fixture.so");
    // clang-format off
    const Result run = panelhost({"render", "cockpit/panel.cfg", "--flight", "flights/short.txt", "--out", "frames",
                                  "--gauges", "modules"},
                                 here.path());
    // clang-format on
    ASSERT_EQ(run.status, 0) << run.err;
    // The folder is named as it was given, "frames", not as an absolute path.
    EXPECT_EQ(run.out, "wrote 2 frames of 1 window (0 to 0.25 s at 4 fps) to frames\n");
    EXPECT_EQ(listing(here.path() / "frames"), frame_names("window00", 2));
    EXPECT_EQ(listing(here.path() / "cockpit"), std::set<std::string>{"panel.cfg"});

    // Errors must name the flight file by its relative path as well. Knobs has no size in the
    // panel, so its box in the first message is the header's default of 50 x 30.
    struct Case {
        const char* panel;
        const char* flight;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0\n", "at 0\nclick Knobs 500 5\n",
         "flights/short.txt:2: window pixel (500, 5) is not on fixture!Knobs (its box: 0, 0, 50 x 30 units in [Window00])"},
        {"[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0\n", "at 0\nclick Dial 5 5\n",
         "flights/short.txt:2: no gauge \"Dial\" on the panel"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case overwrites both files of the successful run, so the folders stay as they were
        // and only the contents differ.
        here.write("cockpit/panel.cfg", c.panel);
        here.write("flights/short.txt", c.flight);
        const Result bad = panelhost({"render", "cockpit/panel.cfg", "--flight", "flights/short.txt", "--out",
                                      "elsewhere", "--gauges", "modules"},
                                     here.path());
        EXPECT_NE(bad.status, 0);
        EXPECT_EQ(bad.err, std::string("panelhost: ") + c.error + "\n");
        // The output folder is new to these cases, so its absence shows that the run stopped
        // before creating it.
        EXPECT_FALSE(fs::exists(here.path() / "elsewhere"));
    }
}

// Each case makes one mistake in the panel, the flight or the options and expects one message, a
// failing status, nothing on standard output and no output folder. Several mistakes stand at 5 s
// in the flight, which shows that the whole flight is checked before the first frame is written.
TEST(render_command, errors_name_file_and_line_and_write_nothing)
{
    Folder gauges;
    // Two copies of the fixture make every gauge name ambiguous without its module.
    fs::copy_file(fs::path(gauges_dir()) / "fixture.so", gauges.path() / "fixture.so");
    fs::copy_file(fs::path(gauges_dir()) / "fixture.so", gauges.path() / "twin.so");
    const std::string g = gauges.path().string();

    // The box covers x 20 to 219 and y 30 to 149. Pixel 19 is therefore just left of it and pixel
    // 220 just right of it: the far edge itself doesn't belong to the gauge.
    const std::string knobs_panel = "[Window00]\nsize_mm=240,200\ngauge00=fixture!Knobs, 20, 30, 200, 120\n";
    struct Case {
        const char*              what;
        // Sizes follow from the panel and the scale: 600 x 500 at 16 gives 9600 x 8000, above
        // 8192. 60 x 40 at 0.01 gives 0.6 x 0.4, which rounds to 1 x 0, and a side of 0 is
        // refused.
        std::string              panel;
        // Frames are counted with both ends: 100000 s at 4 fps is 400001, and 10 s is 41. A flight
        // of 24.75 s gives 100 frames, which at half size, 200 x 1350, fill 4 columns and 25 rows:
        // a sheet of 800 x 33750.
        std::string              flight;
        std::vector<std::string> extra;
        std::string              error; // after "panelhost: "; CFG and FLT stand for the two files
    };
    // clang-format off
    const Case cases[] = {
        {"flight before the first keyframe", knobs_panel, "set airspeed 1\n", {},
         "FLT:1: set before the first keyframe (at SECONDS)"},
        {"click on a gauge not on the panel", knobs_panel, "at 0\nclick Dial 1 1\n", {},
         "FLT:2: no gauge \"Dial\" on the panel"},
        {"click beside the gauge", knobs_panel, "at 0\n\nclick Knobs 19 40\n", {},
         "FLT:3: window pixel (19, 40) is not on fixture!Knobs (its box: 20, 30, 200 x 120 units in [Window00])"},
        {"click past the gauge's far edge", knobs_panel, "at 0\nclick Knobs 220 40\n", {},
         "FLT:2: window pixel (220, 40) is not on fixture!Knobs (its box: 20, 30, 200 x 120 units in [Window00])"},
        {"ambiguous gauge name", knobs_panel + "gauge01=twin!Knobs, 0, 0\n", "at 0\nclick Knobs 30 40\n", {},
         "FLT:2: gauge \"Knobs\" is ambiguous: fixture!Knobs and twin!Knobs"},
        {"unknown variable", knobs_panel, "at 0\nset airspeed 1\nat 1\nset nonsense 1\n", {},
         "FLT:4: unknown variable 'nonsense'"},
        {"fraction for an integer variable", knobs_panel, "at 0\nset 279 1\nat 1\nset 279 0.5\n", {},
         "FLT:4: variable 'full_failure_word' takes a whole number within the 32-bit range, not 0.5"},
        {"one variable two ways", knobs_panel, "at 0\nset 61 1\nat 1\nset airspeed 2\n", {},
         "FLT:4: airspeed is 61 again; write one variable one way throughout"},
        {"unknown failure key", knobs_panel, "at 0\nfail sparks on\n", {}, "FLT:2: unknown failure key 'sparks'"},
        {"window not in the panel", knobs_panel, "at 0\n", {"--window", "05"}, "CFG: no [Window05] to draw"},
        {"virtual cockpit not in the panel", knobs_panel, "at 0\n", {"--vcockpit", "1"}, "CFG: no [Vcockpit01] to draw"},
        {"scale beyond the largest frame", "[Window00]\nsize_mm=600,500\n", "at 0\n", {"--scale", "16"},
         "render: at that scale [Window00] would be 9600 x 8000 pixels; a frame is 1 to 8192 pixels a side"},
        {"scale below one pixel", "[Window00]\nsize_mm=60,40\n", "at 0\n", {"--scale", "0.01"},
         "render: at that scale [Window00] would be 1 x 0 pixels; a frame is 1 to 8192 pixels a side"},
        {"frame rate out of range", knobs_panel, "at 0\n", {"--fps", "0"},
         "render: --fps must be a whole number 1 to 60, got \"0\""},
        {"flight too long", knobs_panel, "at 0\nat 100000\n", {},
         "FLT: the flight takes 400001 frames at 4 fps; at most 10000"},
        {"unknown named variable late in the flight", knobs_panel, "at 0\nat 5\nnamed nothing 1\n", {},
         "FLT:3: unknown named variable 'nothing'"},
        {"named value out of its range late in the flight", knobs_panel + "gauge01=fixture!Dial, 0, 0\n",
         "at 0\nat 5\nnamed fixture_setting 0.5\n", {},
         "FLT:3: named variable 'fixture_setting' takes a whole number within the 32-bit range, not 0.5"},
        {"integer variable out of its range late in the flight", knobs_panel, "at 0\nat 5\nset 279 4294967296\n", {},
         "FLT:3: variable 'full_failure_word' takes a whole number within the 32-bit range, not 4294967296"},
        {"output beyond the limit", "[Window00]\nsize_mm=8192,8192\ngauge00=fixture!Knobs, 0, 0\n", "at 0\nat 10\n", {},
         "render: 41 frames of 1 window may take up to 8255.6 MB (201.4 MB a frame); the limit is 4096 MB "
         "(--max-output MB raises it)"},
        {"output with its contact sheet beyond a lower limit", "[Window00]\nsize_mm=600,600\ngauge00=fixture!Knobs, 0, 0\n",
         "at 0\n", {"--sheet", "1", "--max-output", "1"},
         "render: 1 frame of 1 window may take up to 1.4 MB (1.1 MB a frame, 0.3 MB the contact sheet); the limit is "
         "1 MB (--max-output MB raises it)"},
        {"contact sheet taller than a picture can be", "[Window00]\nsize_mm=400,2700\ngauge00=fixture!Knobs, 0, 0\n",
         "at 0\nat 24.75\n", {"--sheet", "1"},
         "render: the contact sheet of 100 frames would be 800 x 33750 pixels; at most 32767 a side (take a larger "
         "--sheet N)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Many rows share the same panel, so the trace names the mistake to tell them apart.
        SCOPED_TRACE(c.what);
        Folder         files;
        const fs::path cfg    = files.write("panel.cfg", c.panel);
        const fs::path flight = files.write("flight.txt", c.flight);
        // Only the path is made here, not the folder, so that a folder found there afterwards must
        // come from the run.
        const fs::path out    = files.path() / "out";
        // clang-format off
        std::vector<std::string> words = {"render", cfg.string(), "--flight", flight.string(), "--out", out.string(),
                                          "--gauges", g};
        // clang-format on
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const Result run      = panelhost(words);
        std::string  expected = c.error;
        // The placeholder is replaced only at the start of the text, because the temporary
        // folder's path isn't known when the table is written. Messages that start with "render:"
        // concern the options or the resulting sizes, name no file and stay as they are.
        if (expected.rfind("CFG", 0) == 0) expected.replace(0, 3, cfg.string());
        if (expected.rfind("FLT", 0) == 0) expected.replace(0, 3, flight.string());
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err, "panelhost: " + expected + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
        // Catches files written next to the panel and flight, which the check on the output folder
        // alone wouldn't see.
        EXPECT_EQ(listing(files.path()), (std::set<std::string>{"flight.txt", "panel.cfg"}));
    }
}

// Help is a success and goes to standard output; a wrong command line fails and leaves standard
// output empty, with its one message on standard error.
TEST(render_command, help_and_command_line_errors)
{
    const Result help = panelhost({"render", "--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 matches only at the very start, so the text after the usage line may
    // change without touching this test.
    EXPECT_EQ(help.out.rfind("usage: panelhost render PANEL_CFG --flight FLIGHT --out DIR", 0), 0u) << help.out;

    struct Case {
        std::vector<std::string> words;
        const char*              error;
    };
    // Limits are tried just outside their ends: 61 frames a second, 0 and 8193 pixels, a scale of
    // 0.005 and of 16.5. The value 1e1 would be 10 and within range, so its refusal shows that
    // exponents aren't accepted as a way to write the number. The last row has correct options and
    // fails on opening the panel.
    const Case cases[] = {
        {{"render", "panel.cfg"},
         "render: needs PANEL_CFG, --flight FLIGHT and --out DIR (see 'panelhost render --help')"},
        {{"render", "panel.cfg", "--flight", "f.txt", "--bogus", "1", "--out", "o"},
         "render: unknown option '--bogus' (see 'panelhost render --help')"},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out"}, "render: --out needs a value"},
        {{"render", "a.cfg", "b.cfg", "--flight", "f.txt", "--out", "o"},
         "render: more than one panel configuration: a.cfg, b.cfg"},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--window", "x1"},
         "render: --window must be a window number 00 to 99, got \"x1\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--fps", "61"},
         "render: --fps must be a whole number 1 to 60, got \"61\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--vcockpit", "00"},
         "render: --vcockpit must be a virtual cockpit number 01 to 99, got \"00\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--width", "0"},
         "render: --width must be a whole number of pixels 1 to 8192, got \"0\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--width", "8193"},
         "render: --width must be a whole number of pixels 1 to 8192, got \"8193\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--scale", "two"},
         "render: --scale must be a number 0.01 to 16, got \"two\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--scale", "16.5"},
         "render: --scale must be a number 0.01 to 16, got \"16.5\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--scale", "0.005"},
         "render: --scale must be a number 0.01 to 16, got \"0.005\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--scale", "1e1"},
         "render: --scale must be a number 0.01 to 16, got \"1e1\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--scale", "2", "--width", "100"},
         "render: give --width or --scale, not both"},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--max-output", "0"},
         "render: --max-output must be a whole number of MB, 1 to 999999, got \"0\""},
        {{"render", "panel.cfg", "--flight", "f.txt", "--out", "o", "--max-output", "1e3"},
         "render: --max-output must be a whole number of MB, 1 to 999999, got \"1e3\""},
        {{"render", "/nonexistent/panel.cfg", "--flight", "f.txt", "--out", "o"},
         "/nonexistent/panel.cfg: cannot open the panel configuration: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Result run = panelhost(c.words);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err, std::string("panelhost: ") + c.error + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(render_command, the_output_limit_counts_every_frame_at_its_largest_and_can_be_raised)
{
    // 600 x 600 pixels: at most 1.1 MB a frame, whatever the frame shows.
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg", "[Window00]\nsize_mm=600,600\ngauge00=fixture!Knobs, 0, 0\n");
    const fs::path flight = panel.write("flight.txt", "at 0\nat 0.25\n");
    struct Case {
        const char* limit;
        int         status;
    };
    // Two frames of at most 1.1 MB may take about 2.2 MB: over a limit of 2, within a limit of 3.
    // Knobs' solid face compresses far below that, so a check of the real file sizes would let the
    // first case pass.
    const Case cases[] = {{"2", 1}, {"3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        Folder         out;
        const fs::path frames = out.path() / "frames";
        const Result   run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", frames.string(),
                                        "--gauges", gauges_dir(), "--max-output", c.limit});
        EXPECT_EQ(run.status, c.status) << run.err;
        // A refused run must leave no frames; the expected set is then empty.
        EXPECT_EQ(listing(frames), c.status == 0 ? frame_names("window00", 2) : std::set<std::string>{});
    }
}

// With --sheet 3 the frames 0, 3 and 6 are taken, and the last one is added although 8 isn't a
// multiple of 3. The flight of 2 s at 4 fps has 2 * 4 + 1 = 9 frames, which are all still written
// as files of their own.
TEST(render_command, contact_sheet_takes_every_nth_frame)
{
    Folder         panel;
    const fs::path cfg    = panel.write("panel.cfg", two_windows);
    const fs::path flight = panel.write("flight.txt", "at 0\nat 2\n");
    Folder         out;
    // The window is given as "1" here and means [Window01], just as two digits would.
    const Result   run = panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", out.path().string(),
                                    "--gauges", gauges_dir(), "--window", "1", "--sheet", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected = frame_names("window01", 9);
    expected.insert("contact_sheet.png");
    EXPECT_EQ(listing(out.path()), expected);
    // Frames 0, 3, 6 and the last, 8, of the 150 x 120 window at half size, in one row.
    const Png sheet(out.path() / "contact_sheet.png");
    ASSERT_TRUE(sheet.ok());
    // Four pictures of 150 / 2 = 75 pixels side by side; the height is that of one picture, 120 /
    // 2 = 60, so there is a single row and no margin.
    EXPECT_EQ(sheet.width(), 4 * 75);
    EXPECT_EQ(sheet.height(), 60);
    // Pictures start at multiples of 75, so the third one begins at x 150 and this pixel is at
    // 191.
    EXPECT_EQ(sheet.at(2 * 75 + 41, 26),
              (Rgb{0, 0, 160})); // inside Dial (22 to 42, 7 to 27), at its bare corner, in the third frame
    // The bottom right pixel of the whole sheet, in the window's background colour: the fourth
    // place holds a picture and isn't left blank.
    EXPECT_EQ(sheet.at(3 * 75 + 74, 59), (Rgb{200, 100, 50}));
}

} // namespace
