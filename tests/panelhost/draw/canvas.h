// canvas.h - a small opaque drawing surface for pixel checks, and a store of
// test bitmaps by id.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <vector>

#include "panelhost/draw/render.h"

namespace render_test {

// A surface filled with an opaque colour, so that what is not drawn shows it.
class Canvas {
public:
    Canvas(int width, int height, uint32_t rgb = background)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_))
    {
        cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
        cairo_paint(cr_);
    }
    ~Canvas()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&)            = delete;
    Canvas& operator=(const Canvas&) = delete;

    static constexpr uint32_t background = 0x404040;

    cairo_t* cr() const { return cr_; }
    int      width() const { return cairo_image_surface_get_width(surface_); }
    int      height() const { return cairo_image_surface_get_height(surface_); }

    // 0xRRGGBB of an opaque pixel.
    uint32_t rgb(int x, int y) const
    {
        cairo_surface_flush(surface_);
        const unsigned char* data   = cairo_image_surface_get_data(surface_);
        const int            stride = cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride)[x] & 0xFFFFFF;
    }
    int red(int x, int y) const { return int(rgb(x, y) >> 16); }

    void draw(const std::vector<panelhost::DrawItem>& items, const panelhost::BitmapLookup& bitmaps,
              bool panel_lights = false)
    {
        panelhost::RenderOptions options;
        options.panel_lights = panel_lights;
        panelhost::draw_gauge(cr_, items, bitmaps, options);
    }

    void write_png(const char* path) const { cairo_surface_write_to_png(surface_, path); }

private:
    cairo_surface_t* surface_;
    cairo_t*         cr_;
};

inline constexpr uint32_t bg = Canvas::background; // what the canvas holds before anything is drawn

// Test bitmaps by resource id.
struct Bitmaps {
    std::map<uint32_t, panelhost::Image> images;

    // A w x h bitmap of one colour (0xRRGGBB).
    panelhost::Image& add(uint32_t id, int w, int h, uint32_t rgb)
    {
        panelhost::Image& image = images[id];
        image.width             = w;
        image.height            = h;
        image.pixels.assign(std::size_t(w) * h, 0xFF000000u | rgb);
        return image;
    }

    panelhost::BitmapLookup lookup() const
    {
        return [this](uint32_t id) -> const panelhost::Image* {
            auto it = images.find(id);
            return it == images.end() ? nullptr : &it->second;
        };
    }
};

inline void set_pixel(panelhost::Image& image, int x, int y, uint32_t rgb)
{
    image.pixels[std::size_t(y) * image.width + x] = 0xFF000000u | rgb;
}

} // namespace render_test
