// render.h - draws a gauge's elements with cairo, the way the panel shows them.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "panelhost/core/dib.h"
#include "panelhost/core/draw_list.h"
#include "panelhost/draw/cairo_handles.h"

namespace panelhost {

class Gauge;

// The module's bitmaps by resource id; null where there is none.
using BitmapLookup = std::function<const Image*(uint32_t id)>;

// A colour's look: each channel's brightness in hundredths, in whole
// numbers so that a shade gives the same bytes on every machine.
struct Shade {
    uint32_t r = 100, g = 100, b = 100;

    constexpr bool plain() const { return r == 100 && g == 100 && b == 100; }
    constexpr bool operator==(const Shade&) const = default;
};

// Under the panel lights the unlit parts of the panel keep this much of
// their brightness.
constexpr Shade night_dim{30, 30, 30};

// A channel (0 to 255) at `hundredths` of its brightness: rounded to the
// nearest, halves up.
constexpr uint32_t shaded_channel(uint32_t channel, uint32_t hundredths) { return (channel * hundredths + 50) / 100; }

// 0xRRGGBB in the shade.
constexpr uint32_t shaded_rgb(uint32_t rgb, const Shade& s)
{
    return (shaded_channel((rgb >> 16) & 0xFF, s.r) << 16) | (shaded_channel((rgb >> 8) & 0xFF, s.g) << 8) |
           shaded_channel(rgb & 0xFF, s.b);
}

// What a picture is made into for drawing.
enum class SurfaceUse : uint8_t {
    image,      // an element's bitmap as the painter draws it
    mask,       // a sprite's or moving image's window: open where not pure black
    background, // a window's background bitmap, the outside view in its black
};

struct SurfaceKind {
    SurfaceUse use         = SurfaceUse::image;
    bool       transparent = false; // pure black clear
    Shade      shade;
};

// The module bitmaps as they are drawn (each bitmap in each shade, with or
// without its transparent black; each mask; each window background in each
// look), kept from one drawing to the next so that a panel drawn frame after
// frame converts each bitmap once. A picture is known by its address and its
// serial (dib.h), so that one decoded after another has gone is never taken
// for it; what it keeps of a module that has gone it keeps until it goes.
// Gauges drawn on several threads at once share one: each surface is made
// once, by the first to need it, and never changed after.
class KeptSurfaces {
public:
    KeptSurfaces();
    ~KeptSurfaces();
    KeptSurfaces(const KeptSurfaces&)            = delete;
    KeptSurfaces& operator=(const KeptSurfaces&) = delete;

    // The picture's surface of this kind: made by `make` the first time it
    // is asked for (and again while `make` gives null), then kept.
    cairo_surface_t* surface(const Image& picture, const SurfaceKind& kind, const std::function<Surface()>& make);

    std::size_t size() const; // surfaces made and kept

    struct Entries; // render.cpp

private:
    std::unique_ptr<Entries> entries_;
};

struct RenderOptions {
    bool           panel_lights = false;   // the night look: lit elements tinted, bright undimmed, the rest dimmed
    KeptSurfaces*  kept         = nullptr; // where converted bitmaps are kept; null: each drawing converts its own
    cairo_filter_t filter       = CAIRO_FILTER_BILINEAR; // how bitmaps and masks are sampled
};

// Draws the items onto cr in dial pixels (the caller sets any transform:
// scaled, the bitmaps are sampled with options.filter at the drawn size).
// What an item looks like comes from its own flags, never from its record's.
void draw_gauge(cairo_t* cr, std::span<const DrawItem> items, const BitmapLookup& bitmaps,
                const RenderOptions& options);

// The items drawn onto a new, clear width x height surface; null with a
// message when no such surface can be made.
Surface draw_gauge_surface(std::span<const DrawItem> items, const BitmapLookup& bitmaps, const RenderOptions& options,
                           int width, int height, std::string& error);

// A copy of an image surface on one of its own, its pixels copied without
// clearing them first; null where no room can be had.
Surface surface_copy(cairo_surface_t* picture);

// A rectangle of whole dial pixels, right and bottom edges excluded.
struct DialRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool     empty() const { return right <= left || bottom <= top; }
    DialRect united(const DialRect& o) const;     // the least rectangle that holds both
    DialRect within(int width, int height) const; // the part on a dial of that size
};

// Every pixel that the item can change when it is drawn (draw_gauge), with
// a pixel to spare for the blend of its edges; empty where it draws nothing.
DialRect item_extent(const DrawItem& item, const BitmapLookup& bitmaps);

// A gauge as its latest pass left it, on a surface of its dial size, with
// its module's bitmaps.
Surface draw_gauge_surface(const Gauge& gauge, const RenderOptions& options, std::string& error);

} // namespace panelhost
