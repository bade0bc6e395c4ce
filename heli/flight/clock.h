// clock.h - the update callbacks of the panel clock `Clock`.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// The hands from the time of day in seconds: degrees clockwise from the
// bitmaps as drawn, continuous, not reduced to one turn.
double GAUGE_CALL clock_hour_cb(ELEMENT_NEEDLE* element);
double GAUGE_CALL clock_minute_cb(ELEMENT_NEEDLE* element);
double GAUGE_CALL clock_second_cb(ELEMENT_NEEDLE* element);

// Prints its variable with two decimals in six characters into the
// element's text buffer, six dashes where the value does not fit them, and
// returns the value unchanged.
double GAUGE_CALL clock_readout_cb(ELEMENT_STRING* element);

} // namespace heli
