// compositing.cpp - the panel's windows drawn from their backgrounds and
// their gauges' pictures.
#include "panelhost/commands/compositing.h"

#include <cmath>

#include "panelhost/core/encoding.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

// Builds a window's frame in layers: the plain colour, the bitmap stretched over the frame, then
// the gauges in list order, so that a later one covers an earlier one. draw_window gets its source
// pictures from FramePictures, which keeps them by object address, so that a repeated request only
// scales and does not draw again. A placement without an instance becomes a labelled box. A gauge
// that fails to draw ends the window with a null surface, whereas an unusable bitmap merely leaves
// the plain colour.
constexpr double placeholder_label_height = 12.0; // frame pixels, at most
constexpr double placeholder_inset = 3.0;
constexpr double placeholder_cell_aspect = 0.55;   // a label cell's width to its height

void set_colour(cairo_t* cr, const uint8_t (&c)[3]) { cairo_set_source_rgb(cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0); }

// Packs the channels as 0xRRGGBB, the pixel layout of the RGB24 surface that background() writes
// directly.
uint32_t rgb(const uint8_t (&c)[3]) { return (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2]; }

// A box edge from window units to frame pixels: rounded to the nearest pixel.
int frame_edge(long long units, int frame_pixels, int window_units) {
    // The conversion to double comes before the product, so large coordinates cannot overflow an
    // integer. With 640 units over 1024 pixels, unit 101 gives 161.6 and so pixel 162.
    // window_units must not be zero.
    return static_cast<int>(std::llround(static_cast<double>(units) * frame_pixels / window_units));
}

using Box = FrameBox;

// Paints the whole surface `from` scaled onto the rectangle, bilinearly,
// its edge pixels continued up to the rectangle's edges.
void paint_scaled(cairo_t* cr, cairo_surface_t* from, double x, double y, double w, double h) {
    const int fw = cairo_image_surface_get_width(from);
    const int fh = cairo_image_surface_get_height(from);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / fw, h / fh);
    cairo_rectangle(cr, 0, 0, fw, fh);
    cairo_clip(cr);
    // The source is set after the scaling because cairo fixes a pattern to the transformation in
    // force at that moment. The filter and the extend mode belong to this pattern, so they must
    // follow it.
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Without padding, the bilinear filter would blend the border pixels with transparency. The
    // clip above keeps the padded picture from flooding the rest of the frame.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void draw_placeholder(cairo_t* cr, const Placement& p, const Box& b) {
    cairo_save(cr);
    cairo_rectangle(cr, b.left, b.top, b.w(), b.h());
    cairo_clip(cr);
    set_colour(cr, placeholder_fill);
    cairo_paint(cr);
    set_colour(cr, placeholder_edge);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel inset centres the one-pixel line on pixels, so the border stays sharp and
    // inside the box.
    cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.w() - 1.0, b.h() - 1.0);
    cairo_stroke(cr);
    // The label in cells of a plain face's proportions, as large as the box
    // lets them be up to placeholder_label_height, centred.
    const std::u32string label = decode_cp1252(p.line->module + "!" + p.line->gauge);
    const double chars = static_cast<double>(label.size());
    // A full-size cell is 12 * 0.55 = 6.6 pixels wide. For 20 characters in a box 100 wide, (100 -
    // 6) / 20 = 4.7 is smaller and wins, and the height follows as about 8.5.
    const double cell_w = std::fmin(placeholder_label_height * placeholder_cell_aspect,
                                    (b.w() - 2 * placeholder_inset) / chars);
    const double label_h = std::fmin(cell_w / placeholder_cell_aspect, b.h() - 2 * placeholder_inset);
    // Boxes too small for a readable label, including those narrower than the two insets, keep
    // only fill and border.
    if (label_h >= 1.0 && cell_w >= 1.0) {
        if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
            const TextBox box{b.left + (b.w() - cell_w * chars) / 2, b.top + (b.h() - label_h) / 2, cell_w * chars,
                              label_h};
            font->draw(cr, label, box, static_cast<int32_t>(label.size()), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    cairo_restore(cr);
}

} // namespace

// Rounds the edges rather than the size, so that neighbours share an edge. At a scale of 1.25, a
// gauge at 10 with width 10 spans pixels 13 to 25 and the next starts at 25; a rounded width of 13
// would overlap it.
FrameBox frame_box(const Placement& p) {
    const PanelWindow& w = *p.window;
    return FrameBox{frame_edge(p.x, w.frame_width, w.width), frame_edge(p.y, w.frame_height, w.height),
                    frame_edge(static_cast<long long>(p.x) + p.w, w.frame_width, w.width),
                    frame_edge(static_cast<long long>(p.y) + p.h, w.frame_height, w.height)};
}

cairo_surface_t* FramePictures::picture(const PanelInstance& instance, std::string& error)
{
    // The first request creates an empty entry, and a failed drawing leaves it empty, so a later
    // call tries again. The returned surface still belongs to the cache.
    Surface& picture = pictures_[&instance];
    if (picture == nullptr) picture = draw_gauge_surface(*instance.gauge, look_, error);
    return picture.get();
}

cairo_surface_t* FramePictures::background(const PanelWindow& window)
{
    if (!window.bitmap) return nullptr;
    Surface& drawn = backgrounds_[&window];
    if (drawn != nullptr) return drawn.get();
    const Image& image = *window.bitmap;
    // The pixel count must match the dimensions, or the loops below would read outside the image.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const double shade = look_.panel_lights ? night_dim : 1.0;
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is located from
        // the byte pointer.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y) & 0xFFFFFFu;
            // Pure black marks where the outside view shows, and its colour is not dimmed. The
            // test precedes the shading, so a dark pixel that dims to zero stays black.
            if (c == 0) {
                row[x] = rgb(outside_view_colour);
                continue;
            }
            uint32_t out = 0;
            // Shades red, green and blue separately: a shade of 0.5 turns 0xC86432 into 0x643219.
            for (int shift = 16; shift >= 0; shift -= 8)
                out |= static_cast<uint32_t>(std::lround(((c >> shift) & 0xFF) * shade)) << shift;
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    drawn = std::move(surface);
    return drawn.get();
}

Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
                    std::string& error)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.frame_width, window.frame_height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make the surface of [" + window_section(window) +
                "]: " + cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    const Context cr(cairo_create(surface.get()));
    set_colour(cr.get(), window.background);
    cairo_paint(cr.get());
    if (cairo_surface_t* background = pictures.background(window))
        paint_scaled(cr.get(), background, 0, 0, window.frame_width, window.frame_height);
    for (const Placement& p : placements) {
        // Windows are compared by address, so the caller must pass the very object the placements
        // point to, not a copy.
        if (p.window != &window) continue;
        const Box b = frame_box(p);
        if (b.w() <= 0 || b.h() <= 0) continue; // smaller than a pixel at this scale
        if (p.instance == nullptr) {
            draw_placeholder(cr.get(), p, b);
            continue;
        }
        cairo_surface_t* dial = pictures.picture(*p.instance, error);
        if (dial == nullptr) return nullptr;
        paint_scaled(cr.get(), dial, b.left, b.top, b.w(), b.h());
    }
    return surface;
}

} // namespace panelhost
