// heli_probe.h - what the helicopter's probe tests share: runs of
// `panelhost probe` on the built QR410_Instruments module, the prints they
// leave, and the parts of a printed gauge the tests look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/core/json.h"
#include "tests/heli/heli_flags.h"
#include "tests/support/probe_runner.h"

namespace heli_test {

using panelhost::Json;
using test_support::element;

// Runs the script against the built module from `folder` (empty: anywhere).
// Every line it prints must be JSON, and standard error must carry no
// sanitizer report.
test_support::Result probe(const std::string& script, const std::filesystem::path& folder = {});

// The prints of a script that must run to its end; with `count`, exactly
// that many (missing ones are null, so that a test can go on reading).
std::vector<Json> prints(const std::string& script);
std::vector<Json> prints(const std::string& script, std::size_t count);

// The one print of a script that must run to its end.
Json print_of(const std::string& script);

// `text` n times over.
std::string repeated(const std::string& text, int n);

// A printed element's value in a slot, its drawn angle, whether it is
// hidden, and the picture an icon shows.
double value(const Json& print, std::size_t pos, std::size_t slot = 0);
double angle(const Json& print, std::size_t pos);
bool   hidden(const Json& print, std::size_t pos);
double picture(const Json& print, std::size_t pos);

// The events a print lists, in order.
std::vector<double> events(const Json& print);

// What `clicks` clicks on an area that sends `event` leave in the events: the
// event that many times, and nothing for a negative event (no area took them).
std::vector<double> sent(int64_t event, int clicks = 1);

// An element of a printed chain: its kind as printed and its image flags.
struct ChainRow {
    const char* kind;
    uint32_t    flags;
};

// The print shows exactly these elements, in this order.
void expect_chain(const Json& print, const std::vector<ChainRow>& rows);

} // namespace heli_test
