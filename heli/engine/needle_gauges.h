// needle_gauges.h - the eight engine and systems needle gauges of
// QR410_Instruments: Amperemeter, Fuel_Press, Fuel_Quantity, Oil_Press,
// Oil_Temp, Torque, Turb_Temp and Voltmeter. One family: dial, needle and
// cover, each needle a scaled, clamped and smoothed reading of one
// variable; their constants are the rows of engine::needle_gauges.
#pragma once

#include "heli/engine/engine_geometry.h"
#include "heli/frame/frame.h"

namespace heli {

// The lag state of each gauge's needle, by row of engine::needle_gauges.
extern double needle_gauge_lag[engine::needle_gauge_count];

} // namespace heli
