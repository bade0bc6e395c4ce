// vertical_speed.cpp - the vertical speed indicator `Vertical_Speed`: a
// needle dial (heli/frame/needle_dial.h) with climb above and descent below
// 9 o'clock, up to 2000 ft/min either way, one smoothed needle.
#include <cmath>

#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"
#include "heli/frame/needle_dial.h"

namespace heli {

double vertical_speed_lag = 0.0;

// Feet per minute held at the stops, then lagged (a reading that is not a
// number holds the needle where it stands).
double GAUGE_CALL vertical_speed_needle_cb(ELEMENT_NEEDLE* element)
{
    using namespace vertical_speed;
    const double units = var_double(&element->source_var);
    const double fpm = units * fpm_per_unit;
    const double target = clamped_linear_map(fpm, degrees_at_low, degrees_per_fpm, fpm_low, fpm_high);
    return needle_lag(vertical_speed_lag, target);
}

namespace {

using namespace vertical_speed;

inline constexpr int32_t vertical_speed_token = 65;

// clang-format off
// The needle freezes with the vertical speed indicator (19) or the
// pitot-static system (3).
FAILURE_RECORD vertical_speed_needle_failures[] = {
//           key  action
    failure( 19,  FAILURE_ACTION_FREEZE),
    failure(  3,  FAILURE_ACTION_FREEZE),
    failures_end(),
};

//                                    dial         needle         cover         pivot  needle offset  token                 help
// clang-format on
inline constexpr needle_dial dial_row{dial_bitmap,   needle_bitmap,        cover_bitmap, pivot,
                                      needle_offset, vertical_speed_token, help_id};

} // namespace

GAUGEHDR vertical_speed_gauge =
    needle_dial_records<dial_row, vertical_speed_needle_cb, vertical_speed_needle_failures>::header("Vertical_Speed",
                                                                                                    width_mm);

} // namespace heli
