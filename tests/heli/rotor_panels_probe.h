// rotor_panels_probe.h - what the probe and drawing tests of the rotor
// tachometer, the outside-air-temperature readout and the marker lamps
// share: runs of `panelhost probe` on the built QR410_Instruments module and
// the prints they leave.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "panelhost/core/json.h"
#include "tests/support/probe_runner.h"

namespace rotor_panels_test {

using panelhost::Json;
using test_support::Result;

// Runs the script; every line it prints must be JSON.
inline Result probe(const std::string& script)
{
    Result run = test_support::run_panelhost({"probe", test_support::module_file("QR410_Instruments")}, {.script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

// The prints of a script that must run to its end.
inline std::vector<Json> prints_of(const std::string& script, std::size_t expected)
{
    const Result run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), expected) << run.err;
    return run.lines;
}

inline Json print_of(const std::string& script)
{
    const std::vector<Json> lines = prints_of(script, 1);
    return lines.empty() ? Json{} : lines.back();
}

inline const Json& element(const Json& print, std::size_t pos) { return print["elements"][pos]; }

inline std::string repeated(const std::string& line, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// "\xC2\xB0" is the degree sign as the host prints it, in UTF-8.
inline const std::string degrees = "\xC2\xB0";

// Values that are not numbers or beyond any range.
inline const char* const unsound_values[] = {"nan", "inf", "-inf", "1e300", "-1e300"};

} // namespace rotor_panels_test
