// vertical_speed.cpp - the vertical speed indicator `Vertical_Speed`: climb
// above and descent below 9 o'clock, up to 2000 ft/min either way, one
// smoothed needle.
#include <cmath>

#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"

namespace heli {

double vertical_speed_lag = 0.0;

// Feet per minute held at the stops, then lagged (a reading that is not a
// number holds the needle where it stands).
double GAUGE_CALL vertical_speed_needle_cb(ELEMENT_NEEDLE* element)
{
    using namespace vertical_speed;
    const double units = var_double(&element->source_var);
    const double fpm = units * fpm_per_unit;
    const double target = clamped_linear_map(fpm, degrees_at_low, degrees_per_fpm, fpm_high, fpm_low);
    return needle_lag(vertical_speed_lag, target);
}

namespace {

using namespace vertical_speed;

inline constexpr int32_t vertical_speed_token = 65;

// The needle freezes with the vertical speed indicator (19) or the
// pitot-static system (3).
FAILURE_RECORD vertical_speed_needle_failures[] = {
//           key  action
    failure( 19,  FAILURE_ACTION_FREEZE),
    failure(  3,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

extern ELEMENT_NEEDLE       vertical_speed_needle;
extern ELEMENT_STATIC_IMAGE vertical_speed_cover;

ELEMENT_LIST to_vertical_speed_needle[] = {&vertical_speed_needle.header, nullptr};
ELEMENT_LIST to_vertical_speed_cover[]  = {&vertical_speed_cover.header,  nullptr};

//                                                        bitmap         position  image flags       failures                        next
ELEMENT_STATIC_IMAGE vertical_speed_dial   = static_image(dial_bitmap,   {0, 0},   round_dial_flags, nullptr,                        to_vertical_speed_needle);
ELEMENT_NEEDLE       vertical_speed_needle = needle(      needle_bitmap, pivot,    needle_flags,     vertical_speed_needle_failures, to_vertical_speed_cover,
//                                                        offset         token                 callback
                                                          needle_offset, vertical_speed_token, vertical_speed_needle_cb);
ELEMENT_STATIC_IMAGE vertical_speed_cover  = static_image(cover_bitmap,  {0, 0},   cover_flags,      nullptr,                        nullptr);

ELEMENT_LIST vertical_speed_elements[] = {&vertical_speed_dial.header, nullptr};

MOUSERECT vertical_speed_mouse[] = {
    mouse_parent(help_id),
    mouse_end_parent(),
    mouse_end(),
};

} // namespace

GAUGEHDR vertical_speed_gauge = heli_gauge<vertical_speed_elements>("Vertical_Speed", width_mm, vertical_speed_mouse);

} // namespace heli
