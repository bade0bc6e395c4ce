// frame.cpp - the shared failure lists and the needle callbacks' helpers.
#include "heli/frame/frame.h"

#include <cmath>

namespace heli {

// clang-format off
FAILURE_RECORD fail_list_a[] = {failure(20, FAILURE_ACTION_ZERO),                            failures_end()};
FAILURE_RECORD fail_list_b[] = {failure(20, FAILURE_ACTION_NO_DRAW),                         failures_end()};
FAILURE_RECORD fail_list_c[] = {failure(20, FAILURE_ACTION_ZERO),    failure(2, FAILURE_ACTION_NONE), failures_end()};
// clang-format on
FAILURE_RECORD fail_list_d[] = {failure(20, FAILURE_ACTION_NO_DRAW), failure(2, FAILURE_ACTION_NONE), failures_end()};

// Held at the bounds, not extrapolated; equal bounds map without a clamp.
// The mapped value is returned as stored.
double clamped_linear_map(double value, double base, double slope, double low, double high)
{
    double x = stored_double(value);
    if (low == high) return stored_double(base + (x - low) * slope);
    if (x > high) x = high;
    if (x < low) x = low;
    return stored_double((x - low) * slope + base);
}

// One step of a first-order lag per call, with no time base; a target that
// is not a finite number leaves the needle where it stands (fed to the lag
// it would stay in the state for good). The target is tested, and the state
// kept and returned, as stored doubles: a sum that overflows in memory must
// not pass as finite from a wider register.
double needle_lag(double& state, double target)
{
    const double t = stored_double(target);
    if (!std::isfinite(t)) return state;
    state = stored_double(state * 0.8 + t * 0.2);
    return state;
}

} // namespace heli
