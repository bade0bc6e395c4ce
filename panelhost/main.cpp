// panelhost - stands in for the flight simulator's 2D panel system: loads
// gauge module files, runs their gauges, and shows what they show. The
// commands are in panelhost/commands (commands.h lists them).
#include "panelhost/commands/commands.h"
#include "panelhost/core/platform.h"

int main(int argc, char** argv)
{
    // What it prints is the same bytes on every system, and the modules
    // compute as the simulator has them compute.
    panelhost::platform::use_binary_standard_streams();
    panelhost::platform::use_module_arithmetic();
    return panelhost::run_command(argc, argv);
}
