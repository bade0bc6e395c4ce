// attitude.h - the callback of the Attitude indicator's horizon.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// The pitch attitude (token 78, the horizon's vertical value) held to 43
// degrees either way; a pitch that is not a number shows level.
double GAUGE_CALL attitude_pitch_cb(ELEMENT_SPRITE* element);

} // namespace heli
