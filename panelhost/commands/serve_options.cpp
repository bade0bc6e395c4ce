// serve_options.cpp - the options of `panelhost serve` and its usage.
#include "panelhost/commands/serve_options.h"

#include "panelhost/commands/render_options.h"
#include "panelhost/core/nearest.h"

namespace panelhost {

// Turns the words after "serve" into a ServeCommandOptions and holds the text that --help prints.
// parse_serve_options goes through the words once, from left to right, and stops at the first
// error or at --help, so that words further right are then not looked at. Its numbers are read by
// parse_int_option, which comes from the render options. The usage text spells out its limits and
// defaults, so a change to max_serve_fps, default_serve_fps or default_serve_port in the header
// has to be repeated here.
const char serve_usage[] =
    "usage: panelhost serve PANEL_CFG [--flight FLIGHT] [--gauges DIR] [--cwd DIR] [--port N] [options]\n"
    "\n"
    "Runs the panel live and shows it in a web browser: the windows as they are\n"
    "drawn, clicks on the gauges, every variable, the named variables, the\n"
    "failures, day and night, the flight and the event log. It prints the\n"
    "address to open. The same actions are plain HTTP calls with JSON (see the\n"
    "README). Stop it with Ctrl-C.\n"
    "\n"
    "  --flight FLIGHT  a flight script (as for render) that plays in a loop;\n"
    "                   without one the variables hold what you set\n"
    "  --gauges DIR     the folder of the module files, MODULE.so (default: the\n"
    "                   folder gauges beside PANEL_CFG)\n"
    "  --cwd DIR        the modules' working directory (default: the folder of\n"
    "                   PANEL_CFG; KVX reads kvx.dat from it)\n"
    "  --port N         the port, 0 to 65535 (default 8410; 0 takes a free one)\n"
    "  --fps N          frames per second, 1 to 60 (default 30); a playing\n"
    "                   flight moves 1/N s a frame, as render --fps N does\n"
    "  --paused         the flight waits at its start until play or step\n"
    "  --bind ADDRESS   listen on ADDRESS instead of 127.0.0.1; anyone who can\n"
    "                   reach it can then drive the panel\n"
    "  --help           this text\n";

bool parse_serve_options(const std::vector<std::string>& args, ServeCommandOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns before the check for PANEL_CFG, so that help needs no panel; serve_command tests
        // o.help before it uses the other options.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        if (a == "--paused") {
            o.paused = true;
            continue;
        }
        // A lone "-" is taken as the panel's name. A panel file whose name starts with a dash has
        // to be given with its folder, as "./-name".
        if (a.size() > 1 && a[0] == '-') {
            // The options that take a value. A new one needs a branch below as well as its place
            // here: the last branch has no name test and would read its value as --fps.
            const bool known =
                a == "--flight" || a == "--gauges" || a == "--cwd" || a == "--port" || a == "--fps" || a == "--bind";
            if (!known) {
                error = "serve: unknown option " + a +
                        did_you_mean(
                            a, {"--flight", "--gauges", "--cwd", "--port", "--fps", "--bind", "--paused", "--help"}) +
                        " (see panelhost serve --help)";
                return false;
            }
            if (i + 1 >= args.size()) {
                error = "serve: " + a + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: in "--flight --paused" the flight
            // is "--paused". An option given twice keeps the later value.
            const std::string& v = args[++i];
            if (a == "--flight") {
                o.flight = v;
            } else if (a == "--gauges") {
                o.gauges = v;
            } else if (a == "--cwd") {
                o.cwd = v;
            } else if (a == "--bind") {
                if (v.empty()) {
                    error = "serve: --bind needs an address";
                    return false;
                }
                o.address = v;
            } else if (a == "--port") {
                // Digits alone count, so "+80" is refused, as is 65536.
                if (!parse_int_option(v, 0, 65535, o.port)) {
                    error = "serve: --port must be a whole number 0 to 65535, got \"" + v + "\"";
                    return false;
                }
            } else if (!parse_int_option(v, 1, max_serve_fps, o.fps)) { // --fps
                error =
                    "serve: --fps must be a whole number 1 to " + std::to_string(max_serve_fps) + ", got \"" + v + "\"";
                return false;
            }
        } else if (o.panel.empty()) {
            o.panel = a;
        } else {
            error = "serve: more than one panel configuration: " + o.panel + ", " + a;
            return false;
        }
    }
    if (o.panel.empty()) {
        error = "serve: needs PANEL_CFG (see panelhost serve --help)";
        return false;
    }
    return true;
}

} // namespace panelhost
