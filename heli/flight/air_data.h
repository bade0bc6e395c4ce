// air_data.h - the update callbacks of the air-data instruments `Airspeed`,
// `Altimeter` and `Vertical_Speed`, and the lag states of their smoothed
// needles.
//
// Each callback reads its element's own variable, which the host has just
// fetched, and returns the pointer's angle in degrees clockwise from its
// bitmap as drawn (the card: its turn in degrees counterclockwise).
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// One lag state per gauge, shared by every instance of it on the panel;
// 0.0 when the module is loaded.
extern double airspeed_lag;
extern double vertical_speed_lag;

// Knots held to 30..180 and mapped onto the dial, lagged.
double GAUGE_CALL airspeed_needle_cb(ELEMENT_NEEDLE* element);

// Feet onto the three pointers, unclamped and unlagged.
double GAUGE_CALL altimeter_100ft_cb(ELEMENT_NEEDLE* element);
double GAUGE_CALL altimeter_1000ft_cb(ELEMENT_NEEDLE* element);
double GAUGE_CALL altimeter_10000ft_cb(ELEMENT_NEEDLE* element);

// Millibars held to 952..1067 onto the card's turn.
double GAUGE_CALL altimeter_baro_card_cb(ELEMENT_SPRITE* element);

// 1/256 m/s as feet per minute held to +-2000 and mapped onto the dial, lagged.
double GAUGE_CALL vertical_speed_needle_cb(ELEMENT_NEEDLE* element);

} // namespace heli
