// render_options.cpp - the options of `panelhost render` and its help.
#include "panelhost/commands/render_options.h"

#include <cstdio>

#include "panelhost/compose/contact_sheet.h"
#include "panelhost/core/json.h"
#include "panelhost/core/script.h"
#include "panelhost/output/frame_encoder_pool.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

namespace {

// Describes the command line of render as one table that binds each option to a field of
// RenderCommandOptions, and uses that table both to parse and to print help. parse_render_options
// lets the shared parser fill the struct, then checks what no single option can decide: one panel
// configuration, a single way to set the size, and the required words. render_help builds the same
// table over a struct that it throws away. The builders for --gauges and --cwd stand outside the
// unnamed namespace because serve puts them in its own table.
constexpr int max_output_option = 999999; // MB: the six digits that an option takes
// The upper limit for N in --sheet. The option's wording gives only the lower end, so the number
// stands nowhere in the help.
constexpr int max_sheet_step    = 100000;
// The --sheet text has 2560 typed into it in two places. A changed max_sheet_width stops the build
// here until both are brought into line.
static_assert(max_sheet_width == 2560, "--sheet's help gives the sheet's widest row");

// Plain text, not built from constants. The file name patterns tell the user what a successful run
// replaces in DIR, so a change to the output names or to the clean-up has to be made here too.
const char render_before[] =
    "usage: panelhost render PANEL_CFG --flight FLIGHT --out DIR [options]\n"
    "\n"
    "Flies FLIGHT against the panel configuration PANEL_CFG, as it stands in\n"
    "its aircraft's panel folder, and writes one PNG per window and frame:\n"
    "DIR/window00_0000.png, ..., and DIR/vcockpit01_0000.png, ... for the\n"
    "virtual cockpits' textures. Once the whole run is written, it takes the\n"
    "place of what an earlier run left in DIR (windowNN_NNNN.png,\n"
    "vcockpitNN_NNNN.png, contact_sheet.png) and of the --animation file, and\n"
    "render says how many files it removed; nothing else in DIR is touched. A\n"
    "run that fails leaves DIR as it was.\n"
    "\n";

// The user's reference for panel.cfg and the flight script, kept by hand beside the code that
// reads them. It has to end with a line break, because render_syntax appends number_rule_help
// directly behind it.
const char render_after[] =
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

// Words the allowed range of --scale from the same constants that limit it, so the two cannot
// drift apart. With 0.01 and 16.0 the result is "a number 0.01 to 16", as %g drops trailing zeros.
std::string scale_range()
{
    // Room to spare: %g writes at most 13 characters for a double, so two of them, " to " and the
    // closing zero take 31 at most.
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", min_render_scale, max_render_scale);
    return std::string("a number ") + range;
}

// clang-format off
CommandSyntax render_syntax(RenderCommandOptions& o)
{
    // The limits passed to whole() and decimal() come from constants, but the ranges and defaults
    // in the help strings are typed out. Changing max_render_fps from 60, for instance, also means
    // editing "1 to 60" below. The fields' start values that mean "not given" lie outside what the
    // options accept: -1 for --window, which takes 0 to 99, and 0 for --width, which starts at 1.
    // A user therefore cannot type them, and later code can tell an absent option from a given
    // one.
    return {"render", render_before, 19, {
        {"--flight",      "FLIGHT",  text(o.flight),
         "the flight script (keyframes; see below)"},
        {"--out",         "DIR",     text(o.out),
         "where the frames go (made if missing)"},
        gauges_folder_option(o.gauges),
        working_folder_option(o.cwd),
        {"--fps",         "N",       whole(o.fps, 1, max_render_fps),
         "frames per second, 1 to 60 (default 4)"},
        {"--rate",        "N",       whole(o.rate, 1, max_pass_rate, "a whole number of passes a second, 1 to " + std::to_string(max_pass_rate)),
         "update passes per second, 1 to 1000 (default 18, as the\n"
         "simulator updates its panels): pass k runs at k / N s\n"
         "with the flight as it stands then, and each smoothed\n"
         "needle moves once a pass, whatever --fps is. A frame\n"
         "shows the panel as the latest pass at or before its\n"
         "time left it; what the flight does after that pass\n"
         "shows from the next pass on"},
        {"--settle",      "SECONDS", decimal(o.settle, 0.0, max_settle_seconds, "a number of seconds 0 to " + format_number(max_settle_seconds)),
         "run SECONDS of passes (0 to 600) with the flight as it\n"
         "stands at 0 s before the first frame, so that lamps and\n"
         "needles start settled (default 0)"},
        {"--window",      "NN",      whole(o.window, 0, 99, "a window number 00 to 99"),
         "draw only [WindowNN]"},
        {"--vcockpit",    "NN",      whole(o.vcockpit, 1, 99, "a virtual cockpit number 01 to 99"),
         "draw only [VcockpitNN] (with --window: both)"},
        {"--width",       "PIXELS",  whole(o.width, 1, max_panel_side, "a whole number of pixels 1 to " + std::to_string(max_panel_side)),
         "draw the first window drawn PIXELS wide, the others at\n"
         "the same scale (default: one panel unit, one pixel)"},
        {"--scale",       "FACTOR",  decimal(o.scale, min_render_scale, max_render_scale, scale_range()),
         "draw the windows FACTOR times their units, 0.01 to 16;\n"
         "virtual cockpits keep their pixel_size either way"},
        {"--strict",      nullptr,   flag(o.strict),
         "stop at the first warning, as at an error"},
        {"--sheet",       "N",       whole(o.sheet, 1, max_sheet_step, "a whole number from 1"),
         "also write DIR/contact_sheet.png: every Nth frame and the\n"
         "last, at half size, four to a row (fewer where four would\n"
         "be wider than 2560 pixels), each frame with every window\n"
         "drawn side by side in the order of the panel, flowing on\n"
         "to a next row beyond 2560 pixels"},
        {"--animation",   "FILE",    text(o.animation),
         "also write the flight as one animation, its windows side\n"
         "by side in one row, each frame shown 1/fps s:\n"
         "FILE.webp an animated WebP (lossless); FILE.mp4 or\n"
         "FILE.webm through ffmpeg, where it is installed"},
        {"--max-output",  "MB",      whole(o.max_output_mb, 1, max_output_option, "a whole number of MB, 1 to " + std::to_string(max_output_option)),
         "the most that the frames and the contact sheet may take,\n"
         "in MB of 10^6 bytes, counting each frame at the largest\n"
         "its PNG can be (default 4096); a run that may take\n"
         "more is refused before it writes anything"},
        {"--overlay",     nullptr,   flag(o.overlay),
         "outline each gauge's box (magenta, labelled module!gauge)\n"
         "and each of its click areas (cyan, labelled with the\n"
         "event id it sends or 'callback', and its help id) over\n"
         "the frames"},
        {"--jobs",        "N",       whole(o.jobs, 1, max_frame_workers),
         "encode the PNGs on N threads while the next frame is\n"
         "drawn, and draw a frame's gauges on N at once (at most\n"
         "8), 1 to 256 (default: one for each CPU); the files are\n"
         "the same, and come out in frame order, for any N"},
        {"--small-files", nullptr,   flag(o.small_files),
         "compress the frames as hard as zlib can: files about a\n"
         "fifth smaller, in five times the time; the same pixels"},
        {"--print",       nullptr,   flag(o.print),
         "after each frame print every gauge as the probe's print\n"
         "does, one JSON line each with \"frame\", \"time\" and\n"
         "\"module\" added; \"events\" are those its clicks sent"},
    }, true, std::string(render_after) + number_rule_help};
}
// clang-format on

} // namespace

// The parsed folder goes into the string passed in, so that string has to live as long as the
// table that holds the option. Sharing the builder keeps the name and help the same in render and
// serve.
Option gauges_folder_option(std::string& to)
{
    // The text names the fallbacks in the order they are tried. An empty string stands for "not
    // given", and the search itself is left to the code that opens the panel.
    return {"--gauges", "DIR", text(to),
            "the folder of the module files, MODULE.so (default: the\n"
            "simulator's Gauges folder for a PANEL_CFG in ROOT/Aircraft/NAME/panel/,\n"
            "then the folder gauges beside PANEL_CFG)"};
}

// Bound to the caller's string in the same way as gauges_folder_option; an empty string leaves the
// choice to the default that the text describes.
Option working_folder_option(std::string& to)
{
    return {"--cwd", "DIR", text(to),
            "the modules' working directory (default: the folder of\n"
            "PANEL_CFG; KVX reads kvx.dat from it)"};
}

std::string render_help()
{
    // The table needs fields to bind to even when nothing is parsed. This struct is only there for
    // that, and it outlives the temporary syntax in the next statement.
    RenderCommandOptions unused;
    return help_text(render_syntax(unused));
}

Parsed parse_render_options(const std::vector<std::string>& args, RenderCommandOptions& o, std::string& error)
{
    // Receives the words that are not options or their values, in the order given.
    std::vector<std::string> arguments;
    const Parsed             parsed = parse_command_line(render_syntax(o), args, arguments, error);
    // Passes on a request for help as well as an error, before the checks below. That is why
    // 'render --help' works without PANEL_CFG, --flight or --out.
    if (parsed != Parsed::run) return parsed;
    // Only the first two words are named, however many there are: a.cfg b.cfg c.cfg is reported as
    // "a.cfg, b.cfg", enough to show the stray word.
    if (arguments.size() > 1) {
        error = "render: more than one panel configuration: " + arguments[0] + ", " + arguments[1];
        return Parsed::usage_error;
    }
    // A missing word is no error yet. The field stays empty, and the check further down reports it
    // together with a missing --flight or --out.
    if (!arguments.empty()) o.panel = arguments[0];
    // Both options set the size of the windows, so neither could win without surprising the user.
    // Zero works as "not given" for each, since --width accepts 1 upwards and --scale 0.01
    // upwards. The test stands here because the order of the two on the command line must not
    // matter.
    if (o.width != 0 && o.scale != 0.0) {
        error = "render: give --width or --scale, not both";
        return Parsed::usage_error;
    }
    // One message covers all three required words, so the user sees the whole requirement at once.
    // An empty PANEL_CFG word is refused here just like a missing one.
    if (o.panel.empty() || o.flight.empty() || o.out.empty()) {
        error = "render: needs PANEL_CFG, --flight FLIGHT and --out DIR (see 'panelhost render --help')";
        return Parsed::usage_error;
    }
    // At this point the options agree with each other. This function does not look at whether the
    // panel or the flight exists; that shows when they are opened.
    return Parsed::run;
}

} // namespace panelhost
