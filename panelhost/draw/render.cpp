// render.cpp - draws a gauge's elements the way the panel shows them.
//
// Every bitmap becomes a cairo image surface (pure black made clear where the
// element asks for transparency) and is drawn through a pattern whose matrix
// places it on the dial, filtered as the options say (bilinear unless the
// caller asks otherwise). Masks of sprites and moving images become alpha
// surfaces: open where the mask is not pure black. The
// surfaces are made for each drawing, or once where the options keep them.
//
// What an element looks like (hidden, transparent, lit, bright) comes from
// the flags that its draw item carries: the record is shared by every
// instance of its gauge, and each instance draws as its own pass left it.
//
// Panel lights: the night look. A lit element (0x4000) shows in the warm
// colour of the panel lamps (lamp_tint), bright or not; a bright element
// (0x4) keeps its daylight colours (it has its own light, like the segment
// displays); everything else is dimmed to night_dim of its brightness. With
// the lights off everything is drawn plainly.
#include "panelhost/draw/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "panelhost/core/angles.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr double pi = 3.14159265358979323846;

// The looks of an element under the panel lights.
constexpr Shade plain{100, 100, 100};
constexpr Shade lamp_tint{100, 76, 46}; // incandescent panel lamps: warm, a little orange

// Beyond this many pixels an image has long left any dial; holding shifts
// here keeps the pattern matrices within the 16.16 fixed point that the
// pixel compositor works in.
constexpr double max_shift = 10000.0;

Shade shade_for(uint32_t flags, const RenderOptions& options)
{
    if (!options.panel_lights) return plain;
    if (flags & IMAGE_LIT) return lamp_tint;
    if (flags & IMAGE_BRIGHT) return plain;
    return night_dim;
}

// A value as drawn: one that is not a finite number is drawn as 0; a shift
// is held at max_shift either way.
double drawn(double v) { return std::isfinite(v) ? v : 0.0; }
double held_shift(double v) { return std::isnan(v) ? 0.0 : std::fmax(-max_shift, std::fmin(max_shift, v)); }
double radians(double degrees) { return std::fmod(drawn(degrees), 360.0) * pi / 180.0; }

// An image whose pixels do not fill its size is not drawn.
bool whole(const Image& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == std::size_t(image.width) * std::size_t(image.height);
}

// A new image surface whose rows `fill(row, y)` writes; null where cairo
// cannot make it.
template <typename Fill>
Surface filled_surface(cairo_format_t format, int width, int height, Fill fill)
{
    Surface surface(cairo_image_surface_create(format, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data   = cairo_image_surface_get_data(surface.get());
    const int      stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) fill(data + std::size_t(y) * std::size_t(stride), y);
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The bitmap as an ARGB surface in its shade; with transparency its pure
// black pixels are clear.
Surface image_surface(const Image& image, bool transparent, const Shade& shade)
{
    if (!whole(image)) return nullptr;
    const bool plain_look = shade.plain();
    return filled_surface(CAIRO_FORMAT_ARGB32, image.width, image.height, [&](unsigned char* bytes, int y) {
        auto*           row  = reinterpret_cast<uint32_t*>(bytes);
        const uint32_t* from = &image.pixels[std::size_t(y) * std::size_t(image.width)];
        for (int x = 0; x < image.width; ++x) {
            const uint32_t rgb = from[x] & 0xFFFFFFu;
            row[x] = (transparent && rgb == 0) ? 0u : 0xFF000000u | (plain_look ? rgb : shaded_rgb(rgb, shade));
        }
    });
}

// The mask as an alpha surface: open where it is not pure black.
Surface mask_surface(const Image& mask)
{
    if (!whole(mask)) return nullptr;
    return filled_surface(CAIRO_FORMAT_A8, mask.width, mask.height, [&](unsigned char* row, int y) {
        for (int x = 0; x < mask.width; ++x) row[x] = (mask.at(x, y) & 0xFFFFFFu) != 0 ? 0xFF : 0x00;
    });
}

struct Window {
    cairo_surface_t* mask = nullptr; // an alpha surface (mask_surface)
    PIXPOINT         at{0, 0};
};

// Draws the surface with image_to_dial placing its pixels on the dial;
// through the window's mask when there is one. A transform that cannot be
// undone (a zero scale) draws nothing.
void paint(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& image_to_dial, cairo_extend_t extend,
           cairo_filter_t filter, const Window& window = {})
{
    cairo_matrix_t dial_to_image = image_to_dial;
    if (cairo_matrix_invert(&dial_to_image) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_t* const mask = window.mask;
    const Pattern          source(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_matrix(source.get(), &dial_to_image);
    cairo_pattern_set_filter(source.get(), filter);
    cairo_pattern_set_extend(source.get(), extend);
    cairo_save(cr);
    cairo_set_source(cr, source.get());
    if (mask) {
        const Pattern  window_pattern(cairo_pattern_create_for_surface(mask));
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -double(window.at.x), -double(window.at.y));
        cairo_pattern_set_matrix(window_pattern.get(), &m);
        cairo_pattern_set_filter(window_pattern.get(), filter);
        cairo_mask(cr, window_pattern.get());
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Bitmap ids are unsigned on the host side: id + n never overflows.
uint32_t bitmap_id(const ELEMENT_HEADER& e, int32_t n) { return uint32_t(e.resource_id) + uint32_t(n); }

} // namespace

struct KeptSurfaces::Entries {
    // By picture (address, serial) and kind (use, transparency, shade).
    using Key = std::tuple<const Image*, uint64_t, SurfaceUse, bool, uint32_t, uint32_t, uint32_t>;
    mutable std::mutex     mutex; // over surfaces; a surface is made under it, once
    std::map<Key, Surface> surfaces;
};

KeptSurfaces::KeptSurfaces() : entries_(std::make_unique<Entries>()) {}
KeptSurfaces::~KeptSurfaces() = default;

cairo_surface_t* KeptSurfaces::surface(const Image& picture, const SurfaceKind& kind,
                                       const std::function<Surface()>& make)
{
    const Shade&                      s = kind.shade;
    const std::lock_guard<std::mutex> lock(entries_->mutex);
    Surface& kept = entries_->surfaces[{&picture, picture.serial, kind.use, kind.transparent, s.r, s.g, s.b}];
    if (kept == nullptr) kept = make();
    return kept.get();
}

std::size_t KeptSurfaces::size() const
{
    const std::lock_guard<std::mutex> lock(entries_->mutex);
    std::size_t                       made = 0;
    for (const auto& [key, surface] : entries_->surfaces) made += surface != nullptr;
    return made;
}

namespace {

// Where an element's bitmap goes on the dial: the transform that places its
// pixels, how it continues beyond its edges, and the window (a mask, top
// left at `at`) it shows through, where it has one.
struct Placed {
    const Image*   image = nullptr;
    cairo_matrix_t to_dial{};
    cairo_extend_t extend = CAIRO_EXTEND_NONE;
    const Image*   mask   = nullptr;
    PIXPOINT       at{0, 0};
};

Placed at_corner(const Image* image, double x, double y, const Image* mask = nullptr, PIXPOINT at = {0, 0})
{
    Placed p{image, {}, CAIRO_EXTEND_NONE, mask, at};
    cairo_matrix_init_translate(&p.to_dial, x, y);
    return p;
}

// An element other than a string as it is drawn now; false where it shows
// nothing (no such bitmap, no picture, a string).
bool placed(const DrawItem& item, const BitmapLookup& bitmaps, Placed& p)
{
    const ELEMENT_HEADER& e      = *item.element;
    const auto            bitmap = [&](uint32_t id) { return bitmaps ? bitmaps(id) : nullptr; };
    const Image*          image  = bitmap(bitmap_id(e, 0));
    switch (e.element_type) {
    case ELEMENT_TYPE_STATIC_IMAGE: p = at_corner(image, e.position.x, e.position.y); break;
    case ELEMENT_TYPE_NEEDLE: {
        // The bitmap turns clockwise about its offset, which sits on the
        // element position.
        const auto& n = reinterpret_cast<const ELEMENT_NEEDLE&>(e);
        p             = Placed{image};
        cairo_matrix_init_translate(&p.to_dial, e.position.x, e.position.y);
        cairo_matrix_rotate(&p.to_dial, radians(item.angle));
        cairo_matrix_translate(&p.to_dial, -double(n.offset.x), -double(n.offset.y));
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        // The offset is a dial point, not one relative to the position: the
        // texture's centre sits on it and the texture turns about it, while
        // the mask's top left sits on the position. The shift is applied in
        // the texture's own frame, before the turn, so a pitch shift stays
        // square to the horizon line. Beyond its edges the texture's edge
        // pixels continue.
        const auto& sp = reinterpret_cast<const ELEMENT_SPRITE&>(e);
        p              = Placed{image, {}, CAIRO_EXTEND_PAD, bitmap(bitmap_id(e, 1)), e.position};
        if (image == nullptr || p.mask == nullptr) return false;
        cairo_matrix_init_translate(&p.to_dial, sp.offset.x, sp.offset.y);
        cairo_matrix_rotate(&p.to_dial, -radians(item.values[2] * sp.scale_angle)); // counterclockwise on the screen
        cairo_matrix_scale(&p.to_dial, drawn(sp.texture_scale_x), drawn(sp.texture_scale_y));
        cairo_matrix_translate(&p.to_dial, held_shift(item.values[0] * sp.scale_x),
                               held_shift(item.values[1] * sp.scale_y));
        cairo_matrix_translate(&p.to_dial, -image->width / 2.0, -image->height / 2.0);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        // The window (the mask, top left at the position) shows the image
        // from f x (image size - mask size) on each axis.
        const auto&  mi   = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(e);
        const Image* mask = bitmap(bitmap_id(e, 1));
        if (image == nullptr || mask == nullptr) return false;
        const double fx = moving_image_fraction(item.values[0], mi.min_x, mi.max_x);
        const double fy = moving_image_fraction(item.values[1], mi.min_y, mi.max_y);
        p               = at_corner(image, e.position.x - fx * (image->width - mask->width),
                                    e.position.y - fy * (image->height - mask->height), mask, e.position);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        const auto& sl = reinterpret_cast<const ELEMENT_SLIDER&>(e);
        p              = at_corner(image, e.position.x + held_shift(item.values[0] * sl.scale_x),
                                   e.position.y + held_shift(item.values[1] * sl.scale_y));
        break;
    }
    case ELEMENT_TYPE_ICON: {
        const int picture = icon_picture(reinterpret_cast<const ELEMENT_ICON&>(e), item.values[0]);
        if (picture < 0) return false;
        p = at_corner(bitmap(bitmap_id(e, picture)), e.position.x, e.position.y);
        break;
    }
    default: return false;
    }
    return p.image != nullptr;
}

class Painter {
public:
    Painter(cairo_t* cr, const BitmapLookup& bitmaps, const RenderOptions& options)
        : cr_(cr), bitmaps_(bitmaps), options_(options)
    {}

    void draw(const DrawItem& item)
    {
        if (item.flags & IMAGE_HIDDEN) return;
        if (item.element->element_type == ELEMENT_TYPE_STRING)
            return string(reinterpret_cast<const ELEMENT_STRING&>(*item.element), item);
        Placed p;
        if (!placed(item, bitmaps_, p)) return;
        // Nothing where the bitmap or its window cannot be drawn.
        cairo_surface_t* s      = surface_of(item, *p.image);
        cairo_surface_t* window = p.mask != nullptr ? mask_of(*p.mask) : nullptr;
        if (s == nullptr || (p.mask != nullptr && window == nullptr)) return;
        paint(cr_, s, p.to_dial, p.extend, options_.filter, Window{window, p.at});
    }

private:
    // The bitmap converted for this item: kept from earlier drawings where
    // the options keep them, else for this drawing alone. Null where the
    // bitmap cannot be drawn.
    cairo_surface_t* surface_of(const DrawItem& item, const Image& image)
    {
        const SurfaceKind kind{SurfaceUse::image, (item.flags & IMAGE_TRANSPARENT) != 0,
                               shade_for(item.flags, options_)};
        if (options_.kept == nullptr) return own(image_surface(image, kind.transparent, kind.shade));
        return options_.kept->surface(image, kind, [&] { return image_surface(image, kind.transparent, kind.shade); });
    }

    cairo_surface_t* mask_of(const Image& mask)
    {
        if (options_.kept == nullptr) return own(mask_surface(mask));
        return options_.kept->surface(mask, SurfaceKind{SurfaceUse::mask, false, plain},
                                      [&] { return mask_surface(mask); });
    }

    cairo_surface_t* own(Surface s)
    {
        if (!s) return nullptr;
        made_.push_back(std::move(s));
        return made_.back().get();
    }

    void string(const ELEMENT_STRING& st, const DrawItem& item)
    {
        const Shade   shade = shade_for(item.flags, options_);
        const TextBox box{double(st.header.position.x), double(st.header.position.y), double(st.box.w),
                          double(st.box.h)};
        if (!(box.w > 0) || !(box.h > 0)) return;
        const uint32_t background = colorref_rgb(st.bg_color);
        if (!((item.flags & IMAGE_TRANSPARENT) && background == 0)) {
            set_colour(shaded_rgb(background, shade));
            cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
            cairo_fill(cr_);
        }
        const std::string bytes = item.text.substr(0, item.text.find('\0'));
        if (bytes.empty()) return;
        const FontPair* fonts = fonts_for(st.font_name, st.font_weight);
        if (fonts == nullptr) return;
        set_colour(shaded_rgb(colorref_rgb(st.fg_color), shade));
        fonts->draw(cr_, decode_cp1252(bytes), box, st.char_count, st.draw_text_flags);
    }

    // Windows colours are 0x00BBGGRR.
    static uint32_t colorref_rgb(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

    void set_colour(uint32_t rgb)
    {
        cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    }

    cairo_t*             cr_;
    const BitmapLookup&  bitmaps_;
    const RenderOptions& options_;
    std::vector<Surface> made_; // the surfaces of this drawing, where none are kept
};

} // namespace

Surface surface_copy(cairo_surface_t* picture)
{
    cairo_surface_flush(picture);
    const cairo_format_t format = cairo_image_surface_get_format(picture);
    const int            w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const int            stride = cairo_format_stride_for_width(format, w);
    if (stride <= 0 || h <= 0 || stride != cairo_image_surface_get_stride(picture)) return nullptr;
    const std::size_t bytes = std::size_t(stride) * std::size_t(h);
    auto*             data  = static_cast<unsigned char*>(std::malloc(bytes));
    if (data == nullptr) return nullptr;
    std::memcpy(data, cairo_image_surface_get_data(picture), bytes);
    Surface                      copy(cairo_image_surface_create_for_data(data, format, w, h, stride));
    static cairo_user_data_key_t owned_pixels;
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(copy.get(), &owned_pixels, data, std::free) != CAIRO_STATUS_SUCCESS) {
        std::free(data);
        return nullptr;
    }
    return copy;
}

DialRect DialRect::united(const DialRect& o) const
{
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

DialRect DialRect::within(int width, int height) const
{
    const DialRect r{std::max(left, 0), std::max(top, 0), std::min(right, width), std::min(bottom, height)};
    return r.empty() ? DialRect{} : r;
}

namespace {

// The whole pixels that hold the rectangle, and one more on every side.
DialRect grown_rect(double left, double top, double right, double bottom)
{
    return {trunc_to_int32(std::floor(left)) - 1, trunc_to_int32(std::floor(top)) - 1,
            trunc_to_int32(std::ceil(right)) + 1, trunc_to_int32(std::ceil(bottom)) + 1};
}

} // namespace

DialRect item_extent(const DrawItem& item, const BitmapLookup& bitmaps)
{
    if (item.element == nullptr || (item.flags & IMAGE_HIDDEN)) return {};
    const ELEMENT_HEADER& e = *item.element;
    if (e.element_type == ELEMENT_TYPE_STRING) { // its box, filled and clipped to
        const auto& st = reinterpret_cast<const ELEMENT_STRING&>(e);
        return grown_rect(e.position.x, e.position.y, double(e.position.x) + st.box.w, double(e.position.y) + st.box.h);
    }
    Placed p;
    if (!placed(item, bitmaps, p)) return {};
    if (p.mask != nullptr) // nothing shows beyond the window
        return grown_rect(p.at.x, p.at.y, double(p.at.x) + p.mask->width, double(p.at.y) + p.mask->height);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& [cx, cy] :
         {std::pair{0, 0}, {p.image->width, 0}, {0, p.image->height}, {p.image->width, p.image->height}}) {
        double x = cx, y = cy;
        cairo_matrix_transform_point(&p.to_dial, &x, &y);
        left = std::fmin(left, x), top = std::fmin(top, y), right = std::fmax(right, x), bottom = std::fmax(bottom, y);
    }
    return grown_rect(left, top, right, bottom);
}

void draw_gauge(cairo_t* cr, std::span<const DrawItem> items, const BitmapLookup& bitmaps, const RenderOptions& options)
{
    if (cr == nullptr) return;
    Painter painter(cr, bitmaps, options);
    for (const DrawItem& item : items)
        if (item.element != nullptr) painter.draw(item);
}

Surface draw_gauge_surface(std::span<const DrawItem> items, const BitmapLookup& bitmaps, const RenderOptions& options,
                           int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        error = "cannot draw a gauge of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)); // starts clear
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the drawing surface: ") +
                cairo_status_to_string(cairo_surface_status(surface.get()));
        return nullptr;
    }
    const Context cr(cairo_create(surface.get()));
    draw_gauge(cr.get(), items, bitmaps, options);
    return surface;
}

Surface draw_gauge_surface(const Gauge& gauge, const RenderOptions& options, std::string& error)
{
    const Module& module = gauge.module();
    return draw_gauge_surface(
        gauge.draw_items(), [&module](uint32_t id) { return module.bitmap(id); }, options, gauge.dial_width(),
        gauge.dial_height(), error);
}

} // namespace panelhost
