// compositing.cpp - the panel's windows drawn from their backgrounds and
// their gauges' pictures.
#include "panelhost/compose/compositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "panelhost/core/encoding.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr double placeholder_label_height = 12.0; // frame pixels, at most
constexpr double placeholder_inset = 3.0;
// clang-format off
constexpr double placeholder_cell_aspect = 0.55;   // a label cell's width to its height
// clang-format on

void set_colour(cairo_t* cr, const uint8_t (&c)[3])
{
    cairo_set_source_rgb(cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

uint32_t rgb(const uint8_t (&c)[3]) { return (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2]; }

// A box edge from window units to frame pixels: rounded to the nearest pixel.
int frame_edge(long long units, int frame_pixels, int window_units)
{
    return static_cast<int>(std::llround(static_cast<double>(units) * frame_pixels / window_units));
}

using Box = FrameBox;

// Paints the whole surface `from` scaled onto the rectangle, bilinearly,
// its edge pixels continued up to the rectangle's edges.
void paint_scaled(cairo_t* cr, cairo_surface_t* from, double x, double y, double w, double h)
{
    const int fw = cairo_image_surface_get_width(from);
    const int fh = cairo_image_surface_get_height(from);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / fw, h / fh);
    cairo_rectangle(cr, 0, 0, fw, fh);
    cairo_clip(cr);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void draw_placeholder(cairo_t* cr, const Placement& p, const Box& b)
{
    cairo_save(cr);
    cairo_rectangle(cr, b.left, b.top, b.w(), b.h());
    cairo_clip(cr);
    set_colour(cr, placeholder_fill);
    cairo_paint(cr);
    set_colour(cr, placeholder_edge);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.w() - 1.0, b.h() - 1.0);
    cairo_stroke(cr);
    // The label in cells of a plain face's proportions, as large as the box
    // lets them be up to placeholder_label_height, centred.
    const std::u32string label = decode_cp1252(p.line->module + "!" + p.line->gauge);
    const double chars = static_cast<double>(label.size());
    const double cell_w =
        std::fmin(placeholder_label_height * placeholder_cell_aspect, (b.w() - 2 * placeholder_inset) / chars);
    const double label_h = std::fmin(cell_w / placeholder_cell_aspect, b.h() - 2 * placeholder_inset);
    if (label_h >= 1.0 && cell_w >= 1.0) {
        if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
            const TextBox box{b.left + (b.w() - cell_w * chars) / 2, b.top + (b.h() - label_h) / 2, cell_w * chars,
                              label_h};
            font->draw(cr, label, box, static_cast<int32_t>(label.size()), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    cairo_restore(cr);
}

// Two draw items show the same: the same element with the same flags and
// the same text, or slot values bit for bit (a NaN is the same NaN). A
// string shows its text, whatever its slots hold: a text callback's result
// may change at every pass while the text stays.
bool same_drawing(const DrawItem& a, const DrawItem& b)
{
    if (a.element != b.element || a.flags != b.flags) return false;
    if (b.element->element_type == ELEMENT_TYPE_STRING) return a.text == b.text;
    return std::memcmp(a.values, b.values, sizeof a.values) == 0 &&
           std::memcmp(&a.angle, &b.angle, sizeof a.angle) == 0;
}

// A static image is drawn where it always is: it belongs to its gauge's
// kept layers.
bool static_layer(const DrawItem& item) { return item.element->element_type == ELEMENT_TYPE_STATIC_IMAGE; }

bool same_drawing(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DrawItem& x, const DrawItem& y) { return same_drawing(x, y); });
}

} // namespace

FrameBox frame_box(const Placement& p)
{
    const PanelWindow& w = *p.window;
    return FrameBox{frame_edge(p.x, w.frame_width, w.width), frame_edge(p.y, w.frame_height, w.height),
                    frame_edge(static_cast<long long>(p.x) + p.w, w.frame_width, w.width),
                    frame_edge(static_cast<long long>(p.y) + p.h, w.frame_height, w.height)};
}

void GaugePictureCache::next_frame(const RenderOptions& look)
{
    if (look.panel_lights != look_.panel_lights) backgrounds_.clear();
    look_ = look;
    ++frame_;
}

GaugePictureCache::Shown& GaugePictureCache::shown(const PanelInstance& instance)
{
    Shown& s = shown_[&instance];
    if (s.frame == frame_) return s;
    s.frame = frame_;
    std::vector<DrawItem> items = instance.gauge->draw_items();
    if (s.version != 0 && s.panel_lights == look_.panel_lights && same_drawing(items, s.items)) return s;
    s.items = std::move(items);
    s.panel_lights = look_.panel_lights;
    s.pictures.clear();
    ++s.version;
    return s;
}

Surface GaugePictureCache::draw(const PanelInstance& instance, Shown& s, std::string& error)
{
    const Gauge& gauge = *instance.gauge;
    const Module& module = gauge.module();
    const BitmapLookup bitmaps = [&module](uint32_t id) { return module.bitmap(id); };
    const Size dial{gauge.dial_width(), gauge.dial_height()};
    Surface picture = draw_gauge_surface({}, bitmaps, look_, dial.first, dial.second, error);
    if (picture == nullptr) return nullptr;
    const Context cr(cairo_create(picture.get()));
    const std::span<const DrawItem> items(s.items);
    std::size_t layers = 0;
    for (std::size_t i = 0; i < items.size();) {
        const bool still = static_layer(items[i]);
        std::size_t end = i;
        while (end < items.size() && static_layer(items[end]) == still) ++end;
        const std::span<const DrawItem> run = items.subspan(i, end - i);
        i = end;
        if (!still) {
            draw_gauge(cr.get(), run, bitmaps, look_);
            continue;
        }
        if (s.layers.size() == layers) s.layers.emplace_back();
        Layer& layer = s.layers[layers++];
        std::vector<std::pair<const ELEMENT_HEADER*, uint32_t>> elements;
        for (const DrawItem& item : run) elements.emplace_back(item.element, item.flags);
        if (layer.picture == nullptr || layer.elements != elements || layer.panel_lights != look_.panel_lights ||
            layer.size != dial) {
            layer.picture = draw_gauge_surface(run, bitmaps, look_, dial.first, dial.second, error);
            if (layer.picture == nullptr) return nullptr;
            layer.elements = std::move(elements);
            layer.panel_lights = look_.panel_lights;
            layer.size = dial;
        }
        cairo_set_source_surface(cr.get(), layer.picture.get(), 0, 0);
        cairo_paint(cr.get());
    }
    s.layers.resize(layers);
    return picture;
}

cairo_surface_t* GaugePictureCache::picture(const PanelInstance& instance, const FrameBox& box, std::string& error)
{
    Shown& s = shown(instance);
    Surface& picture = s.pictures[{box.w(), box.h()}];
    if (picture != nullptr) return picture.get();
    const Surface dial = draw(instance, s, error);
    if (dial == nullptr) return nullptr;
    ++gauges_drawn_;
    Surface scaled = draw_gauge_surface({}, {}, look_, box.w(), box.h(), error);
    if (scaled == nullptr) return nullptr;
    const Context cr(cairo_create(scaled.get()));
    paint_scaled(cr.get(), dial.get(), 0, 0, box.w(), box.h());
    picture = std::move(scaled);
    return picture.get();
}

bool GaugePictureCache::window_changed(const PanelWindow& window, const std::vector<Placement>& placements)
{
    WindowShown now;
    now.panel_lights = look_.panel_lights;
    for (const Placement& p : placements)
        if (p.window == &window && p.instance != nullptr) now.versions.push_back(shown(*p.instance).version);
    const auto before = windows_.find(&window);
    const bool changed = before == windows_.end() || before->second.panel_lights != now.panel_lights ||
                         before->second.versions != now.versions;
    windows_[&window] = std::move(now);
    return changed;
}

cairo_surface_t* GaugePictureCache::background(const PanelWindow& window)
{
    if (!window.bitmap) return nullptr;
    const Image& image = *window.bitmap;
    const Shade shade = look_.panel_lights ? night_dim : Shade{};
    Surface& drawn = look_.kept != nullptr ? look_.kept->slot(image, SurfaceKind{SurfaceUse::background, false, shade})
                                           : backgrounds_[&window];
    if (drawn != nullptr) return drawn.get();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const uint32_t* from = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = from[x] & 0xFFFFFFu;
            row[x] = c == 0 ? rgb(outside_view_colour) : shade.plain() ? c : shaded_rgb(c, shade);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    drawn = std::move(surface);
    return drawn.get();
}

Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, GaugePictureCache& pictures,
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
        if (p.window != &window) continue;
        const Box b = frame_box(p);
        if (b.w() <= 0 || b.h() <= 0) continue; // smaller than a pixel at this scale
        if (p.instance == nullptr) {
            draw_placeholder(cr.get(), p, b);
            continue;
        }
        cairo_surface_t* picture = pictures.picture(*p.instance, b, error);
        if (picture == nullptr) return nullptr;
        cairo_set_source_surface(cr.get(), picture, b.left, b.top);
        cairo_paint(cr.get());
    }
    return surface;
}

} // namespace panelhost
