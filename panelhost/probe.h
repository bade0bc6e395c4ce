// probe.h - `panelhost probe`: runs a script against one module and prints
// what its gauges show.
#pragma once

#include <string>
#include <vector>

namespace panelhost {

// args are the words after "probe". Prints JSON lines on stdout, errors as
// "panelhost: FILE:LINE: message" on stderr; returns non-zero on any error.
int probe_command(const std::vector<std::string>& args);

} // namespace panelhost
