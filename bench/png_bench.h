// png_bench.h - the figures of PNG encoding.
#pragma once

#include <string>

#include "bench/bench_support.h"

namespace bench {

// Registers png.encode/PANEL with its floor and png.encode_small/PANEL for
// the panel's first window as it shows now.
void register_png_figures(const std::string& panel, const FlownPanel& flown);

} // namespace bench
