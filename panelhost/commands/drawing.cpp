// drawing.cpp - the probe's render line in a build with the drawing
// library: the gauge drawn at its dial size into a PNG file, with its box
// and click areas over it for --overlay.
#include "panelhost/commands/commands.h"
#include "panelhost/core/gauge.h"
#include "panelhost/draw/overlay.h"
#include "panelhost/draw/png.h"

namespace panelhost {

namespace {

bool write_gauge_picture(const Gauge& gauge, bool panel_lights, bool overlay, const std::string& path,
                         std::string& error)
{
    if (!overlay) return write_gauge_png(gauge, panel_lights, path, error);
    RenderOptions options;
    options.panel_lights  = panel_lights;
    const Surface surface = draw_gauge_surface(gauge, options, error);
    if (surface == nullptr) return false;
    {
        const Context cr(cairo_create(surface.get()));
        draw_gauge_overlay(cr.get(), gauge, gauge.header().gauge_name,
                           OverlayBox{0, 0, gauge.dial_width(), gauge.dial_height()}, 1.0);
    }
    return write_png(surface.get(), path, error);
}

} // namespace

GaugeRenderer gauge_renderer() { return write_gauge_picture; }

} // namespace panelhost
