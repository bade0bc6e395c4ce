// command_line.h - what every panelhost command shares on its command line.
#pragma once

#include <string>
#include <vector>

namespace panelhost {

// Prints "panelhost: MESSAGE" on standard error, escaped (message.h);
// returns the failing status 1.
int command_failed(const std::string& message);

// The arguments ask for the command's help (--help or -h).
bool wants_help(const std::vector<std::string>& args);

} // namespace panelhost
