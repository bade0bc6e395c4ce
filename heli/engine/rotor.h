// rotor.h - the rotor tachometer `Rotor`: two needles on one dial, the wide
// one for token 161, the slim one for token 136, both on the same scale
// (rotor_scale in rotor_ioat_geometry.h) and each smoothed by a lag of its
// own.
#pragma once

#include "host/gauges.h"

namespace heli {

// The lag state of each needle, module-wide: every Rotor on the panel moves
// the same two. 0.0 when the module is loaded.
extern double rotor_wide_lag;
extern double rotor_slim_lag;

// The needle angles in degrees, clockwise from the needles as drawn.
double GAUGE_CALL rotor_wide_needle_cb(ELEMENT_NEEDLE* element);
double GAUGE_CALL rotor_slim_needle_cb(ELEMENT_NEEDLE* element);

} // namespace heli
