// compositing.h - a window of the panel drawn on its frame: its background
// colour, its background bitmap scaled over the whole frame (the bitmap's
// pure black is where the outside view shows through the panel: the host
// fills it with outside_view_colour), then each gauge, drawn at its dial
// size and scaled bilinearly into its box, later gauges on top. A
// placeholder is a box of placeholder_fill with an edge and its gauge's
// name. Boxes go from window units to frame pixels, each edge rounded to
// the nearest pixel. Under the panel lights the background bitmap is
// dimmed as the gauges' unlit parts are; the outside view is not.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panelhost/commands/playback.h"
#include "panelhost/draw/render.h"

namespace panelhost {

constexpr uint8_t outside_view_colour[3] = {138, 172, 206}; // a hazy sky beyond the windscreen
constexpr uint8_t placeholder_fill[3] = {58, 58, 62};
constexpr uint8_t placeholder_edge[3] = {232, 164, 40};     // amber, as a caution label

// A placement's box in frame pixels, each edge rounded to the nearest pixel.
struct FrameBox {
    int left, top, right, bottom;
    int w() const { return right - left; }
    int h() const { return bottom - top; }
};
FrameBox frame_box(const Placement& p);

// The gauges' pictures of one frame: each gauge drawn once, when a window
// first needs it, and kept for the other windows of the frame; the same for
// the windows' background bitmaps.
class FramePictures {
public:
    explicit FramePictures(const RenderOptions& look) : look_(look) {}

    // Null with a message when the gauge cannot be drawn.
    cairo_surface_t* picture(const PanelInstance& instance, std::string& error);

    // The window's background bitmap in this frame's look; null where the
    // window has none or it cannot be drawn.
    cairo_surface_t* background(const PanelWindow& window);

private:
    RenderOptions look_;
    std::map<const PanelInstance*, Surface> pictures_;
    std::map<const PanelWindow*, Surface> backgrounds_;
};

// The window on a new surface of its frame size; null with a message.
Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
                    std::string& error);

} // namespace panelhost
