// render_options.cpp - the options of `panelhost render` and its usage.
#include "panelhost/commands/render_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "panelhost/core/json.h"
#include "panelhost/core/nearest.h"
#include "panelhost/output/frame_encoder_pool.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

const char render_usage[] =
    "usage: panelhost render PANEL_CFG --flight FLIGHT --out DIR [options]\n"
    "\n"
    "Flies FLIGHT against the panel configuration PANEL_CFG, as it stands in\n"
    "its aircraft's panel folder, and writes one PNG per window and frame:\n"
    "DIR/window00_0000.png, ..., and DIR/vcockpit01_0000.png, ... for the\n"
    "virtual cockpits' textures. Before it writes, it removes what an earlier\n"
    "run left in DIR (windowNN_NNNN.png, vcockpitNN_NNNN.png, contact_sheet.png)\n"
    "and the --animation file, and says how many; nothing else in DIR is\n"
    "touched.\n"
    "\n"
    "  --flight FLIGHT  the flight script (keyframes; see below)\n"
    "  --out DIR        where the frames go (made if missing)\n"
    "  --gauges DIR     the folder of the module files, MODULE.so (default: the\n"
    "                   folder gauges beside PANEL_CFG)\n"
    "  --cwd DIR        the modules' working directory (default: the folder of\n"
    "                   PANEL_CFG; KVX reads kvx.dat from it)\n"
    "  --fps N          frames per second, 1 to 60 (default 4)\n"
    "  --rate N         update passes per second, 1 to 1000 (default 18, as the\n"
    "                   simulator updates its panels): pass k runs at k / N s\n"
    "                   with the flight as it stands then, and each smoothed\n"
    "                   needle moves once a pass, whatever --fps is. A frame\n"
    "                   shows the panel as the latest pass at or before its\n"
    "                   time left it; what the flight does after that pass\n"
    "                   shows from the next pass on\n"
    "  --settle SECONDS run SECONDS of passes (0 to 600) with the flight as it\n"
    "                   stands at 0 s before the first frame, so that lamps and\n"
    "                   needles start settled (default 0)\n"
    "  --window NN      draw only [WindowNN]\n"
    "  --vcockpit NN    draw only [VcockpitNN] (with --window: both)\n"
    "  --width PIXELS   draw the first window drawn PIXELS wide, the others at\n"
    "                   the same scale (default: one panel unit, one pixel)\n"
    "  --scale FACTOR   draw the windows FACTOR times their units, 0.01 to 16;\n"
    "                   virtual cockpits keep their pixel_size either way\n"
    "  --strict         stop at the first warning, as at an error\n"
    "  --sheet N        also write DIR/contact_sheet.png: every Nth frame and the\n"
    "                   last, at half size, four to a row, each frame with every\n"
    "                   window drawn side by side in the order of the panel\n"
    "  --animation FILE also write the flight as one animation, its windows side\n"
    "                   by side as on the sheet, each frame shown 1/fps s:\n"
    "                   FILE.webp an animated WebP (lossless); FILE.mp4 or\n"
    "                   FILE.webm through ffmpeg, where it is installed\n"
    "  --max-output MB  the most that the frames and the contact sheet may take,\n"
    "                   in MB of 10^6 bytes, counting each frame at the largest\n"
    "                   its PNG can be (default 4096); a run that may take\n"
    "                   more is refused before it writes anything\n"
    "  --overlay        outline each gauge's box (magenta, labelled module!gauge)\n"
    "                   and each of its click areas (cyan, labelled with the\n"
    "                   event id it sends or 'callback', and its help id) over\n"
    "                   the frames\n"
    "  --jobs N         encode the PNGs on N threads while the next frame is\n"
    "                   drawn, 1 to 256 (default: one for each CPU); the files\n"
    "                   are the same, and come out in frame order, for any N\n"
    "  --small-files    compress the frames as hard as zlib can: files about a\n"
    "                   fifth smaller, in five times the time; the same pixels\n"
    "  --print          after each frame print every gauge as the probe's print\n"
    "                   does, one JSON line each with \"frame\", \"time\" and\n"
    "                   \"module\" added; \"events\" are those its clicks sent\n"
    "  --help           this text\n"
    "\n"
    "Panel configuration (panel.cfg, as panel folders hold it):\n"
    "  [Window Titles]\n"
    "  Window00=Main Panel               windows made: Window00 up to the first gap\n"
    "  [Window00]\n"
    "  file=panel.bmp                   background bitmap in the panel folder;\n"
    "                                   its pure black shows the outside view\n"
    "  size_mm=1024                     units: W (height from the bitmap) or W,H\n"
    "  background_color=16,16,16\n"
    "  gauge00=KVX!select1, 10, 10      module!gauge, x, y[, w[, h]] in units;\n"
    "                                   without w the gauge's default width\n"
    "  [Vcockpit01]\n"
    "  pixel_size=512,512               a frame of the 3D cockpit's texture\n"
    "A line the host does not take, and a gauge whose module or name is not\n"
    "there (drawn as a labelled placeholder), is a warning with file and line.\n"
    "\n"
    "Flight script:\n"
    "  at SECONDS                       starts a keyframe (times never go back)\n"
    "  set TOKEN_OR_NAME VALUE          variables move linearly between keyframes,\n"
    "                                   never beyond the two values; a value that\n"
    "                                   is not finite (nan, inf) and 32-bit integer\n"
    "                                   variables step at each keyframe\n"
    "  set TOKEN_OR_NAME VALUE step     a switch: the variable holds its earlier\n"
    "                                   value up to this keyframe and jumps to\n"
    "                                   VALUE at its time\n"
    "  named NAME VALUE                 write a named variable, once\n"
    "  fail KEY on|off                  set or clear a failure, once\n"
    "  click GAUGE X Y                  click window pixel (X, Y) on GAUGE, in the\n"
    "                                   window's own pixels (one a unit; a virtual\n"
    "                                   cockpit's pixel_size) at any --width\n"
    "                                   (module!gauge, or gauge; \"quoted\" with spaces)\n"
    "  # comment\n";

namespace {

constexpr int max_output_option = 999999; // MB: the six digits that an option takes

} // namespace

bool parse_int_option(const std::string& text, int low, int high, int& out)
{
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

namespace {

// A decimal number from low to high, nothing else around it.
bool parse_decimal(const std::string& text, double low, double high, double& out)
{
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    if (!(v >= low && v <= high)) return false;
    out = v;
    return true;
}

} // namespace

bool parse_render_options(const std::vector<std::string>& args, RenderCommandOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        if (a == "--print" || a == "--strict" || a == "--overlay" || a == "--small-files") {
            (a == "--print"     ? o.print
             : a == "--strict"  ? o.strict
             : a == "--overlay" ? o.overlay
                                : o.small_files) = true;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            // clang-format off
            static const char* const with_value[] = {"--flight",   "--out",   "--gauges", "--cwd",  "--fps",
                                                     "--window",   "--sheet", "--width",  "--scale",
                                                     "--vcockpit", "--max-output", "--rate", "--settle",
                                                     "--animation", "--jobs"};
            // clang-format on
            if (std::find(std::begin(with_value), std::end(with_value), a) == std::end(with_value)) {
                std::vector<std::string> known(std::begin(with_value), std::end(with_value));
                known.insert(known.end(), {"--print", "--strict", "--overlay", "--small-files", "--help"});
                error = "render: unknown option " + a + did_you_mean(a, known) + " (see panelhost render --help)";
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
            } else if (a == "--animation") {
                o.animation = v;
            } else if (a == "--fps") {
                if (!parse_int_option(v, 1, max_render_fps, o.fps)) {
                    error = "render: --fps must be a whole number 1 to " + std::to_string(max_render_fps) + ", got \"" +
                            v + "\"";
                    return false;
                }
            } else if (a == "--rate") {
                if (!parse_int_option(v, 1, max_pass_rate, o.rate)) {
                    error = "render: --rate must be a whole number of passes a second, 1 to " +
                            std::to_string(max_pass_rate) + ", got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--settle") {
                if (!parse_decimal(v, 0.0, max_settle_seconds, o.settle)) {
                    error = "render: --settle must be a number of seconds 0 to " + format_number(max_settle_seconds) +
                            ", got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--window") {
                if (!parse_int_option(v, 0, 99, o.window)) {
                    error = "render: --window must be a window number 00 to 99, got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--vcockpit") {
                if (!parse_int_option(v, 1, 99, o.vcockpit)) {
                    error = "render: --vcockpit must be a virtual cockpit number 01 to 99, got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--width") {
                if (!parse_int_option(v, 1, max_panel_side, o.width)) {
                    error = "render: --width must be a whole number of pixels 1 to " + std::to_string(max_panel_side) +
                            ", got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--scale") {
                if (!parse_decimal(v, min_render_scale, max_render_scale, o.scale)) {
                    char range[64];
                    std::snprintf(range, sizeof range, "%g to %g", min_render_scale, max_render_scale);
                    error = std::string("render: --scale must be a number ") + range + ", got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--max-output") {
                if (!parse_int_option(v, 1, max_output_option, o.max_output_mb)) {
                    error = "render: --max-output must be a whole number of MB, 1 to " +
                            std::to_string(max_output_option) + ", got \"" + v + "\"";
                    return false;
                }
            } else if (a == "--jobs") {
                if (!parse_int_option(v, 1, max_frame_workers, o.jobs)) {
                    error = "render: --jobs must be a whole number 1 to " + std::to_string(max_frame_workers) +
                            ", got \"" + v + "\"";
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
    if (o.width != 0 && o.scale != 0.0) {
        error = "render: give --width or --scale, not both";
        return false;
    }
    if (o.panel.empty() || o.flight.empty() || o.out.empty()) {
        error = "render: needs PANEL_CFG, --flight FLIGHT and --out DIR (see panelhost render --help)";
        return false;
    }
    return true;
}

} // namespace panelhost
