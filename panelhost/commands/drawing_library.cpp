// drawing_library.cpp - the entry point of the drawing library: the
// commands that draw, for the program that loads it (drawing_library.h).
#include "panelhost/commands/drawing_library.h"

#include "panelhost/commands/commands.h"
#include "panelhost/commands/render_job.h"
#include "panelhost/commands/sweep.h"

extern "C" const panelhost::DrawingCommands* panelhost_drawing_commands()
{
    static const panelhost::DrawingCommands commands{panelhost::render_command, panelhost::serve_command,
                                                     panelhost::sweep_command, panelhost::gauge_renderer};
    return &commands;
}
