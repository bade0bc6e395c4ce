// bench_support.h - what the benchmarks share: where the panels and the
// built modules are, a temporary folder, and a panel flown to a time of its
// flight with every gauge updated, as `panelhost render` has it before it
// draws that frame.
#pragma once

#include <filesystem>
#include <string>

#include "panelhost/core/host.h"
#include "panelhost/draw/cairo_handles.h"
#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/playback.h"

namespace bench {

// The folder of panels/NAME in the source tree, and the built module files.
std::filesystem::path panel_folder(const std::string& name);
std::filesystem::path gauges_folder();

// Stops the program with "panel_bench: message" on stderr: a suite that
// cannot set up a figure measures nothing.
[[noreturn]] void fail(const std::string& message);

// A fresh empty folder under the system's temporary folder, removed with
// the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&)                             = delete;
    TempFolder&                  operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// panels/NAME/panel.cfg with its flight.txt, its modules loaded and its
// gauges installed on the host, and flown to its first frame in the
// panel's folder as the working directory (KVX reads kvx.dat there). The
// host is the current one (panelhost/core/host.h): panels on one host share
// its variables, and each flight sets those it names.
class FlownPanel {
public:
    FlownPanel(panelhost::Host& host, const std::string& name);
    FlownPanel(const FlownPanel&)            = delete;
    FlownPanel& operator=(const FlownPanel&) = delete;

    void                          fly_to(double seconds); // every gauge updated for that time
    panelhost::Playback&          playback() { return playback_; }
    const panelhost::PanelConfig& panel() const { return panel_; }
    double                        flight_end() const { return flight_.end_time; } // its last keyframe's time

    // The panel's first window as the gauges show it now, one unit a pixel.
    panelhost::Surface draw_frame() const;

private:
    std::string            panel_name_, flight_name_;
    panelhost::PanelConfig panel_;
    panelhost::Flight      flight_;
    panelhost::Playback    playback_;
};

} // namespace bench
