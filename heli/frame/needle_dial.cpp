// needle_dial.cpp - the needle angle of a needle dial's row, the one
// routine behind every needle dial's callback.
#include "heli/frame/needle_dial.h"

namespace heli {

bool first_failure_active(const FAILURE_RECORD* list)
{
    return list != nullptr && list[0].key != 0 && list[0].active != nullptr && *list[0].active != 0;
}

// Scaled by one multiplication, held to the scale, mapped, and smoothed.
double needle_dial_angle(const needle_dial& row, const ELEMENT_NEEDLE& needle, double& lag)
{
    const double     reading = var_double(&needle.source_var) * row.scale;
    const angle_map& m       = row.map;
    double           target  = clamped_linear_map(reading, m.base, m.slope, m.low, m.high);
    if (row.on_failure && first_failure_active(needle.header.failures)) target = *row.on_failure;
    return needle_lag(lag, target);
}

} // namespace heli
