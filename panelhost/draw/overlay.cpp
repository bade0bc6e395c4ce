// overlay.cpp - the gauge boxes and click areas drawn over a picture.
#include "panelhost/draw/overlay.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr double label_height = 9.0;      // pixels
constexpr double label_cell_aspect = 0.6; // a label cell's width to its height: a monospaced face's
constexpr double label_inset = 2.0;       // from the outline to the plate, pixels
constexpr double plate_margin = 1.0;      // around the text on its plate

void set_colour(cairo_t* cr, const uint8_t (&c)[3])
{
    cairo_set_source_rgb(cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

// The dark line just inside the box.
void inner_line(cairo_t* cr, const OverlayBox& b)
{
    if (b.width <= 2 || b.height <= 2) return;
    set_colour(cr, overlay_dark);
    cairo_rectangle(cr, b.left + 1.5, b.top + 1.5, b.width - 3.0, b.height - 3.0);
    cairo_stroke(cr);
}

// The bright line on the outermost pixels of the box.
void outer_line(cairo_t* cr, const OverlayBox& b, const uint8_t (&colour)[3])
{
    if (b.width <= 0 || b.height <= 0) return;
    set_colour(cr, colour);
    if (b.width == 1 || b.height == 1) {
        cairo_rectangle(cr, b.left, b.top, b.width, b.height);
        cairo_fill(cr);
        return;
    }
    cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.width - 1.0, b.height - 1.0);
    cairo_stroke(cr);
}

// The label on its plate, inside the box's top left corner.
void label(cairo_t* cr, const OverlayBox& b, const std::string& text, const uint8_t (&colour)[3])
{
    const FontPair* font = fonts_for("DejaVu Sans Mono", 700);
    if (font == nullptr || text.empty()) return;
    const std::u32string chars = decode_cp1252(text);
    const double w = label_height * label_cell_aspect * static_cast<double>(chars.size());
    const double x = b.left + label_inset, y = b.top + label_inset;
    set_colour(cr, overlay_dark);
    cairo_rectangle(cr, x, y, w + 2 * plate_margin, label_height + 2 * plate_margin);
    cairo_fill(cr);
    set_colour(cr, colour);
    font->draw(cr, chars, TextBox{x + plate_margin, y + plate_margin, w, label_height},
               static_cast<int32_t>(chars.size()), DT_SINGLELINE | DT_VCENTER);
}

// A dial edge at dial pixel d of `dial` pixels on a box edge `from`,
// `size` pixels long: rounded to the nearest pixel.
int picture_edge(long long d, int dial, int from, int size)
{
    return from + static_cast<int>(std::llround(static_cast<double>(d) * size / dial));
}

} // namespace

std::string click_area_label(int32_t help_id, bool has_callback, uint32_t event_id)
{
    char what[48];
    if (has_callback) {
        std::snprintf(what, sizeof what, "callback");
    } else if (event_id != 0) {
        std::snprintf(what, sizeof what, "event 0x%X", static_cast<unsigned>(event_id));
    } else {
        std::snprintf(what, sizeof what, "nothing");
    }
    if (help_id == 0) return what;
    return std::string(what) + ", help " + std::to_string(help_id);
}

void draw_gauge_overlay(cairo_t* cr, const Gauge& gauge, const std::string& name, const OverlayBox& box)
{
    struct Area {
        OverlayBox box;
        std::string label;
    };
    std::vector<Area> areas;
    const int dw = gauge.dial_width();
    const int dh = gauge.dial_height();
    if (dw > 0 && dh > 0) {
        for (const MOUSERECT* r : gauge.click_areas()) {
            const int left = picture_edge(r->box.x, dw, box.left, box.width);
            const int top = picture_edge(r->box.y, dh, box.top, box.height);
            const int right = picture_edge(static_cast<long long>(r->box.x) + r->box.w, dw, box.left, box.width);
            const int bottom = picture_edge(static_cast<long long>(r->box.y) + r->box.h, dh, box.top, box.height);
            areas.push_back(Area{OverlayBox{left, top, right - left, bottom - top},
                                 click_area_label(r->help_id, r->mouse_function != nullptr, r->event_id)});
        }
    }
    // Labels first and the lines over them, the bright ones last, so that
    // every edge shows whatever label reaches across it.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    for (const Area& a : areas) label(cr, a.box, a.label, overlay_area_colour);
    label(cr, box, name, overlay_box_colour);
    for (const Area& a : areas) inner_line(cr, a.box);
    inner_line(cr, box);
    for (const Area& a : areas) outer_line(cr, a.box, overlay_area_colour);
    outer_line(cr, box, overlay_box_colour);
    cairo_restore(cr);
}

} // namespace panelhost
