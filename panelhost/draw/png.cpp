// png.cpp - drawings written as PNG files (through cairo's PNG writer).
#include "panelhost/draw/png.h"

namespace panelhost {

bool write_png(cairo_surface_t* surface, const std::string& path, std::string& error)
{
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error)
{
    const Surface surface = draw_gauge_surface(items, bitmaps, options, width, height, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

bool write_gauge_png(const Gauge& gauge, bool panel_lights, const std::string& path, std::string& error)
{
    RenderOptions options;
    options.panel_lights = panel_lights;
    const Surface surface = draw_gauge_surface(gauge, options, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

} // namespace panelhost
