// clock.cpp - the panel clock `Clock`: hour, minute and sweep-second hands
// from the simulator's time of day, and a six-character digital readout in
// the lower half of the face. The knob at the lower left and the two
// halves of the readout send the simulator's events.
#include <cmath>
#include <cstdio>

#include "heli/flight/clock.h"
#include "heli/flight/clock_geometry.h"

namespace heli {

// The hands move continuously with the time: no steps, no lag.
double GAUGE_CALL clock_hour_cb(ELEMENT_NEEDLE* element)
{
    return stored_double(var_double(&element->source_var) / panel_clock::hour_seconds_per_degree +
                         panel_clock::hand_zero_degrees);
}

double GAUGE_CALL clock_minute_cb(ELEMENT_NEEDLE* element)
{
    return stored_double(var_double(&element->source_var) / panel_clock::minute_seconds_per_degree +
                         panel_clock::hand_zero_degrees);
}

double GAUGE_CALL clock_second_cb(ELEMENT_NEEDLE* element)
{
    return stored_double(var_double(&element->source_var) * panel_clock::second_degrees_per_second +
                         panel_clock::hand_zero_degrees);
}

namespace {

// What the readout shows for a value that its six characters cannot hold:
// 1000 and above, -100 and below, and anything that is not a number.
constexpr char readout_dashes[] = "------";
static_assert(sizeof readout_dashes == panel_clock::readout_characters + 1);

} // namespace

// "%6.2f": right-aligned in six characters with two decimals. The text is
// made in a buffer of the readout's own size and handed to the host's
// buffer within its capacity.
double GAUGE_CALL clock_readout_cb(ELEMENT_STRING* element)
{
    const double value = var_double(&element->source_var[0]);
    char         text[panel_clock::readout_characters + 1];
    const int    length = std::isfinite(value) ? std::snprintf(text, sizeof text, "%6.2f", value) : -1;
    element_string_printf(element, "%s", length == panel_clock::readout_characters ? text : readout_dashes);
    return value;
}

namespace {

using namespace panel_clock;

// clang-format off
inline constexpr int32_t  time_of_day_token = 557;
inline constexpr int32_t  readout_token     = 336;
inline constexpr uint32_t click_flags       = MOUSE_LEFTSINGLE;

// The hands freeze when the panels lose their electrical supply.
FAILURE_RECORD clock_hand_failures[] = {
//           key  action
    failure( 20,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

// The readout's text as one selection: id 23, characters 0 to 5.
SELECTION clock_readout_select[] = {
//   id  first  last
    {23, 0,     5},
    { 0, 0,     0},
};
// clang-format on

// Red segments on black, green where selected (Windows COLORREFs 0x0000FF,
// 0x000000 and 0x00FF00).
constexpr text_style readout_style{
    .fg_color        = GAUGE_RGB(255, 0, 0),
    .bg_color        = GAUGE_RGB(0, 0, 0),
    .hilite_color    = GAUGE_RGB(0, 255, 0),
    .font_name       = "Quartz",
    .font_weight     = 400,
    .font_charset    = 1,
    .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
};

// string_element() with the element's selection list.
constexpr ELEMENT_STRING with_selections(ELEMENT_STRING element, SELECTION* selections)
{
    element.selections = selections;
    return element;
}

extern ELEMENT_STRING       clock_readout;
extern ELEMENT_NEEDLE       clock_hour;
extern ELEMENT_NEEDLE       clock_minute;
extern ELEMENT_NEEDLE       clock_second;
extern ELEMENT_STATIC_IMAGE clock_cover;

ELEMENT_LIST to_clock_readout[] = {&clock_readout.header, nullptr};
// clang-format off
ELEMENT_LIST to_clock_hour[]    = {&clock_hour.header,    nullptr};
ELEMENT_LIST to_clock_minute[]  = {&clock_minute.header,  nullptr};
ELEMENT_LIST to_clock_second[]  = {&clock_second.header,  nullptr};
ELEMENT_LIST to_clock_cover[]   = {&clock_cover.header,   nullptr};
// clang-format on

// The readout's record, so that the chain below keeps one row per element.
constexpr ELEMENT_STRING readout_element(ELEMENT_LIST* next)
{
    // clang-format off
    //                                     position          image flags  failures     next
    return with_selections(string_element(readout_position, text_flags,  fail_list_d, next,
    //                                     box          characters          style          sources          callback
                                           readout_box, readout_characters, readout_style, {readout_token}, clock_readout_cb),
                           clock_readout_select);
    // clang-format on
}

// clang-format off
//                                                bitmap         position  image flags       failures             next
ELEMENT_STATIC_IMAGE clock_dial    = static_image(dial_bitmap,   {0, 0},   round_dial_flags, nullptr,             to_clock_readout);
ELEMENT_STRING       clock_readout = readout_element(                                                             to_clock_hour);
ELEMENT_NEEDLE       clock_hour    = needle(      hour_bitmap,   pivot,    needle_flags,     clock_hand_failures, to_clock_minute,
//                                                offset         token              callback
                                                  hour_offset,   time_of_day_token, clock_hour_cb);
ELEMENT_NEEDLE       clock_minute  = needle(      minute_bitmap, pivot,    needle_flags,     clock_hand_failures, to_clock_second,
                                                  minute_offset, time_of_day_token, clock_minute_cb);
ELEMENT_NEEDLE       clock_second  = needle(      second_bitmap, pivot,    needle_flags,     clock_hand_failures, to_clock_cover,
                                                  second_offset, time_of_day_token, clock_second_cb);
ELEMENT_STATIC_IMAGE clock_cover   = static_image(cover_bitmap,  {0, 0},   cover_flags,      nullptr,             nullptr);
// clang-format on

ELEMENT_LIST clock_elements[] = {&clock_dial.header, nullptr};

// clang-format off
// The knob's halves and the readout's halves; none overlaps another.
MOUSERECT clock_mouse[] = {
//                box               cursor            help             mouse flags  event
    mouse_parent(help_id),
    mouse_event(knob_up_box,      CURSOR_UPARROW,   0,               click_flags, knob_up_event),
    mouse_event(knob_down_box,    CURSOR_DOWNARROW, 0,               click_flags, knob_down_event),
    mouse_event(readout_up_box,   CURSOR_UPARROW,   readout_help_id, click_flags, readout_up_event),
    mouse_event(readout_down_box, CURSOR_DOWNARROW, readout_help_id, click_flags, readout_down_event),
    mouse_end_parent(),
    mouse_end(),
};
// clang-format on

} // namespace

GAUGEHDR clock_gauge = heli_gauge<clock_elements>("Clock", width_mm, clock_mouse);

} // namespace heli
