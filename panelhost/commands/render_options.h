// render_options.h - the command line of `panelhost render`.
#pragma once

#include <string>
#include <vector>

#include "panelhost/core/command_line.h"

namespace panelhost {

constexpr int default_render_fps = 4;
constexpr int max_render_fps     = 60;
// clang-format off
constexpr int default_pass_rate = 18;  // the simulator updates its panels about 18 times a second
// clang-format on
constexpr int    max_pass_rate         = 1000;
constexpr double max_settle_seconds    = 600.0;
constexpr double min_render_scale      = 0.01;
constexpr double max_render_scale      = 16.0;
constexpr int    default_max_output_mb = 4096; // what a run may write at most, frames and contact sheet

struct RenderCommandOptions {
    std::string panel;                              // PANEL_CFG
    std::string flight;                             // --flight
    std::string out;                                // --out
    std::string gauges;                             // --gauges; empty: the folder "gauges" beside the panel
    std::string cwd;                                // --cwd; empty: the panel's folder
    std::string animation;                          // --animation; empty: none
    int         fps           = default_render_fps; // --fps
    int         rate          = default_pass_rate;  // --rate: update passes a second
    double      settle        = 0.0;                // --settle: seconds of passes before the first frame
    int         window        = -1;                 // --window; -1: every window
    int         vcockpit      = -1;  // --vcockpit; -1: every virtual cockpit (with neither given: everything)
    int         width         = 0;   // --width; 0: not given
    double      scale         = 0.0; // --scale; 0: not given (with neither: one unit, one pixel)
    int         sheet         = 0;   // --sheet; 0: no contact sheet
    int         max_output_mb = default_max_output_mb; // --max-output, in MB of 10^6 bytes
    int         jobs          = 0;                     // --jobs: PNG encoders; 0: one for each CPU
    bool        small_files   = false;                 // --small-files: PNGs compressed hard
    bool        print         = false;                 // --print
    bool        overlay       = false;                 // --overlay: gauge boxes and click areas drawn over the frames
    bool        strict        = false;                 // --strict: every warning is an error
};

std::string render_help(); // what --help prints

// The options that render and serve share.
Option gauges_folder_option(std::string& to);  // --gauges DIR
Option working_folder_option(std::string& to); // --cwd DIR

// The words after "render"; usage_error with "render: ...".
Parsed parse_render_options(const std::vector<std::string>& args, RenderCommandOptions& options, std::string& error);

} // namespace panelhost
