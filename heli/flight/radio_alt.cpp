// radio_alt.cpp - the radio altimeter `Radio_Alt`: a height pointer and a
// decision-height marker over one non-linear scale from 0 to 2500 ft, the
// DH lamp, and the knob that sets the decision height.
//
// The gauge has no callbacks: the host reads the heights and the lamp
// state straight into the elements, turns the needles through
// `radio_alt_scale` and picks the lamp's picture by its value.
#include "heli/flight/radio_alt_geometry.h"
#include "heli/frame/frame.h"

namespace heli {

namespace {

using namespace radio_alt;

// clang-format off
inline constexpr int32_t  radio_height_token    = 614;
inline constexpr int32_t  decision_height_token = 615;
inline constexpr int32_t  dh_lamp_token         = 616;

extern ELEMENT_NEEDLE       radio_alt_pointer;
extern ELEMENT_NEEDLE       radio_alt_marker;
extern ELEMENT_ICON         radio_alt_lamp;
// clang-format on
extern ELEMENT_STATIC_IMAGE radio_alt_cover;

ELEMENT_LIST to_radio_alt_pointer[] = {&radio_alt_pointer.header, nullptr};
// clang-format off
ELEMENT_LIST to_radio_alt_marker[]  = {&radio_alt_marker.header,  nullptr};
ELEMENT_LIST to_radio_alt_lamp[]    = {&radio_alt_lamp.header,    nullptr};
ELEMENT_LIST to_radio_alt_cover[]   = {&radio_alt_cover.header,   nullptr};

//                                                   bitmap          position       image flags       failures     next
ELEMENT_STATIC_IMAGE radio_alt_dial    = static_image(dial_bitmap,    {0, 0},        round_dial_flags, nullptr,     to_radio_alt_pointer);
ELEMENT_NEEDLE       radio_alt_pointer = scale_needle(pointer_bitmap, pivot,         needle_flags,     fail_list_a, to_radio_alt_marker,
//                                                   offset          token                  callback  scale
                                                     pointer_offset, radio_height_token,    nullptr,  radio_alt_scale);
ELEMENT_NEEDLE       radio_alt_marker  = scale_needle(marker_bitmap,  pivot,         needle_flags,     fail_list_a, to_radio_alt_lamp,
                                                     marker_offset,  decision_height_token, nullptr,  radio_alt_scale);
ELEMENT_ICON         radio_alt_lamp    = icon(        lamp_bitmap,    lamp_position, lamp_flags,       fail_list_b, to_radio_alt_cover,
//                                                   token          callback  pictures: count, switch type, scale, offset
                                                     dh_lamp_token, nullptr,  {lamp_pictures, 0, 1.0, 0.0});
ELEMENT_STATIC_IMAGE radio_alt_cover   = static_image(cover_bitmap,   {0, 0},        cover_flags,      nullptr,     nullptr);
// clang-format on

ELEMENT_LIST radio_alt_elements[] = {&radio_alt_dial.header, nullptr};

// clang-format off
// The knob's left half lowers the decision height, its right half raises it.
MOUSERECT radio_alt_mouse[] = {
//                box            cursor            help  mouse flags       event
    mouse_parent(help_id),
    mouse_event(knob_down_box, CURSOR_DOWNARROW, 0,    knob_mouse_flags, knob_down_event),
    mouse_event(knob_up_box,   CURSOR_UPARROW,   0,    knob_mouse_flags, knob_up_event),
    mouse_end_parent(),
    mouse_end(),
};
// clang-format on

} // namespace

GAUGEHDR radio_alt_gauge = heli_gauge<radio_alt_elements>("Radio_Alt", width_mm, radio_alt_mouse);

} // namespace heli
