// turn_indicator.h - the callbacks of the Turn Indicator: the turn needle,
// the inclinometer ball's rise and the power flag.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// Needle angle in degrees for the turn rate (token 70): upright at no turn,
// at most 45 degrees either way.
double GAUGE_CALL turn_needle_cb(ELEMENT_NEEDLE* element);

// The square of the ball's deflection (token 69), which the slider's
// vertical scale turns into the ball's rise along the curved tube.
double GAUGE_CALL turn_ball_cb(ELEMENT_SLIDER* element);

// The power flag for the bus voltage (token 753): -1 (out of view) above
// 20 V, 1 (in view) at 20 V and below or when the voltage is not a number.
double GAUGE_CALL turn_flag_cb(ELEMENT_ICON* element);

} // namespace heli
