// frame_bench.cpp - what a frame of a whole panel costs to draw, beside the
// least it could cost. For the demo panel (panels/demo) and the helicopter
// panel (panels/heli), each flown to a moment of its own flight:
//
//   frame.PANEL.draw             a frame where everything changed: every
//                                gauge updated and drawn at the size of
//                                its box, every window composed
//                                (no PNG); bitmaps kept converted, as
//                                render keeps them
//   frame.PANEL.draw@floor       the same frame's elements composited once
//                                each, straight into the window, from ready
//                                surfaces with the same transforms (the
//                                element's own, then its box's)
//   frame.PANEL.unchanged        a frame where nothing changed: every gauge
//                                updated and found to show what it showed
//   frame.PANEL.unchanged@floor  the frame where everything changed, the
//                                one an unchanged frame is measured against
//   frame.PANEL.flown            its whole flight, the frames one after
//                                another as render makes them at 4 frames
//                                a second with one pass a frame: the pass,
//                                then each window drawn where it changed
//                                (the gauges and the windows drawn again
//                                only where they changed), no PNG; the
//                                counter frames lets the table give the
//                                time of a frame, gauges_drawn is the
//                                gauges drawn a frame
//   frame.PANEL.flown@floor      the same frames' passes alone, what is left
//                                where drawing costs nothing
//
// A figure named NAME is read against NAME@floor. The panel is set up
// outside the timing, its bitmaps converted by a frame drawn first; one
// panel is set up at a time, since the modules call the host constructed
// last.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "panelhost/compose/compositing.h"
#include "panelhost/core/host.h"
#include "panelhost/draw/render.h"
#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/playback.h"

namespace {

using namespace panelhost;

struct BenchPanel {
    // clang-format off
    const char* name;  // the folder under panels/ and the figures' middle word
    double seconds;    // the moment of its flight that the frame shows
    // clang-format on
};

// clang-format off
// The demo mid-turn past a reporting point; the helicopter in the climb
// with the panel lights on.
constexpr BenchPanel bench_panels[] = {
    {"demo",  16.0},
    {"heli", 120.0},
};
// clang-format on

// render's frame rate, one pass a frame.
constexpr int flown_fps        = 4;
constexpr int flights_measured = 3;

// A panel at rest changes nothing within this many update passes.
constexpr int max_settling_passes = 10000;

// A panel flown to its moment, as render has it before it draws a frame,
// on a host of its own.
class PanelAtMoment {
public:
    explicit PanelAtMoment(const BenchPanel& which) : name_(which.name), flown_(host_, which.name)
    {
        flown_.fly_to(which.seconds);
        // One frame drawn, so that every bitmap is converted before the timing.
        GaugePictureCache pictures(look());
        for (const PanelWindow& w : windows()) ok_ = ok_ && draw_window(w, placements(), pictures, error_) != nullptr;
    }

    bool               ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }

    void update()
    {
        for (PanelInstance& i : flown_.playback().instances()) i.gauge->update();
    }

    RenderOptions look()
    {
        RenderOptions look;
        look.panel_lights = host_.panel_lights();
        look.kept         = &kept_;
        return look;
    }

    // Its whole flight from the start, a frame at a time at flown_fps with
    // one pass a frame, each_frame() after each; the frames flown.
    template <typename EachFrame>
    long long fly_flight(EachFrame each_frame)
    {
        flown_.playback().rewind();
        const long long frames = static_cast<long long>(frame_count(flown_.flight_end(), flown_fps));
        for (long long frame = 0; frame < frames && ok_; ++frame) {
            ok_ = flown_.playback().fly_to(double(frame) / flown_fps, error_);
            each_frame();
        }
        return frames;
    }

    const std::vector<PanelWindow>& windows() const { return flown_.panel().windows; }
    const std::vector<Placement>&   placements() { return flown_.playback().placements(); }

private:
    std::string       name_;
    bool              ok_ = true;
    std::string       error_;
    Host              host_;
    KeptSurfaces      kept_; // goes before the host unloads the modules
    bench::FlownPanel flown_;
};

// The one panel set up now.
PanelAtMoment* panel_at(const BenchPanel& which, benchmark::State& state)
{
    static std::unique_ptr<PanelAtMoment> current;
    if (current == nullptr || current->name() != which.name) {
        current.reset();
        current = std::make_unique<PanelAtMoment>(which);
    }
    if (!current->ok()) {
        state.SkipWithError(current->error().c_str());
        return nullptr;
    }
    return current.get();
}

void draw_all_changed(benchmark::State& state, const BenchPanel& which)
{
    PanelAtMoment* panel = panel_at(which, state);
    if (panel == nullptr) return;
    std::string error;
    for (auto _ : state) {
        panel->update();
        GaugePictureCache pictures(panel->look()); // new: every gauge is drawn
        for (const PanelWindow& w : panel->windows()) {
            Surface frame = draw_window(w, panel->placements(), pictures, error);
            benchmark::DoNotOptimize(frame.get());
        }
    }
}

// Each window: its background scaled over it, then every element of every
// gauge painted once from its kept surface through the box's transform.
void draw_floor(benchmark::State& state, const BenchPanel& which)
{
    PanelAtMoment* panel = panel_at(which, state);
    if (panel == nullptr) return;
    const RenderOptions look = panel->look();
    struct Gauged {
        const Placement*      placement;
        std::vector<DrawItem> items;
        BitmapLookup          bitmaps;
        double                dial_w, dial_h;
    };
    std::vector<Gauged> gauges;
    for (const Placement& p : panel->placements()) {
        if (p.instance == nullptr) continue;
        const Gauge&  g      = *p.instance->gauge;
        const Module& module = g.module();
        gauges.push_back({&p, g.draw_items(), [&module](uint32_t id) { return module.bitmap(id); },
                          double(g.dial_width()), double(g.dial_height())});
    }
    GaugePictureCache backgrounds(look);
    for (auto _ : state) {
        for (const PanelWindow& w : panel->windows()) {
            Surface       frame(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w.frame_width, w.frame_height));
            const Context cr(cairo_create(frame.get()));
            const double  sx = double(w.frame_width) / w.width, sy = double(w.frame_height) / w.height;
            if (cairo_surface_t* background = backgrounds.background(w)) {
                cairo_save(cr.get());
                cairo_scale(cr.get(), double(w.frame_width) / cairo_image_surface_get_width(background),
                            double(w.frame_height) / cairo_image_surface_get_height(background));
                cairo_set_source_surface(cr.get(), background, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
                cairo_paint(cr.get());
                cairo_restore(cr.get());
            }
            for (const Gauged& g : gauges) {
                const Placement& p = *g.placement;
                if (p.window != &w) continue;
                cairo_save(cr.get());
                cairo_translate(cr.get(), p.x * sx, p.y * sy);
                cairo_scale(cr.get(), p.w * sx / g.dial_w, p.h * sy / g.dial_h);
                draw_gauge(cr.get(), g.items, g.bitmaps, look);
                cairo_restore(cr.get());
            }
            benchmark::DoNotOptimize(frame.get());
        }
    }
}

void draw_unchanged(benchmark::State& state, const BenchPanel& which)
{
    PanelAtMoment* panel = panel_at(which, state);
    if (panel == nullptr) return;
    std::string       error;
    GaugePictureCache pictures(panel->look());
    // One frame of the panel: whether a window had to be drawn.
    const auto frame = [&] {
        panel->update();
        pictures.next_frame(panel->look());
        bool drawn = false;
        for (const PanelWindow& w : panel->windows()) {
            if (!pictures.window_changed(w, panel->placements())) continue;
            benchmark::DoNotOptimize(draw_window(w, panel->placements(), pictures, error).get());
            drawn = true;
        }
        return drawn;
    };
    // The needles' lags come to rest first: only then does a frame show
    // what the one before showed.
    int passes = 0;
    while (frame()) {
        if (++passes == max_settling_passes) {
            state.SkipWithError("the panel does not come to rest");
            return;
        }
    }
    const long long drawn_before = pictures.gauges_drawn();
    for (auto _ : state) frame();
    state.counters["gauges_drawn"] = double(pictures.gauges_drawn() - drawn_before); // 0 where nothing changed
}

// The panel's whole flight, a frame after another; each frame drawn as
// render draws it, or the passes alone. One flight is flown first, outside
// the timing, so that each measured flight finds the pictures kept.
void fly(benchmark::State& state, const BenchPanel& which, bool drawn)
{
    PanelAtMoment* panel = panel_at(which, state);
    if (panel == nullptr) return;
    std::string       error;
    GaugePictureCache pictures(panel->look());
    const auto        frame = [&] {
        if (!drawn) return;
        pictures.next_frame(panel->look());
        for (const PanelWindow& w : panel->windows()) {
            if (!pictures.window_changed(w, panel->placements())) continue;
            benchmark::DoNotOptimize(draw_window(w, panel->placements(), pictures, error).get());
        }
    };
    panel->fly_flight(frame);
    const long long drawn_before = pictures.gauges_drawn();
    long long       frames       = 0;
    for (auto _ : state) frames = panel->fly_flight(frame);
    if (!panel->ok()) state.SkipWithError(panel->error().c_str());
    state.counters["frames"] = double(frames);
    if (drawn && frames > 0)
        state.counters["gauges_drawn"] = double(pictures.gauges_drawn() - drawn_before) /
                                         double(frames * static_cast<long long>(state.iterations()));
}

const bool registered = [] {
    for (const BenchPanel& p : bench_panels) {
        const std::string frame = std::string("frame.") + p.name;
        benchmark::RegisterBenchmark((frame + ".draw").c_str(), draw_all_changed, p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((frame + ".draw@floor").c_str(), draw_floor, p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((frame + ".unchanged").c_str(), draw_unchanged, p)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((frame + ".unchanged@floor").c_str(), draw_all_changed, p)
            ->Unit(benchmark::kMicrosecond);
        // Last of the panel's figures: it leaves the panel at its flight's end.
        benchmark::RegisterBenchmark((frame + ".flown").c_str(), fly, p, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(flights_measured);
        benchmark::RegisterBenchmark((frame + ".flown@floor").c_str(), fly, p, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(flights_measured);
    }
    return true;
}();

} // namespace
