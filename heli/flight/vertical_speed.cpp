// vertical_speed.cpp - the vertical speed indicator `Vertical_Speed`: a
// needle dial (heli/frame/needle_dial.h) with climb above and descent below
// 9 o'clock, up to 2000 ft/min either way, one smoothed needle; its row is
// air_data::needle_dials[vertical_speed].
#include "heli/flight/air_data.h"
#include "heli/flight/air_data_geometry.h"
#include "heli/frame/needle_dial.h"

namespace heli {

double vertical_speed_lag = 0.0;

// The variable made feet per minute, held at the stops, then lagged (a
// reading that is not a number holds the needle where it stands).
double GAUGE_CALL vertical_speed_needle_cb(ELEMENT_NEEDLE* element)
{
    return needle_dial_angle(air_data::needle_dials[air_data::vertical_speed], *element, vertical_speed_lag);
}

GAUGEHDR vertical_speed_gauge =
    needle_dial_records<&air_data::needle_dials[air_data::vertical_speed], vertical_speed_needle_cb>::header();

} // namespace heli
