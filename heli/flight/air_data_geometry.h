// air_data_geometry.h - where the air-data instruments' parts sit and how
// far their pointers turn: `Airspeed`, `Altimeter` and `Vertical_Speed`.
//
// The gauges' element records and callbacks and the artwork that draws
// their dials both read these numbers, so every mark and numeral on a dial
// stands where the callback puts the pointer for that value. Positions and
// pivots are in dial pixels, origin top left; a pivot in a bitmap is given
// in that bitmap's pixels. Angles are degrees clockwise on the screen.
#pragma once

#include "host/gauges.h"

namespace heli::airspeed {

// clang-format off
inline constexpr int32_t  dial_bitmap   = 110;
inline constexpr int32_t  needle_bitmap = 120;
inline constexpr int32_t  cover_bitmap  = 130;
inline constexpr PIXSIZE  dial_size     = {302, 302};
inline constexpr PIXSIZE  needle_size   = {30, 180}; // drawn pointing up (12 o'clock)
inline constexpr PIXPOINT pivot         = {151, 151};
inline constexpr PIXPOINT needle_offset = {15, 120};
inline constexpr int32_t  help_id       = 43778;
inline constexpr uint32_t width_mm      = 40;
// clang-format on

// clang-format off
// The scale: 15 degrees right of 12 o'clock at 30 knots, 2.2 degrees a knot
// up to 180 knots (345 degrees); the needle rests on the stops beyond.
inline constexpr double knots_low       = 30.0;
inline constexpr double knots_high      = 180.0;
inline constexpr double degrees_at_low  = 15.0;
// clang-format on
inline constexpr double degrees_per_knot = 2.2;

} // namespace heli::airspeed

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

// clang-format off
// One turn per 1000, 10 000 and 100 000 ft; at 0 ft all three stand at
// 12 o'clock, a quarter turn back from the bitmaps as drawn. So one ring of
// numerals 0 to 9, 36 degrees apart, serves all three pointers.
inline constexpr double hundreds_degrees_per_foot      = 0.36;
inline constexpr double thousands_degrees_per_foot     = 0.036;
inline constexpr double ten_thousands_degrees_per_foot = 0.0036;
inline constexpr double pointer_zero_degrees           = -90.0;
// clang-format on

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

namespace heli::vertical_speed {

// clang-format off
inline constexpr int32_t  dial_bitmap   = 1060;
inline constexpr int32_t  needle_bitmap = 1070;
inline constexpr int32_t  cover_bitmap  = 1080;
inline constexpr PIXSIZE  dial_size     = {306, 309};
inline constexpr PIXSIZE  needle_size   = {138, 21}; // drawn pointing right (3 o'clock)
inline constexpr PIXPOINT pivot         = {154, 152};
inline constexpr PIXPOINT needle_offset = {35, 10};
inline constexpr int32_t  help_id       = 43894;
inline constexpr uint32_t width_mm      = 83;
// clang-format on

// The variable counts 1/256 m/s; this factor makes feet per minute.
inline constexpr double fpm_per_unit = 0.768946875;

// clang-format off
// 0 ft/min points to 9 o'clock (180 degrees from the bitmap as drawn),
// 0.08 degrees per ft/min, the stops at -2000 (20 degrees) and +2000 ft/min
// (340 degrees), 40 degrees apart across 3 o'clock.
inline constexpr double fpm_low             = -2000.0;
inline constexpr double fpm_high            = 2000.0;
inline constexpr double degrees_at_low      = 20.0;
inline constexpr double degrees_per_fpm     = 0.08;
// clang-format on

} // namespace heli::vertical_speed
