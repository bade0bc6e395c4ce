// compositing.cpp - the panel's windows drawn from their gauges' pictures.
#include "panelhost/commands/compositing.h"

namespace panelhost {

cairo_surface_t* FramePictures::picture(const PanelInstance& instance, std::string& error)
{
    Surface& picture = pictures_[&instance];
    if (picture == nullptr) picture = draw_gauge_surface(*instance.gauge, look_, error);
    return picture.get();
}

Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
                    std::string& error)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.width, window.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make the surface of [Window" + std::to_string(window.index) +
                "]: " + cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    const Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), window.background[0] / 255.0, window.background[1] / 255.0,
                         window.background[2] / 255.0);
    cairo_paint(cr.get());
    for (const Placement& p : placements) {
        if (p.window != &window) continue;
        cairo_surface_t* dial = pictures.picture(*p.instance, error);
        if (dial == nullptr) return nullptr;
        const int dw = cairo_image_surface_get_width(dial);
        const int dh = cairo_image_surface_get_height(dial);
        cairo_save(cr.get());
        cairo_translate(cr.get(), p.x, p.y);
        cairo_scale(cr.get(), static_cast<double>(p.w) / dw, static_cast<double>(p.h) / dh);
        cairo_rectangle(cr.get(), 0, 0, dw, dh);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), dial, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    return surface;
}

} // namespace panelhost
