// omi_lights.h - the marker-beacon lamps `OMI Lights`: outer (blue), middle
// (amber) and inner (white), one icon whose picture is the lit lamp.
#pragma once

#include "host/gauges.h"

namespace heli {

// The icon picture for the marker state: 1, 2, 3 (outer, middle, inner)
// give pictures 0, 1, 2; 0 (no marker) gives -1, no picture, and so does a
// state that is not a number.
double GAUGE_CALL omi_lamp_cb(ELEMENT_ICON* element);

} // namespace heli
