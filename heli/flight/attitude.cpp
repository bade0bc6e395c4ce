// attitude.cpp - the Attitude indicator: a horizon that moves with pitch
// and turns with bank, a bank scale ring that turns with it, and a
// miniature aircraft whose height the pilot sets with the knob under it.
//
// Chain, root first: dial, horizon (sprite), bank ring (sprite), miniature
// aircraft (slider), the dial once more over the moving parts, so that
// they show only through its window. The caging knob and the two halves of
// the aircraft knob send their events to the simulator.
#include "heli/flight/attitude.h"

#include "heli/flight/attitude_geometry.h"

namespace heli {

using namespace attitude;

namespace {

constexpr int32_t pitch_token   = 78;
constexpr int32_t bank_token    = 80;
constexpr int32_t setting_token = 612; // the miniature aircraft's height

constexpr int32_t help_id = 43789;

constexpr uint32_t cage_event          = 0x10345;
constexpr uint32_t aircraft_down_event = 0x1030F;
constexpr uint32_t aircraft_up_event   = 0x1030E;

// Mouse flags of the click areas, and the caging knob's cursor.
constexpr uint32_t cage_flags  = MOUSE_LEFTSINGLE; // a click, no stepping
constexpr int32_t  cage_cursor = 5;

// clang-format off
// ---- failure list: both sprites -----------------------------------------------------------
//                                 key  action
FAILURE_RECORD sphere_failures[] = {failure(8, FAILURE_ACTION_NONE),
                                    failure(2, FAILURE_ACTION_NONE),
                                    failure(4, FAILURE_ACTION_NONE),
                                    failures_end()};
// clang-format on

// ---- the chain --------------------------------------------------------------------------

// clang-format off
extern ELEMENT_SPRITE       horizon;
extern ELEMENT_SPRITE       bank_ring;
extern ELEMENT_SLIDER       aircraft;
extern ELEMENT_STATIC_IMAGE dial_over;

ELEMENT_LIST to_horizon[]   = {&horizon.header,   nullptr};
ELEMENT_LIST to_bank_ring[] = {&bank_ring.header, nullptr};
ELEMENT_LIST to_aircraft[]  = {&aircraft.header,  nullptr};
// clang-format on
ELEMENT_LIST to_dial_over[] = {&dial_over.header, nullptr};

// clang-format off
//                                         bitmap           position           image flags       failures         next
ELEMENT_STATIC_IMAGE dial      = static_image(dial_bitmap,     {0, 0},            round_dial_flags, nullptr,         to_horizon);
ELEMENT_SPRITE       horizon   = sprite(      horizon_bitmap,  horizon_position,  needle_flags,     sphere_failures, to_bank_ring,
                                              //  offset      texture scale
                                              horizon_pivot, texture_scale{horizon_texture_scale, horizon_texture_scale},
                                              //           token        callback           scale
                                              sprite_axis{0,           nullptr,           0.0},
                                              sprite_axis{pitch_token, attitude_pitch_cb, pitch_texture_px_per_degree},
                                              sprite_axis{bank_token,  nullptr,           bank_angle_scale});
ELEMENT_SPRITE       bank_ring = sprite(      ring_bitmap,     ring_position,     needle_flags,     sphere_failures, to_aircraft,
                                              ring_pivot,    texture_scale{ring_texture_scale_x, ring_texture_scale_y},
                                              sprite_axis{0,           nullptr,           0.0},
                                              sprite_axis{0,           nullptr,           1.0},
                                              sprite_axis{bank_token,  nullptr,           bank_angle_scale});
ELEMENT_SLIDER       aircraft  = slider(      aircraft_bitmap, aircraft_position, cover_flags,      nullptr,         to_dial_over,
                                              slider_axis{0,             nullptr,           0.0},
                                              slider_axis{setting_token, nullptr,           aircraft_scale});
ELEMENT_STATIC_IMAGE dial_over = static_image(dial_bitmap,     {0, 0},            cover_flags,      nullptr,         nullptr);
// clang-format on

ELEMENT_LIST elements[] = {&dial.header, nullptr};

// clang-format off
// ---- knobs ------------------------------------------------------------------------------------
//                                   box                cursor            help  mouse flags       event
MOUSERECT mouse[] = {mouse_parent(help_id),
                     mouse_event(    cage_knob_box,     cage_cursor,      0,    cage_flags,       cage_event),
                     mouse_event(    aircraft_down_box, CURSOR_DOWNARROW, 0,    knob_mouse_flags, aircraft_down_event),
                     mouse_event(    aircraft_up_box,   CURSOR_UPARROW,   0,    knob_mouse_flags, aircraft_up_event),
                     mouse_end_parent(),
                     mouse_end()};
// clang-format on

} // namespace

GAUGEHDR attitude_gauge = heli_gauge<elements>("Attitude", 111, mouse);

// Held to the limit so the horizon never leaves its window.
double GAUGE_CALL attitude_pitch_cb(ELEMENT_SPRITE* element)
{
    const double pitch = var_double(&element->source_y);
    if (pitch > pitch_limit_deg) return pitch_limit_deg;
    if (pitch < -pitch_limit_deg) return -pitch_limit_deg;
    if (pitch != pitch) return 0.0;
    return pitch;
}

} // namespace heli
