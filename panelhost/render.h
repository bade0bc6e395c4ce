// render.h - draws a gauge's elements with cairo, the way the panel shows them.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "panelhost/geometry.h"
#include "panelhost/image.h"

namespace panelhost {

// One element to draw, in drawing order. The caller leaves out what is not
// drawn (hidden elements, the no-draw failure action) and passes the slot
// values to draw with (after the freeze and zero failure actions).
struct DrawItem {
    const ELEMENT_HEADER* element = nullptr; // the module's record: kind, bitmap, position, flags, static fields
    double values[3] = {0.0, 0.0, 0.0};      // needle/icon [v]; slider, moving image [x, y]; sprite [x, y, angle]
    std::string text;                        // string elements: the buffer's text, Windows-1252 bytes
};

// The module's bitmaps by resource id; null where there is none.
using BitmapLookup = std::function<const Image*(uint32_t id)>;

struct RenderOptions {
    bool panel_lights = false; // the night look: lit elements tinted, bright undimmed, the rest dimmed
};

// Draws the items onto cr in dial pixels (the caller sets any transform).
void draw_gauge(cairo_t* cr, const std::vector<DrawItem>& items, const BitmapLookup& bitmaps,
                const RenderOptions& options);

// Draws the items onto a new width x height surface and writes it as PNG.
bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error);

} // namespace panelhost
