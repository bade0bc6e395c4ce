// panel_folder.h - a panel configuration taken with the folder it stands
// in: each window's background bitmap read from the folder, its units and
// its own pixels decided, and its frame sized for the scale it is drawn at.
//
// Units. A window's size_mm sets them: two numbers give both sides; one
// gives the width, and the height follows the background bitmap's aspect
// (a virtual cockpit without a bitmap: its pixel_size's aspect). Without
// size_mm the units are the bitmap's pixels (a virtual cockpit: its
// pixel_size). Gauge lines are in these units.
//
// Own pixels. A window has one pixel a unit; a virtual cockpit has its
// pixel_size, the texture the 3D cockpit shows. Flight clicks are in own
// pixels, so a flight clicks the same places at any scale.
//
// Frames. A window's frame is its own pixels times the frame scale (1 by
// default; --width or --scale choose another); a virtual cockpit's frame is
// its pixel_size at every scale.
//
// Backgrounds. Of file= and the resolution variants file_N= (for screens N
// pixels wide) the host draws the most detailed one that reads: the largest
// N first, file= last; each is scaled to the frame. A background that is
// missing or damaged is a warning ("panel.cfg:LINE: ...").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/panel/panel.h"

namespace panelhost {

// The largest background read: 4096 x 4096 pixels, and a file of no more
// bytes than such a bitmap at 24 bits takes.
constexpr long long      max_background_pixels = 4096LL * 4096LL;
constexpr std::uintmax_t max_background_bytes  = 64u * 1024u * 1024u;

// Reads the windows' backgrounds from `folder` and decides their units and
// own pixels; a window that has nothing to take a size from is not drawn.
// Warnings go to panel.warnings, named after panel_name. False, with a
// message, when no window is left to draw.
bool place_panel_windows(PanelConfig& panel, const std::filesystem::path& folder, const std::string& panel_name,
                         std::string& error);

// Sizes the window's frame at the scale (see above); false with a message
// when the frame would be beyond max_panel_side or below one pixel.
bool scale_panel_frame(PanelWindow& window, double scale, std::string& error);

// A file inside `folder` by a name as a panel folder writes it: folders
// parted by '\\' or '/', letters in either case (the exact spelling first).
// False, with the reason, where there is no such file or the name would
// leave the folder (an absolute path, a drive, "..") or holds a control
// character.
bool find_in_folder(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& found,
                    std::string& why);

// Where the module files of a panel folder are when no --gauges says so:
// for a panel folder inside a simulator's tree (ROOT/Aircraft/NAME/panel/,
// any case) the simulator's own ROOT/Gauges; then the folder gauges beside
// panel.cfg. `folder` is the first of them that is a folder, else the last;
// `looked` says where it looked, for the message where none is there.
struct GaugesFolder {
    std::filesystem::path folder;
    std::string           looked;
};
GaugesFolder find_gauges_folder(const std::filesystem::path& panel_dir);

} // namespace panelhost
