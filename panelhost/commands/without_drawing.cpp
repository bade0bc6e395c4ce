// without_drawing.cpp - the commands that draw, in a build without the
// drawing library (the Windows build): the probe runs every line but
// render, which fails with its line; the render, serve and sweep commands say that
// this panelhost cannot draw.
#include "panelhost/commands/commands.h"
#include "panelhost/commands/render_job.h"
#include "panelhost/commands/sweep.h"
#include "panelhost/core/command_line.h"

namespace panelhost {

GaugeRenderer gauge_renderer() { return nullptr; }

int render_command(const std::vector<std::string>&) { return command_failed("render: this panelhost cannot draw"); }
int serve_command(const std::vector<std::string>&) { return command_failed("serve: this panelhost cannot draw"); }
int sweep_command(const std::vector<std::string>&) { return command_failed("sweep: this panelhost cannot draw"); }

} // namespace panelhost
