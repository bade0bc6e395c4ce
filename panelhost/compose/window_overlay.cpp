// window_overlay.cpp - the gauges' boxes and click areas over a window's frame.
#include "panelhost/compose/window_overlay.h"

#include "panelhost/compose/compositing.h"
#include "panelhost/draw/overlay.h"

namespace panelhost {

OverlayBox overlay_box(const Placement& placement)
{
    const FrameBox b = frame_box(placement);
    return OverlayBox{b.left, b.top, b.w(), b.h()};
}

void draw_window_overlay(cairo_surface_t* frame, const PanelWindow& window, const std::vector<Placement>& placements)
{
    const Context cr(cairo_create(frame));
    // The labels grow with the frame's pixels to a window pixel.
    const double scale = window.own_width > 0 ? static_cast<double>(window.frame_width) / window.own_width : 1.0;
    for (const Placement& p : placements) {
        if (p.window != &window || p.instance == nullptr) continue;
        const OverlayBox b = overlay_box(p);
        if (b.width <= 0 || b.height <= 0) continue; // smaller than a pixel at this scale
        draw_gauge_overlay(cr.get(), *p.instance->gauge, p.instance->module_name + "!" + p.instance->gauge_name, b,
                           scale);
    }
}

} // namespace panelhost
