// rotor_ioat_geometry.h - the numbers that the rotor tachometer and the
// outside-air-temperature readout share with their pictures: bitmap ids and
// sizes, needle pivots, the tachometer's scale, the readout's text box.
// The gauges move their needles and write their texts with these, and the
// artwork places marks and windows with the same ones, so that a dial reads
// true.
//
// Positions are dial pixels of the gauge's root bitmap, origin top left.
#pragma once

#include "host/gauges.h"

namespace heli {

// ---- Rotor: two needles, one scale -------------------------------------------------------

// clang-format off
inline constexpr int32_t rotor_dial_bitmap   = 1110; // 310 x 310
inline constexpr int32_t rotor_wide_bitmap   = 1120; // 111 x 25, points to the right of its pivot
inline constexpr int32_t rotor_slim_bitmap   = 1130; // 129 x 15, points to the right of its pivot
inline constexpr int32_t rotor_cover_bitmap  = 1140; // 310 x 310

inline constexpr PIXSIZE  rotor_dial_size    = {310, 310};
inline constexpr PIXSIZE  rotor_wide_size    = {111, 25};
inline constexpr PIXSIZE  rotor_slim_size    = {129, 15};
inline constexpr PIXPOINT rotor_pivot        = {155, 155}; // both needles turn about the dial's centre
inline constexpr PIXPOINT rotor_wide_offset  = {19, 13};   // the pivot in the wide needle's bitmap
inline constexpr PIXPOINT rotor_slim_offset  = {29, 8};    // the pivot in the slim needle's bitmap
// clang-format on

// A speed variable in dial units: 16384 reads 393.
inline constexpr double rotor_units_per_count = 393.0 / 16384.0;

// clang-format off
// The scale: 0 to 100 squeezed into the first 12 degrees, the working range
// 100 to 450 spread over 210. Angles are degrees clockwise from the needles
// as drawn (pointing right); the pixel points play no part.
//                                             point     value   angle
inline constexpr NONLINEARITY rotor_scale[] = {{{0, 0},    0.0,  -19.0},
                                               {{0, 0},  100.0,   -7.0},
                                               {{0, 0},  450.0,  203.0}};
// clang-format on
inline constexpr int32_t rotor_scale_count = int32_t(sizeof rotor_scale / sizeof rotor_scale[0]);

// ---- IOAT: a digital readout in a window ----------------------------------------------------

inline constexpr int32_t  ioat_panel_bitmap  = 1160; // 90 x 29
inline constexpr PIXSIZE  ioat_panel_size    = {90, 29};
inline constexpr PIXPOINT ioat_text_position = {6, 3};
inline constexpr PIXSIZE  ioat_text_box      = {81, 15};
inline constexpr int32_t  ioat_text_chars    = 6;

} // namespace heli
