// needle_gauges.cpp - the records and needle callbacks of the eight engine
// and systems needle gauges, made from their rows in engine::needle_gauges.
//
// Every gauge is a needle dial (heli/frame/needle_dial.h): its dial, its
// needle, its cover, its records made from its row. Each needle callback is
// its row's needle angle with the row's lag state.
#include "heli/engine/needle_gauges.h"

#include "heli/frame/needle_dial.h"

namespace heli {

using engine::needle_gauges;

double needle_gauge_lag[engine::needle_gauge_count] = {};

namespace {

template <std::size_t Row>
double GAUGE_CALL needle_cb(ELEMENT_NEEDLE* needle)
{
    return needle_dial_angle(needle_gauges[Row], *needle, needle_gauge_lag[Row]);
}

template <std::size_t Row>
constexpr GAUGEHDR needle_gauge_header()
{
    return needle_dial_records<&needle_gauges[Row], needle_cb<Row>>::header();
}

} // namespace

GAUGEHDR amperemeter_gauge   = needle_gauge_header<engine::amperemeter>();
GAUGEHDR fuel_press_gauge    = needle_gauge_header<engine::fuel_press>();
GAUGEHDR fuel_quantity_gauge = needle_gauge_header<engine::fuel_quantity>();
GAUGEHDR oil_press_gauge     = needle_gauge_header<engine::oil_press>();
GAUGEHDR oil_temp_gauge      = needle_gauge_header<engine::oil_temp>();
GAUGEHDR torque_gauge        = needle_gauge_header<engine::torque>();
GAUGEHDR turb_temp_gauge     = needle_gauge_header<engine::turb_temp>();
GAUGEHDR voltmeter_gauge     = needle_gauge_header<engine::voltmeter>();

} // namespace heli
