// render_bench.cpp - the whole demo render, `panelhost render` in this
// process, into a temporary folder: the 225 frames of the demo flight with
// one PNG encoder and with one for each CPU. The counter "frames" lets the
// table give the time of a frame.
//
//   render.demo/jobs:1
//   render.demo/jobs:N      N = the CPUs this process may run on
#include "bench/render_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panelhost/commands/render_job.h"
#include "panelhost/output/frame_encoder_pool.h"

namespace bench {

namespace {

constexpr int demo_frames = 225; // 0 to 56 s at 4 fps
constexpr int renders_measured = 3;

void render_demo(benchmark::State& state, int jobs)
{
    const std::string demo = panel_folder("demo").string();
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
    state.counters["frames"] = demo_frames;
}

} // namespace

void register_render_figures()
{
    const int cpus = panelhost::available_cpus();
    for (const int jobs : {1, cpus}) {
        benchmark::RegisterBenchmark(("render.demo/jobs:" + std::to_string(jobs)).c_str(),
                                     [jobs](benchmark::State& state) { render_demo(state, jobs); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(renders_measured);
        if (cpus == 1) break;
    }
}

} // namespace bench
