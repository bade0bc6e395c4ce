// rotor.cpp - the rotor tachometer `Rotor`: its element chain (dial, wide
// needle, slim needle drawn over it, cover) and the two needle callbacks.
//
// Each needle reads its speed variable in dial units, takes its angle from
// the tachometer's scale and follows it through its own lag, so a change of
// one speed moves only its own needle.
#include "heli/engine/rotor.h"

#include <cmath>

#include "heli/engine/rotor_ioat_geometry.h"
#include "heli/engine/table_angle.h"
#include "heli/frame/frame.h"

namespace heli {

double rotor_wide_lag = 0.0;
double rotor_slim_lag = 0.0;

namespace {

// clang-format off
constexpr int32_t rotor_speed_token         = 161; // wide needle
constexpr int32_t power_turbine_speed_token = 136; // slim needle
constexpr int32_t rotor_help_id             = 0xA60C;
constexpr uint32_t rotor_width_mm           = 80;
// clang-format on

// The needle angle for a speed: scaled to dial units, then the scale's angle
// through the lag (which holds the needle on a reading that gives no finite
// angle).
double rotor_needle(double& lag, double speed)
{
    const double target = table_angle(speed * rotor_units_per_count, rotor_scale, rotor_scale_count);
    return needle_lag(lag, target);
}

} // namespace

double GAUGE_CALL rotor_wide_needle_cb(ELEMENT_NEEDLE* element)
{
    return rotor_needle(rotor_wide_lag, var_double(&element->source_var));
}

double GAUGE_CALL rotor_slim_needle_cb(ELEMENT_NEEDLE* element)
{
    return rotor_needle(rotor_slim_lag, var_double(&element->source_var));
}

namespace {

extern ELEMENT_NEEDLE       rotor_wide_needle;
extern ELEMENT_NEEDLE       rotor_slim_needle;
extern ELEMENT_STATIC_IMAGE rotor_cover;

ELEMENT_LIST to_rotor_wide_needle[] = {&rotor_wide_needle.header, nullptr};
ELEMENT_LIST to_rotor_slim_needle[] = {&rotor_slim_needle.header, nullptr};
// clang-format off
ELEMENT_LIST to_rotor_cover[]       = {&rotor_cover.header,       nullptr};

//                                                    bitmap              position     image flags       failures     next
ELEMENT_STATIC_IMAGE rotor_dial        = static_image(rotor_dial_bitmap,  {0, 0},      round_dial_flags, nullptr,     to_rotor_wide_needle);
ELEMENT_NEEDLE       rotor_wide_needle = needle(      rotor_wide_bitmap,  rotor_pivot, needle_flags,     fail_list_c, to_rotor_slim_needle,
//                                                    offset              token                      callback
                                                      rotor_wide_offset,  rotor_speed_token,         rotor_wide_needle_cb);
ELEMENT_NEEDLE       rotor_slim_needle = needle(      rotor_slim_bitmap,  rotor_pivot, needle_flags,     fail_list_c, to_rotor_cover,
                                                      rotor_slim_offset,  power_turbine_speed_token, rotor_slim_needle_cb);
ELEMENT_STATIC_IMAGE rotor_cover       = static_image(rotor_cover_bitmap, {0, 0},      cover_flags,      nullptr,     nullptr);
// clang-format on

ELEMENT_LIST rotor_elements[] = {&rotor_dial.header, nullptr};

} // namespace

// No click areas: the parent carries the help id over the whole gauge.
GAUGEHDR rotor_gauge = heli_gauge<rotor_elements>("Rotor", rotor_width_mm, help_only_mouse<rotor_help_id>);

} // namespace heli
