// module_usage.h - what a module's gauges use of the host's catalogue: the
// variables that their records name and their callbacks look up, the
// failure keys that their failure lists name, the event ids that their
// click areas send and the variables they register by name.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "panelhost/core/host.h"

namespace panelhost {

// The tokens that a gauge's element records name for their slots.
std::set<int32_t> record_tokens(const GAUGEHDR& header);

// The keys that a gauge's failure lists name.
std::set<int32_t> failure_keys(const GAUGEHDR& header);

struct ModuleUsage {
    std::set<int32_t>        record_tokens;   // named by the element records
    std::set<int32_t>        looked_up;       // looked up by the callbacks
    std::set<int32_t>        failure_keys;    // named by the failure lists
    std::set<uint32_t>       events;          // sent by click areas without a callback
    std::vector<std::string> named_variables; // registered by name while the gauges were installed
};

// Installs each of the module's gauges in turn, runs `passes` update passes
// with every catalogue variable at 0 and as many with every one at 1, and
// removes it again, keeping every lookup on the way. The host must be one
// for this alone: it keeps its lookups and the variables it set.
ModuleUsage module_usage(Host& host, Module& module, int passes);

} // namespace panelhost
