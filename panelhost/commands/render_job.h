// render_job.h - `panelhost render`: flies a flight script against a panel
// configuration and writes the frames.
#pragma once

#include <string>
#include <vector>

namespace panelhost {

// args are the words after "render". Prints "panelhost: ..." on stderr and
// returns non-zero on any error; 0 when every frame was written. It works in
// the modules' folder (--cwd) and goes back before it returns.
int render_command(const std::vector<std::string>& args);

} // namespace panelhost
