// compositing.h - a window of the panel drawn: its background colour, then
// each gauge placed on it drawn at its dial size and scaled bilinearly into
// its box, later gauges on top.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "panelhost/commands/playback.h"
#include "panelhost/draw/render.h"

namespace panelhost {

// The gauges' pictures of one frame: each gauge drawn once, when a window
// first needs it, and kept for the other windows of the frame.
class FramePictures {
public:
    explicit FramePictures(const RenderOptions& look) : look_(look) {}

    // Null with a message when the gauge cannot be drawn.
    cairo_surface_t* picture(const PanelInstance& instance, std::string& error);

private:
    RenderOptions look_;
    std::map<const PanelInstance*, Surface> pictures_;
};

// The window on a new surface of its size; null with a message.
Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
                    std::string& error);

} // namespace panelhost
