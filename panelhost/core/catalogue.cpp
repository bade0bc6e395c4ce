// catalogue.cpp - the simulator variables, failure keys and knob events
// that the panel host knows, each with what it is.
//
// Each row says what the simulator variable is and in which unit it is
// stored; what a gauge makes of it (its scales, its pictures, its failure
// actions) is the gauge's own and stays in the module.
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {
// Holds the host's fixed knowledge of the simulator as three tables: variables by token, failure
// keys, and knob events. A knob event refers to a variable by its token, and the text for a click
// area takes the variable's name and unit from that row, so a token changed in one table must
// change in the other. Failure keys are a numbering of their own: key 5 is the ADF receiver, while
// token 5 is the clock's seconds. Each table closes with a row of zero and null pointers, so new
// rows go before it. Values stay in stored units: a torque of 8192 is 50 %.
constexpr VarType real = VarType::real;
// Names a value of VarType, not the C++ integer type. It marks the rows stored as whole words of
// warning bits, tokens 278, 279, 282, 285 and 288, where zero means that all is well. Simple on
// and off signals are real all the same: gs_flag_input (44) is real with 1 when set, while
// gs_flag_word (285) is a word of bits. A new row therefore takes its type from how the variable
// is stored, not from how few values it can have.
constexpr VarType int32 = VarType::int32;
} // namespace

// clang-format off
const VariableInfo variable_catalogue[] = {
//   token  name                        unit                     type   meaning
    {  2, "ground_elevation",          "1/256 m",               real,  "elevation of the ground under the aircraft, 256 units to the metre"},
    {  5, "clock_second",              "s",                     real,  "seconds of the simulator clock's minute, 0 to 59"},
    {panel_lights_token, "panel_lights", "0/1",                 real,  "panel lights: 0 off, 1 on; any value but 0 gives the panel its night look"},
    { 22, "adf_card",                  "deg",                   real,  "heading set on the ADF's compass card, 0 to 360; its knob moves it"},
    { 39, "adf_bearing",               "deg",                   real,  "relative bearing of the ADF station, 0 straight ahead, clockwise"},
    { 40, "lateral_deviation",         "units",                 real,  "lateral deviation from the course, signed, positive to the right"},
    { 41, "glideslope_deviation",      "units",                 real,  "deviation from the glideslope, signed, positive down"},
    { 44, "gs_flag_input",             "flag",                  real,  "glideslope warning signal of the attitude director, 1 when set"},
    { 61, "airspeed",                  "kn",                    real,  "indicated airspeed"},
    { 65, "vertical_speed",            "1/256 m/s",             real,  "vertical speed, positive climbing"},
    { 69, "ball_deflection",           "units",                 real,  "inclinometer ball deflection, signed, positive to the right"},
    { 70, "turn_rate",                 "units",                 real,  "rate of turn, signed, positive to the right"},
    { 71, "latitude",                  "1/40007000 turn",       real,  "aircraft latitude, 40,007,000 units per 360 degrees (metres along a meridian), positive north"},
    { 72, "longitude",                 "1/2^48 turn",           real,  "aircraft longitude as the fraction of the full circle x 2^48, positive east"},
    { 73, "altitude",                  "m",                     real,  "aircraft altitude above sea level"},
    { 74, "altitude_ft",               "ft",                    real,  "aircraft altitude above sea level"},
    { 75, "barometric_setting",        "mb",                    real,  "barometric setting of the altimeter; its knob moves it"},
    { 78, "pitch",                     "deg",                   real,  "pitch attitude, positive nose up"},
    { 80, "bank",                      "deg",                   real,  "bank angle, positive with the left wing down"},
    { 83, "magnetic_heading",          "deg",                   real,  "magnetic heading, 0 to 360"},
    { 84, "heading",                   "deg",                   real,  "heading of the gyro heading indicator, 0 to 360"},
    {135, "ng",                        "1/16384 of 100 %",      real,  "gas-generator speed NG; 16384 = 100 %"},
    {136, "power_turbine_speed",       "1/16384 of rated",      real,  "power-turbine speed; 16384 is the rated speed"},
    {147, "oil_temperature",           "1/16384 of full",       real,  "engine oil temperature; 16384 is its sender's full scale"},
    {148, "oil_pressure",              "1/16384 of full",       real,  "engine oil pressure; 16384 is its sender's full scale"},
    {155, "turbine_temperature",       "1/16384 deg",           real,  "turbine temperature, 16384 to the degree"},
    {156, "torque",                    "1/16384 of 100 %",      real,  "engine torque; 16384 = 100 %"},
    {157, "fuel_pressure",             "1/16384 of full",       real,  "fuel pressure; 16384 is its sender's full scale"},
    {161, "rotor_speed",               "1/16384 of rated",      real,  "rotor speed; 16384 is the rated speed"},
    {278, "gyro_flag_word",            "bits",                  int32, "gyro and computer warning bits of the flight director; 0 when all is well"},
    {279, "full_failure_word",         "bits",                  int32, "failure bits of the whole flight director; 0 when all is well"},
    {282, "shutter_word",              "bits",                  int32, "command warning bits of the flight director (the first word); 0 when all is well"},
    {285, "gs_flag_word",              "bits",                  int32, "glideslope warning bits of the flight director; 0 when all is well"},
    {288, "shutter_word_2",            "bits",                  int32, "command warning bits of the flight director (the second word); 0 when all is well"},
    {305, "fuel_quantity",             "units",                 real,  "fuel quantity in the tanks"},
    {335, "temperature_unit",          "0/1",                   real,  "unit of temperature readouts: 0 Fahrenheit, 1 Celsius"},
    {336, "clock_readout",             "units",                 real,  "the counter that the clock's digital readout shows; its knob halves move it"},
    {341, "outside_air_temperature",   "C",                     real,  "outside air temperature"},
    {354, "marker_beacon",             "state",                 real,  "marker beacon received: 0 none, 1 outer, 2 middle, 3 inner"},
    {557, "time_of_day",               "s",                     real,  "time of day, seconds since midnight; the clock knob moves it"},
    {612, "miniature_aircraft",        "units",                 real,  "height setting of the attitude indicator's miniature aircraft; its knob moves it"},
    {614, "radio_height",              "m",                     real,  "height above the ground, by the radio altimeter"},
    {615, "decision_height",           "m",                     real,  "decision height set on the radio altimeter; its knob moves it"},
    {616, "dh_lamp",                   "state",                 real,  "decision height lamp of the radio altimeter, 0 or 1"},
    {751, "electrical_current",        "units",                 real,  "electrical load current"},
    {753, "bus_voltage",               "V",                     real,  "electrical bus voltage"},
    {773, "adi_power",                 "1.0 = on",              real,  "attitude director instrument power: 1.0 on, 0 off"},
    {830, "magnetic_variation",        "rad",                   real,  "magnetic variation; subtracted from a true course it gives the magnetic course"},
    {849, "course_deviation",          "units",                 real,  "course deviation of the navigation receiver, signed"},
    {850, "nav_glideslope_deviation",  "units",                 real,  "glideslope deviation of the navigation receiver, signed, positive down"},
    {851, "nav_valid",                 "0..1",                  real,  "navigation signal valid: 1 valid, 0 not"},
    {852, "glideslope_valid",          "0..1",                  real,  "glideslope signal valid: 1 valid, 0 not"},
    {853, "to_from",                   "state",                 real,  "TO/FROM indication of the navigation receiver: 0 none, -1 FROM, 1 TO"},
    {854, "course",                    "deg",                   real,  "selected course, 0 to 360; the course knob moves it"},
    {855, "heading_marker",            "deg",                   real,  "heading marker setting, 0 to 360; the heading knob moves it"},
    {  0, nullptr,                     nullptr,                 real,  nullptr},
};

// The keys have gaps, with no rows for 9, 13, 15, 16 and 17, so a key is not an index into the
// table: key 10 stands in the eighth row. The name is the short form without spaces, and the
// meaning is a phrase with its article, ready to stand inside a sentence. Rows are kept in rising
// order of key, and each key and name occurs once; a new row should keep both so that a key stands
// for one system only.
const FailureKeyInfo failure_catalogue[] = {
//   key  name                         meaning
    {  2, "engine_instruments",       "the engine instruments"},
    {  3, "pitot_static",             "the pitot-static system"},
    {  4, "vacuum",                   "the vacuum system of the gyro instruments"},
    {  5, "adf_receiver",             "the ADF receiver"},
    {  6, "airspeed_indicator",       "the airspeed indicator"},
    {  7, "altimeter",                "the altimeter"},
    {  8, "attitude_indicator",       "the attitude indicator"},
    { 10, "fuel_indicators",          "the fuel indicators"},
    { 11, "hsi_card",                 "the compass card of the HSI"},
    { 12, "magnetic_compass",         "the magnetic compass"},
    { 14, "nav_receiver",             "the navigation receiver"},
    { 18, "turn_indicator",           "the turn indicator"},
    { 19, "vertical_speed_indicator", "the vertical speed indicator"},
    { 20, "panel_electrical",         "the panels' electrical supply"},
    { 21, "avionics",                 "the avionics supply"},
    {  0, nullptr,                    nullptr},
};

// Every knob has two rows, one for each direction, with the same token, range and wrapping and
// with steps of opposite sign; a change to one row's range belongs in the other too. Step and
// limits are in the variable's stored unit, not in the one on the knob: decision height is stored
// in metres, so 10 ft is 3.048, and the upper limit of 762 m is 2500 ft, or 250 steps from zero.
// The wrapping rows are those whose value runs round a circle: headings and courses over 360
// degrees, and the time of day over 86400 seconds.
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
