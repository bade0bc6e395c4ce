// kvx_bench.cpp - KVX's load of a full kvx.dat (100 airfields of 50 points,
// each point a name, a latitude and a longitude line), made here, against
// the floor of reading the same file's lines with fgets and nothing else.
//
//   kvx.load          load_reporting_points() from the working directory
//   kvx.load@floor    fopen, fgets of every line into a 100-byte buffer, fclose
#include "bench/kvx_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "kvx/reporting_file.h"
#include "panelhost/core/working_directory.h"

namespace bench {

namespace {

constexpr int line_buffer = 100; // what the loader reads a line into

// A full file: every airfield and every point that the tables hold.
void write_full_file(const std::filesystem::path& file)
{
    std::ofstream out(file);
    out << "; every airfield and point that KVX holds\n";
    char line[64];
    for (int a = 0; a < kvx::max_airfields; ++a) {
        std::snprintf(line, sizeof line, "A:E%03d airfield %d\n", a, a);
        out << line;
        for (int p = 0; p < kvx::max_points; ++p) {
            std::snprintf(line, sizeof line, "POINT %02d OF %03d\n%.4f\n%.4f\n", p, a, 47.0 + a * 0.05 + p * 0.001,
                          -(6.0 + a * 0.08 + p * 0.002));
            out << line;
        }
    }
    if (!out) fail("cannot write " + file.string());
}

} // namespace

void register_kvx_figures()
{
    auto folder = std::make_shared<TempFolder>();
    write_full_file(folder->path() / "kvx.dat");
    benchmark::RegisterBenchmark("kvx.load", [folder](benchmark::State& state) {
        panelhost::WorkingDirectory here;
        std::error_code             ec;
        if (!here.enter(folder->path(), ec)) state.SkipWithError(ec.message().c_str());
        for (auto _ : state) kvx::load_reporting_points();
        if (kvx::last_airfield != kvx::max_airfields - 1 ||
            kvx::last_point[kvx::max_airfields - 1] != kvx::max_points - 1)
            state.SkipWithError("the file did not fill the tables");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("kvx.load@floor", [folder](benchmark::State& state) {
        const std::string file = (folder->path() / "kvx.dat").string();
        char              line[line_buffer];
        for (auto _ : state) {
            std::FILE* in = std::fopen(file.c_str(), "r");
            if (in == nullptr) {
                state.SkipWithError("cannot open kvx.dat");
                break;
            }
            while (std::fgets(line, sizeof line, in) != nullptr) benchmark::DoNotOptimize(line);
            std::fclose(in);
        }
    })->Unit(benchmark::kMicrosecond);
}

} // namespace bench
