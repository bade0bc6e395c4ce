// probe_run.h - runs the built `panelhost` on a script and collects what it
// printed, for the tests of this folder.
#pragma once

#include <string>
#include <vector>

#include "panelhost/json.h"
#include "tests/support/probe_runner.h"

namespace probe_test {

// A run of panelhost as the shared runner collects it, its standard error
// without a trailing newline.
using Run = test_support::Result;

// Environment of the test: the source tree, the fixture module file.
using test_support::source_dir;
std::string fixture_module(); // GAUGES_DIR/fixture.so

// A fresh empty folder under the system's temporary folder, removed when
// the test program ends.
std::string make_temp_dir();

// Writes `script` into script.txt of a fresh folder and runs
// `panelhost probe MODULE [ARGS] script.txt` from that folder. `folder`
// receives the folder, for tests that look at files written there.
Run probe(const std::string& module, const std::string& script, const std::vector<std::string>& args = {},
          std::string* folder = nullptr);

// Runs `panelhost WORDS...` from the folder given.
Run panelhost(const std::vector<std::string>& words, const std::string& folder);

// The element of a printed gauge at position `pos`.
const panelhost::Json& element(const panelhost::Json& line, std::size_t pos);

// The numbers of a JSON array.
std::vector<double> numbers(const panelhost::Json& array);

} // namespace probe_test
