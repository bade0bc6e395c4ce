// serve_bench.cpp - what a frame of the live panel (`panelhost serve`)
// costs, beside the least it could cost. The helicopter panel
// (panels/heli), all 22 gauges in one window:
//
//   serve.heli.idle            a frame of the panel without a flight, at
//                              rest: every gauge updated and found to show
//                              what it showed, nothing drawn or compared
//   serve.heli.idle@floor      every gauge's update pass and draw list,
//                              what a frame must do to find that nothing changed
//   serve.heli.flying          a frame of the panel flying its flight: the
//                              gauges that changed drawn, the window drawn
//                              again and the tiles under them compared
//   serve.heli.flying@floor    the same frames' update passes and draw lists
//                              alone, before any pixel
//
// The live panel is opened outside the timing, and run until its needles
// rest (idle) or through its first frames (flying), so that its bitmaps
// are converted and its first whole frame is drawn before the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "panelhost/serve/live_panel.h"

namespace {

namespace fs = std::filesystem;
using namespace panelhost;

constexpr int max_settling_frames = 10000; // a panel at rest changes nothing within this many frames
constexpr int flying_lead_frames  = 30;    // frames run before the flying figure's timing
constexpr int serve_fps           = 30;    // serve's default

LivePanelSettings heli_settings(bool flying)
{
    const fs::path    folder = bench::panel_folder("heli");
    LivePanelSettings s;
    s.panel = (folder / "panel.cfg").string();
    if (flying) s.flight = (folder / "flight.txt").string();
    s.gauges = bench::gauges_folder().string();
    s.fps    = serve_fps;
    return s;
}

bool changed(const LiveFrame& frame)
{
    for (const TileMarks& marks : frame.changed)
        for (const uint8_t m : marks)
            if (m != 0) return true;
    return false;
}

void serve_frames(benchmark::State& state, bool flying)
{
    LivePanel   panel(heli_settings(flying));
    std::string error;
    if (!panel.open(error)) return state.SkipWithError(error.c_str());
    LiveFrame frame;
    for (int n = 0; n < (flying ? flying_lead_frames : max_settling_frames); ++n) {
        if (!panel.run_frame(frame, error)) return state.SkipWithError(error.c_str());
        if (!flying && n > 0 && !changed(frame)) break;
    }
    long long frames_changed = 0;
    for (auto _ : state) {
        if (!panel.run_frame(frame, error)) return state.SkipWithError(error.c_str());
        frames_changed += changed(frame);
    }
    state.counters["frames_changed"] = double(frames_changed); // 0 for a panel at rest
}

// Each frame: the flight moved on (or held at its start), every gauge
// updated and its draw list taken, nothing drawn. The flight is flown from
// its first frames on and comes round, as the live panel flies it.
void serve_floor(benchmark::State& state, bool flying)
{
    Host              host;
    bench::FlownPanel heli(host, "heli");
    double            t = 0.0;
    for (auto _ : state) {
        heli.fly_to(t);
        if (flying) t += 1.0 / serve_fps;
        if (t > heli.flight_end()) { // round again, as the live panel's flight does
            heli.playback().rewind();
            t = 0.0;
        }
        for (const PanelInstance& i : heli.playback().instances()) benchmark::DoNotOptimize(i.gauge->draw_items());
    }
}

const bool registered = [] {
    for (const bool flying : {false, true}) {
        const std::string name = std::string("serve.heli.") + (flying ? "flying" : "idle");
        benchmark::RegisterBenchmark(name.c_str(), serve_frames, flying)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "@floor").c_str(), serve_floor, flying)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
