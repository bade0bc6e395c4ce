// engine_geometry.h - bitmaps, pivots, boxes and needle scales of the Delta NG
// gauge and the eight engine and systems needle gauges of QR410_Instruments.
//
// The gauges build their records and needle maps from these numbers, and the
// artwork draws the dials from the same numbers, so every mark stands where
// the needle points for its reading. Positions, sizes and boxes are the
// host's own plain geometry records (PIXPOINT, PIXSIZE, PIXBOX), as in every
// geometry header of the module, so the records take them as they are.
//
// Angles are needle angles (heli/frame/needle_dial_geometry.h): degrees
// clockwise from the needle bitmap as drawn.
#pragma once

#include <cstddef>

#include "heli/frame/needle_dial_geometry.h"

namespace heli::engine {

// ---- Delta NG ----------------------------------------------------------------------------
//
// The needle shows the margin of NG to the limit of the present altitude and
// air temperature; zero margin stands straight up (90.0002 degrees), and the
// needle parks there while the readout shows the limit.

namespace delta_ng {

// clang-format off
inline constexpr int      dial_id   = 10;
inline constexpr int      needle_id = 20;
inline constexpr int      cover_id  = 30;
inline constexpr PIXSIZE  dial_size{338, 355};   // the cover has the same size
inline constexpr PIXSIZE  needle_size{135, 36};  // points to the left of its pivot
inline constexpr points   needle_points = points::left;
// clang-format on
inline constexpr PIXPOINT pivot{169, 168};       // on the dial
inline constexpr PIXPOINT needle_pivot{115, 18}; // in the needle bitmap

inline constexpr PIXPOINT readout_position{109, 236};
inline constexpr PIXSIZE  readout_box{120, 45};
inline constexpr int      readout_characters = 5;
inline constexpr PIXBOX   button{18, 273, 53, 53}; // shows the limit for a while

// NG margin in percentage points: -20 degrees at -12.9412, 149.5002 at +7.
inline constexpr angle_map margin_map{-12.9412, 7.0, -20.0, 8.5};
inline constexpr double    parked_margin = 0.0; // where the needle waits during the limit display

} // namespace delta_ng

// ---- the eight needle gauges ---------------------------------------------------------------
//
// Needle dials (heli/frame/needle_dial_geometry.h), one row each: one dial,
// one needle, one cover. Oil_Press alone drives its needle to `on_failure`
// while the first failure of its list is active.

// A fuel gauge's own failure list: its needle drops to zero without panel
// power; the fuel indicators' failure (10) is listed without an action.
inline constexpr needle_failures own_fuel{needle_failures::list::own,
                                          {{20, FAILURE_ACTION_ZERO}, {10, FAILURE_ACTION_NONE}}};

// The gauges, in panel order; the indices below name the rows.
enum needle_gauge_index : std::size_t {
    amperemeter,
    fuel_press,
    fuel_quantity,
    oil_press,
    oil_temp,
    torque,
    turb_temp,
    voltmeter,
    needle_gauge_count
};

using namespace needle_dial_columns;

// clang-format off
inline constexpr needle_dial needle_gauges[needle_gauge_count] = {
//   gauge            width  dial  needle cover  dial size    needle size  pivot on dial  pivot in needle  points  failures  help
//                           token  scale                                 low      high    base    slope                   on failure
    {"Amperemeter",     40,    60,   70,    80,  {300, 300},  { 18, 162},  {150, 170},    {  9, 130},      up,     list_a,   0xAB0B,
                             751,   0.1,                                {-286.5,   250,   -55,    0.19},                   none},
    {"Fuel_Press",      40,   210,  220,   230,  {300, 300},  { 18, 162},  {150, 203},    {  9, 153},      up,     own_fuel, 0xAB2C,
                             157,   4.2950439453125e-06,                {   0,     0.8,   -46,  115},                      none},
    {"Fuel_Quantity",   40,   260,  270,   280,  {220, 220},  {129,  21},  {152, 110},    {113,  11},      left,   own_fuel, 0xAB26,
                             305,   1,                                  {   0,    91,     -45,    0.989010989010989},      none},
    {"Oil_Press",       40,   310,  320,   330,  {300, 300},  { 18, 162},  {150, 197},    {  9, 153},      up,     list_c,   0xAB4E,
                             148,   0.0002362274169921875,              {   0,    10,     -41,    8.25},                   -50.0},
    {"Oil_Temp",        40,   360,  370,   380,  {300, 300},  { 18, 162},  {150, 197},    {  9, 153},      up,     list_c,   0xAB4F,
                             147,   0.008544921875,                     {  20,   120,     -53,    1},                      none},
    {"Torque",          40,   410,  420,   430,  {260, 260},  {125,  56},  {130, 130},    { 91,  28},      left,   list_c,   0xAB70,
                             156,   0.006103515625,                     {   0,   130,     -25,    1.9230769230769231},     none},
    {"Turb_Temp",       40,   460,  470,   480,  {260, 260},  {123,  56},  {130, 130},    { 91,  28},      left,   list_c,   0xA608,
                             155,   6.103515625e-05,                    { 100,  1000,     -67.5,  0.35},                   none},
    {"Voltmeter",       40,  1010, 1020,  1030,  {264, 264},  {129,  21},  {194, 132},    {125,  11},      left,   list_a,   0,
                             753,   1,                                  {   0,    35,     -48,    2.4},                    none},
};
// clang-format on

} // namespace heli::engine
