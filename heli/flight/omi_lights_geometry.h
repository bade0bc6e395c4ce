// omi_lights_geometry.h - the numbers that the marker lamps `OMI Lights`
// share with their pictures: the lamp panel and the three lit pictures.
// The gauge's records and the artwork both read these ids and sizes, so
// that each lit picture covers the panel it lights.
//
// Positions are dial pixels of the gauge's root bitmap, origin top left.
#pragma once

#include "host/gauges.h"

namespace heli {

// ---- OMI Lights: three lamps, one picture each -----------------------------------------------

// clang-format off
inline constexpr int32_t omi_panel_bitmap    = 1170; // 60 x 25, all lamps dark
inline constexpr int32_t omi_first_lamp      = 1180; // outer (blue), then middle (amber), inner (white)
inline constexpr int32_t omi_lamp_count      = 3;
inline constexpr PIXSIZE omi_panel_size      = {60, 25}; // each lit picture covers the whole panel
// clang-format on

} // namespace heli
