// kvx_bench.h - the figures of KVX's reporting-point file.
#pragma once

#include "bench/bench_support.h"

namespace bench {

// Registers kvx.load and kvx.load@floor on a full file of its own.
void register_kvx_figures();

} // namespace bench
