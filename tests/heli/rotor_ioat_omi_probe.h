// rotor_ioat_omi_probe.h - what the probe and drawing tests of the rotor
// tachometer, the outside-air-temperature readout and the marker lamps
// share beside the helicopter's probe helpers.
#pragma once

#include <string>

#include "tests/heli/heli_probe.h"

namespace rotor_ioat_omi_test {

using namespace heli_test;
using test_support::Result;

// "\xC2\xB0" is the degree sign as the host prints it, in UTF-8.
inline const std::string degrees = "\xC2\xB0";

// Values that are not numbers or beyond any range.
inline const char* const unsound_values[] = {"nan", "inf", "-inf", "1e300", "-1e300"};

} // namespace rotor_ioat_omi_test
