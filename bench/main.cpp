// main.cpp - panel_bench: the benchmark suite in one program. The demo and
// helicopter panels are loaded once, on one host, and flown to a moment of
// their flights where every instrument has something to show; the figures
// are registered on them and run as Google Benchmark runs them (its
// --benchmark_* options). Figures that others register statically with
// BENCHMARK(...) run in the same run.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/kvx_bench.h"
#include "bench/module_bench.h"
#include "bench/png_bench.h"
#include "bench/render_bench.h"

namespace {

constexpr double demo_moment = 14.0; // s into the demo flight: the attitude director powered, a point selected
constexpr double heli_moment = 60.0; // s into the helicopter's flight: climbing in the right turn

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    panelhost::Host   host;
    bench::FlownPanel demo(host, "demo");
    bench::FlownPanel heli(host, "heli");
    demo.fly_to(demo_moment);
    heli.fly_to(heli_moment);
    bench::register_module_figures(demo);
    bench::register_module_figures(heli);
    bench::register_png_figures("demo", demo, demo_moment);
    bench::register_png_figures("heli", heli, heli_moment);
    bench::register_kvx_figures();
    bench::register_render_figures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
