// panelhost - stands in for the flight simulator's 2D panel system: loads
// gauge module files, runs their gauges, and shows what they show. The
// commands are in panelhost/commands (commands.h lists them).
#include "panelhost/commands/commands.h"

int main(int argc, char** argv) { return panelhost::run_command(argc, argv); }
