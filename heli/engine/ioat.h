// ioat.h - the outside-air-temperature indicator `IOAT`: a digital readout
// of whole degrees, Fahrenheit or Celsius as the unit selector says.
#pragma once

#include "host/gauges.h"

namespace heli {

// Writes the readout ("%3.0f °F" or "%3.0f °C", the degree sign the byte
// 0xB0) into the element's text buffer, never past its capacity, and returns
// the temperature in degrees Celsius.
double GAUGE_CALL ioat_readout_cb(ELEMENT_STRING* element);

} // namespace heli
