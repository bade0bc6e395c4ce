// turn_indicator.cpp - the Turn Indicator: a turn needle over the dial, an
// inclinometer ball in a curved tube under its glass, and a power flag that
// drops into view when the electrical bus voltage is low.
//
// Chain, root first: dial, ball (slider), tube glass, needle, power flag
// (icon), cover. Two help areas lie within the gauge's parent: the upper
// half for the turn needle, the lower for the ball. The gauge has no clicks.
#include "heli/flight/turn_indicator.h"

#include <cmath>

#include "heli/flight/attitude_geometry.h"

namespace heli {

using namespace turn_indicator;

namespace {

constexpr int32_t turn_rate_token   = 70;
constexpr int32_t ball_token        = 69;
constexpr int32_t bus_voltage_token = 753;

constexpr int32_t needle_help_id = 43889;
constexpr int32_t ball_help_id   = 43873;

constexpr double flag_in_view = 1.0;
constexpr double flag_out     = -1.0;

constexpr uint32_t lit_flag_flags = round_dial_flags; // the power flag, lit at night like the dial

// clang-format off
// ---- failure list ---------------------------------------------------------------------
//                                 key  action
FAILURE_RECORD needle_failures[] = {failure(18, FAILURE_ACTION_FREEZE),
                                    failure( 4, FAILURE_ACTION_NONE),
                                    failures_end()};
// clang-format on

// ---- the chain --------------------------------------------------------------------------

// clang-format off
extern ELEMENT_SLIDER       ball;
extern ELEMENT_STATIC_IMAGE tube_glass;
extern ELEMENT_NEEDLE       turn_needle;
extern ELEMENT_ICON         power_flag;
extern ELEMENT_STATIC_IMAGE cover;

ELEMENT_LIST to_ball[]        = {&ball.header,        nullptr};
ELEMENT_LIST to_tube_glass[]  = {&tube_glass.header,  nullptr};
ELEMENT_LIST to_turn_needle[] = {&turn_needle.header, nullptr};
ELEMENT_LIST to_power_flag[]  = {&power_flag.header,  nullptr};
ELEMENT_LIST to_cover[]       = {&cover.header,       nullptr};

//                                           bitmap         position       image flags       failures         next
ELEMENT_STATIC_IMAGE dial        = static_image(dial_bitmap,   {0, 0},        round_dial_flags, nullptr,         to_ball);
ELEMENT_SLIDER       ball        = slider(      ball_bitmap,   ball_position, needle_flags,     nullptr,         to_tube_glass,
                                                //          token       callback      scale
                                                slider_axis{ball_token, nullptr,      ball_across_scale},
                                                slider_axis{ball_token, turn_ball_cb, ball_rise_scale});
ELEMENT_STATIC_IMAGE tube_glass  = static_image(glass_bitmap,  {0, 0},        cover_flags,      nullptr,         to_turn_needle);
ELEMENT_NEEDLE       turn_needle = needle(      needle_bitmap, needle_pivot,  needle_flags,     needle_failures, to_power_flag,
                                                // offset      token            callback
                                                needle_offset, turn_rate_token, turn_needle_cb);
ELEMENT_ICON         power_flag  = icon(        flag_bitmap,   {0, 0},        lit_flag_flags,   nullptr,         to_cover,
                                                // token           callback      pictures, switch type, scale, offset
                                                bus_voltage_token, turn_flag_cb, icon_pictures{1, 0, 1.0, 0.0});
ELEMENT_STATIC_IMAGE cover       = static_image(cover_bitmap,  {0, 0},        cover_flags,      nullptr,         nullptr);
// clang-format on

ELEMENT_LIST elements[] = {&dial.header, nullptr};

// clang-format off
// ---- help areas: the turn needle above, the ball below, within a parent without help ----
//                                     help id         box (x, y, w, h)
MOUSERECT mouse[] = {mouse_parent(     0),
                     mouse_parent(     needle_help_id, PIXBOX{0,  0, 111, 52}),
                     mouse_end_parent(),
                     mouse_parent(     ball_help_id,   PIXBOX{0, 59, 111, 59}),
                     mouse_end_parent(),
                     mouse_end_parent(),
                     mouse_end()};
// clang-format on

} // namespace

GAUGEHDR turn_indicator_gauge = heli_gauge<elements>("Turn Indicator", 111, mouse);

// Deflection held to 45 degrees either way; a rate that is not a number
// leaves the needle upright.
double GAUGE_CALL turn_needle_cb(ELEMENT_NEEDLE* element)
{
    const double rate = var_double(&element->source_var);
    double       x    = stored_double(rate * deflection_per_rate_unit);
    if (std::isnan(x)) x = 0.0;
    if (x < -max_deflection_deg) x = -max_deflection_deg;
    if (x > max_deflection_deg) x = max_deflection_deg;
    return stored_double(x + needle_upright_deg);
}

double GAUGE_CALL turn_ball_cb(ELEMENT_SLIDER* element)
{
    const double v = var_double(&element->source_y);
    return stored_double(v * v);
}

double GAUGE_CALL turn_flag_cb(ELEMENT_ICON* element)
{
    const double volts = var_double(&element->source_var);
    return volts > flag_voltage ? flag_out : flag_in_view;
}

} // namespace heli
