// engine_geometry.h - bitmaps, pivots, boxes and needle scales of the Delta NG
// gauge and the eight engine and systems needle gauges of QR410_Instruments.
//
// The gauges build their records and needle maps from these numbers, and the
// artwork draws the dials from the same numbers, so every mark stands where
// the needle points for its reading. Positions, sizes and boxes are the
// host's own plain geometry records (PIXPOINT, PIXSIZE, PIXBOX), as in every
// geometry header of the module, so the records take them as they are.
//
// Angles are needle angles: degrees clockwise from the needle bitmap as
// drawn. A needle drawn pointing up shows 0 straight up; one drawn pointing
// to the left of its pivot shows 0 to the left and 90 straight up.
#pragma once

#include <cstddef>
#include <optional>

#include "host/gauges.h"

namespace heli::engine {

// Which way a needle bitmap points from its pivot as drawn.
enum class points { up, left };

// The screen bearing of a needle as drawn, in degrees clockwise from
// straight up; the needle at angle a points along bearing drawn + a.
constexpr double drawn_bearing(points p) { return p == points::up ? 0.0 : -90.0; }

// A reading held to [low, high] and turned into an angle: base at low,
// slope degrees per unit of the reading.
struct angle_map {
    double low, high, base, slope;
};

// The needle angle of a reading within the scale: the unclamped map, which
// the dial marks are placed by.
constexpr double angle_at(const angle_map& m, double reading) { return (reading - m.low) * m.slope + m.base; }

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
// clang-format off
inline constexpr PIXSIZE  readout_box{120, 45};
inline constexpr int      readout_characters = 5;
inline constexpr PIXBOX   button{18, 273, 53, 53}; // shows the limit for a while
// clang-format on

// NG margin in percentage points: -20 degrees at -12.9412, 149.5002 at +7.
inline constexpr angle_map margin_map{-12.9412, 7.0, -20.0, 8.5};
// clang-format off
inline constexpr double    parked_margin = 0.0; // where the needle waits during the limit display
// clang-format on

} // namespace delta_ng

// ---- the eight needle gauges ---------------------------------------------------------------
//
// One dial, one needle, one cover each. The needle callback scales its
// source (one multiplication), holds the reading to the scale and maps it
// with `map`; Oil_Press alone drives its needle to `on_failure` while the
// first failure of its list is active.

// The failure list of a needle: shared list a or c of the module frame, or
// a list of the gauge's own with key 20 (zero) and key 10 (no action).
enum class failures { list_a, list_c, own_fuel };

struct needle_gauge {
    // clang-format off
    const char*           name;
    int                   dial_id, needle_id, cover_id;
    PIXSIZE               dial_size, needle_size; // the cover has the dial's size
    PIXPOINT              pivot, needle_pivot;    // on the dial, in the needle bitmap
    points                needle_points;
    failures              failure_list;
    int                   help_id;
    int                   token;
    double                scale;                  // reading = source value x scale
    angle_map             map;
    std::optional<double> on_failure;             // the target while the list's first failure is active
    // clang-format on
};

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

inline constexpr int needle_gauge_width_mm = 40;

inline constexpr points up = points::up, left = points::left;
inline constexpr failures list_a = failures::list_a, list_c = failures::list_c, own_fuel = failures::own_fuel;
inline constexpr std::nullopt_t none = std::nullopt;

// clang-format off
inline constexpr needle_gauge needle_gauges[needle_gauge_count] = {
//   gauge            dial  needle cover  dial size    needle size  pivot on dial  pivot in needle  points  failures  help
//                    token  scale                                 low      high    base    slope                   on failure
    {"Amperemeter",     60,   70,    80,  {300, 300},  { 18, 162},  {150, 170},    {  9, 130},      up,     list_a,   0xAB0B,
                      751,   0.1,                                {-286.5,   250,   -55,    0.19},                   none},
    {"Fuel_Press",     210,  220,   230,  {300, 300},  { 18, 162},  {150, 203},    {  9, 153},      up,     own_fuel, 0xAB2C,
                      157,   4.2950439453125e-06,                {   0,     0.8,   -46,  115},                      none},
    {"Fuel_Quantity",  260,  270,   280,  {220, 220},  {129,  21},  {152, 110},    {113,  11},      left,   own_fuel, 0xAB26,
                      305,   1,                                  {   0,    91,     -45,    0.989010989010989},      none},
    {"Oil_Press",      310,  320,   330,  {300, 300},  { 18, 162},  {150, 197},    {  9, 153},      up,     list_c,   0xAB4E,
                      148,   0.0002362274169921875,              {   0,    10,     -41,    8.25},                   -50.0},
    {"Oil_Temp",       360,  370,   380,  {300, 300},  { 18, 162},  {150, 197},    {  9, 153},      up,     list_c,   0xAB4F,
                      147,   0.008544921875,                     {  20,   120,     -53,    1},                      none},
    {"Torque",         410,  420,   430,  {260, 260},  {125,  56},  {130, 130},    { 91,  28},      left,   list_c,   0xAB70,
                      156,   0.006103515625,                     {   0,   130,     -25,    1.9230769230769231},     none},
    {"Turb_Temp",      460,  470,   480,  {260, 260},  {123,  56},  {130, 130},    { 91,  28},      left,   list_c,   0xA608,
                      155,   6.103515625e-05,                    { 100,  1000,     -67.5,  0.35},                   none},
    {"Voltmeter",     1010, 1020,  1030,  {264, 264},  {129,  21},  {194, 132},    {125,  11},      left,   list_a,   0,
                      753,   1,                                  {   0,    35,     -48,    2.4},                    none},
};
// clang-format on

} // namespace heli::engine
