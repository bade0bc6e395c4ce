// Drawing again only what changed: the panels' windows drawn frame after
// frame through one picture cache (each gauge's box picture, and the
// window, drawn again only where what changed lies) against the same
// frames drawn afresh, and against the way the host drew every frame
// before it drew gauges at the size of their boxes: each gauge drawn whole
// at its dial size and scaled straight onto the window.
//
// Afresh and drawn again must agree to the last bit, whatever the frames
// before. The old way differs where a needle or sprite is now sampled once
// from its bitmap at the box's size rather than twice (drawn at the dial's
// size, then scaled): its edges come out harder, so a few pixels along them
// move far, up to about half the range of a channel; everything else (the
// static images and the texts, still drawn at the dial's size and scaled)
// is rounded a little otherwise at most. A frame stays within
// old_way_mean_difference levels of a channel on average, and at most
// old_way_far_share of its channels move by more than far_levels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "panelhost/compose/compositing.h"
#include "panelhost/core/host.h"
#include "panelhost/core/working_directory.h"
#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/panel_folder.h"
#include "panelhost/panel/playback.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace panelhost;

constexpr double old_way_mean_difference = 0.4; // levels of a channel (0 to 255), over every channel of a frame
constexpr int    far_levels              = 32;
constexpr double old_way_far_share       = 0.0025; // of every channel of a frame

struct Stretch {
    const char* panel;
    double      from, to; // seconds of its flight
    int         fps;
};

// clang-format off
// The demo's whole flight, with its panel lights on and off; the
// helicopter's whole flight a frame a second (much changes between two
// frames; its lights come on at 98 s), and from the climb into the night
// look as render draws it.
const Stretch stretches[] = {
    {"demo",  0.0,  56.0, 4},
    {"heli",  0.0, 190.0, 1},
    {"heli", 92.0, 104.0, 4},
};
// clang-format on

// A panel of panels/ on its own host, flown as render flies it.
class FlownPanel {
public:
    explicit FlownPanel(const std::string& name)
    {
        const fs::path    folder = fs::path(test_support::source_dir()) / "panels" / name;
        const std::string cfg    = (folder / "panel.cfg").string();
        const std::string flight = (folder / "flight.txt").string();
        std::error_code   ec;
        ok_ = load_panel(cfg, panel_, error_) && place_panel_windows(panel_, folder, cfg, error_) &&
              load_flight(flight, flight_, error_);
        for (PanelWindow& w : panel_.windows) ok_ = ok_ && scale_panel_frame(w, 1.0, error_);
        ok_       = ok_ && working_directory_.enter(folder, ec); // KVX reads kvx.dat there
        playback_ = std::make_unique<Playback>(host_, panel_, flight_, cfg, flight);
        ok_       = ok_ && playback_->install(test_support::gauges_dir(), error_) && playback_->prepare(error_);
    }
    ~FlownPanel() { playback_.reset(); } // the gauges go before the host

    bool                            ok() const { return ok_; }
    const std::string&              error() const { return error_; }
    bool                            fly_to(double t) { return playback_->fly_to(t, error_); }
    const std::vector<PanelWindow>& windows() const { return panel_.windows; }
    const std::vector<Placement>&   placements() const { return playback_->placements(); }

    RenderOptions look()
    {
        RenderOptions look;
        look.panel_lights = host_.panel_lights();
        look.kept         = &kept_;
        return look;
    }

private:
    bool                      ok_ = false;
    std::string               error_;
    PanelConfig               panel_;
    Flight                    flight_;
    WorkingDirectory          working_directory_;
    Host                      host_;
    KeptSurfaces              kept_; // goes before the host unloads the modules
    std::unique_ptr<Playback> playback_;
};

// The window as the host drew it before: its backdrop, then each gauge drawn
// at its dial size and scaled bilinearly straight into its box.
Surface old_way(const PanelWindow& window, const std::vector<Placement>& placements, const RenderOptions& look)
{
    Surface       surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.frame_width, window.frame_height));
    const Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), window.background[0] / 255.0, window.background[1] / 255.0,
                         window.background[2] / 255.0);
    cairo_paint(cr.get());
    GaugePictureCache backgrounds(look);
    const auto        paint_scaled = [&](cairo_surface_t* from, const FrameBox& b) {
        const int fw = cairo_image_surface_get_width(from), fh = cairo_image_surface_get_height(from);
        cairo_save(cr.get());
        cairo_translate(cr.get(), b.left, b.top);
        cairo_scale(cr.get(), double(b.w()) / fw, double(b.h()) / fh);
        cairo_rectangle(cr.get(), 0, 0, fw, fh);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), from, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    };
    if (cairo_surface_t* background = backgrounds.background(window))
        paint_scaled(background, FrameBox{0, 0, window.frame_width, window.frame_height});
    for (const Placement& p : placements) {
        const FrameBox b = frame_box(p);
        if (p.window != &window || p.instance == nullptr || b.w() <= 0 || b.h() <= 0) continue;
        std::string   error;
        const Surface dial = draw_gauge_surface(*p.instance->gauge, look, error);
        EXPECT_NE(dial, nullptr) << error;
        if (dial != nullptr) paint_scaled(dial.get(), b);
    }
    return surface;
}

struct Difference {
    int    max  = 0;
    double mean = 0.0;
    double far  = 0.0; // the share of channels more than far_levels apart
};

// Channel by channel over the red, green and blue bytes.
Difference difference(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    EXPECT_EQ(w, cairo_image_surface_get_width(b));
    EXPECT_EQ(h, cairo_image_surface_get_height(b));
    Difference d;
    double     sum = 0.0, far = 0.0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                           std::size_t(y) * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                           std::size_t(y) * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x) {
            for (const int shift : {16, 8, 0}) {
                const int c = std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
                d.max       = std::max(d.max, c);
                sum += c;
                far += c > far_levels;
            }
        }
    }
    d.mean = sum / (3.0 * w * h);
    d.far  = far / (3.0 * w * h);
    return d;
}

void PrintTo(const Stretch& s, std::ostream* os) { *os << s.panel << " " << s.from << " to " << s.to << " s"; }

class redraw : public testing::TestWithParam<Stretch> {};

TEST_P(redraw, windows_drawn_again_where_they_changed_show_what_they_show_drawn_afresh_and_near_the_old_way)
{
    const Stretch& s = GetParam();
    FlownPanel     panel(s.panel);
    ASSERT_TRUE(panel.ok()) << panel.error();
    GaugePictureCache    kept(panel.look());
    std::vector<Surface> latest(panel.windows().size());
    long long            drawn_again = 0; // frames in which a window was drawn where it changed
    for (long long frame = std::llround(s.from * s.fps); frame <= std::llround(s.to * s.fps); ++frame) {
        ASSERT_TRUE(panel.fly_to(double(frame) / s.fps)) << panel.error();
        const RenderOptions look = panel.look();
        kept.next_frame(look);
        for (std::size_t w = 0; w < panel.windows().size(); ++w) {
            SCOPED_TRACE(std::string(s.panel) + " frame " + std::to_string(frame) + " window " + std::to_string(w));
            const PanelWindow& window = panel.windows()[w];
            std::string        error;
            if (kept.window_changed(window, panel.placements()) || latest[w] == nullptr) {
                drawn_again += latest[w] != nullptr;
                latest[w] = draw_window(window, panel.placements(), kept, error);
                ASSERT_NE(latest[w], nullptr) << error;
            }
            GaugePictureCache fresh(look);
            const Surface     afresh = draw_window(window, panel.placements(), fresh, error);
            ASSERT_NE(afresh, nullptr) << error;
            const Difference same = difference(latest[w].get(), afresh.get());
            ASSERT_EQ(same.max, 0) << "mean " << same.mean;
            const Surface    before = old_way(window, panel.placements(), look);
            const Difference near   = difference(latest[w].get(), before.get());
            EXPECT_LE(near.mean, old_way_mean_difference);
            EXPECT_LE(near.far, old_way_far_share);
        }
    }
    EXPECT_GT(drawn_again, 0);
}

INSTANTIATE_TEST_SUITE_P(panels, redraw, testing::ValuesIn(stretches), [](const testing::TestParamInfo<Stretch>& info) {
    return std::string(info.param.panel) + "_" + std::to_string(info.param.fps) + "fps";
});

} // namespace
