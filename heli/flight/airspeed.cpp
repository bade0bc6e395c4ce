// airspeed.cpp - the airspeed indicator `Airspeed`: a needle dial
// (heli/frame/needle_dial.h) graduated from 30 to 180 knots, one smoothed
// needle, the glass over it; its row is air_data::needle_dials[airspeed].
#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"
#include "heli/frame/needle_dial.h"

namespace heli {

double airspeed_lag = 0.0;

// Knots held at the stops, then lagged (a reading that is not a number
// holds the needle where it stands).
double GAUGE_CALL airspeed_needle_cb(ELEMENT_NEEDLE* element)
{
    return needle_dial_angle(air_data::needle_dials[air_data::airspeed], *element, airspeed_lag);
}

GAUGEHDR airspeed_gauge =
    needle_dial_records<&air_data::needle_dials[air_data::airspeed], airspeed_needle_cb>::header();

} // namespace heli
