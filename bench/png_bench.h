// png_bench.h - the figures of PNG encoding.
#pragma once

#include <string>

#include "bench/bench_support.h"

namespace bench {

// Registers the png figures (png_bench.cpp) for the panel's first window
// as it shows at `seconds` into its flight, where the panel is now, and a
// quarter second later; the panel is flown back to `seconds`.
void register_png_figures(const std::string& panel, FlownPanel& flown, double seconds);

} // namespace bench
