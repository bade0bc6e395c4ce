// air_data_geometry.h - where the air-data instruments' parts sit and how
// far their pointers turn: `Airspeed`, `Altimeter` and `Vertical_Speed`.
//
// The gauges' element records and callbacks and the artwork that draws
// their dials both read these numbers, so every mark and numeral on a dial
// stands where the callback puts the pointer for that value. Positions and
// pivots are in dial pixels, origin top left; a pivot in a bitmap is given
// in that bitmap's pixels. Angles are degrees clockwise on the screen.
#pragma once

#include <cstddef>

#include "heli/frame/needle_dial_geometry.h"

namespace heli::air_data {

// ---- Airspeed and Vertical_Speed ---------------------------------------------------------
//
// Needle dials (heli/frame/needle_dial_geometry.h), one row each.
//
// Airspeed: 15 degrees right of 12 o'clock at 30 knots, 2.2 degrees a knot
// up to 180 knots (345 degrees); the needle rests on the stops beyond. The
// needle freezes with the airspeed indicator (6) or the pitot-static
// system (3).
//
// Vertical_Speed: 0 ft/min points to 9 o'clock (180 degrees from the bitmap
// as drawn), 0.08 degrees per ft/min, the stops at -2000 (20 degrees) and
// +2000 ft/min (340 degrees), 40 degrees apart across 3 o'clock. The needle
// freezes with the vertical speed indicator (19) or the pitot-static
// system (3).

// The vertical speed variable counts 1/256 m/s; this factor makes feet per
// minute.
inline constexpr double fpm_per_unit = 0.768946875;

// clang-format off
inline constexpr needle_failures airspeed_failures{needle_failures::list::own,
                                                   {{ 6, FAILURE_ACTION_FREEZE}, {3, FAILURE_ACTION_FREEZE}}};
inline constexpr needle_failures vertical_speed_failures{needle_failures::list::own,
                                                   {{19, FAILURE_ACTION_FREEZE}, {3, FAILURE_ACTION_FREEZE}}};
// clang-format on

// The gauges, in panel order; the indices name the rows.
enum needle_dial_index : std::size_t { airspeed, vertical_speed, needle_dial_count };

using namespace needle_dial_columns;

// clang-format off
inline constexpr needle_dial needle_dials[needle_dial_count] = {
//   gauge             width  dial  needle cover  dial size    needle size  pivot on dial  pivot in needle  points  failures                 help
//                            token  scale                                 low      high    base    slope           on failure
    {"Airspeed",         40,   110,  120,   130,  {302, 302},  { 30, 180},  {151, 151},    { 15, 120},      up,     airspeed_failures,       43778,
                               61,   1,                                  {   30,    180,   15,     2.2},           none},
    {"Vertical_Speed",   83,  1060, 1070,  1080,  {306, 309},  {138,  21},  {154, 152},    { 35,  10},      right,  vertical_speed_failures, 43894,
                               65,   fpm_per_unit,                       {-2000,   2000,   20,     0.08},          none},
};
// clang-format on

} // namespace heli::air_data

namespace heli::altimeter {

// clang-format off
inline constexpr int32_t  dial_bitmap      = 150;
inline constexpr int32_t  hundreds_bitmap  = 160;
inline constexpr int32_t  thousands_bitmap = 170;
inline constexpr int32_t  ten_thousands_bitmap = 180;
inline constexpr int32_t  card_bitmap      = 190;
inline constexpr int32_t  card_mask_bitmap = 191; // the window the card is seen through
inline constexpr int32_t  cover_bitmap     = 200;
inline constexpr PIXSIZE  dial_size        = {307, 311};
inline constexpr PIXPOINT pivot            = {154, 153};
inline constexpr int32_t  help_id          = 43783;
inline constexpr int32_t  knob_help_id     = 43834;
inline constexpr uint32_t width_mm         = 90;

// The three pointers are drawn pointing right (3 o'clock) from the pivot.
inline constexpr PIXSIZE  hundreds_size          = {174, 17};
inline constexpr PIXPOINT hundreds_offset        = {54, 8};
inline constexpr PIXSIZE  thousands_size         = {104, 27};
inline constexpr PIXPOINT thousands_offset       = {35, 14};
inline constexpr PIXSIZE  ten_thousands_size     = {187, 128};
inline constexpr PIXPOINT ten_thousands_offset   = {66, 61};
// clang-format on

// One turn per 1000, 10 000 and 100 000 ft; at 0 ft all three stand at
// 12 o'clock, a quarter turn back from the bitmaps as drawn. So one ring of
// numerals 0 to 9, 36 degrees apart, serves all three pointers.
inline constexpr double hundreds_degrees_per_foot      = 0.36;
inline constexpr double thousands_degrees_per_foot     = 0.036;
inline constexpr double ten_thousands_degrees_per_foot = 0.0036;
inline constexpr double pointer_zero_degrees           = -90.0;

// clang-format off
// The barometric card: a ring of millibars, 955 to 1065 printed, seen
// through a window right of the centre. The texture's centre sits on the
// pivot, and the card turns about it counterclockwise by 2.957 degrees a
// millibar from 952 mb, held at 952 and 1067.
inline constexpr PIXPOINT card_window        = {223, 127}; // the mask's top left
inline constexpr PIXSIZE  card_window_size   = {37, 50};
inline constexpr PIXSIZE  card_size          = {256, 256};
inline constexpr double   card_texture_scale = 1.1;
inline constexpr double   card_degrees_at_low   = 0.0;
inline constexpr double   card_degrees_per_mb   = 2.957;
inline constexpr double   card_mb_low           = 952.0;
inline constexpr double   card_mb_high          = 1067.0;
inline constexpr int      card_printed_low_mb   = 955;
inline constexpr int      card_printed_high_mb  = 1065;
// clang-format on

// clang-format off
// The barometric setting knob at the dial's lower left: its right part
// turns the setting up, its left part down. The boxes overlap for x from
// 27 to 36, where the right part, listed first, takes the click.
inline constexpr PIXBOX   knob_up_box   = {27, 250, 24, 48};
inline constexpr PIXBOX   knob_down_box = {13, 250, 24, 48};
inline constexpr uint32_t knob_up_event   = 0x1015B;
// clang-format on
inline constexpr uint32_t knob_down_event = 0x1015C;

} // namespace heli::altimeter
