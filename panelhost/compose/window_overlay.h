// window_overlay.h - `render --overlay`: over a window's frame, each gauge's
// box and its click areas outlined and labelled (panelhost/draw/overlay.h),
// the box labelled with module!gauge, where the gauge lies on the frame.
#pragma once

#include <cairo.h>

#include <vector>

#include "panelhost/draw/overlay.h"
#include "panelhost/panel/playback.h"

namespace panelhost {

// Where the gauge's box lies on its window's frame, in whole frame pixels.
OverlayBox overlay_box(const Placement& placement);

// Draws the overlay of every gauge of the window onto its frame picture,
// in panel order; placeholders have their own outline and label already.
void draw_window_overlay(cairo_surface_t* frame, const PanelWindow& window, const std::vector<Placement>& placements);

} // namespace panelhost
