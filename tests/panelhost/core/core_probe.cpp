// core_probe - `panelhost probe` on the host's core alone, linked without
// any drawing library, as a build for a platform without them would make it.
//
//   core_probe MODULE_FILE [--cwd DIR] [SCRIPT]
#include <string>
#include <vector>

#include "panelhost/core/platform.h"
#include "panelhost/core/probe.h"

int main(int argc, char** argv)
{
    panelhost::platform::use_binary_standard_streams();
    panelhost::platform::use_module_arithmetic();
    return panelhost::probe_command(std::vector<std::string>(argv + 1, argv + argc), nullptr);
}
