// cairo_handles.h - cairo objects held by RAII: each handle releases its
// object when it goes.
//
//     Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
//     Context cr(cairo_create(surface.get()));
#pragma once

#include <cairo.h>

#include <memory>

namespace panelhost {

namespace cairo_release {
struct surface {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct pattern {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct font_options {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct font_face {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
} // namespace cairo_release

using Surface     = std::unique_ptr<cairo_surface_t, cairo_release::surface>;
using Context     = std::unique_ptr<cairo_t, cairo_release::context>;
using Pattern     = std::unique_ptr<cairo_pattern_t, cairo_release::pattern>;
using FontOptions = std::unique_ptr<cairo_font_options_t, cairo_release::font_options>;
using FontFace    = std::unique_ptr<cairo_font_face_t, cairo_release::font_face>;

} // namespace panelhost
