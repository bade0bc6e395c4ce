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

// A box picture is drawn in tiles of this many pixels square, fixed on the
// box: the pixel compositor steps its sample points from the corner of what
// it draws, so a pixel comes out the same, to the last bit, only where it is
// always drawn from the same corner. Afresh or where it changed, the box is
// drawn tile by tile, each tile cleared and drawn whole. Each element drawn
// in a tile costs a setting-up of its own: tiles of 128 draw the helicopter
// panel's flight about a tenth faster than tiles of 64 (frame.heli.flown).
constexpr int damage_tile = 128;

constexpr double placeholder_label_height = 12.0; // frame pixels, at most
constexpr double placeholder_inset        = 3.0;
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

// The box pixels that drawing within the dial rectangle can change, on a
// box kx x ky times the dial's size: the bilinear scaling of a static layer
// or a text blends the dial pixels about each box pixel's centre, an
// element sampled at the box's size blends its bitmap's pixels about the
// point under it; two dial pixels and two box pixels more on each side hold
// either.
FrameBox in_box(const DialRect& r, double kx, double ky)
{
    if (r.empty()) return FrameBox{0, 0, 0, 0};
    return FrameBox{int(std::floor((r.left - 2.0) * kx)) - 2, int(std::floor((r.top - 2.0) * ky)) - 2,
                    int(std::ceil((r.right + 2.0) * kx)) + 2, int(std::ceil((r.bottom + 2.0) * ky)) + 2};
}

// A text is drawn at the dial's size and scaled onto the box, as the
// panel's lettering has always looked: drawn straight at the size of a
// small box its strokes come out thinner and harder.
bool drawn_at_dial_size(const DrawItem& item) { return item.element->element_type == ELEMENT_TYPE_STRING; }

bool meets(const FrameBox& a, const FrameBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Each tile of the grid that meets `where`, clipped to a surface of
// width x height: fn(left, top, right, bottom).
template <typename Fn>
void for_each_tile(int left, int top, int right, int bottom, int width, int height, Fn fn)
{
    left = std::max(left, 0), top = std::max(top, 0), right = std::min(right, width), bottom = std::min(bottom, height);
    for (int y = top / damage_tile * damage_tile; y < bottom; y += damage_tile)
        for (int x = left / damage_tile * damage_tile; x < right; x += damage_tile)
            fn(x, y, std::min(x + damage_tile, width), std::min(y + damage_tile, height));
}

// The tiles of the grid that meet `where`, clipped to a surface of
// width x height, as one rectangle; empty where none does.
FrameBox on_tiles(const FrameBox& where, int width, int height)
{
    FrameBox all{0, 0, 0, 0};
    bool     first = true;
    for_each_tile(where.left, where.top, where.right, where.bottom, width, height, [&](int x0, int y0, int x1, int y1) {
        all   = first ? FrameBox{x0, y0, x1, y1}
                      : FrameBox{std::min(all.left, x0), std::min(all.top, y0), std::max(all.right, x1),
                               std::max(all.bottom, y1)};
        first = false;
    });
    return all;
}

// The rows of `where` on the 32-bit surface, copied out.
void copy_region(cairo_surface_t* surface, const FrameBox& where, std::vector<uint32_t>& out)
{
    cairo_surface_flush(surface);
    const unsigned char* data   = cairo_image_surface_get_data(surface);
    const std::size_t    stride = std::size_t(cairo_image_surface_get_stride(surface));
    const std::size_t    w      = std::size_t(where.w());
    out.resize(w * std::size_t(where.h()));
    for (int y = where.top; y < where.bottom; ++y)
        std::memcpy(&out[std::size_t(y - where.top) * w], data + std::size_t(y) * stride + std::size_t(where.left) * 4,
                    w * 4);
}

// The least rectangle that holds every pixel of `where` on the surface
// that differs from `before` (copy_region's); empty where none does.
FrameBox differing(cairo_surface_t* surface, const FrameBox& where, const std::vector<uint32_t>& before)
{
    cairo_surface_flush(surface);
    const unsigned char* data   = cairo_image_surface_get_data(surface);
    const std::size_t    stride = std::size_t(cairo_image_surface_get_stride(surface));
    const int            w      = where.w();
    FrameBox             found{0, 0, 0, 0};
    for (int y = where.top; y < where.bottom; ++y) {
        const unsigned char* row = data + std::size_t(y) * stride + std::size_t(where.left) * 4;
        const uint32_t*      was = &before[std::size_t(y - where.top) * std::size_t(w)];
        if (std::memcmp(row, was, std::size_t(w) * 4) == 0) continue;
        int first = 0, last = w;
        while (std::memcmp(row + std::size_t(first) * 4, &was[first], 4) == 0) ++first;
        while (std::memcmp(row + std::size_t(last - 1) * 4, &was[last - 1], 4) == 0) --last;
        const FrameBox line{where.left + first, y, where.left + last, y + 1};
        found = found.w() <= 0 ? line
                               : FrameBox{std::min(found.left, line.left), found.top, std::max(found.right, line.right),
                                          line.bottom};
    }
    return found;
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
    const double         chars = static_cast<double>(label.size());
    const double         cell_w =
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

void GaugePictureCache::forget()
{
    shown_.clear();
    windows_.clear();
    drawn_.clear();
    backgrounds_.clear();
    backdrops_.clear();
}

void GaugePictureCache::next_frame(const RenderOptions& look)
{
    if (look.panel_lights != look_.panel_lights) {
        backgrounds_.clear();
        backdrops_.clear();
    }
    look_ = look;
    ++frame_;
}

GaugePictureCache::Shown& GaugePictureCache::shown(const PanelInstance& instance)
{
    Shown& s = shown_[&instance];
    if (s.frame == frame_) return s;
    s.frame                     = frame_;
    std::vector<DrawItem> items = instance.gauge->draw_items();
    if (s.version != 0 && s.panel_lights == look_.panel_lights && same_drawing(items, s.items)) return s;
    // Where the same elements are drawn in the same look, what changed is
    // where the changed ones were and are.
    s.changed       = {};
    s.changed_known = s.version != 0 && s.panel_lights == look_.panel_lights && items.size() == s.items.size();
    const Module&      module  = instance.gauge->module();
    const BitmapLookup bitmaps = [&module](uint32_t id) { return module.bitmap(id); };
    for (std::size_t i = 0; s.changed_known && i < items.size(); ++i) {
        if (same_drawing(items[i], s.items[i])) continue;
        s.changed_known = items[i].element == s.items[i].element;
        s.changed       = s.changed.united(item_extent(s.items[i], bitmaps)).united(item_extent(items[i], bitmaps));
    }
    s.items        = std::move(items);
    s.panel_lights = look_.panel_lights;
    ++s.version;
    return s;
}

bool GaugePictureCache::draw_box(const PanelInstance& instance, const Shown& s, Picture& picture, const Size& box,
                                 const FrameBox& where, std::string& error)
{
    const Gauge&       gauge   = *instance.gauge;
    const Module&      module  = gauge.module();
    const BitmapLookup bitmaps = [&module](uint32_t id) { return module.bitmap(id); };
    const int          dial_w = gauge.dial_width(), dial_h = gauge.dial_height();
    const double       kx = double(box.first) / dial_w, ky = double(box.second) / dial_h;
    // The static runs' layers, brought up to date, and the moving runs, each
    // with where it draws in the box.
    struct Run {
        std::span<const DrawItem> items;
        cairo_surface_t*          layer = nullptr; // null: drawn at the box's size
        std::vector<FrameBox>     extents;         // in the box, of each item drawn
        // Of each item, where it lies on the dial, and for a text that a
        // drawn tile meets, its picture drawn there at the dial's size.
        std::vector<std::pair<DialRect, Surface>> at_dial;
    };
    std::vector<FrameBox> tiles; // drawn again, each whole
    for_each_tile(where.left, where.top, where.right, where.bottom, box.first, box.second,
                  [&](int x0, int y0, int x1, int y1) {
                      tiles.push_back({x0, y0, x1, y1});
                  });
    const auto in_a_tile = [&tiles](const FrameBox& b) {
        return std::any_of(tiles.begin(), tiles.end(), [&b](const FrameBox& t) { return meets(b, t); });
    };
    const std::span<const DrawItem> items(s.items);
    std::vector<Run>                runs;
    std::size_t                     layers = 0;
    for (std::size_t i = 0; i < items.size();) {
        const bool  still = static_layer(items[i]);
        std::size_t end   = i;
        while (end < items.size() && static_layer(items[end]) == still) ++end;
        const std::span<const DrawItem> run = items.subspan(i, end - i);
        i                                   = end;
        if (!still) {
            Run moving{run, nullptr, {}, {}};
            for (const DrawItem& item : run) {
                const DialRect extent = item_extent(item, bitmaps).within(dial_w, dial_h);
                moving.extents.push_back(in_box(extent, kx, ky));
                Surface patch;
                if (drawn_at_dial_size(item) && in_a_tile(moving.extents.back())) {
                    patch = draw_gauge_surface({}, {}, look_, extent.right - extent.left, extent.bottom - extent.top,
                                               error); // clear
                    if (patch == nullptr) return false;
                    const Context at(cairo_create(patch.get()));
                    cairo_translate(at.get(), -extent.left, -extent.top);
                    draw_gauge(at.get(), std::span<const DrawItem>(&item, 1), bitmaps, look_);
                }
                moving.at_dial.emplace_back(extent, std::move(patch));
            }
            runs.push_back(std::move(moving));
            continue;
        }
        if (picture.layers.size() == layers) picture.layers.emplace_back();
        Layer&   layer = picture.layers[layers++];
        Elements elements;
        for (const DrawItem& item : run) elements.emplace_back(item.element, item.flags);
        if (layer.picture == nullptr || layer.elements != elements || layer.panel_lights != look_.panel_lights) {
            // Drawn at the dial's size and scaled down, as the static parts
            // of a dial have always looked.
            const Surface dial = draw_gauge_surface(run, bitmaps, look_, dial_w, dial_h, error);
            if (dial == nullptr) return false;
            layer.picture = draw_gauge_surface({}, {}, look_, box.first, box.second, error); // clear
            if (layer.picture == nullptr) return false;
            const Context cr(cairo_create(layer.picture.get()));
            paint_scaled(cr.get(), dial.get(), 0, 0, box.first, box.second);
            layer.elements     = std::move(elements);
            layer.panel_lights = look_.panel_lights;
        }
        runs.push_back(Run{run, layer.picture.get(), {}, {}});
    }
    picture.layers.resize(layers);
    RenderOptions at_box = look_;
    at_box.filter        = box_sampling;
    const Context cr(cairo_create(picture.surface.get()));
    for (const FrameBox& tile : tiles) {
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), tile.left, tile.top, tile.w(), tile.h());
        cairo_clip(cr.get());
        // The bottom layer copied over what was there, or the tile cleared;
        // the rest drawn on top.
        const bool layer_at_bottom = !runs.empty() && runs.front().layer != nullptr;
        if (!layer_at_bottom) {
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr.get());
        }
        for (const Run& run : runs) {
            const bool bottom = layer_at_bottom && &run == &runs.front();
            cairo_set_operator(cr.get(), bottom ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
            if (run.layer != nullptr) {
                cairo_set_source_surface(cr.get(), run.layer, 0, 0);
                cairo_paint(cr.get());
                continue;
            }
            cairo_save(cr.get());
            cairo_scale(cr.get(), kx, ky);
            for (std::size_t n = 0; n < run.items.size(); ++n) {
                if (!meets(run.extents[n], tile)) continue;
                const auto& [extent, patch] = run.at_dial[n];
                if (!drawn_at_dial_size(run.items[n])) {
                    draw_gauge(cr.get(), run.items.subspan(n, 1), bitmaps, at_box);
                    continue;
                }
                if (patch == nullptr) continue; // nothing to draw
                cairo_set_source_surface(cr.get(), patch.get(), extent.left, extent.top);
                cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
                cairo_paint(cr.get());
            }
            cairo_restore(cr.get());
        }
        cairo_restore(cr.get());
    }
    return true;
}

FrameBox GaugePictureCache::changed_in_box(const Shown& s, long long since, const Size& box) const
{
    const auto kept = s.pictures.find(box);
    if (kept == s.pictures.end() || kept->second.version != s.version || kept->second.before != since)
        return FrameBox{0, 0, box.first, box.second};
    return kept->second.changed;
}

cairo_surface_t* GaugePictureCache::picture(const PanelInstance& instance, const FrameBox& box, std::string& error)
{
    return picture(instance, shown(instance), Size{box.w(), box.h()}, error);
}

cairo_surface_t* GaugePictureCache::picture(const PanelInstance& instance, Shown& s, const Size& size,
                                            std::string& error)
{
    Picture& picture = s.pictures[size];
    if (picture.surface != nullptr && picture.version == s.version) return picture.surface.get();
    FrameBox where{0, 0, size.first, size.second};
    // Where the change from the drawing before is known, the pixels drawn
    // over are kept, so that the change comes down to the box pixels that
    // came out otherwise: a needle that moved less than a pixel of the box
    // changes none.
    bool narrowed = false;
    if (picture.surface == nullptr) {
        picture.surface = draw_gauge_surface({}, {}, look_, size.first, size.second, error); // clear
        if (picture.surface == nullptr) return nullptr;
    } else if (s.changed_known && picture.version == s.version - 1) {
        const Size     dial{instance.gauge->dial_width(), instance.gauge->dial_height()};
        const DialRect c = s.changed.within(dial.first, dial.second);
        where            = in_box(c, double(size.first) / dial.first, double(size.second) / dial.second);
        narrowed         = true;
    }
    const FrameBox drawn = on_tiles(where, size.first, size.second);
    // One for each thread that draws gauges (a crew draws several at once), kept for its size.
    thread_local std::vector<uint32_t> drawn_over;
    if (narrowed && drawn.w() > 0) copy_region(picture.surface.get(), drawn, drawn_over);
    if (!draw_box(instance, s, picture, size, drawn, error)) {
        picture.surface = nullptr; // drawn again whole next time
        return nullptr;
    }
    picture.before  = picture.version;
    picture.version = s.version;
    picture.changed = narrowed && drawn.w() > 0 ? differing(picture.surface.get(), drawn, drawn_over) : drawn;
    gauges_drawn_.fetch_add(1, std::memory_order_relaxed);
    return picture.surface.get();
}

bool GaugePictureCache::window_changed(const PanelWindow& window, const std::vector<Placement>& placements)
{
    WindowShown now;
    now.panel_lights = look_.panel_lights;
    for (const Placement& p : placements)
        if (p.window == &window && p.instance != nullptr) now.versions.push_back(shown(*p.instance).version);
    const auto before  = windows_.find(&window);
    const bool changed = before == windows_.end() || before->second.panel_lights != now.panel_lights ||
                         before->second.versions != now.versions;
    windows_[&window] = std::move(now);
    return changed;
}

namespace {

// The window's background bitmap in the shade, its pure black the outside
// view; null where it cannot be drawn.
Surface background_surface(const Image& image, const Shade& shade)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data   = cairo_image_surface_get_data(surface.get());
    const int      stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto*           row  = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const uint32_t* from = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = from[x] & 0xFFFFFFu;
            row[x]           = c == 0 ? rgb(outside_view_colour) : shade.plain() ? c : shaded_rgb(c, shade);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace

void GaugePictureCache::draw_pictures_together(const std::vector<std::pair<const PanelInstance*, FrameBox>>& boxes)
{
    // One task a gauge, with every box size it has here: a gauge's pictures
    // are kept together, one map of its own. Each gauge's state is found
    // here, on this thread, so that the tasks touch nothing that they share
    // but the bitmaps, the fonts and the kept surfaces.
    struct Task {
        const PanelInstance* instance = nullptr;
        Shown*               shown    = nullptr;
        std::vector<Size>    sizes;
    };
    std::vector<Task> tasks;
    for (const auto& [instance, b] : boxes) {
        if (instance == nullptr) continue;
        Shown&     s = shown(*instance);
        const Size size{b.w(), b.h()};
        const auto kept = s.pictures.find(size);
        if (kept != s.pictures.end() && kept->second.surface != nullptr && kept->second.version == s.version) continue;
        const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t.shown == &s; });
        if (task == tasks.end()) tasks.push_back(Task{instance, &s, {size}});
        else if (std::find(task->sizes.begin(), task->sizes.end(), size) == task->sizes.end())
            task->sizes.push_back(size);
    }
    if (tasks.size() < 2) return; // nothing to share: drawn as the window is put together
    // A gauge that cannot be drawn says why when the window is put together,
    // which draws it again on its own thread.
    crew_->run(tasks.size(), [&](std::size_t i) {
        std::string error;
        for (const Size& size : tasks[i].sizes)
            if (picture(*tasks[i].instance, *tasks[i].shown, size, error) == nullptr) return;
    });
}

cairo_surface_t* GaugePictureCache::background(const PanelWindow& window)
{
    if (!window.bitmap) return nullptr;
    const Image& image = *window.bitmap;
    const Shade  shade = look_.panel_lights ? night_dim : Shade{};
    const auto   make  = [&] { return background_surface(image, shade); };
    if (look_.kept != nullptr)
        return look_.kept->surface(image, SurfaceKind{SurfaceUse::background, false, shade}, make);
    Surface& drawn = backgrounds_[&window];
    if (drawn == nullptr) drawn = make();
    return drawn.get();
}

cairo_surface_t* GaugePictureCache::backdrop(const PanelWindow& window, std::string& error)
{
    Surface& kept = backdrops_[&window];
    if (kept != nullptr) return kept.get();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.frame_width, window.frame_height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make the surface of [" + window_section(window) +
                "]: " + cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    const Context cr(cairo_create(surface.get()));
    set_colour(cr.get(), window.background);
    cairo_paint(cr.get());
    if (cairo_surface_t* bitmap = background(window))
        paint_scaled(cr.get(), bitmap, 0, 0, window.frame_width, window.frame_height);
    kept = std::move(surface);
    return kept.get();
}

Surface GaugePictureCache::draw_window(const PanelWindow& window, const std::vector<Placement>& placements,
                                       std::string& error)
{
    std::vector<FrameBox> redrawn;
    cairo_surface_t*      kept = redraw_window(window, placements, redrawn, error);
    if (kept == nullptr) return nullptr;
    Surface copy = surface_copy(kept);
    if (copy == nullptr) error = "cannot make the surface of [" + window_section(window) + "]";
    return copy;
}

cairo_surface_t* GaugePictureCache::redraw_window(const PanelWindow& window, const std::vector<Placement>& placements,
                                                  std::vector<FrameBox>& changed, std::string& error)
{
    changed.clear();
    WindowDrawn now;
    now.panel_lights = look_.panel_lights;
    std::vector<const Placement*> drawn; // with a box of a pixel or more
    for (const Placement& p : placements) {
        if (p.window != &window) continue;
        const FrameBox b = frame_box(p);
        if (b.w() <= 0 || b.h() <= 0) continue; // smaller than a pixel at this scale
        drawn.push_back(&p);
        now.boxes.emplace_back(p.instance, b);
        now.versions.push_back(p.instance != nullptr ? shown(*p.instance).version : 0);
    }
    // Drawn again only where a gauge changed since the window was last drawn
    // with the same boxes in the same look; else everywhere, on a new surface.
    const auto found = drawn_.find(&window);
    const bool known = found != drawn_.end() && found->second.panel_lights == now.panel_lights &&
                       std::equal(found->second.boxes.begin(), found->second.boxes.end(), now.boxes.begin(),
                                  now.boxes.end(), [](const auto& a, const auto& b) {
                                      return a.first == b.first && a.second.left == b.second.left &&
                                             a.second.top == b.second.top && a.second.right == b.second.right &&
                                             a.second.bottom == b.second.bottom;
                                  });
    // The gauges' pictures drawn first, together where there is a crew:
    // what changed in each is known to the pixel then.
    if (crew_ != nullptr && crew_->threads() > 1) draw_pictures_together(now.boxes);
    if (known) {
        const WindowDrawn& before = found->second;
        for (std::size_t i = 0; i < now.boxes.size(); ++i) {
            const auto& [instance, b] = now.boxes[i];
            if (instance == nullptr || before.versions[i] == now.versions[i]) continue;
            Shown&     s = shown_[instance];
            const Size size{b.w(), b.h()};
            if (picture(*instance, s, size, error) == nullptr) return nullptr;
            const FrameBox c = changed_in_box(s, before.versions[i], size);
            if (c.w() > 0 && c.h() > 0)
                changed.push_back({b.left + c.left, b.top + c.top, b.left + c.right, b.top + c.bottom});
        }
        now.surface = std::move(found->second.surface);
    } else {
        now.surface = Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.frame_width, window.frame_height));
        if (cairo_surface_status(now.surface.get()) != CAIRO_STATUS_SUCCESS) {
            error = "cannot make the surface of [" + window_section(window) +
                    "]: " + cairo_status_to_string(cairo_surface_status(now.surface.get()));
            return nullptr;
        }
    }
    drawn_.erase(&window); // kept again only once it is whole
    if (!known || !changed.empty()) {
        const Context cr(cairo_create(now.surface.get()));
        for (const FrameBox& c : changed) cairo_rectangle(cr.get(), c.left, c.top, c.w(), c.h());
        if (known) cairo_clip(cr.get());
        cairo_surface_t* under = backdrop(window, error);
        if (under == nullptr) return nullptr;
        cairo_set_source_surface(cr.get(), under, 0, 0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        for (std::size_t i = 0; i < now.boxes.size(); ++i) {
            const auto& [instance, b] = now.boxes[i];
            if (instance == nullptr) {
                draw_placeholder(cr.get(), *drawn[i], b);
                continue;
            }
            cairo_surface_t* gauge = picture(*instance, b, error);
            if (gauge == nullptr) return nullptr;
            cairo_set_source_surface(cr.get(), gauge, b.left, b.top);
            cairo_paint(cr.get());
        }
    }
    if (!known) changed.push_back({0, 0, window.frame_width, window.frame_height});
    cairo_surface_t* kept = now.surface.get();
    drawn_[&window]       = std::move(now);
    return kept;
}

Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, GaugePictureCache& pictures,
                    std::string& error)
{
    return pictures.draw_window(window, placements, error);
}

} // namespace panelhost
