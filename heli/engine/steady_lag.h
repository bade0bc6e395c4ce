// steady_lag.h - the needle lag of the engine and systems gauges.
#pragma once

#include <cmath>

#include "heli/frame/frame.h"

namespace heli {

// The frame's needle lag, except that a target that is not a number holds
// the needle where it stands and leaves the lag state alone: one reading
// that is not a number must not leave the needle lost for good.
inline double steady_needle_lag(double& state, double target)
{
    if (std::isnan(target)) return state;
    return needle_lag(state, target);
}

} // namespace heli
