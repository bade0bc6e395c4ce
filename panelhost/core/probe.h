// probe.h - `panelhost probe`: runs a script against one module and prints
// what its gauges show.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace panelhost {

class Gauge;

// What the script's `render GAUGE FILE.png [--overlay]` does: draws the
// gauge as its latest pass left it, at its dial size, into a PNG file, with
// its box and click areas over it for --overlay; false with a message. The drawing library gives one
// (panelhost/draw/png.h); a build without it passes none, and such a line fails.
using GaugeRenderer = std::function<bool(const Gauge& gauge, bool panel_lights, bool overlay, const std::string& path,
                                         std::string& error)>;

// args are the words after "probe". Prints JSON lines on stdout, errors as
// "panelhost: FILE:LINE: message" on stderr; returns non-zero on any error.
// With --cwd it works in that folder and goes back before it returns.
int probe_command(const std::vector<std::string>& args, const GaugeRenderer& render);

} // namespace panelhost
