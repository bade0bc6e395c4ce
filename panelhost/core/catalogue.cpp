// catalogue.cpp - the simulator variables, failure keys and knob events
// that the panel host knows, each with what it is.
//
// Each row says what the simulator variable is and in which unit it is
// stored; what a gauge makes of it (its scales, its pictures, its failure
// actions) is the gauge's own and stays in the module. Its start value is
// the state of a ready aircraft on the ground, engine stopped: standard
// pressure, the bus at its normal 28 V, the attitude indicator's miniature
// aircraft on the horizon (its level setting), noon, full tanks, 15 C
// outside and the engine at that temperature. Its range, where there is
// one, is what the simulator never reports beyond: the instrument's
// full-scale stops (the ball's tube, the last dot of the deviation scales).
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {
// Holds three constant tables: variables by token, failure keys by key, and knob events by event
// id. The token joins two of them: click_action, for one, takes a click's event id to a knob row
// and that row's token to the variable's name and unit. A knob's step and limits are therefore in
// the unit of its variable, and a changed unit means changing the start value, the range and the
// knob rows with it. Each table closes with a row whose name is null, and new rows go before that
// one.
constexpr VarType       real  = VarType::real;
// The type goes with how the variable is stored, not with how few values it takes. The rows of
// this type are the five whose unit is bits (278, 279, 282, 285 and 288), where separate warnings
// share one word and 0 means that all is well. Signals such as panel_lights, gs_flag_input and
// nav_valid are 0 or 1 and still real. Scaled units are real too, and their start values are
// already scaled: 15 C is 15 x 117 = 1755 for oil_temperature and 15 x 16384 = 245760 for
// turbine_temperature. Noon is 12 x 3600 = 43200 in time_of_day.
constexpr VarType       int32 = VarType::int32;
// Stands in every row but three: ball_deflection keeps to -128 to 128, and course_deviation and
// nav_glideslope_deviation keep to -1 to 1. Limits that appear only in a row's meaning, such as 0
// to 360 for a heading or 0 to 59 for clock_second, are words for the reader and not a range. A
// knob's limits are apart from this as well: decision_height has no range here, though its knob
// rows carry 0 to 762. The older-looking pair 40 and 41 has no range either, so the limits of 849
// and 850 must not be assumed for them.
constexpr VariableRange any   = no_range;
} // namespace

// clang-format off
const VariableInfo variable_catalogue[] = {
//   token name                        unit             type   start    range         meaning
    {  2, "ground_elevation",         "1/256 m",       real,  0,       any,          "elevation of the ground under the aircraft, 256 units to the metre"},
    {  5, "clock_second",             "s",             real,  0,       any,          "seconds of the simulator clock's minute, 0 to 59"},
    {panel_lights_token, "panel_lights", "0/1", real, 0, any,   "panel lights: 0 off, 1 on; any value but 0 gives the panel its night look"},
    { 22, "adf_card",                 "deg",           real,  0,       any,          "heading set on the ADF's compass card, 0 to 360; its knob moves it"},
    { 39, "adf_bearing",              "deg",           real,  0,       any,          "relative bearing of the ADF station, 0 straight ahead, clockwise"},
    { 40, "lateral_deviation",        "units",         real,  0,       any,          "lateral deviation from the course, signed, positive to the right"},
    { 41, "glideslope_deviation",     "units",         real,  0,       any,          "deviation from the glideslope, signed, positive down"},
    { 44, "gs_flag_input",            "flag",          real,  0,       any,          "glideslope warning signal of the attitude director, 1 when set"},
    { 61, "airspeed",                 "kn",            real,  0,       any,          "indicated airspeed"},
    { 65, "vertical_speed",           "1/256 m/s",     real,  0,       any,          "vertical speed, positive climbing"},
    { 69, "ball_deflection",          "units",         real,  0,       {-128, 128},  "inclinometer ball deflection, signed, positive to the right"},
    { 70, "turn_rate",                "units",         real,  0,       any,          "rate of turn, signed, positive to the right"},
    { 71, "latitude",                 "1/40007000 turn",real,  0,       any,          "aircraft latitude, 40,007,000 units per 360 degrees (metres along a meridian), positive north"},
    { 72, "longitude",                "1/2^48 turn",   real,  0,       any,          "aircraft longitude as the fraction of the full circle x 2^48, positive east"},
    { 73, "altitude",                 "m",             real,  0,       any,          "aircraft altitude above sea level"},
    { 74, "altitude_ft",              "ft",            real,  0,       any,          "aircraft altitude above sea level"},
    { 75, "barometric_setting",       "mb",            real,  1013.25, any,          "barometric setting of the altimeter; its knob moves it"},
    { 78, "pitch",                    "deg",           real,  0,       any,          "pitch attitude, positive nose up"},
    { 80, "bank",                     "deg",           real,  0,       any,          "bank angle, positive with the left wing down"},
    { 83, "magnetic_heading",         "deg",           real,  0,       any,          "magnetic heading, 0 to 360"},
    { 84, "heading",                  "deg",           real,  0,       any,          "heading of the gyro heading indicator, 0 to 360"},
    {135, "ng",                       "1/16384 of 100 %",real,  0,       any,          "gas-generator speed NG; 16384 = 100 %"},
    {136, "power_turbine_speed",      "1/16384 of rated",real,  0,       any,          "power-turbine speed; 16384 is the rated speed"},
    {147, "oil_temperature",          "1/117 C",       real,  1755,    any,          "engine oil temperature; 117 units to the degree Celsius, 16384 reads 140 C on its dial"},
    {148, "oil_pressure",             "1/4233 bar",    real,  0,       any,          "engine oil pressure; 4233 units to the bar, 16384 reads 3.87 bar on its dial"},
    {155, "turbine_temperature",      "1/16384 deg",   real,  245760,  any,          "turbine temperature, 16384 to the degree"},
    {156, "torque",                   "1/16384 of 100 %",real,  0,       any,          "engine torque; 16384 = 100 %"},
    {157, "fuel_pressure",            "1/232828 bar",  real,  0,       any,          "fuel pressure; 232828 units to the bar, 16384 reads 0.07 bar on its dial"},
    {161, "rotor_speed",              "1/16384 of rated",real,  0,       any,          "rotor speed; 16384 is the rated speed"},
    {278, "gyro_flag_word",           "bits",          int32, 0,       any,          "gyro and computer warning bits of the flight director; 0 when all is well"},
    {279, "full_failure_word",        "bits",          int32, 0,       any,          "failure bits of the whole flight director; 0 when all is well"},
    {282, "shutter_word",             "bits",          int32, 0,       any,          "command warning bits of the flight director (the first word); 0 when all is well"},
    {285, "gs_flag_word",             "bits",          int32, 0,       any,          "glideslope warning bits of the flight director; 0 when all is well"},
    {288, "shutter_word_2",           "bits",          int32, 0,       any,          "command warning bits of the flight director (the second word); 0 when all is well"},
    {305, "fuel_quantity",            "units",         real,  91,      any,          "fuel quantity in the tanks"},
    {335, "temperature_unit",         "0/1",           real,  1,       any,          "unit of temperature readouts: 0 Fahrenheit, 1 Celsius"},
    {336, "clock_readout",            "units",         real,  0,       any,          "the counter that the clock's digital readout shows; its knob halves move it"},
    {341, "outside_air_temperature",  "C",             real,  15,      any,          "outside air temperature"},
    {354, "marker_beacon",            "state",         real,  0,       any,          "marker beacon received: 0 none, 1 outer, 2 middle, 3 inner"},
    {557, "time_of_day",              "s",             real,  43200,   any,          "time of day, seconds since midnight; the clock knob moves it"},
    {612, "miniature_aircraft",       "units",         real,  20,      any,          "height setting of the attitude indicator's miniature aircraft; its knob moves it"},
    {614, "radio_height",             "m",             real,  0,       any,          "height above the ground, by the radio altimeter"},
    {615, "decision_height",          "m",             real,  0,       any,          "decision height set on the radio altimeter; its knob moves it"},
    {616, "dh_lamp",                  "state",         real,  0,       any,          "decision height lamp of the radio altimeter, 0 or 1"},
    {751, "electrical_current",       "units",         real,  0,       any,          "electrical load current"},
    {753, "bus_voltage",              "V",             real,  28,      any,          "electrical bus voltage"},
    {773, "adi_power",                "1.0 = on",      real,  1,       any,          "attitude director instrument power: 1.0 on, 0 off"},
    {830, "magnetic_variation",       "rad",           real,  0,       any,          "magnetic variation; subtracted from a true course it gives the magnetic course"},
    {849, "course_deviation",         "units",         real,  0,       {-1, 1},      "course deviation of the navigation receiver, signed"},
    {850, "nav_glideslope_deviation", "units",         real,  0,       {-1, 1},      "glideslope deviation of the navigation receiver, signed, positive down"},
    {851, "nav_valid",                "0..1",          real,  0,       any,          "navigation signal valid: 1 valid, 0 not"},
    {852, "glideslope_valid",         "0..1",          real,  0,       any,          "glideslope signal valid: 1 valid, 0 not"},
    {853, "to_from",                  "state",         real,  0,       any,          "TO/FROM indication of the navigation receiver: 0 none, -1 FROM, 1 TO"},
    {854, "course",                   "deg",           real,  0,       any,          "selected course, 0 to 360; the course knob moves it"},
    {855, "heading_marker",           "deg",           real,  0,       any,          "heading marker setting, 0 to 360; the heading knob moves it"},
    {  0, nullptr,                    nullptr,         real,  0,       any,          nullptr},
};

// The keys have gaps (9, 13 and 15 to 17 have no row), so a key is not a position: key 2 stands at
// index 0 and key 10 at index 7. A row has to be found by comparing keys. They are also numbered
// apart from the variables' tokens: key 5 is the ADF receiver, while token 5 is clock_second. The
// name is one word with underscores, whereas the meaning starts with "the" and reads as part of a
// sentence. Key 0 with a null name closes the table and cannot serve as a failure of its own.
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

// Each knob has two rows with the same token and limits and opposite steps. The direction is in
// the step's sign, not in the order of the ids: 0x10159 turns the ADF card up and 0x1015A down,
// but 0x1007F turns the course up and 0x1007E down. Steps are in the variable's unit, so 10 ft of
// decision height is 3.048 m, and its limit of 762 m is 250 steps from 0. The rows marked as
// wrapping are those whose two limits are the same place on a circle, 0 and 360 degrees or 0 and
// 86400 seconds. Each token here needs its row in variable_catalogue, or click_action can give
// only its number.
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
