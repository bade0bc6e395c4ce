// The live panel of `panelhost serve` without HTTP: its frames against what
// `panelhost render` writes, how a flight plays, pauses, steps and comes
// round, where clicks go and what they answer, what is under a pixel, and
// how actions show in the next frame.
//
// The fixture's Knobs (100 x 60 dial) has these click areas, in list order:
// parent help 100 (whole gauge); 1 callback (10, 10, 20 x 20); 2 event
// 0x1015B (20, 20, 20 x 20); 3 event 0x1015C, same box, never reached; 4
// event 0x10159 (0, 40, 10 x 10); 5 event 0x10312 (10, 40, 10 x 10); parent
// help 101 (60, 0, 40 x 60); 7 event 0x10345 (70, 40, 10 x 10). Dial's
// needle shows airspeed (token 61).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/core/json.h"
#include "panelhost/serve/live_panel.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using panelhost::FlightAction;
using panelhost::Json;
using panelhost::LiveFrame;
using panelhost::LivePanel;
using panelhost::LivePanelSettings;
using panelhost::Refusal;
using panelhost::Reply;
using test_support::gauges_dir;
using test_support::source_dir;
using Folder = test_support::TempFolder;

// Pixels of a PNG, 0xRRGGBB row by row; empty where it is not a PNG.
struct Pixels {
    // A default Pixels, 0 x 0 with no colours, stands for "no picture": decode and window_pixels
    // return it on failure, so a failed read shows up as a size mismatch against a real picture.
    int                   width  = 0;
    int                   height = 0;
    std::vector<uint32_t> rgb;
};

// Takes over the surface and destroys it on both paths, success or error, so the caller must not
// use or destroy it afterwards.
Pixels decode(cairo_surface_t* surface)
{
    Pixels p;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Cairo asks for a flush before the pixel memory is read directly; without it, pending
        // drawing might not be in the bytes yet.
        cairo_surface_flush(surface);
        p.width                     = cairo_image_surface_get_width(surface);
        p.height                    = cairo_image_surface_get_height(surface);
        const unsigned char* data   = cairo_image_surface_get_data(surface);
        // Rows can be padded, so row y starts at y * stride and not at y * width * 4.
        const int            stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                uint32_t v = 0;
                // Cairo keeps a pixel as one 32-bit number in the machine's own byte order.
                // Copying it whole gives the same value on either byte order, and memcpy avoids
                // reading through a misaligned or wrongly typed pointer.
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                // Drops the top byte, which holds alpha or is unused depending on the surface
                // format, and leaves 0xRRGGBB, the form window_pixels also builds.
                p.rgb.push_back(v & 0xFFFFFF);
            }
        }
    }
    cairo_surface_destroy(surface);
    return p;
}

// A window of a live frame; no pixels where its bytes do not fill it or
// its alpha is not 255 throughout.
Pixels window_pixels(const panelhost::WindowPicture& w)
{
    Pixels p;
    // This must come before the loop, which reads bytes i to i + 3 and relies on the length being
    // a multiple of four.
    if (w.rgba.size() != std::size_t(w.width) * std::size_t(w.height) * 4) return p;
    p.width  = w.width;
    p.height = w.height;
    for (std::size_t i = 0; i < w.rgba.size(); i += 4) {
        // The cast to unsigned char matters where char is signed: a byte 0xFF would otherwise
        // widen to 0xFFFFFFFF, failing the alpha test below and spilling into the other channels.
        const auto b = [&](std::size_t k) { return uint32_t(static_cast<unsigned char>(w.rgba[i + k])); };
        // Gives back a fresh Pixels, not p, whose size is already set and whose colours are half
        // filled.
        if (b(3) != 0xFF) return Pixels{};
        // The live bytes run red, green, blue, alpha in memory, so the number is put together by
        // hand: bytes 12 34 56 FF become 0x123456.
        p.rgb.push_back(b(0) << 16 | b(1) << 8 | b(2));
    }
    return p;
}

// For a missing or broken file cairo returns a surface in an error state, not a null pointer, so
// decode can check and destroy it like a good one.
Pixels png_file(const fs::path& file) { return decode(cairo_image_surface_create_from_png(file.string().c_str())); }

// How many pixels differ; every pixel where the sizes differ.
std::size_t differing(const Pixels& a, const Pixels& b)
{
    // The 1 added keeps the result above zero even when neither picture has pixels, so a size
    // mismatch can't pass for equality.
    if (a.width != b.width || a.height != b.height) return std::max(a.rgb.size(), b.rgb.size()) + 1;
    std::size_t n = 0;
    // Each comparison adds 0 or 1. The index is good for both vectors because equal sizes were
    // checked first and each picture holds width * height colours.
    for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return n;
}

// A reply that is not JSON marks the test as failed but does not stop it; the caller goes on with
// whatever the parser left in j.
Json parsed(const Reply& reply)
{
    Json        j;
    std::string error;
    EXPECT_TRUE(panelhost::parse_json(reply.json, j, error)) << error << " in " << reply.json;
    return j;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so don't compile in a
// function that returns one. The pointer is set even when open fails; the failure is only
// recorded.
std::unique_ptr<LivePanel> open_panel(const LivePanelSettings& settings)
{
    auto        panel = std::make_unique<LivePanel>(settings);
    std::string error;
    EXPECT_TRUE(panel->open(error)) << error;
    return panel;
}

// With no flight given, the panel has no flight to play. The default of 4 frames a second makes a
// frame 0.25 s, which a double holds exactly, so the tests can add up flight times without
// rounding.
LivePanelSettings settings_for(const fs::path& panel, const fs::path& flight = {}, int fps = 4, bool paused = false)
{
    LivePanelSettings o;
    o.panel  = panel.string();
    o.flight = flight.string();
    o.gauges = gauges_dir();
    o.fps    = fps;
    o.paused = paused;
    return o;
}

// Draws one frame and returns its flight time. Drawing is a real step: it moves a playing flight
// on, so some tests call this only for that and drop the result.
double next_time(LivePanel& panel)
{
    LiveFrame   frame;
    std::string error;
    EXPECT_TRUE(panel.run_frame(frame, error)) << error;
    return frame.time;
}

// The demo panel's select1 is at (30, 110): next point at window (263, 124).
const char demo_flight[] =
    "at 0\n"
    "  set latitude 5575976\n"
    "  set longitude 6755399441056\n"
    "  set magnetic_variation 0.0524\n"
    "  set adi_power 1\n"
    "  set pitch 0\n"
    "  set bank 0\n"
    "at 0.5\n"
    "  click KVX!select1 263 124\n"
    "  named radalt_adi 200\n"
    "at 1\n"
    "  set pitch 8\n"
    "  set bank 20\n"
    "  set panel_lights 0\n"
    "at 1\n"
    "  set panel_lights 1\n"
    "at 2\n"
    "  set pitch -5\n"
    "  set bank -10\n";

// Renders the flight to PNG files first, then walks a paused live panel over the same flight one
// step at a time and compares pixel by pixel. The flight lasts 2 s, so at 4 frames a second it has
// frames 0 to 8; the click at 0.5 s falls on frame 2 and both blocks at 1 s on frame 4.
TEST(live_panel, frames_show_what_render_writes_at_the_same_flight_time)
{
    Folder         folder;
    const fs::path flight    = folder.write("flight.txt", demo_flight);
    const fs::path panel_cfg = fs::path(source_dir()) / "panels/demo/panel.cfg";
    const fs::path out       = folder.path() / "frames";
    // The live panel runs one update pass a frame: so does render at --rate 4.
    const test_support::Result render =
        test_support::run_panelhost({"render", panel_cfg.string(), "--flight", flight.string(), "--out", out.string(),
                                     "--gauges", gauges_dir(), "--fps", "4", "--rate", "4"});
    ASSERT_EQ(render.status, 0) << render.err;

    // Started paused, so flight time moves only on the step call below and the number of frames
    // drawn at each time is up to the test.
    const std::unique_ptr<LivePanel> panel = open_panel(settings_for(panel_cfg, flight, 4, true));
    // A paused panel keeps updating its gauges between steps: two frames at each flight time.
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE("flight frame " + std::to_string(k));
        if (k > 0) {
            // No step before frame 0: a paused panel already stands at the start of the flight,
            // and a step there would skip time 0.
            ASSERT_EQ(panel->flight(FlightAction::step).refusal, Refusal::none);
        }
        LiveFrame   frame;
        std::string error;
        // Only the second frame's picture is compared, so extra update passes at a standing flight
        // time must leave the picture as render drew it.
        for (int repeat = 0; repeat < 2; ++repeat) ASSERT_TRUE(panel->run_frame(frame, error)) << error;
        EXPECT_DOUBLE_EQ(frame.time, k * 0.25);
        ASSERT_EQ(frame.windows.size(), 1u);
        char name[32];
        // The file name carries the window number in two digits and the frame number in four:
        // frame 3 is window00_0003.png.
        std::snprintf(name, sizeof name, "window00_%04d.png", k);
        const Pixels rendered = png_file(out / name);
        // Two empty pictures count as equal in differing, so this makes sure first that the PNG
        // was read.
        ASSERT_EQ(rendered.width, 640);
        ASSERT_NE(frame.windows[0], nullptr);
        EXPECT_EQ(differing(window_pixels(*frame.windows[0]), rendered), 0u);
    }
}

// Knobs' scale needle (token 614) and the slow needle (the airspeed, at
// most 10 degrees a pass) in boxes of their own: one box changes, then the
// other in the next frame, the scale needle goes back where it was, the
// panel lights come on and go off.
const char two_boxes_panel[] =
    "[Window00]\n"
    "size_mm=200,60\n"
    "gauge00=fixture!Knobs, 0, 0, 100, 60\n"
    "gauge01=fixture!Slow Needle, 120, 0, 60, 60\n";
// The entries are 0.25 s apart, so at 4 frames a second frame k takes up exactly one of them:
// frame 1 moves only the scale needle, frame 2 only the airspeed, frame 3 puts the scale needle
// back, frame 4 turns the lights on, frame 5 moves the scale needle with them on, and frame 6
// turns them off.
const char two_boxes_flight[] =
    "at 0\n  set 614 0\n  set airspeed 0\n"
    "at 0.25\n  set 614 50\n"
    "at 0.5\n  set airspeed 8\n"
    "at 0.75\n  set 614 0\n"
    "at 1\n  set panel_lights 1\n"
    "at 1.25\n  set 614 30\n"
    "at 1.5\n  set panel_lights 0\n";
// 1.5 * 4 + 1, as both ends count. It has to follow the flight above: a live flight comes round
// after its last frame, so an eighth frame would show time 0 again.
constexpr int two_boxes_frames = 7; // 0 to 1.5 s at 4 frames a second

// Whether every pixel in which two pictures of one window differ lies in a marked tile.
bool differences_marked(const panelhost::WindowPicture& a, const panelhost::WindowPicture& b,
                        const panelhost::TileMarks& marks)
{
    // Rounded up, so that a strip at the right edge narrower than a tile still has a column of its
    // own. Rounding down would shift the index of each tile below the first row.
    const int columns = (a.width + panelhost::tile_side - 1) / panelhost::tile_side;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Byte offset of the pixel, used for both pictures, which therefore must have the same
            // size.
            const std::size_t at = (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 4;
            if (a.rgba.compare(at, 4, b.rgba, at, 4) == 0) continue;
            // Marks lie row by row, one for each tile, and 0 means unchanged. The check goes one
            // way only: a changed pixel in an unmarked tile fails, while a marked tile without a
            // change is accepted.
            if (marks.at(std::size_t(y / panelhost::tile_side) * std::size_t(columns) +
                         std::size_t(x / panelhost::tile_side)) == 0)
                return false;
        }
    }
    return true;
}

// The next frame is drawn on the picture of an earlier one once no viewer
// holds it: a picture handed on stays as it was while a viewer holds it,
// each frame shows what render writes, and the tiles marked hold every
// pixel that changed, however the viewers hold the frames.
TEST(live_panel, a_frame_held_by_a_viewer_stays_as_it_was_and_each_frame_shows_what_render_writes)
{
    // The same flight is played four times, each on a new panel, with a different pattern of
    // frames kept by viewers. Three things are checked: each frame against its PNG, the tile marks
    // against the frame before, and at the end the kept frames against copies of their bytes.
    Folder                     folder;
    const fs::path             panel_cfg = folder.write("panel.cfg", two_boxes_panel);
    const fs::path             flight    = folder.write("flight.txt", two_boxes_flight);
    const fs::path             out       = folder.path() / "frames";
    const test_support::Result render =
        test_support::run_panelhost({"render", panel_cfg.string(), "--flight", flight.string(), "--out", out.string(),
                                     "--gauges", gauges_dir(), "--fps", "4", "--rate", "4"});
    ASSERT_EQ(render.status, 0) << render.err;
    struct Viewers {
        const char* what;
        int         every; // a viewer holds every this many frames; 0: none
    };
    const Viewers cases[] = {{"no viewer holds a frame", 0},
                             {"a viewer holds every frame", 1},
                             {"a viewer holds every other frame", 2},
                             {"a viewer holds every third frame", 3}};
    for (const Viewers& v : cases) {
        SCOPED_TRACE(v.what);
        // Not paused, so each run_frame call moves the flight on by one frame and k matches the
        // number in the PNG's name.
        const std::unique_ptr<LivePanel> panel = open_panel(settings_for(panel_cfg, flight));
        // The shared pointer plays the viewer: as long as it is in this list the picture counts as
        // held. The string is a separate copy of the bytes, so drawing into the picture can't
        // change both.
        std::vector<std::pair<std::shared_ptr<const panelhost::WindowPicture>, std::string>> held; // and its bytes then
        // A copy of the picture, not a shared pointer to it. A pointer would itself hold the last
        // frame and the case without viewers would no longer test one.
        panelhost::WindowPicture                                                             before;
        for (int k = 0; k < two_boxes_frames; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            // Declared inside the loop so that its pointers are let go at the end of each pass;
            // otherwise the test's own variable would hold the picture while the next frame is
            // drawn.
            LiveFrame   frame;
            std::string error;
            ASSERT_TRUE(panel->run_frame(frame, error)) << error;
            ASSERT_EQ(frame.windows.size(), 1u);
            ASSERT_NE(frame.windows[0], nullptr);
            const panelhost::WindowPicture& now = *frame.windows[0];
            char                            name[32];
            std::snprintf(name, sizeof name, "window00_%04d.png", k);
            EXPECT_EQ(differing(window_pixels(now), png_file(out / name)), 0u);
            // Frame 0 has no frame before it in this run to compare with.
            if (k > 0) {
                // The marks are checked against the frame just before, whichever earlier picture
                // the new one was drawn on.
                EXPECT_TRUE(differences_marked(before, now, frame.changed[0]));
            }
            before = now;
            // The test for 0 comes first because k % 0 is undefined. With every = 2, frames 0, 2,
            // 4 and 6 are held; with every = 3, frames 0, 3 and 6.
            if (v.every > 0 && k % v.every == 0) held.emplace_back(frame.windows[0], now.rgba);
        }
        // Done after the last frame, so that drawing on a held picture at a later frame is caught
        // too. Comparing inside EXPECT_TRUE keeps the raw pixel bytes out of the failure message.
        for (const auto& [picture, bytes] : held) EXPECT_TRUE(picture->rgba == bytes);
    }
}

TEST(live_panel, the_flight_moves_one_frame_a_frame_and_comes_round)
{
    Folder         folder;
    const fs::path panel_cfg =
        folder.write("panel.cfg", "[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0, 100, 60\n");
    const fs::path flight = folder.write("flight.txt", "at 0\nset airspeed 0\nat 0.5\nset airspeed 50\n");
    const std::unique_ptr<LivePanel> panel      = open_panel(settings_for(panel_cfg, flight));
    // The flight lasts 0.5 s. Its last moment gets a frame of its own before the flight starts
    // over, so one round is three frames (0, 0.25, 0.5) and not two.
    const double                     expected[] = {0, 0.25, 0.5, 0, 0.25, 0.5, 0};
    for (const double t : expected) EXPECT_DOUBLE_EQ(next_time(*panel), t);
}

// Runs one panel through the table from top to bottom; each row goes on from the state the row
// before left, so the order of the rows matters.
TEST(live_panel, pause_holds_the_flight_step_moves_it_one_frame_and_play_goes_on)
{
    Folder         folder;
    const fs::path panel_cfg =
        folder.write("panel.cfg", "[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0, 100, 60\n");
    const fs::path flight = folder.write("flight.txt", "at 0\nset airspeed 0\nat 0.5\nset airspeed 50\n");
    // Paused from the start, so the first two rows both draw time 0 and the first step leads to
    // 0.25.
    const std::unique_ptr<LivePanel> panel = open_panel(settings_for(panel_cfg, flight, 4, true));
    struct Case {
        const char* action; // before the frame; "" for none
        double      time;
        bool        playing;
    };
    // clang-format off
    const Case cases[] = {
        {"",      0.0,  false}, // --paused: the first frame, at the start
        {"",      0.0,  false},
        {"step",  0.25, false},
        {"",      0.25, false},
        {"step",  0.5,  false},
        {"step",  0.0,  false}, // a step past the end comes round
        {"play",  0.25, true},
        {"",      0.5,  true},
        {"pause", 0.5,  false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("after '") + c.action + "'");
        // Made a std::string so that the comparisons below look at the text; == between two const
        // char pointers would compare addresses.
        const std::string action = c.action;
        if (!action.empty()) {
            // Whatever is neither "step" nor "play" becomes a pause, so a new action in the table
            // needs a branch here.
            const FlightAction a = action == "step"   ? FlightAction::step
                                   : action == "play" ? FlightAction::play
                                                      : FlightAction::pause;
            const Reply        r = panel->flight(a);
            ASSERT_EQ(r.refusal, Refusal::none) << r.json;
            // The answer tells the new playing state at once, before the next frame is drawn.
            EXPECT_EQ(parsed(r)["playing"].boolean, c.playing);
        }
        // One frame for each row. After "play" at time 0 the very next frame is at 0.25, while
        // after "pause" the frame stays at the 0.5 last shown.
        EXPECT_DOUBLE_EQ(next_time(*panel), c.time);
        // The two arguments are the frame rate and frame time that state writes into its answer;
        // they don't matter here.
        EXPECT_EQ(parsed(panel->state(0, 0))["flight"]["playing"].boolean, c.playing);
    }
}

// The only entry is at 0, so the flight's start is also its end. If it came round like a longer
// one, the click would be sent again on each frame.
TEST(live_panel, a_flight_that_takes_no_time_plays_once)
{
    Folder         folder;
    const fs::path panel_cfg =
        folder.write("panel.cfg", "[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0, 100, 60\n");
    // Knobs sits at the window's corner at its dial size, so 35, 35 is the same point in window
    // and dial: outside area 1, which ends at 30, and inside area 2, which sends 0x1015B.
    const fs::path                   flight = folder.write("flight.txt", "at 0\nclick Knobs 35 35\n");
    const std::unique_ptr<LivePanel> panel  = open_panel(settings_for(panel_cfg, flight));
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(next_time(*panel), 0.0);
    const Json log = parsed(panel->events(0));
    // One event after four frames shows that the click ran once, though the time stayed at 0
    // throughout.
    ASSERT_EQ(log["events"].size(), 1u) << panel->events(0).json;
    EXPECT_EQ(log["events"][0]["source"].string, "flight");
    EXPECT_EQ(log["events"][0]["event"].number, 0x1015B);
}

TEST(live_panel, a_flight_without_a_flight_file_is_refused)
{
    Folder         folder;
    const fs::path panel_cfg =
        folder.write("panel.cfg", "[Window00]\nsize_mm=120,80\ngauge00=fixture!Knobs, 0, 0, 100, 60\n");
    const std::unique_ptr<LivePanel> panel = open_panel(settings_for(panel_cfg));
    for (const FlightAction a : {FlightAction::play, FlightAction::pause, FlightAction::step}) {
        const Reply r = panel->flight(a);
        EXPECT_EQ(r.refusal, Refusal::no_flight);
        EXPECT_EQ(parsed(r)["error"].string, "no flight is loaded (serve PANEL_CFG --flight FLIGHT)");
    }
    // Without a flight, state has null in this place and not an object with playing set to false.
    EXPECT_TRUE(parsed(panel->state(0, 0))["flight"].is_null());
}

// Knobs at its dial size at (10, 5), and again at twice its size at
// (0, 70); Dial over the first Knobs' right part from (90, 0).
const char click_panel[] =
    "[Window00]\n"
    "size_mm=220,200\n"
    "gauge00=fixture!Knobs, 10, 5, 100, 60\n"
    "gauge01=fixture!Knobs, 0, 70, 200, 120\n"
    "gauge02=fixture!Dial, 90, 0, 100, 100\n";

// Each row clicks one window pixel and checks the gauge, dial point, area, help number and events
// in the answer, then asks look_at about the same pixel.
TEST(live_panel, a_click_goes_to_the_top_gauge_and_its_first_area_that_holds_it)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg", click_panel);
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg));
    next_time(*panel);
    // clang-format off
    struct Case {
        int x, y;           // window pixel
        const char* gauge;
        // The window pixel less the gauge's corner, scaled from its box to its dial and rounded
        // down. On the doubled Knobs (151, 161) is (151, 91) in the box, half of that is (75.5,
        // 45.5), so the dial point is (75, 45).
        int dial_x, dial_y;
        int area;           // -1: none
        const char* action;
        const char* name;
        // Taken from the parent that holds the point, even where no click area does. Dial point
        // (95, 15) lies in both parents, and the inner one, 101, wins over the whole-gauge 100; 0
        // means no parent.
        int help_id;
        // Rows with a callback area expect none here: such an area is found and named in the
        // answer but puts no event in the list.
        long long event;    // -1: none sent
        const char* what;
    };
    const Case cases[] = {
        {25,  20, "fixture!Knobs", 15, 15,  1, "callback", "click area 1",                  100, -1,      "in area 1 only"},
        {35,  30, "fixture!Knobs", 25, 25,  1, "callback", "click area 1",                  100, -1,      "where 1 and 2 overlap: the first"},
        {45,  40, "fixture!Knobs", 35, 35,  2, "event",    "altimeter barometric knob, up", 100, 0x1015B, "in area 2 only; 3 has its box"},
        {15,  50, "fixture!Knobs",  5, 45,  4, "event",    "ADF card knob, up",             100, 0x10159, "area 4"},
        {60,  10, "fixture!Knobs", 50,  5, -1, "",         "",                              100, -1,      "on the gauge, on no area"},
        {11, 141, "fixture!Knobs",  5, 35, -1, "",         "",                              100, -1,      "the doubled Knobs: (11, 71) is dial (5, 35)"},
        {151, 161, "fixture!Knobs", 75, 45, 7, "event",    "event 0x10345",                 101, 0x10345, "the doubled Knobs, an event of no knob, in parent 101"},
        {191, 101, "fixture!Knobs", 95, 15, -1, "",         "",                              101, -1,      "in parent 101, on no area"},
        {95,  20, "fixture!Dial",   5, 20, -1, "",         "",                                0, -1,      "Dial is drawn over Knobs"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = panel->click(0, c.x, c.y);
        ASSERT_EQ(r.refusal, Refusal::none) << r.json;
        const Json j = parsed(r);
        EXPECT_EQ(j["gauge"].string, c.gauge);
        EXPECT_EQ(j["dial"][0].number, c.dial_x);
        EXPECT_EQ(j["dial"][1].number, c.dial_y);
        EXPECT_EQ(j["help_id"].number, c.help_id);
        // The -1 is the table's own mark; in the answer a click on no area has null for the area,
        // while gauge, dial and help number are still given.
        if (c.area < 0) {
            EXPECT_TRUE(j["area"].is_null()) << r.json;
        } else {
            EXPECT_EQ(j["area"]["index"].number, c.area);
            EXPECT_EQ(j["area"]["action"].string, c.action);
            EXPECT_EQ(j["area"]["name"].string, c.name);
        }
        if (c.event < 0) {
            EXPECT_EQ(j["events"].size(), 0u) << r.json;
        } else {
            ASSERT_EQ(j["events"].size(), 1u) << r.json;
            EXPECT_EQ(j["events"][0].number, double(c.event));
        }
        // The pointer over the same pixel tells the same.
        const Json under = parsed(panel->look_at(0, c.x, c.y));
        EXPECT_EQ(under["gauge"].string, c.gauge);
        EXPECT_EQ(under["help_id"].number, c.help_id);
        // Compared with the click's answer and not with the table, so that the two calls have to
        // agree with each other.
        EXPECT_EQ(under["area"]["index"].number, j["area"]["index"].number);
    }
}

// The window is 220 x 200, so 219 and 199 are the last pixels inside and the table takes the first
// ones past them. Pixel (205, 10) is inside the window but right of Dial, which ends at 190, and
// above the doubled Knobs, which starts at 70.
TEST(live_panel, a_click_refused_off_the_gauges_and_off_the_window)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg", click_panel);
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg));
    next_time(*panel);
    struct Case {
        int         window, x, y;
        Refusal     refusal;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {0, 205, 10,  Refusal::not_accepted, "window pixel (205, 10) of [Window00] is on no gauge"},
        {0, 220, 10,  Refusal::not_accepted, "window pixel (220, 10) is outside [Window00] (220 x 200)"},
        {0, -1,  10,  Refusal::not_accepted, "window pixel (-1, 10) is outside [Window00] (220 x 200)"},
        {0, 10,  200, Refusal::not_accepted, "window pixel (10, 200) is outside [Window00] (220 x 200)"},
        {1, 10,  10,  Refusal::unknown,      "the panel has no [Window01]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A pixel that can't be used gives not_accepted, a window the panel doesn't have gives
        // unknown; callers can tell the two apart without reading the text.
        const Reply r = panel->click(c.window, c.x, c.y);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(parsed(r)["error"].string, c.error);
    }
    // The pointer off every gauge is no error.
    const Reply under = panel->look_at(0, 205, 10);
    EXPECT_EQ(under.refusal, Refusal::none);
    EXPECT_TRUE(parsed(under)["gauge"].is_null()) << under.json;
    // look_at is lenient only inside the window: a pixel beyond its edge is refused, as it is for
    // a click.
    EXPECT_EQ(panel->look_at(0, 220, 10).refusal, Refusal::not_accepted);
}

TEST(live_panel, knob_events_move_their_variables_and_go_into_the_log)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg", click_panel);
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg));
    next_time(*panel);
    // A known starting value, so that the two clicks on the knob can be counted: each adds 1,
    // giving 1015 below.
    ASSERT_EQ(panel->set_variable(*panelhost::find_variable("barometric_setting"), 1013.0).refusal, Refusal::none);
    // (45, 40) less the first Knobs' corner (10, 5) is dial point (35, 35), in area 2.
    ASSERT_EQ(panel->click(0, 45, 40).refusal, Refusal::none); // barometric knob up
    ASSERT_EQ(panel->click(0, 45, 40).refusal, Refusal::none);
    // (15, 50) becomes dial point (5, 45), in area 4.
    ASSERT_EQ(panel->click(0, 15, 50).refusal, Refusal::none); // ADF card knob up
    next_time(*panel);
    const Json state = parsed(panel->state(0, 0));
    EXPECT_EQ(state["variables"]["barometric_setting"].number, 1015.0);
    EXPECT_EQ(state["variables"]["adf_card"].number, 1.0);
    // Events are numbered from 0, so three clicks used 0, 1 and 2 and the next is 3. Setting the
    // variable did not use a number.
    EXPECT_EQ(state["next_event"].number, 3.0);

    // Asks for the events from number 1 on, so the first click, number 0, is left out and two
    // remain.
    const Json log = parsed(panel->events(1));
    EXPECT_EQ(log["next"].number, 3.0);
    ASSERT_EQ(log["events"].size(), 2u) << panel->events(1).json;
    // The first entry of this answer is the second event of the log, as its seq of 1 shows.
    const Json& second = log["events"][0];
    EXPECT_EQ(second["seq"].number, 1.0);
    EXPECT_EQ(second["source"].string, "page");
    EXPECT_EQ(second["gauge"].string, "fixture!Knobs");
    EXPECT_EQ(second["event"].number, 0x1015B);
    EXPECT_EQ(second["name"].string, "altimeter barometric knob, up");
    EXPECT_EQ(log["events"][1]["name"].string, "ADF card knob, up");
}

// An action takes effect in the next frame to be drawn and its answer gives that frame's number,
// so a caller can wait for the picture that shows it.
TEST(live_panel, each_action_answers_the_frame_that_shows_it)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg", click_panel);
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg));
    next_time(*panel);
    next_time(*panel); // frames 0 and 1 are drawn
    const Reply set = panel->set_variable(*panelhost::find_variable("airspeed"), 40.0);
    ASSERT_EQ(set.refusal, Refusal::none) << set.json;
    const Json answer = parsed(set);
    // Frames count from 0 and two are drawn, so the next one is number 2.
    EXPECT_EQ(answer["frame"].number, 2.0);
    EXPECT_EQ(answer["name"].string, "airspeed");
    EXPECT_EQ(answer["token"].number, 61.0);
    EXPECT_EQ(answer["value"].number, 40.0);

    // Before frame 2 the gauges show what frame 1 showed; after it, the new value.
    const auto dial_needle = [&] {
        // Asks the panel again at each call, so the same lambda serves before and after the frame.
        // The -1 it gives when there is no Dial matches neither expected value, so a missing gauge
        // can't pass.
        const Json gauges = parsed(panel->gauges());
        for (const Json& g : gauges["gauges"].array)
            if (g["gauge"].string == "Dial") return g["elements"][1]["values"][0].number;
        return -1.0;
    };
    EXPECT_EQ(dial_needle(), 0.0);
    next_time(*panel);
    EXPECT_EQ(dial_needle(), 40.0);
    // state gives the number of the last frame drawn, which is now the one the answer promised.
    EXPECT_EQ(parsed(panel->state(0, 0))["frame"].number, 2.0);
}

// No frame is drawn between the actions and the call to state: variables, named variables and
// failures show there at once, unlike the gauges, which wait for the next frame.
TEST(live_panel, state_holds_the_variables_named_variables_and_failures)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg", click_panel);
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg));
    next_time(*panel);
    struct Case {
        const char* action;
        // The calls run while the table is being built, in the order of its rows, since a braced
        // list is evaluated from left to right. That is why 4294967295 is the last value written
        // to gyro_flag_word and why failure 3 is set before it is mended.
        Reply       reply;
    };
    // clang-format off
    const Case cases[] = {
        {"gyro_flag_word -1",          panel->set_variable(*panelhost::find_variable("gyro_flag_word"), -1.0)},
        {"gyro_flag_word 4294967295",  panel->set_variable(*panelhost::find_variable("gyro_flag_word"), 4294967295.0)},
        {"fixture_setting 7",          panel->write_named("fixture_setting", 7.0)},
        {"fail 20",                    panel->set_failure(20, true)},
        {"fail 3",                     panel->set_failure(3, true)},
        {"mend 3",                     panel->set_failure(3, false)},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(c.reply.refusal, Refusal::none) << c.action << ": " << c.reply.json;
    // The answer gives the value as stored and not as sent: 4294967295 is 2^32 - 1, which reads as
    // -1 in a signed 32-bit number.
    EXPECT_EQ(parsed(cases[1].reply)["value"].number, -1.0); // the same 32-bit pattern as -1

    // Two values with exact binary fractions, so they can be compared for equality after the trip
    // through JSON.
    const Json state = parsed(panel->state(29.5, 8.25));
    EXPECT_EQ(state["variables"]["gyro_flag_word"].number, -1.0);
    EXPECT_EQ(state["named"]["fixture_setting"].number, 7.0);
    // Failure 3 was set and mended again, so only 20 is left in the list.
    ASSERT_EQ(state["failures"].size(), 1u);
    EXPECT_EQ(state["failures"][0].number, 20.0);
    EXPECT_EQ(state["fps"].number, 29.5);
    EXPECT_EQ(state["frame_ms"].number, 8.25);

    struct Refused {
        // These calls, too, run as the table is built. 4294967296 is 2^32, one more than the
        // largest value accepted above, and 0.5 lies in the range but is not whole.
        Reply       reply;
        Refusal     refusal;
        const char* error;
    };
    // clang-format off
    const Refused refused[] = {
        {panel->write_named("no_such", 1.0),            Refusal::unknown,      "unknown named variable 'no_such'"},
        {panel->write_named("fixture_setting", 0.5),    Refusal::not_accepted, "named variable 'fixture_setting' takes a whole number within the 32-bit range, not 0.5"},
        {panel->set_variable(*panelhost::find_variable("gyro_flag_word"), 4294967296.0), Refusal::not_accepted,
         "variable 'gyro_flag_word' takes a whole number within the 32-bit range, not 4294967296"},
    };
    // clang-format on
    for (const Refused& r : refused) {
        EXPECT_EQ(r.reply.refusal, r.refusal);
        EXPECT_EQ(parsed(r.reply)["error"].string, r.error);
    }
}

// The windows here have a title and a size but no gauges, and both are still listed in the
// description.
TEST(live_panel, the_description_names_each_window_by_its_window_titles_title)
{
    Folder                           folder;
    const fs::path                   panel_cfg = folder.write("panel.cfg",
                                                              "[Window Titles]\nWindow00=Main Panel\nWindow01=Overhead\n"
                                                                                "[Window00]\nsize_mm=120,80\n[Window01]\nsize_mm=60,40\n");
    const std::unique_ptr<LivePanel> panel     = open_panel(settings_for(panel_cfg, {}, 10));
    // description_json returns bare text; wrapping it in a Reply lets parsed check and read it
    // like an answer.
    const Json                       d         = parsed(Reply{Refusal::none, panel->description_json()});
    ASSERT_EQ(d["windows"].size(), 2u);
    EXPECT_EQ(d["windows"][0]["title"].string, "Main Panel");
    EXPECT_EQ(d["windows"][1]["index"].number, 1.0);
    EXPECT_EQ(d["windows"][1]["title"].string, "Overhead");
}

TEST(live_panel, the_description_lists_windows_gauges_and_the_catalogue)
{
    Folder         folder;
    const fs::path panel_cfg = folder.write("panel.cfg", click_panel);
    const fs::path flight    = folder.write("flight.txt", "at 0\nset airspeed 0\nat 3\nset airspeed 50\n");
    const std::unique_ptr<LivePanel> panel = open_panel(settings_for(panel_cfg, flight, 10));
    const Json                       d     = parsed(Reply{Refusal::none, panel->description_json()});
    EXPECT_EQ(d["fps"].number, 10.0);
    EXPECT_EQ(d["flight"]["length"].number, 3.0);
    // 3 s at 10 frames a second are 30 steps, and the frame at time 0 makes 31.
    EXPECT_EQ(d["flight"]["frames"].number, 31.0);
    ASSERT_EQ(d["windows"].size(), 1u);
    EXPECT_EQ(d["windows"][0]["width"].number, 220.0);
    EXPECT_EQ(d["windows"][0]["height"].number, 200.0);
    EXPECT_EQ(d["windows"][0]["title"].string, ""); // the panel has no [Window Titles]
    // A reference into d, so it is good only as long as d is.
    const Json& gauges = d["windows"][0]["gauges"];
    ASSERT_EQ(gauges.size(), 3u);
    struct Box {
        const char* gauge;
        int         x, y, w, h;
    };
    // In the order of the panel file's gauge lines, with the boxes as written there: the second
    // Knobs has its doubled size and not that of its dial.
    const Box boxes[] = {
        {"fixture!Knobs", 10, 5, 100, 60}, {"fixture!Knobs", 0, 70, 200, 120}, {"fixture!Dial", 90, 0, 100, 100}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gauges[i]["gauge"].string, boxes[i].gauge);
        EXPECT_EQ(gauges[i]["x"].number, boxes[i].x);
        EXPECT_EQ(gauges[i]["y"].number, boxes[i].y);
        EXPECT_EQ(gauges[i]["w"].number, boxes[i].w);
        EXPECT_EQ(gauges[i]["h"].number, boxes[i].h);
    }
    // Both lists are searched to the end, so the test depends on neither their order nor their
    // length. Each flag needs a single entry in which every field fits; a right name with a wrong
    // token or unit doesn't count.
    bool pitch = false, key20 = false;
    for (const Json& v : d["variables"].array)
        pitch = pitch || (v["name"].string == "pitch" && v["token"].number == 78 && v["unit"].string == "deg");
    for (const Json& f : d["failures"].array)
        key20 = key20 || (f["key"].number == 20 && f["name"].string == "panel_electrical");
    EXPECT_TRUE(pitch);
    EXPECT_TRUE(key20);
}

} // namespace
