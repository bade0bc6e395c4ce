// airspeed.cpp - the airspeed indicator `Airspeed`: a needle dial
// (heli/frame/needle_dial.h) graduated from 30 to 180 knots, one smoothed
// needle, the glass over it.
#include <cmath>

#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"
#include "heli/frame/needle_dial.h"

namespace heli {

double airspeed_lag = 0.0;

// Held at the stops, then lagged (a reading that is not a number holds the
// needle where it stands).
double GAUGE_CALL airspeed_needle_cb(ELEMENT_NEEDLE* element)
{
    using namespace airspeed;
    const double knots = var_double(&element->source_var);
    const double target = clamped_linear_map(knots, degrees_at_low, degrees_per_knot, knots_low, knots_high);
    return needle_lag(airspeed_lag, target);
}

namespace {

using namespace airspeed;

inline constexpr int32_t airspeed_token = 61;

// clang-format off
// The needle freezes with the airspeed indicator (6) or the pitot-static
// system (3).
FAILURE_RECORD airspeed_needle_failures[] = {
//           key  action
    failure(  6,  FAILURE_ACTION_FREEZE),
    failure(  3,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

//                                    dial         needle         cover         pivot  needle offset  token           help
// clang-format on
inline constexpr needle_dial dial_row{dial_bitmap,   needle_bitmap,  cover_bitmap, pivot,
                                      needle_offset, airspeed_token, help_id};

} // namespace

GAUGEHDR airspeed_gauge =
    needle_dial_records<dial_row, airspeed_needle_cb, airspeed_needle_failures>::header("Airspeed", width_mm);

} // namespace heli
