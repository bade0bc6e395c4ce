// render_options.cpp - the options of `panelhost render` and its usage.
#include "panelhost/commands/render_options.h"

#include <algorithm>
#include <iterator>

namespace panelhost {

const char render_usage[] =
    "usage: panelhost render PANEL_CFG --flight FLIGHT --out DIR [options]\n"
    "\n"
    "Flies FLIGHT against the panel configuration PANEL_CFG and writes one PNG\n"
    "per window and frame: DIR/window00_0000.png, DIR/window00_0001.png, ...\n"
    "\n"
    "  --flight FLIGHT  the flight script (keyframes; see below)\n"
    "  --out DIR        where the frames go (made if missing)\n"
    "  --gauges DIR     the folder of the module files, MODULE.so (default: the\n"
    "                   folder gauges beside PANEL_CFG)\n"
    "  --cwd DIR        the modules' working directory (default: the folder of\n"
    "                   PANEL_CFG; KVX reads kvx.dat from it)\n"
    "  --fps N          frames per second, 1 to 60 (default 4)\n"
    "  --window NN      draw only [WindowNN]\n"
    "  --sheet N        also write DIR/contact_sheet.png: every Nth frame of the\n"
    "                   first window drawn, at half size, four to a row\n"
    "  --max-output MB  the most that the frames and the contact sheet may take,\n"
    "                   in MB of 10^6 bytes, counting each frame at the largest\n"
    "                   its PNG can be (default 4096); a run that may take\n"
    "                   more is refused before it writes anything\n"
    "  --print          after each frame print every gauge as the probe's print\n"
    "                   does, one JSON line each with \"frame\", \"time\" and\n"
    "                   \"module\" added; \"events\" are those its clicks sent\n"
    "  --help           this text\n"
    "\n"
    "Panel configuration (panel.cfg form):\n"
    "  [Window00]\n"
    "  size_mm=560,340                  window size (pixels here)\n"
    "  background_color=16,16,16\n"
    "  gauge00=KVX!select1, 10, 10      module!gauge, x, y[, w[, h]]\n"
    "\n"
    "Flight script:\n"
    "  at SECONDS                       starts a keyframe (times never go back)\n"
    "  set TOKEN_OR_NAME VALUE          variables move linearly between keyframes,\n"
    "                                   never beyond the two values; a value that\n"
    "                                   is not finite (nan, inf) and 32-bit integer\n"
    "                                   variables step at each keyframe\n"
    "  named NAME VALUE                 write a named variable, once\n"
    "  fail KEY on|off                  set or clear a failure, once\n"
    "  click GAUGE X Y                  click window pixel (X, Y) on GAUGE\n"
    "                                   (module!gauge, or gauge; \"quoted\" with spaces)\n"
    "  # comment\n";

namespace {

constexpr int max_output_option = 999999; // MB: the six digits that an option takes

} // namespace

bool parse_int_option(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

bool parse_render_options(const std::vector<std::string>& args, RenderCommandOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        if (a == "--print") {
            o.print = true;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            static const char* const with_value[] = {"--flight", "--out",    "--gauges", "--cwd",
                                                     "--fps",    "--window", "--sheet",  "--max-output"};
            if (std::find(std::begin(with_value), std::end(with_value), a) == std::end(with_value)) {
                error = "render: unknown option " + a + " (see panelhost render --help)";
                return false;
            }
            if (i + 1 >= args.size()) {
                error = "render: " + a + " needs a value";
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--flight") {
                o.flight = v;
            } else if (a == "--out") {
                o.out = v;
            } else if (a == "--gauges") {
                o.gauges = v;
            } else if (a == "--cwd") {
                o.cwd = v;
            } else if (a == "--fps") {
                if (!parse_int_option(v, 1, max_render_fps, o.fps)) {
                    error = "render: --fps must be a whole number 1 to " + std::to_string(max_render_fps) + ", got \"" + v +
                            "\"";
                    return false;
                }
            } else if (a == "--window") {
                if (!parse_int_option(v, 0, 99, o.window)) {
                    error = "render: --window must be a window number 00 to 99, got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--max-output") {
                if (!parse_int_option(v, 1, max_output_option, o.max_output_mb)) {
                    error = "render: --max-output must be a whole number of MB, 1 to " +
                            std::to_string(max_output_option) + ", got \"" + v + "\"";
                    return false;
                }
            } else if (!parse_int_option(v, 1, 100000, o.sheet)) { // --sheet
                error = "render: --sheet must be a whole number from 1, got \"" + v + "\"";
                return false;
            }
        } else if (o.panel.empty()) {
            o.panel = a;
        } else {
            error = "render: more than one panel configuration: " + o.panel + ", " + a;
            return false;
        }
    }
    if (o.panel.empty() || o.flight.empty() || o.out.empty()) {
        error = "render: needs PANEL_CFG, --flight FLIGHT and --out DIR (see panelhost render --help)";
        return false;
    }
    return true;
}

} // namespace panelhost
