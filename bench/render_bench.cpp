// render_bench.cpp - whole renders, `panelhost render` in this process,
// into a temporary folder: the 225 frames of the demo flight with one PNG
// encoder and with one for each CPU, and the 761 of the helicopter's flight
// likewise: with one job the gauges are drawn on the command's thread, with
// N on N threads at once (at most 8). The counter "frames" lets the table
// give the time of a frame.
//
//   render.demo/jobs:1
//   render.demo/jobs:N      N = the CPUs this process may run on
//   render.heli/jobs:1
//   render.heli/jobs:N
#include "bench/render_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panelhost/commands/render_job.h"
#include "panelhost/output/frame_encoder_pool.h"

namespace bench {

namespace {

struct RenderedPanel {
    // clang-format off
    const char* name;  // the folder under panels/
    int frames;        // of its flight at 4 fps
    // clang-format on
};
constexpr RenderedPanel demo_render      = {"demo", 225}; // 0 to 56 s
constexpr RenderedPanel heli_render      = {"heli", 761}; // 0 to 190 s
constexpr int           renders_measured = 3;

void render_panel(benchmark::State& state, const RenderedPanel& panel, int jobs)
{
    const std::string demo = panel_folder(panel.name).string();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const TempFolder out;
            // clang-format off
            const std::vector<std::string> args = {demo + "/panel.cfg", "--gauges", gauges_folder().string(),
                                                   "--flight", demo + "/flight.txt", "--out", out.path().string(),
                                                   "--jobs", std::to_string(jobs)};
            // clang-format on
            state.ResumeTiming();
            if (panelhost::render_command(args) != 0) state.SkipWithError("the render failed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = panel.frames;
}

} // namespace

void register_render_figures()
{
    const int cpus = panelhost::available_cpus();
    for (const RenderedPanel* panel : {&demo_render, &heli_render}) {
        for (const int jobs : {1, cpus}) {
            benchmark::RegisterBenchmark(
                (std::string("render.") + panel->name + "/jobs:" + std::to_string(jobs)).c_str(),
                [panel, jobs](benchmark::State& state) { render_panel(state, *panel, jobs); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(renders_measured);
            if (cpus == 1) break;
        }
    }
}

} // namespace bench
