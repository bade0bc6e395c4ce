// playback.h - a flight flown against the gauges of a panel: the panel's
// modules loaded and its gauges installed, the flight checked against them,
// and at each update pass the flight's variables set, its events due by then
// done in script order, and every gauge updated: one pass at each time asked
// for, or the passes of the simulator's clock. Nothing here draws.
//
// Each module of the panel is loaded once and each gauge installed once, in
// panel order (a gauge placed twice is one gauge drawn twice). A gauge whose
// module file or gauge is not there is a warning, and its box shows a
// placeholder labelled with its name, so that the rest of the panel draws.
//
// Box of a gauge line, in window units: width and height as given; without
// a width the gauge header's default width (size_x_mm; the dial's pixel
// width where the header gives none) and its default height (size_y_mm);
// a height not given, nor by the header, follows the dial's aspect from
// the width. A placeholder without a width is a square of
// 1/placeholder_share of the window's width; without a height, square.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panelhost/core/gauge.h"
#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

// One installed gauge of the panel.
struct PanelInstance {
    std::string            module_name;
    std::string            gauge_name;
    std::unique_ptr<Gauge> gauge;
    std::vector<uint32_t>  events; // sent by its clicks since the last print
};

constexpr int placeholder_share = 8;

// The box of a gauge line in window units, by the rule above: `width` and
// `height` as the line gives them (0 where it does not) come back filled
// from the gauge's header and its dial of dial_width x dial_height pixels.
void size_gauge_box(const GAUGEHDR& header, int dial_width, int dial_height, int& width, int& height);

// One gaugeNN line with its box on its window, in window units.
struct Placement {
    const PanelWindow* window   = nullptr;
    PanelInstance*     instance = nullptr; // null: a placeholder
    int                x = 0, y = 0, w = 0, h = 0;
    // clang-format off
    const PanelGauge* line = nullptr;  // the gauge line it comes from
    // clang-format on
};

// Whether the window's own pixel (wx, wy) is on the placement's box (clicks
// are in own pixels: see panel_folder.h).
bool on_box(const Placement& p, int wx, int wy);

// The dial pixel under the centre of own pixel (wx, wy) of the placement's
// window: the box maps onto the whole dial. The placement is a gauge's, not
// a placeholder's.
void dial_point(const Placement& p, int wx, int wy, int& dial_x, int& dial_y);

// The module files that a gauges folder holds, by name, sorted.
std::vector<std::string> module_files_in(const std::filesystem::path& gauges_dir);

class Playback {
public:
    // The panel and the flight are read already; their file names are for
    // messages ("panel.cfg:3: ...").
    Playback(Host& host, const PanelConfig& panel, Flight& flight, std::string panel_name, std::string flight_name)
        : host_(host), panel_(panel), flight_(flight), panel_name_(std::move(panel_name)),
          flight_name_(std::move(flight_name))
    {}
    ~Playback(); // removes the gauges, the latest installed first
    Playback(const Playback&)            = delete;
    Playback& operator=(const Playback&) = delete;

    // Loads each module of the panel from the gauges folder (MODULE.so) and
    // installs its gauges; the placeholders' reasons go to warnings(). The
    // windows are placed already (panel_folder.h). A gauges folder that is
    // not there is one warning, which `looked` (where the folder was
    // sought) explains, not one for each gauge.
    bool install(const std::filesystem::path& gauges_dir, std::string& error, const std::string& looked = "");

    // The panel's gauges placed again after its windows or gauge lines
    // changed (the panel itself is the same object, read anew): the gauges
    // still on it keep their state, a gauge new to it is installed (its
    // module loaded where it is not yet), and one no longer on it is
    // removed. False, with nothing removed, where the flight clicks a gauge
    // that would go; the caller then brings the panel back and places it again.
    bool relayout(const std::filesystem::path& gauges_dir, std::string& error);

    // A module of the gauges folder, loaded once (null with the reason).
    Module* module(const std::filesystem::path& gauges_dir, const std::string& name, std::string& why)
    {
        return find_module(gauges_dir, name, why);
    }
    // The installed gauge of a module's header; null where it is not on the panel.
    const PanelInstance* installed(const Module& module, const GAUGEHDR& header)
    {
        return find_instance(module, header);
    }

    // "FILE:LINE: message" for each gauge drawn as a placeholder, and each
    // that reaches outside its window.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // Checks the flight against the panel and the host before any frame:
    // variable names and values, named variables (those that the gauges
    // registered at install) and their values, failure keys, click targets;
    // what passes here cannot fail while the flight is flown.
    bool prepare(std::string& error);

    // "FILE:LINE: message" for each line of the flight that prepare() found
    // sound but doing nothing: a click on no click area, a failure key that
    // no element of the panel's gauges lists.
    const std::vector<std::string>& flight_warnings() const { return flight_warnings_; }

    // Brings the panel to time t (never earlier than the time before):
    // the flight as it stands then, and one update pass.
    bool fly_to(double t, std::string& error);

    // The simulator's clock: runs each update pass due by time t that has
    // not run yet, pass k at k / rate seconds with the flight as it stands
    // at that time. A time between two passes shows the earlier one.
    bool run_passes_to(double t, int rate, std::string& error);

    // Runs `passes` update passes with the flight as it stands at 0 s, before
    // the clock's first pass, so that lamps and lags start settled.
    bool settle(long long passes, std::string& error);

    // Starts the flight again from time 0: its variables follow their tracks
    // from the first keys, its events come again, the clock's passes start
    // again from pass 0. What the gauges hold themselves (a selection, a
    // needle's lag) stays as it is.
    void rewind();

    std::list<PanelInstance>&       instances() { return instances_; }
    const std::list<PanelInstance>& instances() const { return instances_; }
    const std::vector<Placement>&   placements() const { return placements_; }

private:
    struct Click {
        PanelInstance* instance = nullptr;
        int            dial_x   = 0;
        int            dial_y   = 0;
        uint32_t       mouse    = 0; // the mouse event
    };

    PanelInstance* find_instance(const Module& module, const GAUGEHDR& header);
    Placement place(const PanelWindow& w, const PanelGauge& g, const std::filesystem::path& gauges_dir, bool no_folder);
    Module*   find_module(const std::filesystem::path& gauges_dir, const std::string& name, std::string& why);
    void      size_box(Placement& p, const PanelGauge& g) const;
    bool      resolve_click(const FlightEvent& e, Click& click, std::string& error);
    bool      listed_key(int32_t key) const; // some element of an installed gauge lists the failure key
    bool      apply_flight(double t, std::string& error);
    std::string panel_at(int line) const { return panel_name_ + ":" + std::to_string(line); }
    std::string flight_at(int line) const { return flight_name_ + ":" + std::to_string(line); }

    Host&                    host_;
    const PanelConfig&       panel_;
    Flight&                  flight_;
    std::string              panel_name_, flight_name_;
    std::list<PanelInstance> instances_; // each stays in place while others come and go: placements point into it
    std::vector<Placement>   placements_;
    std::vector<std::string> warnings_;
    std::vector<std::string> flight_warnings_;
    struct LoadedModule {
        Module*     module = nullptr; // null: it does not load, for `why`
        std::string why;
    };
    std::map<std::string, LoadedModule> modules_; // by module name as the panel writes it

    std::vector<std::optional<double>> last_set_; // per track, what the flight set last
    std::vector<Click>                 clicks_;   // per event, where its click lands
    std::size_t                        next_event_  = 0;
    long long                          passes_done_ = 0; // of the clock, since pass 0
};

} // namespace panelhost
