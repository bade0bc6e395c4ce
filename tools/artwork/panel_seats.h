// panel_seats.h - where the panels' background bitmaps seat their gauges.
//
// A panel background is drawn around the gauges that its panel.cfg places:
// each seat is one gauge line's box in window units (the background's
// pixels), and the picture sinks a recess under it. The seats are the
// panel.cfg's gauge lines written out once more; a test holds the two
// together, line by line.
#pragma once

#include <vector>

namespace artwork {

struct GaugeSeat {
    const char* gauge;      // module!gauge, as the gauge line names it
    int         x, y, w, h; // window units
};

// One window's seats, in the order of its gauge lines.
struct WindowSeats {
    // clang-format off
    const char* panel;   // the panel folder within the source tree, e.g. "panels/demo"
    const char* window;  // the section, e.g. "Window00"
    // clang-format on
    std::vector<GaugeSeat> seats;
};

const std::vector<WindowSeats>& all_window_seats();

} // namespace artwork
