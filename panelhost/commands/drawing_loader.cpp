// drawing_loader.cpp - the commands that draw, in the program that starts
// without the drawing library: each loads panelhost_drawing.so from the
// program's own folder on its first use and runs the library's command
// (drawing_library.h). info, vars and a probe without render lines never
// load it.
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/commands/drawing_library.h"
#include "panelhost/commands/render_job.h"
#include "panelhost/commands/sweep.h"
#include "panelhost/core/command_line.h"

namespace panelhost {

namespace {

// The folder of the running program, with its final '/'; empty where the
// system does not say.
std::string program_folder()
{
    std::string   path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// The library's commands, loaded once and kept loaded; null with the reason
// in `error` where it cannot be loaded.
const DrawingCommands* drawing_commands(std::string& error)
{
    static const DrawingCommands* commands = nullptr;
    static std::string            failure;
    if (commands == nullptr && failure.empty()) {
        const std::string path   = program_folder() + drawing_library_file;
        void*             handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        using Entry              = const DrawingCommands* (*)();
        const auto entry =
            handle != nullptr ? reinterpret_cast<Entry>(dlsym(handle, drawing_commands_symbol)) : nullptr;
        if (entry != nullptr) commands = entry();
        if (commands == nullptr) {
            const char* reason = dlerror();
            failure            = "cannot load the drawing library: " + std::string(reason != nullptr ? reason : path);
        }
    }
    error = failure;
    return commands;
}

// Runs the library's command, or says why this panelhost cannot draw.
int run_drawing(const char*                     name, int (*DrawingCommands::*command)(const std::vector<std::string>&),
                const std::vector<std::string>& args)
{
    std::string            error;
    const DrawingCommands* commands = drawing_commands(error);
    if (commands == nullptr) return command_failed(std::string(name) + ": " + error);
    return (commands->*command)(args);
}

} // namespace

int render_command(const std::vector<std::string>& args)
{
    return run_drawing("render", &DrawingCommands::render, args);
}
int serve_command(const std::vector<std::string>& args) { return run_drawing("serve", &DrawingCommands::serve, args); }
int sweep_command(const std::vector<std::string>& args) { return run_drawing("sweep", &DrawingCommands::sweep, args); }

GaugeRenderer gauge_renderer()
{
    // The probe's render line loads the library when it first draws.
    return [](const Gauge& gauge, bool panel_lights, bool overlay, const std::string& path, std::string& error) {
        static GaugeRenderer draw;
        if (!draw) {
            const DrawingCommands* commands = drawing_commands(error);
            if (commands == nullptr) return false;
            draw = commands->gauge_renderer();
        }
        return draw(gauge, panel_lights, overlay, path, error);
    };
}

} // namespace panelhost
