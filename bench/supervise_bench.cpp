// supervise_bench.cpp - what the supervisor costs a run: a command that
// ends at once, run supervised (the page, the child process, its end and
// the wait), against a bare child process that ends at once. What it costs
// each call into a module is in the update/ figures, whose passes mark
// every call (module_bench.cpp).
//
//   supervised.run         supervised() of a command that ends at once
//   supervised.run@floor   fork, _exit and waitpid alone
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "panelhost/core/supervisor.h"

namespace {

void supervised_run(benchmark::State& state)
{
    for (auto _ : state) {
        // The child ends here rather than go back into the benchmark.
        const int status = panelhost::supervised(
            [] {
                std::fflush(nullptr);
                _exit(0);
                return 0;
            },
            panelhost::default_call_timeout_seconds);
        benchmark::DoNotOptimize(status);
    }
}

void bare_child(benchmark::State& state)
{
    for (auto _ : state) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) _exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        benchmark::DoNotOptimize(status);
    }
}

} // namespace

BENCHMARK(supervised_run)->Name("supervised.run")->Unit(benchmark::kMicrosecond);
BENCHMARK(bare_child)->Name("supervised.run@floor")->Unit(benchmark::kMicrosecond);
