// delta_ng.h - the Delta NG gauge of QR410_Instruments: the gas generator's
// margin to the NG limit of the present altitude and outside air
// temperature, with a digital readout of NG; the button in the lower left
// corner shows the limit itself on the readout for a while and parks the
// needle at zero margin.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// The NG limit in percent at an altitude in feet and an outside air
// temperature in degrees Celsius.
double ng_limit(double altitude_ft, double oat_c);

// The readout: NG in percent, or the limit while the limit display is on.
double GAUGE_CALL delta_ng_readout_cb(ELEMENT_STRING* element);

// The needle angle in degrees: the NG margin to the limit, smoothed.
double GAUGE_CALL delta_ng_needle_cb(ELEMENT_NEEDLE* element);

// Any mouse event on the button area starts the limit display.
int32_t GAUGE_CALL delta_ng_button(PIXPOINT* point, uint32_t mouse_flags);

// Readout updates left of the limit display; above 0 the display is on.
extern int32_t limit_display_count;

// The needle's lag state.
extern double delta_ng_lag;

// Altitude in feet (token 74) and outside air temperature in degrees
// Celsius (token 341), read whenever the limit is needed.
extern MODULE_VAR altitude_var;
extern MODULE_VAR oat_var;

} // namespace heli
