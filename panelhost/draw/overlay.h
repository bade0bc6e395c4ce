// overlay.h - where a gauge sits and where it takes clicks, drawn over its
// picture: the gauge's box and each of its click areas outlined, the box
// labelled with the gauge's name and each area with what a click there does
// ("event 0x1015B", "callback") and its help id where it has one.
//
// Each outline is a one-pixel line of a bright colour on the outermost
// pixels of its box with a one-pixel dark line just inside it, and each
// label is bright text on a dark plate, so that both read on a light panel
// and on a dark one, at a size that grows with the picture's scale. Gauge boxes are magenta, click areas cyan. The
// lines lie over the labels, so that every edge shows where labels crowd.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

class Gauge;

constexpr uint8_t overlay_box_colour[3]  = {255, 0, 255}; // a gauge's box
constexpr uint8_t overlay_area_colour[3] = {0, 255, 255}; // a click area
constexpr uint8_t overlay_dark[3]        = {0, 0, 0};     // the line inside each outline, the labels' plates

// A box in whole pixels of the picture drawn on.
struct OverlayBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// A click area of a gauge on the picture: its outline and its label.
struct OverlayArea {
    OverlayBox  box;
    std::string label; // Windows-1252, as click_area_label says it
};

// The click areas of `gauge`, whose dial fills `box`, in the order the
// gauge lists them: the dial's pixels scaled onto the box, each edge
// rounded to the nearest pixel. None where the dial has no size.
std::vector<OverlayArea> click_area_boxes(const Gauge& gauge, const OverlayBox& box);

// Draws the overlay of `gauge`, whose dial fills `box` of the image surface
// that cr draws on (with no transform set): the dial's pixels are scaled
// onto the box, an area's edges rounded to the nearest pixel. The labels'
// text is 9 pixels high times `scale`, the picture's pixels to a window
// pixel, and never smaller; a label that does not fit inside its box's
// corner stands beside the box, clear of the labels before it where the
// picture has room.
void draw_gauge_overlay(cairo_t* cr, const Gauge& gauge, const std::string& name, const OverlayBox& box, double scale);

// What the label of a click area says.
std::string click_area_label(int32_t help_id, bool has_callback, uint32_t event_id);

} // namespace panelhost
