// render.h - draws a gauge's elements with cairo, the way the panel shows them.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/core/dib.h"
#include "panelhost/core/draw_list.h"
#include "panelhost/draw/cairo_handles.h"

namespace panelhost {

class Gauge;

// The module's bitmaps by resource id; null where there is none.
using BitmapLookup = std::function<const Image*(uint32_t id)>;

// Under the panel lights the unlit parts of the panel keep this much of
// their brightness.
constexpr double night_dim = 0.30;

// The module bitmaps as the painter draws them (each bitmap in each shade,
// with or without its transparent black; each mask), kept from one drawing
// to the next so that a panel drawn frame after frame converts each bitmap
// once. It holds pointers to the bitmaps that it has seen: it must go
// before the modules that own them.
class KeptSurfaces {
public:
    KeptSurfaces();
    ~KeptSurfaces();
    KeptSurfaces(const KeptSurfaces&) = delete;
    KeptSurfaces& operator=(const KeptSurfaces&) = delete;

    struct Entries; // render.cpp
    Entries& entries() { return *entries_; }

private:
    std::unique_ptr<Entries> entries_;
};

struct RenderOptions {
    bool panel_lights = false; // the night look: lit elements tinted, bright undimmed, the rest dimmed
    KeptSurfaces* kept = nullptr; // where converted bitmaps are kept; null: each drawing converts its own
};

// Draws the items onto cr in dial pixels (the caller sets any transform).
// What an item looks like comes from its own flags, never from its record's.
void draw_gauge(cairo_t* cr, const std::vector<DrawItem>& items, const BitmapLookup& bitmaps,
                const RenderOptions& options);

// The items drawn onto a new, clear width x height surface; null with a
// message when no such surface can be made.
Surface draw_gauge_surface(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps,
                           const RenderOptions& options, int width, int height, std::string& error);

// A gauge as its latest pass left it, on a surface of its dial size, with
// its module's bitmaps.
Surface draw_gauge_surface(const Gauge& gauge, const RenderOptions& options, std::string& error);

} // namespace panelhost
