// adf.cpp - the ADF: a bearing pointer over a heading card that the pilot
// sets with the HDG knob at the lower left.
//
// Chain, root first: bezel with the knob's housing, heading card (sprite,
// seen through bitmap 2031), bearing pointer, lubber line and aircraft
// symbol, HDG knob. The host moves everything from the simulator's
// variables: the card turns counterclockwise by its setting (token 22), so
// that the set heading comes to the top, while the knob picture turns
// clockwise by the same value; the pointer shows the station's relative
// bearing (token 39). The knob's halves send their events to the simulator.
#include "heli/flight/navigation_geometry.h"
#include "heli/frame/frame.h"

namespace heli {

using namespace adf;

namespace {

constexpr int32_t card_setting_token     = 22;
constexpr int32_t relative_bearing_token = 39;

constexpr int32_t help_id = 43776;

constexpr uint32_t card_down_event = 0x1015A;
// clang-format off
constexpr uint32_t card_up_event   = 0x10159;

// clang-format on

// clang-format off
// ---- failure list ---------------------------------------------------------------------
//                                  key  action
FAILURE_RECORD pointer_failures[] = {failure( 5, FAILURE_ACTION_ZERO),
                                     failure(21, FAILURE_ACTION_ZERO),
                                     failures_end()};
// clang-format on

// ---- the chain --------------------------------------------------------------------------

// clang-format off
extern ELEMENT_SPRITE       card;
extern ELEMENT_NEEDLE       bearing_pointer;
extern ELEMENT_STATIC_IMAGE lubber;
extern ELEMENT_NEEDLE       hdg_knob;

ELEMENT_LIST to_card[]            = {&card.header,            nullptr};
ELEMENT_LIST to_bearing_pointer[] = {&bearing_pointer.header, nullptr};
ELEMENT_LIST to_lubber[]          = {&lubber.header,          nullptr};
ELEMENT_LIST to_hdg_knob[]        = {&hdg_knob.header,        nullptr};

//                                               bitmap          position       image flags       failures          next
ELEMENT_STATIC_IMAGE bezel           = static_image(bezel_bitmap,   {0, 0},        panel_dial_flags, nullptr,          to_card);
ELEMENT_SPRITE       card            = sprite(      card_bitmap,    card_position, needle_flags,     nullptr,          to_bearing_pointer,
                                                    //  offset  texture scale
                                                    centre,  texture_scale{card_texture_scale, card_texture_scale},
                                                    //           token               callback  scale
                                                    sprite_axis{0,                  nullptr,  1.0},
                                                    sprite_axis{0,                  nullptr,  1.0},
                                                    sprite_axis{card_setting_token, nullptr,  card_angle_scale});
ELEMENT_NEEDLE       bearing_pointer = needle(      pointer_bitmap, centre,        needle_flags,     pointer_failures, to_lubber,
                                                    //  offset          token                   callback
                                                    pointer_offset, relative_bearing_token, nullptr);
ELEMENT_STATIC_IMAGE lubber          = static_image(lubber_bitmap,  {0, 0},        cover_flags,      nullptr,          to_hdg_knob);
ELEMENT_NEEDLE       hdg_knob        = needle(      knob_bitmap,    knob_pivot,    knob_image_flags, nullptr,          nullptr,
                                                    knob_offset,    card_setting_token,     nullptr);
// clang-format on

ELEMENT_LIST elements[] = {&bezel.header, nullptr};

// clang-format off
// ---- the HDG knob: left half down, right half up ------------------------------------------------
//                                   box             cursor            help  mouse flags       event
MOUSERECT mouse[] = {mouse_parent(help_id),
                     mouse_event(    knob_left_box,  CURSOR_DOWNARROW, 0,    knob_mouse_flags, card_down_event),
                     mouse_event(    knob_right_box, CURSOR_UPARROW,   0,    knob_mouse_flags, card_up_event),
                     mouse_end_parent(),
                     mouse_end()};
// clang-format on

} // namespace

GAUGEHDR adf_gauge = heli_gauge<elements>("ADF", 90, mouse);

} // namespace heli
