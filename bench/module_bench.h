// module_bench.h - the figures of the modules' callbacks and update passes.
#pragma once

#include "bench/bench_support.h"

namespace bench {

// Registers update/... and callback/... for every gauge of the panel.
void register_module_figures(FlownPanel& panel);

} // namespace bench
