// linkage.cpp - the module descriptor of QR410_Instruments and its import
// table. The gauge list is the panel's order: the panel configuration names
// the gauges one by one, and each lives in heli/engine or heli/flight.
#include "heli/frame/frame.h"

namespace {

using namespace heli;

void GAUGE_CALL module_init() {}
void GAUGE_CALL module_deinit() {}

// clang-format off
GAUGEHDR* heli_gauges[] = {
    //                        #   gauge
    &delta_ng_gauge,          //  1  Delta NG
    &amperemeter_gauge,       //  2  Amperemeter
    &airspeed_gauge,          //  3  Airspeed
    &altimeter_gauge,         //  4  Altimeter
    &fuel_press_gauge,        //  5  Fuel_Press
    &fuel_quantity_gauge,     //  6  Fuel_Quantity
    &oil_press_gauge,         //  7  Oil_Press
    &oil_temp_gauge,          //  8  Oil_Temp
    &torque_gauge,            //  9  Torque
    &turb_temp_gauge,         // 10  Turb_Temp
    &voltmeter_gauge,         // 11  Voltmeter
    &vertical_speed_gauge,    // 12  Vertical_Speed
    &rotor_gauge,             // 13  Rotor
    &ioat_gauge,              // 14  IOAT
    &omi_lights_gauge,        // 15  OMI Lights
    &clock_gauge,             // 16  Clock
    &turn_indicator_gauge,    // 17  Turn Indicator
    &compass_gauge,           // 18  Compass
    &attitude_gauge,          // 19  Attitude
    &radio_alt_gauge,         // 20  Radio_Alt
    &adf_gauge,               // 21  ADF
    &hsi_gauge,               // 22  HSI
    nullptr,
};
// clang-format on

} // namespace

GAUGE_EXPORT GAUGESLINKAGE Linkage     = module_linkage(module_init, module_deinit, 0, heli_gauges);
GAUGE_EXPORT GAUGESIMPORT  ImportTable = import_table();
