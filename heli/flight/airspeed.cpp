// airspeed.cpp - the airspeed indicator `Airspeed`: a dial graduated from
// 30 to 180 knots, one smoothed needle, the glass over it.
#include <cmath>

#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"

namespace heli {

double airspeed_lag = 0.0;

// Held at the stops, then lagged (a reading that is not a number holds the
// needle where it stands).
double GAUGE_CALL airspeed_needle_cb(ELEMENT_NEEDLE* element)
{
    using namespace airspeed;
    const double knots = var_double(&element->source_var);
    const double target = clamped_linear_map(knots, degrees_at_low, degrees_per_knot, knots_high, knots_low);
    return needle_lag(airspeed_lag, target);
}

namespace {

using namespace airspeed;

inline constexpr int32_t airspeed_token = 61;

// The needle freezes with the airspeed indicator (6) or the pitot-static
// system (3).
FAILURE_RECORD airspeed_needle_failures[] = {
//           key  action
    failure(  6,  FAILURE_ACTION_FREEZE),
    failure(  3,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

extern ELEMENT_NEEDLE       airspeed_needle;
extern ELEMENT_STATIC_IMAGE airspeed_cover;

ELEMENT_LIST to_airspeed_needle[] = {&airspeed_needle.header, nullptr};
ELEMENT_LIST to_airspeed_cover[]  = {&airspeed_cover.header,  nullptr};

//                                                  bitmap         position    image flags       failures                  next
ELEMENT_STATIC_IMAGE airspeed_dial   = static_image(dial_bitmap,   {0, 0},     round_dial_flags, nullptr,                  to_airspeed_needle);
ELEMENT_NEEDLE       airspeed_needle = needle(      needle_bitmap, pivot,      needle_flags,     airspeed_needle_failures, to_airspeed_cover,
//                                                  offset         token           callback
                                                    needle_offset, airspeed_token, airspeed_needle_cb);
ELEMENT_STATIC_IMAGE airspeed_cover  = static_image(cover_bitmap,  {0, 0},     cover_flags,      nullptr,                  nullptr);

ELEMENT_LIST airspeed_elements[] = {&airspeed_dial.header, nullptr};

MOUSERECT airspeed_mouse[] = {
    mouse_parent(help_id),
    mouse_end_parent(),
    mouse_end(),
};

} // namespace

GAUGEHDR airspeed_gauge = heli_gauge<airspeed_elements>("Airspeed", width_mm, airspeed_mouse);

} // namespace heli
