// probe_client.h - runs `panelhost probe` on the built KVX module, and what
// the KVX tests read from its prints.
#pragma once

#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace kvx_test {

using panelhost::Json;
using ProbeRun = test_support::Result;
using test_support::source_dir;
using test_support::TempFolder;

// Runs the script against $GAUGES_DIR/KVX.so with `--cwd folder`; the
// script stands outside the folder, so that nothing but what the test
// writes is in the module's working directory. A printed line that is not
// JSON is added to `err` and makes the status -1.
ProbeRun run_probe(const TempFolder& folder, const std::string& script);

// Script values for an aircraft position in degrees, longitude positive
// east as the simulator gives it.
std::string set_position(double lat_deg, double lon_east_deg);

// The texts of the string elements of one printed gauge, in drawing order.
std::vector<std::string> texts(const Json& print);

} // namespace kvx_test
