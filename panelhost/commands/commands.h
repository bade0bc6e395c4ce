// commands.h - the commands of panelhost, dispatched from one table.
//
//   panelhost probe MODULE_FILE [--cwd DIR] [SCRIPT]      run a script against one module
//   panelhost render PANEL_CFG --flight FLIGHT --out DIR  fly a flight against a panel, write frames
//   panelhost info MODULE_FILE [--areas]                  the module's gauges, resources or click areas
//   panelhost serve PANEL_CFG [--flight FLIGHT] [--port N] the panel live in a web browser
//   panelhost vars [WORD] [--module MODULE_FILE]          the variables, failure keys and knob events
//   panelhost sweep MODULE_FILE GAUGE VARIABLE FROM TO STEPS --out DIR   a gauge across a variable's range
//
// Every failure prints "panelhost: message" on standard error and ends with
// usage_error_status (2) for a wrong command line, run_failed_status (1) for
// a run that is refused or fails (command_line.h).
#pragma once

#include <string>
#include <vector>

#include "panelhost/core/probe.h"

namespace panelhost {

// The whole command line: argv[1] names the command, the rest are its words.
int run_command(int argc, char** argv);

int info_command(const std::vector<std::string>& args);
int vars_command(const std::vector<std::string>& args);
int serve_command(const std::vector<std::string>& args); // serve.cpp

// What the probe's render line draws with: the gauge's picture, with its
// overlay where the line asks, where the build has the drawing library
// (drawing.cpp); none where it has not
// (without_drawing.cpp, which also gives the render command that says so).
GaugeRenderer gauge_renderer();

} // namespace panelhost
