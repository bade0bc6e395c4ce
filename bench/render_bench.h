// render_bench.h - the figures of the whole demo render.
#pragma once

#include "bench/bench_support.h"

namespace bench {

// Registers render.demo/jobs:1, render.demo/jobs:N and the same of render.heli.
void register_render_figures();

} // namespace bench
