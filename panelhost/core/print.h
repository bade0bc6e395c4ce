// print.h - a gauge as the probe's `print` shows it: one JSON object on one
// line,
//
//     {"gauge": NAME, "elements": [...], "events": [...]}
//
// with each element in drawing order: "pos", "kind", "flags", "hidden",
// "values", the kind's own member ("angle" for needles, "text" for strings,
// "picture" for icons, "fraction" for moving images), "failure", "bitmap"
// (the record's bitmap id, null for none) and "reads" (the variables that
// the record names, by catalogue name).
// "events" are the event ids given, those received since the last print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/core/gauge.h"
#include "panelhost/core/json.h"

namespace panelhost {

// Writes the members "gauge", "elements" and "events" into the object that
// the writer has open, so that a caller may put members of its own first.
void write_gauge_members(JsonWriter& json, const Gauge& gauge, const std::vector<uint32_t>& events);

// The whole object, without a newline.
std::string print_gauge(const Gauge& gauge, const std::vector<uint32_t>& events);

} // namespace panelhost
