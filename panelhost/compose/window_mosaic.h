// window_mosaic.h - every window of one frame in one picture, as the
// animation shows a frame: the windows left to right in the order they are
// drawn, their tops in line, mosaic_gap pixels apart, on the first
// window's background colour.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/draw/cairo_handles.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

constexpr int       mosaic_gap      = 4;
constexpr long long max_mosaic_side = 32767; // cairo makes no image surface with a longer side

class WindowMosaic {
public:
    // Lays out the windows at their frame sizes; false when the picture
    // would be wider or taller than max_side pixels.
    bool plan(const std::vector<const PanelWindow*>& windows, long long max_side, std::string& error);
    int  width() const { return width_; }
    int  height() const { return height_; }
    const uint8_t (&background() const)[3] { return background_; }

    // The frame's window pictures, in the order planned, in one new picture;
    // null with a message.
    Surface compose(const std::vector<cairo_surface_t*>& pictures, std::string& error) const;

private:
    std::vector<int> lefts_;
    int              width_ = 0, height_ = 0;
    uint8_t          background_[3] = {0, 0, 0};
};

} // namespace panelhost
