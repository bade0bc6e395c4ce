// hsi.cpp - the HSI: a compass card that turns with the heading, a heading
// marker and a course pointer that ride on it, the course deviation bar,
// the TO/FROM arrow, the NAV warning flag, two glideslope pointers, and the
// course knob (lower left) and heading knob (lower right).
//
// Chain, root first: bezel with the glideslope scales, card, heading
// marker, course pointer, TO/FROM arrow, deviation bar (sprite, seen
// through bitmap 2161), NAV flag (icon), left and right glideslope pointers
// (sliders), course knob, heading knob. The callbacks make every pointer
// relative to the heading, which they read from the host at each update;
// the knobs' halves send their events to the simulator.
#include "heli/flight/hsi.h"

#include "heli/flight/navigation_geometry.h"

namespace heli {

using namespace hsi;

const MODULE_VAR hsi_heading_var = var(84);
const MODULE_VAR hsi_course_var  = var(854);

namespace {

constexpr int32_t heading_token        = 84;
constexpr int32_t deviation_token      = 849;
constexpr int32_t gs_deviation_token   = 850;
constexpr int32_t nav_valid_token      = 851;
constexpr int32_t gs_valid_token       = 852;
constexpr int32_t to_from_token        = 853;
constexpr int32_t course_token         = 854;
constexpr int32_t heading_marker_token = 855;

constexpr int32_t help_id              = 43830;
constexpr int32_t heading_knob_help_id = 43827;
constexpr int32_t course_knob_help_id  = 43832;

constexpr uint32_t heading_down_event = 0x10158;
constexpr uint32_t heading_up_event   = 0x10157;
constexpr uint32_t course_down_event  = 0x1007E;
constexpr uint32_t course_up_event    = 0x1007F;

constexpr uint32_t flag_image_flags = round_dial_flags; // lit at night like the dial
// clang-format off
constexpr uint32_t heading_knob_special = 0x2;                      // special-instrumentation flags
// clang-format on

constexpr double to_from_none  = 0.0;
constexpr double to_from_from  = -1.0;
constexpr double half_turn_deg = 180.0;

constexpr double flag_in_view = 1.0;
constexpr double flag_out     = -1.0;

// A needle record with special-instrumentation flags, which the needle
// builder leaves zero.
constexpr ELEMENT_NEEDLE with_special_instrumentation(ELEMENT_NEEDLE element, uint32_t flags)
{
    element.header.special_instrumentation = flags;
    return element;
}

// clang-format off
// ---- failure lists -------------------------------------------------------------------------
//                                key  action
FAILURE_RECORD card_failures[]  = {failure(11, FAILURE_ACTION_NONE),
                                   failures_end()};
FAILURE_RECORD nav_failures[]   = {failure(21, FAILURE_ACTION_ZERO),    // TO/FROM arrow and deviation bar
                                   failure(14, FAILURE_ACTION_ZERO),
                                   failures_end()};
FAILURE_RECORD gs_failures[]    = {failure(21, FAILURE_ACTION_NO_DRAW), // both glideslope pointers
                                   failure(14, FAILURE_ACTION_NO_DRAW),
                                   failures_end()};
// clang-format on

// ---- the chain --------------------------------------------------------------------------------

extern ELEMENT_NEEDLE card;
extern ELEMENT_NEEDLE heading_marker;
extern ELEMENT_NEEDLE course_pointer;
extern ELEMENT_NEEDLE to_from_arrow;
extern ELEMENT_SPRITE deviation_bar;
extern ELEMENT_ICON   nav_flag;
extern ELEMENT_SLIDER left_gs_pointer;
extern ELEMENT_SLIDER right_gs_pointer;
extern ELEMENT_NEEDLE course_knob;
extern ELEMENT_NEEDLE heading_knob;

// clang-format off
ELEMENT_LIST to_card[]             = {&card.header,             nullptr};
ELEMENT_LIST to_heading_marker[]   = {&heading_marker.header,   nullptr};
ELEMENT_LIST to_course_pointer[]   = {&course_pointer.header,   nullptr};
ELEMENT_LIST to_to_from_arrow[]    = {&to_from_arrow.header,    nullptr};
ELEMENT_LIST to_deviation_bar[]    = {&deviation_bar.header,    nullptr};
ELEMENT_LIST to_nav_flag[]         = {&nav_flag.header,         nullptr};
ELEMENT_LIST to_left_gs_pointer[]  = {&left_gs_pointer.header,  nullptr};
ELEMENT_LIST to_right_gs_pointer[] = {&right_gs_pointer.header, nullptr};
ELEMENT_LIST to_course_knob[]      = {&course_knob.header,      nullptr};
ELEMENT_LIST to_heading_knob[]     = {&heading_knob.header,     nullptr};
// clang-format on

// clang-format off
// The glideslope pointers' axes: across by the signal's validity, down by the deviation.
//                                  token               callback           scale
constexpr slider_axis gs_across = {gs_valid_token,     nullptr,           gs_valid_scale};
constexpr slider_axis gs_down   = {gs_deviation_token, hsi_glideslope_cb, gs_px_per_unit};

//                                                bitmap                 position                image flags       failures       next
ELEMENT_STATIC_IMAGE bezel            = static_image(bezel_bitmap,          {0, 0},                 panel_dial_flags, nullptr,       to_card);
ELEMENT_NEEDLE       card             = needle(      card_bitmap,           centre,                 needle_flags,     card_failures, to_heading_marker,
                                                     //  offset                 token                 callback
                                                     card_offset,           heading_token,        hsi_card_cb);
ELEMENT_NEEDLE       heading_marker   = needle(      heading_marker_bitmap, centre,                 needle_flags,     nullptr,       to_course_pointer,
                                                     heading_marker_offset, heading_marker_token, hsi_heading_relative_cb);
ELEMENT_NEEDLE       course_pointer   = needle(      course_pointer_bitmap, centre,                 needle_flags,     nullptr,       to_to_from_arrow,
                                                     course_pointer_offset, course_token,         hsi_heading_relative_cb);
ELEMENT_NEEDLE       to_from_arrow    = needle(      to_from_bitmap,        centre,                 needle_flags,     nav_failures,  to_deviation_bar,
                                                     to_from_offset,        to_from_token,        hsi_to_from_cb);
ELEMENT_SPRITE       deviation_bar    = sprite(      deviation_bar_bitmap,  deviation_bar_position, needle_flags,     nav_failures,  to_nav_flag,
                                                     //  offset  texture scale
                                                     centre,  texture_scale{1.0, 1.0},
                                                     //           token            callback              scale
                                                     sprite_axis{deviation_token, nullptr,              deviation_px_per_unit},
                                                     sprite_axis{0,               nullptr,              1.0},
                                                     sprite_axis{course_token,    hsi_deviation_bar_cb, deviation_bar_angle_scale});
ELEMENT_ICON         nav_flag         = icon(        nav_flag_bitmap,       nav_flag_position,      flag_image_flags, nullptr,       to_left_gs_pointer,
                                                     //  token           callback         pictures, switch type, scale, offset
                                                     nav_valid_token, hsi_nav_flag_cb, icon_pictures{1, 0, 1.0, 0.0});
ELEMENT_SLIDER       left_gs_pointer  = slider(      left_gs_bitmap,        left_gs_position,       needle_flags,     gs_failures,   to_right_gs_pointer,
                                                     gs_across, gs_down);
ELEMENT_SLIDER       right_gs_pointer = slider(      right_gs_bitmap,       right_gs_position,      needle_flags,     gs_failures,   to_course_knob,
                                                     gs_across, gs_down);
ELEMENT_NEEDLE       course_knob      = needle(      course_knob_bitmap,    course_knob_pivot,      knob_image_flags, nullptr,       to_heading_knob,
                                                     knob_offset,           course_token,         nullptr);
ELEMENT_NEEDLE       heading_knob     = with_special_instrumentation(
                                        needle(      heading_knob_bitmap,   heading_knob_pivot,     knob_image_flags, nullptr,       nullptr,
                                                     knob_offset,           heading_marker_token, nullptr),
                                        heading_knob_special);
// clang-format on

ELEMENT_LIST elements[] = {&bezel.header, nullptr};

// clang-format off
// ---- the knobs: each left half down, each right half up --------------------------------------------
//                                   box                     cursor            help                  mouse flags       event
MOUSERECT mouse[] = {mouse_parent(help_id),
                     mouse_event(    heading_knob_left_box,  CURSOR_DOWNARROW, heading_knob_help_id, knob_mouse_flags, heading_down_event),
                     mouse_event(    heading_knob_right_box, CURSOR_UPARROW,   heading_knob_help_id, knob_mouse_flags, heading_up_event),
                     mouse_event(    course_knob_left_box,   CURSOR_DOWNARROW, course_knob_help_id,  knob_mouse_flags, course_down_event),
                     mouse_event(    course_knob_right_box,  CURSOR_UPARROW,   course_knob_help_id,  knob_mouse_flags, course_up_event),
                     mouse_end_parent(),
                     mouse_end()};
// clang-format on

// The heading, or the course, as the host has it now: through a record of
// the call's own, filled from the constant one.
double read(const MODULE_VAR& constant)
{
    MODULE_VAR record = constant;
    lookup_var(&record);
    return var_double(&record);
}

void set_hidden(ELEMENT_HEADER& header, bool hidden)
{
    if (hidden) header.image_flags |= IMAGE_HIDDEN;
    else header.image_flags &= ~IMAGE_HIDDEN;
}

} // namespace

GAUGEHDR hsi_gauge = heli_gauge<elements>("HSI", 90, mouse);

double GAUGE_CALL hsi_card_cb(ELEMENT_NEEDLE* element) { return -var_double(&element->source_var); }

double GAUGE_CALL hsi_heading_relative_cb(ELEMENT_NEEDLE* element)
{
    const double heading = read(hsi_heading_var);
    return stored_double(var_double(&element->source_var) - heading);
}

double GAUGE_CALL hsi_to_from_cb(ELEMENT_NEEDLE* element)
{
    const double heading    = read(hsi_heading_var);
    const double course     = read(hsi_course_var);
    const double indication = var_double(&element->source_var);
    set_hidden(element->header, indication == to_from_none);
    double angle = course - heading;
    if (indication == to_from_from) angle += half_turn_deg;
    return stored_double(angle);
}

double GAUGE_CALL hsi_deviation_bar_cb(ELEMENT_SPRITE* element)
{
    const double heading = read(hsi_heading_var);
    return stored_double(var_double(&element->source_angle) - heading);
}

double GAUGE_CALL hsi_nav_flag_cb(ELEMENT_ICON* element)
{
    return var_double(&element->source_var) > nav_valid_threshold ? flag_out : flag_in_view;
}

// A validity that is not a number shows the pointer.
double GAUGE_CALL hsi_glideslope_cb(ELEMENT_SLIDER* element)
{
    const double valid = var_double(&element->source_x);
    set_hidden(element->header, valid < gs_valid_threshold);
    return var_double(&element->source_y);
}

} // namespace heli
