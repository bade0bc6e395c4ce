// altimeter.cpp - the altimeter `Altimeter`: three pointers for hundreds,
// thousands and ten thousands of feet over one ring of numerals, and the
// barometric card turning behind a window right of the centre, set by the
// knob at the lower left.
#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"

namespace heli {

namespace {

// A pointer turning `degrees_per_foot` from 12 o'clock at 0 ft: unclamped,
// unlagged, not reduced to one turn (a whole turn shows the same as none).
double pointer_angle(const ELEMENT_NEEDLE* element, double degrees_per_foot)
{
    const double feet = var_double(&element->source_var);
    return stored_double(feet * degrees_per_foot + altimeter::pointer_zero_degrees);
}

} // namespace

double GAUGE_CALL altimeter_100ft_cb(ELEMENT_NEEDLE* element)
{
    return pointer_angle(element, altimeter::hundreds_degrees_per_foot);
}

double GAUGE_CALL altimeter_1000ft_cb(ELEMENT_NEEDLE* element)
{
    return pointer_angle(element, altimeter::thousands_degrees_per_foot);
}

double GAUGE_CALL altimeter_10000ft_cb(ELEMENT_NEEDLE* element)
{
    return pointer_angle(element, altimeter::ten_thousands_degrees_per_foot);
}

// Held to the card's ends; a higher setting turns it further
// counterclockwise, which brings higher values into the window.
double GAUGE_CALL altimeter_baro_card_cb(ELEMENT_SPRITE* element)
{
    using namespace altimeter;
    const double millibars = var_double(&element->source_angle);
    return clamped_linear_map(millibars, card_degrees_at_low, card_degrees_per_mb, card_mb_low, card_mb_high);
}

namespace {

using namespace altimeter;

// clang-format off
inline constexpr int32_t  altitude_token     = 74;
inline constexpr int32_t  baro_setting_token = 75;

// The pointers freeze with the altimeter (7) or the pitot-static system (3).
FAILURE_RECORD altimeter_pointer_failures[] = {
//           key  action
    failure(  7,  FAILURE_ACTION_FREEZE),
    failure(  3,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

extern ELEMENT_SPRITE       altimeter_card;
extern ELEMENT_NEEDLE       altimeter_10000ft;
extern ELEMENT_NEEDLE       altimeter_1000ft;
extern ELEMENT_NEEDLE       altimeter_100ft;
extern ELEMENT_STATIC_IMAGE altimeter_cover;

ELEMENT_LIST to_altimeter_card[]    = {&altimeter_card.header,    nullptr};
ELEMENT_LIST to_altimeter_10000ft[] = {&altimeter_10000ft.header, nullptr};
ELEMENT_LIST to_altimeter_1000ft[]  = {&altimeter_1000ft.header,  nullptr};
ELEMENT_LIST to_altimeter_100ft[]   = {&altimeter_100ft.header,   nullptr};
ELEMENT_LIST to_altimeter_cover[]   = {&altimeter_cover.header,   nullptr};

//                                                     bitmap                position     image flags       failures                    next
ELEMENT_STATIC_IMAGE altimeter_dial    = static_image(dial_bitmap,          {0, 0},      round_dial_flags, nullptr,                    to_altimeter_card);
ELEMENT_SPRITE       altimeter_card    = sprite(      card_bitmap,          card_window, needle_flags,     nullptr,                    to_altimeter_10000ft,
//                                                     offset  texture scale                               x              y              angle
                                                       pivot,  {card_texture_scale, card_texture_scale},   {0, nullptr, 1.0}, {0, nullptr, 1.0},
                                                       {baro_setting_token, altimeter_baro_card_cb, 1.0});
ELEMENT_NEEDLE       altimeter_10000ft = needle(      ten_thousands_bitmap, pivot,       needle_flags,     altimeter_pointer_failures, to_altimeter_1000ft,
//                                                     offset                token           callback
                                                       ten_thousands_offset, altitude_token, altimeter_10000ft_cb);
ELEMENT_NEEDLE       altimeter_1000ft  = needle(      thousands_bitmap,     pivot,       needle_flags,     altimeter_pointer_failures, to_altimeter_100ft,
                                                       thousands_offset,     altitude_token, altimeter_1000ft_cb);
ELEMENT_NEEDLE       altimeter_100ft   = needle(      hundreds_bitmap,      pivot,       needle_flags,     altimeter_pointer_failures, to_altimeter_cover,
                                                       hundreds_offset,      altitude_token, altimeter_100ft_cb);
ELEMENT_STATIC_IMAGE altimeter_cover   = static_image(cover_bitmap,         {0, 0},      cover_flags,      nullptr,                    nullptr);
// clang-format on

ELEMENT_LIST altimeter_elements[] = {&altimeter_dial.header, nullptr};

// clang-format off
// The knob's right part, listed first, also takes the clicks where the two
// parts overlap.
MOUSERECT altimeter_mouse[] = {
//                box            cursor            help          mouse flags       event
    mouse_parent(help_id),
    mouse_event(knob_up_box,   CURSOR_UPARROW,   knob_help_id, knob_mouse_flags, knob_up_event),
    mouse_event(knob_down_box, CURSOR_DOWNARROW, knob_help_id, knob_mouse_flags, knob_down_event),
    mouse_end_parent(),
    mouse_end(),
};
// clang-format on

} // namespace

GAUGEHDR altimeter_gauge = heli_gauge<altimeter_elements>("Altimeter", width_mm, altimeter_mouse);

} // namespace heli
