// serve_options.h - the command line of `panelhost serve`.
#pragma once

#include <string>
#include <vector>

#include "panelhost/core/command_line.h"

namespace panelhost {

constexpr int         default_serve_fps  = 30;
constexpr int         max_serve_fps      = 60;
constexpr int         default_serve_port = 8410;
constexpr const char* loopback_address   = "127.0.0.1";

struct ServeCommandOptions {
    std::string              panel;  // PANEL_CFG
    std::string              flight; // --flight; empty: no flight, the variables hold what the user sets
    std::string              gauges; // --gauges; empty: the folder "gauges" beside the panel
    std::string              cwd;    // --cwd; empty: the panel's folder
    std::string              address = loopback_address;  // --bind
    std::vector<std::string> allowed_hosts;               // --allow-host, each time it is given
    int                      port   = default_serve_port; // --port; 0: any free port
    int                      fps    = default_serve_fps; // --fps: the panel's frames per second, and the flight's steps
    bool                     paused = false;             // --paused: the flight waits at its start
    bool                     edit   = false;             // --edit: the page may lay the panel out and save panel.cfg
};

std::string serve_help(); // what --help prints

// The words after "serve"; usage_error with "serve: ...".
Parsed parse_serve_options(const std::vector<std::string>& args, ServeCommandOptions& options, std::string& error);

} // namespace panelhost
