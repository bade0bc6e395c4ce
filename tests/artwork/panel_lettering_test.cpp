// The lettering of the helicopter's gauges as the committed panel shows it:
// panels/heli drawn by `panelhost render` at its start state, and every
// upright label that the artwork draws on a gauge's fixed pictures (dial,
// cover, readout panel) measured on that frame. The small gauges stand on
// the panel at little more than a third of their dial size, so a label
// that reads well on the bitmap can shrink to a few pixels there.
//
// Where each label stands comes from the artwork itself (its lettering
// log, drawn from the gauges' geometry headers), where each gauge sits
// from the panel's seats; the height is the tallest stroke of lettering
// found in the label's box on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "heli/engine/engine_geometry.h"
#include "heli/engine/rotor_ioat_geometry.h"
#include "heli/flight/air_data_geometry.h"
#include "heli/flight/attitude_geometry.h"
#include "heli/flight/clock_geometry.h"
#include "heli/flight/navigation_geometry.h"
#include "heli/flight/omi_lights_geometry.h"
#include "heli/flight/radio_alt_geometry.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"
#include "tools/artwork/panel_seats.h"

namespace {

namespace fs  = std::filesystem;
namespace eng = heli::engine;

using test_support::Picture;

// Letters shorter than this on the frame no longer read.
constexpr int legible_px = 7;

// A gauge of the panel and its pictures that stand still over its dial.
struct FixedPictures {
    std::string          gauge;
    int                  dial_w, dial_h;
    std::vector<int32_t> ids;
};

std::vector<FixedPictures> helicopter_pictures()
{
    namespace dng                  = eng::delta_ng;
    std::vector<FixedPictures> all = {
        {"Delta NG", dng::dial_size.w, dng::dial_size.h, {dng::dial_id, dng::cover_id}},
        {"Altimeter",
         heli::altimeter::dial_size.w,
         heli::altimeter::dial_size.h,
         {heli::altimeter::dial_bitmap, heli::altimeter::cover_bitmap}},
        {"Clock",
         heli::panel_clock::dial_size.w,
         heli::panel_clock::dial_size.h,
         {heli::panel_clock::dial_bitmap, heli::panel_clock::cover_bitmap}},
        {"Radio_Alt",
         heli::radio_alt::dial_size.w,
         heli::radio_alt::dial_size.h,
         {heli::radio_alt::dial_bitmap, heli::radio_alt::cover_bitmap}},
        {"Rotor",
         heli::rotor_dial_size.w,
         heli::rotor_dial_size.h,
         {heli::rotor_dial_bitmap, heli::rotor_cover_bitmap}},
        {"Turn Indicator",
         heli::turn_indicator::dial_size.w,
         heli::turn_indicator::dial_size.h,
         {heli::turn_indicator::dial_bitmap, heli::turn_indicator::cover_bitmap}},
        {"Compass",
         heli::compass::dial_size.w,
         heli::compass::dial_size.h,
         {heli::compass::dial_bitmap, heli::compass::cover_bitmap}},
        {"Attitude", heli::attitude::dial_size.w, heli::attitude::dial_size.h, {heli::attitude::dial_bitmap}},
        {"ADF", heli::adf::dial_size.w, heli::adf::dial_size.h, {heli::adf::bezel_bitmap}},
        {"HSI", heli::hsi::dial_size.w, heli::hsi::dial_size.h, {heli::hsi::bezel_bitmap}},
    };
    for (const heli::needle_dial& g : eng::needle_gauges)
        all.push_back({g.name, g.dial_size.w, g.dial_size.h, {g.dial_id, g.cover_id}});
    for (const heli::needle_dial& g : heli::air_data::needle_dials)
        all.push_back({g.name, g.dial_size.w, g.dial_size.h, {g.dial_id, g.cover_id}});
    return all;
}

const artwork::GaugeSeat* seat_of(const std::string& gauge)
{
    for (const artwork::WindowSeats& w : artwork::all_window_seats()) {
        if (std::string(w.panel) != "panels/heli") continue;
        for (const artwork::GaugeSeat& s : w.seats)
            if (s.gauge == "QR410_Instruments!" + gauge) return &s;
    }
    return nullptr;
}

const artwork::Bitmap* heli_bitmap(int32_t id)
{
    for (const artwork::Bitmap& b : artwork::all_bitmaps())
        if (std::string(b.module) == "heli" && b.id == uint32_t(id)) return &b;
    return nullptr;
}

// The labels a picture draws upright, in its own pixels; glyphs drawn one
// by one on a line are taken together as the word they spell.
std::vector<artwork::DrawnText> lettering_of(const artwork::Bitmap& b)
{
    artwork::LetteringLog log;
    artwork::draw_pixels(b);
    std::vector<artwork::DrawnText> words;
    for (const artwork::DrawnText& t : log.texts()) {
        if (!words.empty()) {
            artwork::DrawnText& w         = words.back();
            const bool          same_line = std::fabs(w.y - t.y) < 0.01 && std::fabs(w.h - t.h) < 0.01;
            if (same_line && t.x >= w.x && t.x - (w.x + w.w) < 0.5 * t.h) {
                w.text += t.text;
                w.w = t.x + t.w - w.x;
                continue;
            }
        }
        words.push_back(t);
    }
    return words;
}

// The panel's frame at its start state, drawn once for all the cases.
const Picture& start_frame()
{
    static const Picture frame = [] {
        static const test_support::TempFolder out("panel_lettering");
        const fs::path                        flight = out.path() / "rest.txt";
        std::ofstream(flight) << "at 0\n";
        const fs::path             panel = fs::path(test_support::source_dir()) / "panels" / "heli" / "panel.cfg";
        const test_support::Result run =
            test_support::run_panelhost({"render", panel.string(), "--gauges", test_support::gauges_dir(), "--flight",
                                         flight.string(), "--out", (out.path() / "frames").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return Picture(out.path() / "frames" / "window00_0000.png");
    }();
    return frame;
}

double luminance(uint32_t rgb) { return 0.299 * (rgb >> 16 & 0xFF) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF); }

// Frame pixels [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};

// A label's box on the frame, `margin` pixels wider on every side.
Box box_on_frame(const artwork::GaugeSeat& seat, double sx, double sy, const artwork::DrawnText& t, int margin = 0)
{
    return Box{int(std::floor(seat.x + t.x * sx)) - margin, int(std::floor(seat.y + t.y * sy)) - margin,
               int(std::ceil(seat.x + (t.x + t.w) * sx)) + margin, int(std::ceil(seat.y + (t.y + t.h) * sy)) + margin};
}

// The box's pixels that stand out from its background (its median
// brightness): light lettering on a dark face or dark on a light card; row
// by row.
std::vector<bool> ink_in(const Picture& frame, const Box& box)
{
    std::vector<double> lum;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) lum.push_back(luminance(frame.rgb(x, y)));
    std::vector<double> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const double      background = sorted[sorted.size() / 2];
    std::vector<bool> ink(lum.size());
    for (std::size_t i = 0; i < lum.size(); ++i) ink[i] = std::fabs(lum[i] - background) > 45;
    return ink;
}

// The height of the lettering's pixels in the box: from the first row that
// holds ink to the last.
int lettering_height(const Picture& frame, const Box& box)
{
    const std::vector<bool> ink = ink_in(frame, box);
    int                     top = box.h(), bottom = -1;
    for (int y = 0; y < box.h(); ++y)
        for (int x = 0; x < box.w(); ++x)
            if (ink[std::size_t(y * box.w() + x)]) {
                top    = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < 0 ? 0 : bottom - top + 1;
}

// The shapes of touching ink pixels wholly inside the box (a shape that
// runs out of it is a neighbour's or a mark's): how many, and the pixel
// count of the smallest.
struct Shapes {
    int count    = 0;
    int smallest = 0;
    int tallest  = 0; // rows
};

Shapes shapes_in(const Picture& frame, const Box& box)
{
    const int               w = box.w(), h = box.h();
    const std::vector<bool> ink = ink_in(frame, box);
    std::vector<bool>       seen(ink.size());
    Shapes                  s;
    std::vector<int>        stack;
    for (int start = 0; start < w * h; ++start) {
        if (!ink[std::size_t(start)] || seen[std::size_t(start)]) continue;
        int  pixels = 0, top = h, bottom = -1;
        bool leaves              = false;
        seen[std::size_t(start)] = true;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int i = stack.back(), x = i % w, y = i / w;
            stack.pop_back();
            ++pixels;
            top    = std::min(top, y);
            bottom = std::max(bottom, y);
            leaves = leaves || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::size_t n = std::size_t(ny * w + nx);
                    if (!ink[n] || seen[n]) continue;
                    seen[n] = true;
                    stack.push_back(int(n));
                }
        }
        if (leaves) continue;
        s.smallest = s.count == 0 ? pixels : std::min(s.smallest, pixels);
        s.tallest  = std::max(s.tallest, bottom - top + 1);
        ++s.count;
    }
    return s;
}

bool has_letters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

TEST(panel_lettering, every_label_on_the_helicopter_panel_is_at_least_seven_pixels_tall)
{
    const Picture& frame = start_frame();
    ASSERT_TRUE(frame.ok());
    int measured = 0;
    for (const FixedPictures& g : helicopter_pictures()) {
        const artwork::GaugeSeat* seat = seat_of(g.gauge);
        ASSERT_NE(seat, nullptr) << g.gauge;
        const double sx = double(seat->w) / g.dial_w, sy = double(seat->h) / g.dial_h;
        for (const int32_t id : g.ids) {
            const artwork::Bitmap* b = heli_bitmap(id);
            ASSERT_NE(b, nullptr) << g.gauge << " bitmap " << id;
            for (const artwork::DrawnText& t : lettering_of(*b)) {
                if (!has_letters(t.text)) continue;
                SCOPED_TRACE(g.gauge + " \"" + t.text + "\" at " + std::to_string(int(t.x)) + ", " +
                             std::to_string(int(t.y)) + " (bitmap " + std::to_string(id) + ")");
                EXPECT_GE(t.h * sy, legible_px - 0.5) << "drawn " << t.h << " px tall at " << sy << "x";
                EXPECT_GE(lettering_height(frame, box_on_frame(*seat, sx, sy, t)), legible_px) << "on the frame";
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 40);
}

// A decimal point that melts into the panel's dial makes ".4" read 4.
TEST(panel_lettering, fuel_pressure_decimal_points_show_beside_their_digits)
{
    const Picture& frame = start_frame();
    ASSERT_TRUE(frame.ok());
    const heli::needle_dial&  g    = eng::needle_gauges[eng::fuel_press];
    const artwork::GaugeSeat* seat = seat_of(g.name);
    ASSERT_NE(seat, nullptr);
    const double sx = double(seat->w) / g.dial_size.w, sy = double(seat->h) / g.dial_size.h;
    int          points = 0;
    for (const artwork::DrawnText& t : lettering_of(*heli_bitmap(g.dial_id))) {
        if (t.text != ".") continue;
        // A pixel round the point's own box: where it runs into its digit, it is lost.
        const Shapes s = shapes_in(frame, box_on_frame(*seat, sx, sy, t, 1));
        EXPECT_EQ(s.count, 1) << "the point at " << t.x << ", " << t.y;
        EXPECT_GE(s.smallest, 3) << "the point at " << t.x << ", " << t.y;
        ++points;
    }
    EXPECT_EQ(points, 4); // .2 .4 .6 .8
}

// The millibar digits in the altimeter's window, on the card that turns
// behind it: the tallest digit in the window at standard pressure.
TEST(panel_lettering, altimeter_baro_digits_read_in_their_window)
{
    namespace alt        = heli::altimeter;
    const Picture& frame = start_frame();
    ASSERT_TRUE(frame.ok());
    const artwork::GaugeSeat* seat = seat_of("Altimeter");
    ASSERT_NE(seat, nullptr);
    const double             sx = double(seat->w) / alt::dial_size.w, sy = double(seat->h) / alt::dial_size.h;
    const artwork::DrawnText window{"", double(alt::card_window.x), double(alt::card_window.y),
                                    double(alt::card_window_size.w), double(alt::card_window_size.h)};
    const Shapes             digits = shapes_in(frame, box_on_frame(*seat, sx, sy, window));
    EXPECT_GE(digits.count, 4); // at least one number's digits, each apart
    EXPECT_GE(digits.tallest, legible_px);
}

} // namespace
