// catalogue.cpp - the simulator variables, failure keys and knob events
// that the panel host knows, with what the gauges make of them.
//
// Names follow what the instruments use a variable for. Where a gauge reads
// a variable through a scale, the unit says what one unit of the stored
// value is, so that a flight script can be written in the gauge's terms.
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {
constexpr VarType real = VarType::real;
constexpr VarType int32 = VarType::int32;
} // namespace

// clang-format off
const VariableInfo variable_catalogue[] = {
//   token  name                        unit                     type   meaning
    {  2, "ground_elevation",          "1/256 m",               real,  "ground elevation under the aircraft; 256 = 1 m (radio height of the attitude director)"},
    {  5, "clock_second",              "s",                     real,  "second of the simulator clock, 0 to 59 (the ground track samples once a second)"},
    { 10, "panel_lights",              "0/1",                   real,  "panel lights: 0 off, non-zero on (the night look; the attitude director's lit sub-tree at 1)"},
    { 22, "adf_card",                  "deg",                   real,  "heading set on the ADF card; the card turns counterclockwise by it, the knob clockwise"},
    { 39, "adf_bearing",               "deg",                   real,  "relative bearing of the ADF station, 0 straight ahead, clockwise"},
    { 40, "lateral_deviation",         "units",                 real,  "lateral deviation; the attitude director's pointer moves 0.38 px per unit, positive to the right"},
    { 41, "glideslope_deviation",      "units",                 real,  "glideslope deviation; the attitude director's pointer moves 0.4 px per unit, positive down"},
    { 44, "gs_flag_input",             "flag",                  real,  "attitude director GS flag input (double): truncated to exactly 1 the flag is in view"},
    { 61, "airspeed",                  "kn",                    real,  "indicated airspeed"},
    { 65, "vertical_speed",            "1/256 m/s",             real,  "vertical speed; x 0.768946875 gives feet per minute, positive climbing"},
    { 69, "ball_deflection",           "units",                 real,  "inclinometer ball deflection, signed, positive to the right"},
    { 70, "turn_rate",                 "units",                 real,  "rate of turn; value x 10 / 256 is the turn needle's deflection in degrees, positive right"},
    { 71, "latitude",                  "1/40007000 turn",       real,  "aircraft latitude, 40,007,000 units per 360 degrees (metres along a meridian), positive north"},
    { 72, "longitude",                 "1/2^48 turn",           real,  "aircraft longitude as the fraction of the full circle x 2^48, positive east"},
    { 73, "altitude",                  "m",                     real,  "aircraft altitude in metres (radio height of the attitude director)"},
    { 74, "altitude_ft",               "ft",                    real,  "aircraft altitude in feet (altimeter pointers, NG limit)"},
    { 75, "barometric_setting",        "mb",                    real,  "altimeter barometric setting in millibars; the knob steps it by 1"},
    { 78, "pitch",                     "deg",                   real,  "pitch attitude, positive nose up: the attitude sphere's texture shifts down 2 px per degree, so more sky shows"},
    { 80, "bank",                      "deg",                   real,  "bank angle, positive with the left wing down: the sphere turns by -1 x bank counterclockwise, i.e. clockwise for a left bank"},
    { 83, "magnetic_heading",          "deg",                   real,  "magnetic heading 0 to 360 (compass strip)"},
    { 84, "heading",                   "deg",                   real,  "heading of the HSI card; the HSI pointers are shown relative to it"},
    {135, "ng",                        "1/16384 of 100 %",      real,  "gas-generator speed NG; 16384 = 100 %"},
    {136, "power_turbine_speed",       "1/16384 of 393 units",  real,  "power-turbine speed (slim needle of the rotor tachometer); 16384 reads 393"},
    {147, "oil_temperature",           "1/16384 of 140 units",  real,  "engine oil temperature; 16384 reads 140 on the dial"},
    {148, "oil_pressure",              "1/16384 of 3.87 units", real,  "engine oil pressure; 16384 reads 3.87035 on the dial"},
    {155, "turbine_temperature",       "1/16384 units",         real,  "turbine temperature; 16384 x the dial reading"},
    {156, "torque",                    "1/16384 of 100 %",      real,  "engine torque; 16384 = 100 %"},
    {157, "fuel_pressure",             "1/16384 of 0.07 units", real,  "fuel pressure; 16384 reads 0.07037 on the dial"},
    {161, "rotor_speed",               "1/16384 of 393 units",  real,  "rotor speed (wide needle of the rotor tachometer); 16384 reads 393"},
    {278, "gyro_flag_word",            "bits",                  int32, "attitude director flag word: non-zero puts the GYRO/COMPUTER flag and the shutter in view"},
    {279, "full_failure_word",         "bits",                  int32, "attitude director flag word: non-zero is the full failure display (all flags and the shutter)"},
    {282, "shutter_word",              "bits",                  int32, "attitude director flag word: non-zero puts the shutter in view, command bars out"},
    {285, "gs_flag_word",              "bits",                  int32, "attitude director flag word: non-zero puts the GS flag in view, command bars out"},
    {288, "shutter_word_2",            "bits",                  int32, "attitude director flag word: the second shutter word, non-zero puts the shutter in view"},
    {305, "fuel_quantity",             "units",                 real,  "fuel quantity as the dial reads it, 0 to 91"},
    {335, "temperature_unit",          "0/1",                   real,  "outside air temperature unit: 0 Fahrenheit, any other value Celsius"},
    {336, "clock_readout",             "units",                 real,  "the value that the clock's digital readout prints; its halves step it by 1"},
    {341, "outside_air_temperature",   "C",                     real,  "outside air temperature in degrees Celsius"},
    {354, "marker_beacon",             "state",                 real,  "marker beacon: 0 none, 1 outer, 2 middle, 3 inner"},
    {557, "time_of_day",               "s",                     real,  "time of day in seconds since midnight; the clock knob steps it by a minute"},
    {612, "miniature_aircraft",        "units",                 real,  "attitude indicator's miniature aircraft height; it moves up 0.18 px per unit"},
    {614, "radio_height",              "m",                     real,  "height above the ground (radio altimeter pointer)"},
    {615, "decision_height",           "m",                     real,  "decision height of the radio altimeter; its knob steps it by 10 ft"},
    {616, "dh_lamp",                   "picture",               real,  "radio altimeter DH lamp: 0 yellow, 1 red"},
    {751, "electrical_current",        "0.1 A",                 real,  "electrical current; the ammeter reads value x 0.1"},
    {753, "bus_voltage",               "V",                     real,  "electrical bus voltage (voltmeter; the turn indicator's flag drops at 20 V and below)"},
    {773, "adi_power",                 "1.0 = on",              real,  "attitude director instrument power: exactly 1.0 is powered"},
    {830, "magnetic_variation",        "rad",                   real,  "magnetic variation; subtracted from a true course it gives the magnetic course"},
    {849, "course_deviation",          "units",                 real,  "HSI course deviation; the bar shifts -36 px per unit"},
    {850, "nav_glideslope_deviation",  "units",                 real,  "HSI glideslope deviation; the pointers shift 34 px per unit, down for positive values"},
    {851, "nav_valid",                 "0..1",                  real,  "navigation signal valid: above 0.5 the HSI NAV flag is hidden"},
    {852, "glideslope_valid",          "0..1",                  real,  "glideslope signal valid: from 0.5 up the HSI glideslope pointers show"},
    {853, "to_from",                   "state",                 real,  "HSI TO/FROM arrow: 0 no indication, -1 FROM, any other value TO"},
    {854, "course",                    "deg",                   real,  "selected course (HSI course pointer and deviation bar); its knob steps it by 1"},
    {855, "heading_marker",            "deg",                   real,  "HSI heading marker setting; its knob steps it by 1"},
    {  0, nullptr,                     nullptr,                 real,  nullptr},
};

const FailureKeyInfo failure_catalogue[] = {
//   key  name                         meaning
    {  2, "engine_instruments",       "engine needles and readouts, attitude horizon (listed without action)"},
    {  3, "pitot_static",             "pitot-static system: airspeed, altimeter and vertical speed freeze"},
    {  4, "vacuum",                   "gyro vacuum: turn needle and attitude sprites (listed without action)"},
    {  5, "adf_receiver",             "ADF receiver: the bearing pointer is drawn at 0"},
    {  6, "airspeed_indicator",       "the airspeed needle freezes"},
    {  7, "altimeter",                "the altimeter pointers freeze"},
    {  8, "attitude_indicator",       "attitude horizon and bank ring (listed without action)"},
    { 10, "fuel_indicators",          "fuel pressure and quantity needles (listed without action)"},
    { 11, "hsi_card",                 "HSI compass card (listed without action)"},
    { 12, "magnetic_compass",         "compass strip (listed without action)"},
    { 14, "nav_receiver",             "navigation receiver: attitude director pointers and bars freeze; HSI arrow and bar at 0, glideslope pointers not drawn"},
    { 18, "turn_indicator",           "the turn needle freezes"},
    { 19, "vertical_speed_indicator", "the vertical speed needle freezes"},
    { 20, "panel_electrical",         "the panels' electrical supply: needles at 0, readouts and lamps not drawn, clock hands and attitude director pointers freeze"},
    { 21, "avionics",                 "avionics supply: ADF and HSI pointers at 0, glideslope pointers not drawn"},
    {  0, nullptr,                    nullptr},
};

const KnobEvent knob_events[] = {
//   event    token  step    min      max      wraps  knob
    {0x1015B,   75,   1.0,   940.0,  1080.0,  false, "altimeter barometric knob, up"},
    {0x1015C,   75,  -1.0,   940.0,  1080.0,  false, "altimeter barometric knob, down"},
    {0x10159,   22,   1.0,     0.0,   360.0,  true,  "ADF card knob, up"},
    {0x1015A,   22,  -1.0,     0.0,   360.0,  true,  "ADF card knob, down"},
    {0x10157,  855,   1.0,     0.0,   360.0,  true,  "HSI heading knob, up"},
    {0x10158,  855,  -1.0,     0.0,   360.0,  true,  "HSI heading knob, down"},
    {0x1007F,  854,   1.0,     0.0,   360.0,  true,  "HSI course knob, up"},
    {0x1007E,  854,  -1.0,     0.0,   360.0,  true,  "HSI course knob, down"},
    {0x10311,  615,   3.048,   0.0,   762.0,  false, "decision height knob, up (10 ft)"},
    {0x10312,  615,  -3.048,   0.0,   762.0,  false, "decision height knob, down (10 ft)"},
    {0x1030E,  612,   5.0,  -100.0,   100.0,  false, "miniature aircraft knob, up"},
    {0x1030F,  612,  -5.0,  -100.0,   100.0,  false, "miniature aircraft knob, down"},
    {0x1007A,  557,  60.0,     0.0, 86400.0,  true,  "clock knob, a minute forward"},
    {0x10079,  557, -60.0,     0.0, 86400.0,  true,  "clock knob, a minute back"},
    {0x100FD,  336,   1.0,     0.0,   999.99, false, "clock readout, up"},
    {0x100FE,  336,  -1.0,     0.0,   999.99, false, "clock readout, down"},
    {0,          0,   0.0,     0.0,     0.0,  false, nullptr},
};
// clang-format on

} // namespace panelhost
