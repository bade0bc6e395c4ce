// compass.h - the callbacks of the Compass's heading strip.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// The strip's position for the magnetic heading (token 83): 360 - heading
// for headings 0 to 360, and 0 (north) for anything else.
double GAUGE_CALL compass_strip_x_cb(ELEMENT_MOVING_IMAGE* element);

// 1.0: with its empty vertical range the strip never moves up or down.
double GAUGE_CALL compass_strip_y_cb(ELEMENT_MOVING_IMAGE* element);

} // namespace heli
