// records.h - builders that let a module write its records as tables.
//
// A module's records are initialised statics. Written as bare aggregates
// they are long rows of zeros and host fields; written with these builders
// every row names only the columns a gauge's own table has, in one order:
//
//   element kind   bitmap, position, image flags, failures, next  | the kind's own columns
//   failure list   failure(key, action) ..., failures_end()
//   mouse list     mouse_parent(help), mouse_child(...) ..., mouse_end_parent(), mouse_end()
//   gauge header   gauge_header(version, name, width_mm, elements, mouse, callback, routines)
//   module         module_linkage(init, deinit, version, gauges), import_table()
//
// Everything here is constexpr and fills the host's fields with zeros, so a
// record built this way is the same record a module would spell out field by
// field. Module side only: the host never includes this header.
#pragma once

#include "host/gauges.h"

namespace gauge_records {

inline constexpr int32_t no_bitmap = -1;

// ---- variables --------------------------------------------------------------------

// A variable record that names `token` (0: no variable).
constexpr MODULE_VAR var(int32_t token = 0)
{
    MODULE_VAR v{};
    v.id = token;
    return v;
}

// ---- failures ------------------------------------------------------------------------

constexpr FAILURE_RECORD failure(int32_t key, int32_t action) { return FAILURE_RECORD{key, action, nullptr}; }
constexpr FAILURE_RECORD failures_end() { return FAILURE_RECORD{0, FAILURE_ACTION_NONE, nullptr}; }

// ---- the columns every element has -------------------------------------------------------

constexpr ELEMENT_HEADER element_header(GAUGE_ELEMENT_TYPE kind, int32_t bitmap, PIXPOINT position,
                                        uint32_t image_flags, FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    ELEMENT_HEADER h{};
    h.element_type = int32_t(kind);
    h.resource_id  = bitmap;
    h.position     = position;
    h.image_flags  = image_flags;
    h.failures     = failures;
    h.next_element = next;
    return h;
}

// ---- the seven kinds ------------------------------------------------------------------------

constexpr ELEMENT_STATIC_IMAGE static_image(int32_t bitmap, PIXPOINT position, uint32_t image_flags,
                                            FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    ELEMENT_STATIC_IMAGE e{};
    e.header = element_header(ELEMENT_TYPE_STATIC_IMAGE, bitmap, position, image_flags, failures, next);
    return e;
}

// A needle turning about `offset` in its bitmap, which sits on `position`.
constexpr ELEMENT_NEEDLE needle(int32_t bitmap, PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                                ELEMENT_LIST* next, PIXPOINT offset, int32_t token, NEEDLE_CALLBACK callback)
{
    ELEMENT_NEEDLE e{};
    e.header     = element_header(ELEMENT_TYPE_NEEDLE, bitmap, position, image_flags, failures, next);
    e.offset     = offset;
    e.source_var = var(token);
    e.update_cb  = callback;
    return e;
}

// A needle that points at the dial points of a scale table.
template <int32_t N>
constexpr ELEMENT_NEEDLE scale_needle(int32_t bitmap, PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                                      ELEMENT_LIST* next, PIXPOINT offset, int32_t token, NEEDLE_CALLBACK callback,
                                      NONLINEARITY (&table)[N])
{
    ELEMENT_NEEDLE e = needle(bitmap, position, image_flags, failures, next, offset, token, callback);
    // clang-format off
    e.nonlinearity       = table;
    // clang-format on
    e.nonlinearity_count = N;
    return e;
}

// The look of a string element's text.
struct text_style {
    uint32_t    fg_color;
    uint32_t    bg_color;
    uint32_t    hilite_color;
    const char* font_name;
    int32_t     font_weight;
    uint8_t     font_charset;
    uint32_t    draw_text_flags;
};

// The variable tokens of a string element's three slots.
struct text_sources {
    int32_t first  = 0;
    int32_t second = 0;
    int32_t third  = 0;
};

// A text in a box; it has no bitmap, and the host provides its buffer.
constexpr ELEMENT_STRING string_element(PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                                        ELEMENT_LIST* next, PIXSIZE box, int32_t characters, const text_style& style,
                                        text_sources sources, STRING_CALLBACK callback)
{
    ELEMENT_STRING e{};
    e.header          = element_header(ELEMENT_TYPE_STRING, no_bitmap, position, image_flags, failures, next);
    e.source_var[0]   = var(sources.first);
    e.source_var[1]   = var(sources.second);
    e.source_var[2]   = var(sources.third);
    e.update_cb       = callback;
    e.box             = box;
    e.char_count      = characters;
    e.fg_color        = style.fg_color;
    e.bg_color        = style.bg_color;
    e.hilite_color    = style.hilite_color;
    e.font_name       = style.font_name;
    e.font_weight     = style.font_weight;
    e.font_charset    = style.font_charset;
    e.draw_text_flags = style.draw_text_flags;
    return e;
}

// One axis of a slider or a sprite: its variable, its callback, its scale.
// An axis left as {} does not move.
template <typename Callback>
struct axis {
    int32_t  token    = 0;
    Callback callback = nullptr;
    double   scale    = 0.0;
};
using slider_axis = axis<SLIDER_CALLBACK>;
using sprite_axis = axis<SPRITE_CALLBACK>;

// Fills an element's fields of one such axis.
template <typename Callback>
constexpr void set_axis(MODULE_VAR& source, Callback& callback, double& scale, const axis<Callback>& a)
{
    source   = var(a.token);
    callback = a.callback;
    scale    = a.scale;
}

constexpr ELEMENT_SLIDER slider(int32_t bitmap, PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                                ELEMENT_LIST* next, slider_axis x, slider_axis y)
{
    ELEMENT_SLIDER e{};
    e.header = element_header(ELEMENT_TYPE_SLIDER, bitmap, position, image_flags, failures, next);
    set_axis(e.source_x, e.update_x_cb, e.scale_x, x);
    set_axis(e.source_y, e.update_y_cb, e.scale_y, y);
    return e;
}

// Picture n of an icon is bitmap `bitmap` + n.
struct icon_pictures {
    int32_t count       = 1;
    int32_t switch_type = 0;
    double  scale       = 0.0;
    double  offset      = 0.0;
};

constexpr ELEMENT_ICON icon(int32_t bitmap, PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                            ELEMENT_LIST* next, int32_t token, ICON_CALLBACK callback, icon_pictures pictures)
{
    ELEMENT_ICON e{};
    e.header        = element_header(ELEMENT_TYPE_ICON, bitmap, position, image_flags, failures, next);
    e.source_var    = var(token);
    e.update_cb     = callback;
    e.switch_type   = pictures.switch_type;
    e.picture_count = pictures.count;
    e.scale         = pictures.scale;
    e.offset        = pictures.offset;
    return e;
}

// One axis of a moving image: the value range [min, max] that runs over the image.
struct moving_axis {
    int32_t               token    = 0;
    double                min      = 0.0;
    double                max      = 0.0;
    MOVING_IMAGE_CALLBACK callback = nullptr;
};

// Fills a moving image's fields of one axis.
constexpr void set_moving_axis(MODULE_VAR& source, double& min, double& max, MOVING_IMAGE_CALLBACK& callback,
                               const moving_axis& a)
{
    source   = var(a.token);
    min      = a.min;
    max      = a.max;
    callback = a.callback;
}

constexpr ELEMENT_MOVING_IMAGE moving_image(int32_t bitmap, PIXPOINT position, uint32_t image_flags,
                                            FAILURE_RECORD* failures, ELEMENT_LIST* next, moving_axis x, moving_axis y)
{
    ELEMENT_MOVING_IMAGE e{};
    e.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, bitmap, position, image_flags, failures, next);
    set_moving_axis(e.source_x, e.min_x, e.max_x, e.update_x_cb, x);
    set_moving_axis(e.source_y, e.min_y, e.max_y, e.update_y_cb, y);
    return e;
}

// A texture's scale on the dial, per axis.
struct texture_scale {
    double x = 1.0;
    double y = 1.0;
};

constexpr ELEMENT_SPRITE sprite(int32_t bitmap, PIXPOINT position, uint32_t image_flags, FAILURE_RECORD* failures,
                                ELEMENT_LIST* next, PIXPOINT offset, texture_scale texture, sprite_axis x,
                                sprite_axis y, sprite_axis angle)
{
    ELEMENT_SPRITE e{};
    e.header          = element_header(ELEMENT_TYPE_SPRITE, bitmap, position, image_flags, failures, next);
    e.offset          = offset;
    e.texture_scale_x = texture.x;
    e.texture_scale_y = texture.y;
    set_axis(e.source_x, e.update_x_cb, e.scale_x, x);
    set_axis(e.source_y, e.update_y_cb, e.scale_y, y);
    set_axis(e.source_angle, e.update_angle_cb, e.scale_angle, angle);
    return e;
}

// ---- mouse lists ----------------------------------------------------------------------------

// The parent record: the gauge's help id over `box` (the whole gauge when empty).
constexpr MOUSERECT mouse_parent(int32_t help_id = 0, PIXBOX box = PIXBOX{0, 0, 0, 0}, uint32_t event_id = 0)
{
    return MOUSERECT{MOUSE_RECT_PARENT, box, CURSOR_NONE, help_id, 0, event_id, nullptr};
}

// A click area whose callback the host calls.
constexpr MOUSERECT mouse_child(PIXBOX box, int32_t cursor, int32_t help_id, uint32_t mouse_flags,
                                MOUSE_FUNCTION callback)
{
    return MOUSERECT{MOUSE_RECT_CHILD, box, cursor, help_id, mouse_flags, 0, callback};
}

// A click area that sends `event_id` to the host.
constexpr MOUSERECT mouse_event(PIXBOX box, int32_t cursor, int32_t help_id, uint32_t mouse_flags, uint32_t event_id)
{
    return MOUSERECT{MOUSE_RECT_CHILD, box, cursor, help_id, mouse_flags, event_id, nullptr};
}

constexpr MOUSERECT mouse_end_parent()
{
    return MOUSERECT{MOUSE_RECT_END_PARENT, PIXBOX{0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr};
}

constexpr MOUSERECT mouse_end() { return MOUSERECT{MOUSE_RECT_EOL, PIXBOX{0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr}; }

// ---- the gauge header ------------------------------------------------------------------------

// The seven phase routines of a header; all null: the host runs each phase
// over the header's own element list.
struct gauge_routines {
    QUERY_ROUTINE      query      = nullptr;
    INSTALL_ROUTINE    install    = nullptr;
    INITIALIZE_ROUTINE initialize = nullptr;
    UPDATE_ROUTINE     update     = nullptr;
    GENERATE_ROUTINE   generate   = nullptr;
    DRAW_ROUTINE       draw       = nullptr;
    KILL_ROUTINE       kill       = nullptr;
};

// Routines that run each phase over the root of one element list: one set
// per gauge, so every gauge's own tree passes through every phase on any host.
template <ELEMENT_LIST* Elements>
struct root_phases {
    static void GAUGE_CALL query() { element_list_query(Elements[0]); }
    static void GAUGE_CALL install(uint32_t resource_handle) { element_list_install(Elements[0], resource_handle); }
    static void GAUGE_CALL initialize() { element_list_initialize(Elements[0]); }
    static void GAUGE_CALL update() { element_list_update(Elements[0]); }
    static void GAUGE_CALL generate(uint32_t phase) { element_list_generate(Elements[0], phase); }
    static void GAUGE_CALL draw() { element_list_plot(Elements[0]); }
    static void GAUGE_CALL kill() { element_list_kill(Elements[0]); }
    static constexpr gauge_routines routines{query, install, initialize, update, generate, draw, kill};
};

// A gauge: `width_mm` wide on the panel (its height follows the dial unless
// `height_mm` is given).
constexpr GAUGEHDR gauge_header(int32_t version, const char* name, uint32_t width_mm, ELEMENT_LIST* elements,
                                MOUSERECT* mouse, GAUGE_CALLBACK callback = nullptr,
                                gauge_routines routines = gauge_routines{}, uint32_t height_mm = 0)
{
    GAUGEHDR h{};
    h.header_version     = version;
    h.gauge_name         = name;
    h.elements           = elements;
    h.query_routine      = routines.query;
    h.install_routine    = routines.install;
    h.initialize_routine = routines.initialize;
    h.update_routine     = routines.update;
    h.generate_routine   = routines.generate;
    h.draw_routine       = routines.draw;
    h.kill_routine       = routines.kill;
    h.size_x_mm          = width_mm;
    h.size_y_mm          = height_mm;
    h.mouse_rect         = mouse;
    h.gauge_callback     = callback;
    return h;
}

// ---- the module -------------------------------------------------------------------------------

constexpr GAUGESLINKAGE module_linkage(MODULE_ROUTINE init, MODULE_ROUTINE deinit, uint32_t version, GAUGEHDR** gauges)
{
    return GAUGESLINKAGE{GAUGE_MODULE_ID, init, deinit, 0, 0, version, gauges};
}

// The panel-services entry, which the host fills, and the end entry.
constexpr GAUGESIMPORT import_table()
{
    return GAUGESIMPORT{{IMPORT_ID_PANELS, 0, nullptr}, {IMPORT_ID_END, 0, nullptr}};
}

} // namespace gauge_records
