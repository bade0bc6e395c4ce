// flight_a_probe.h - what the tests of the air-data instruments, the clock
// and the radio altimeter share: runs of `panelhost probe` on the built
// QR410_Instruments module, and the prints and pictures they leave.
#pragma once

#include "tests/support/picture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/core/json.h"
#include "tests/support/probe_runner.h"

namespace flight_a_test {

using panelhost::Json;

// Runs the script against the built module from `folder` (empty: anywhere);
// every line it prints must be JSON.
test_support::Result probe(const std::string& script, const std::filesystem::path& folder = {});

// The prints of a script that must run to its end.
std::vector<Json> prints(const std::string& script);

// The one print of a script that must run to its end.
Json print_of(const std::string& script);

// `line` n times, each on a line of its own.
std::string repeated(const std::string& line, int n);

// An element of a print by its position, and its first value or drawn angle.
const Json& element(const Json& print, int pos);
double value(const Json& print, int pos, int slot = 0);
double angle(const Json& print, int pos);

// A picture the probe drew, read back.
using Png = test_support::Picture;

} // namespace flight_a_test
