// drawing_library.h - the commands that draw, as the drawing library
// (panelhost_drawing.so, beside the program) hands them to panelhost. The
// program starts without cairo, FreeType, fontconfig and libwebp, and loads
// the library only when a command draws: render, serve, sweep and the
// probe's render line (drawing_loader.cpp). The library takes the host's
// core and panel from the program itself, which exports them, so that both
// share one supervisor, one set of variables and one module loader.
#pragma once

#include <string>
#include <vector>

#include "panelhost/core/probe.h"

namespace panelhost {

struct DrawingCommands {
    int (*render)(const std::vector<std::string>& args);
    int (*serve)(const std::vector<std::string>& args);
    int (*sweep)(const std::vector<std::string>& args);
    GaugeRenderer (*gauge_renderer)();
};

inline constexpr char drawing_library_file[]    = "panelhost_drawing.so"; // in the program's own folder
inline constexpr char drawing_commands_symbol[] = "panelhost_drawing_commands";

} // namespace panelhost

// The library's one exported symbol: its commands.
extern "C" const panelhost::DrawingCommands* panelhost_drawing_commands();
