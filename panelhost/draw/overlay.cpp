// overlay.cpp - the gauge boxes and click areas drawn over a picture.
#include "panelhost/draw/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr double label_height      = 9.0; // pixels at one picture pixel a window pixel, and at the least
constexpr double label_cell_aspect = 0.6; // a label cell's width to its height: a monospaced face's
constexpr double label_inset       = 2.0; // from the outline to the plate, pixels
constexpr double plate_margin      = 1.0; // around the text on its plate
constexpr double label_gap         = 1.0; // between a box and a plate beside it

// A label's plate on the picture.
struct Plate {
    double x = 0, y = 0, w = 0, h = 0;
    bool   overlaps(const Plate& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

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

// The labels' text height: label_height a window pixel, never less, rounded to whole pixels.
double text_height(double scale) { return std::round(label_height * std::max(1.0, scale)); }

// Where a label of `chars` characters goes: inside the box's top left
// corner where it fits there; else beside the box, on the first side (right,
// below, left, above; along each side from its start, then from its end,
// moved along the side onto the picture) where it lies on the picture clear
// of the labels placed before; else on the first such place on the
// picture; else in the corner, cut off by the box's edges as the picture's.
Plate place_label(const OverlayBox& b, std::size_t chars, double text, int picture_w, int picture_h,
                  const std::vector<Plate>& placed)
{
    const double w =
        std::ceil(text * label_cell_aspect * static_cast<double>(chars) + 2 * plate_margin); // whole pixels
    const double h = text + 2 * plate_margin;
    const Plate  inside{b.left + label_inset, b.top + label_inset, w, h};
    if (w + 2 * label_inset <= b.width && h + 2 * label_inset <= b.height) return inside;
    const double left = b.left, top = b.top, right = b.left + b.width, bottom = b.top + b.height;
    const auto   across  = [&](double x) { return std::clamp(x, 0.0, std::max(0.0, picture_w - w)); };
    const auto   down    = [&](double y) { return std::clamp(y, 0.0, std::max(0.0, picture_h - h)); };
    const Plate  sides[] = {
         {right + label_gap, down(top), w, h},      {right + label_gap, down(bottom - h), w, h},
         {across(left), bottom + label_gap, w, h},  {across(right - w), bottom + label_gap, w, h},
         {left - label_gap - w, down(top), w, h},   {left - label_gap - w, down(bottom - h), w, h},
         {across(left), top - label_gap - h, w, h}, {across(right - w), top - label_gap - h, w, h},
    };
    const auto on_picture = [&](const Plate& p) {
        return p.x >= 0 && p.y >= 0 && p.x + p.w <= picture_w && p.y + p.h <= picture_h;
    };
    for (const Plate& p : sides) {
        if (on_picture(p) && std::none_of(placed.begin(), placed.end(), [&](const Plate& o) { return p.overlaps(o); }))
            return p;
    }
    for (const Plate& p : sides) {
        if (on_picture(p)) return p;
    }
    return inside;
}

// The label on its plate.
void label(cairo_t* cr, const Plate& plate, const std::u32string& chars, const uint8_t (&colour)[3])
{
    const FontPair* font = fonts_for("DejaVu Sans Mono", 700);
    if (font == nullptr || chars.empty()) return;
    set_colour(cr, overlay_dark);
    cairo_rectangle(cr, plate.x, plate.y, plate.w, plate.h);
    cairo_fill(cr);
    set_colour(cr, colour);
    font->draw(
        cr, chars,
        TextBox{plate.x + plate_margin, plate.y + plate_margin, plate.w - 2 * plate_margin, plate.h - 2 * plate_margin},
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

std::vector<OverlayArea> click_area_boxes(const Gauge& gauge, const OverlayBox& box)
{
    std::vector<OverlayArea> areas;
    const int                dw = gauge.dial_width();
    const int                dh = gauge.dial_height();
    if (dw <= 0 || dh <= 0) return areas;
    for (const MOUSERECT* r : gauge.click_areas()) {
        const int left   = picture_edge(r->box.x, dw, box.left, box.width);
        const int top    = picture_edge(r->box.y, dh, box.top, box.height);
        const int right  = picture_edge(static_cast<long long>(r->box.x) + r->box.w, dw, box.left, box.width);
        const int bottom = picture_edge(static_cast<long long>(r->box.y) + r->box.h, dh, box.top, box.height);
        areas.push_back(OverlayArea{OverlayBox{left, top, right - left, bottom - top},
                                    click_area_label(r->help_id, r->mouse_function != nullptr, r->event_id)});
    }
    return areas;
}

void draw_gauge_overlay(cairo_t* cr, const Gauge& gauge, const std::string& name, const OverlayBox& box, double scale)
{
    struct Area {
        OverlayBox     box;
        std::u32string label;
        Plate          plate;
    };
    std::vector<Area> areas;
    for (const OverlayArea& a : click_area_boxes(gauge, box))
        areas.push_back(Area{a.box, decode_cp1252(a.label), Plate{}});
    // The gauge's label first, in its corner, then each area's clear of
    // those before it.
    cairo_surface_t*     picture     = cairo_get_target(cr);
    const int            picture_w   = cairo_image_surface_get_width(picture);
    const int            picture_h   = cairo_image_surface_get_height(picture);
    const double         text        = text_height(scale);
    const std::u32string gauge_label = decode_cp1252(name);
    std::vector<Plate>   placed;
    const Plate          gauge_plate = place_label(box, gauge_label.size(), text, picture_w, picture_h, placed);
    placed.push_back(gauge_plate);
    for (Area& a : areas) {
        a.plate = place_label(a.box, a.label.size(), text, picture_w, picture_h, placed);
        placed.push_back(a.plate);
    }
    // Labels first and the lines over them, the bright ones last, so that
    // every edge shows whatever label reaches across it.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    for (const Area& a : areas) label(cr, a.plate, a.label, overlay_area_colour);
    label(cr, gauge_plate, gauge_label, overlay_box_colour);
    for (const Area& a : areas) inner_line(cr, a.box);
    inner_line(cr, box);
    for (const Area& a : areas) outer_line(cr, a.box, overlay_area_colour);
    outer_line(cr, box, overlay_box_colour);
    cairo_restore(cr);
}

} // namespace panelhost
