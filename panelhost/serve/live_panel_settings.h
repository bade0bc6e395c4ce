// live_panel_settings.h - what a live panel is opened with: its panel, its
// flight and where its modules are, and how fast it runs.
#pragma once

#include <string>

namespace panelhost {

struct LivePanelSettings {
    std::string panel;          // the panel.cfg
    std::string flight;         // empty: no flight, the variables hold what the user sets
    std::string gauges;         // empty: the folder "gauges" beside the panel
    std::string cwd;            // empty: the panel's folder
    int         fps    = 0;     // the panel's frames per second, and the flight's steps; above 0
    bool        paused = false; // the flight waits at its start
    bool        edit   = false; // the page may change the layout and write panel.cfg
};

} // namespace panelhost
