// render_bench.h - the figures of the whole demo render.
#pragma once

#include "bench/bench_support.h"

namespace bench {

// Registers render.demo/jobs:1 and render.demo/jobs:N.
void register_render_figures();

} // namespace bench
