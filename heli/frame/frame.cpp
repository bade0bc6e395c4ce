// frame.cpp - the shared failure lists and the needle callbacks' helpers.
#include "heli/frame/frame.h"

#include <cmath>

namespace heli {

FAILURE_RECORD fail_list_a[] = {failure(20, FAILURE_ACTION_ZERO),                            failures_end()};
FAILURE_RECORD fail_list_b[] = {failure(20, FAILURE_ACTION_NO_DRAW),                         failures_end()};
FAILURE_RECORD fail_list_c[] = {failure(20, FAILURE_ACTION_ZERO),    failure(2, FAILURE_ACTION_NONE), failures_end()};
FAILURE_RECORD fail_list_d[] = {failure(20, FAILURE_ACTION_NO_DRAW), failure(2, FAILURE_ACTION_NONE), failures_end()};

// Held at the bounds, not extrapolated; equal bounds map without a clamp.
double clamped_linear_map(double value, double base, double slope, double high, double low)
{
    if (low == high) return base + (value - low) * slope;
    double x = value;
    if (x > high) x = high;
    if (x < low) x = low;
    return (x - low) * slope + base;
}

// One step of a first-order lag per call, with no time base; a target that
// is not a finite number leaves the needle where it stands (fed to the lag
// it would stay in the state for good).
double needle_lag(double& state, double target)
{
    if (!std::isfinite(target)) return state;
    const double next = state * 0.8 + target * 0.2;
    state = next;
    return next;
}

} // namespace heli
