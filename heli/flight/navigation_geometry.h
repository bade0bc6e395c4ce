// navigation_geometry.h - where the parts of the ADF and the HSI stand:
// bitmap ids and sizes, positions, pivots and the scales by which the host
// moves each part. The gauge records and the pictures
// (tools/artwork/heli_attitude_navigation_art.cpp) are both written from these
// numbers, so that every mark stands where its pointer will be.
//
// Everything is in dial pixels of the gauge's face, origin top left, unless
// a name says "bitmap" or "texture". Needle pivots are given twice: on the
// dial (the element's position) and in the needle's bitmap (its offset).
#pragma once

#include "host/gauges.h"

// ---- ADF ----------------------------------------------------------------------------

namespace heli::adf {

// clang-format off
inline constexpr int32_t bezel_bitmap   = 2010;
inline constexpr int32_t pointer_bitmap = 2020;
inline constexpr int32_t card_bitmap    = 2030; // its window is bitmap 2031
inline constexpr int32_t lubber_bitmap  = 2050;
inline constexpr int32_t knob_bitmap    = 2060;

inline constexpr PIXSIZE dial_size{145, 145};   // also the card's window and the lubber picture
inline constexpr PIXSIZE card_size{128, 128};
inline constexpr PIXSIZE pointer_size{10, 89};  // drawn pointing up
// clang-format on
inline constexpr PIXSIZE knob_size{28, 28};

// The card turns counterclockwise by its setting about the dial centre, at
// 0.98 of its texture size; the bearing pointer turns about the same point.
inline constexpr PIXPOINT card_position{0, 0};
inline constexpr PIXPOINT centre{73, 73};
inline constexpr double   card_texture_scale = 0.98;
inline constexpr double   card_angle_scale   = 1.0;

inline constexpr PIXPOINT pointer_offset{5, 45};

// The HDG knob turns clockwise by the card setting.
inline constexpr PIXPOINT knob_pivot{17, 126};
inline constexpr PIXPOINT knob_offset{15, 15};
inline constexpr PIXBOX   knob_left_box{4, 113, 13, 27};
inline constexpr PIXBOX   knob_right_box{17, 113, 13, 27};

} // namespace heli::adf

// ---- HSI ----------------------------------------------------------------------------

namespace heli::hsi {

// clang-format off
inline constexpr int32_t bezel_bitmap          = 2110;
inline constexpr int32_t card_bitmap           = 2120;
inline constexpr int32_t to_from_bitmap        = 2130;
inline constexpr int32_t heading_marker_bitmap = 2140;
inline constexpr int32_t course_pointer_bitmap = 2150;
inline constexpr int32_t deviation_bar_bitmap  = 2160; // its window is bitmap 2161
inline constexpr int32_t right_gs_bitmap       = 2170;
inline constexpr int32_t left_gs_bitmap        = 2180;
inline constexpr int32_t nav_flag_bitmap       = 2190;
inline constexpr int32_t heading_knob_bitmap   = 2200;
inline constexpr int32_t course_knob_bitmap    = 2210;

inline constexpr PIXSIZE dial_size{186, 177};   // also the deviation bar's window
inline constexpr PIXSIZE card_size{134, 134};   // north up
// clang-format on
inline constexpr PIXSIZE to_from_size{24, 13};
inline constexpr PIXSIZE heading_marker_size{19, 15};
inline constexpr PIXSIZE course_pointer_size{98, 110}; // pointing up
inline constexpr PIXSIZE deviation_bar_size{99, 113};
inline constexpr PIXSIZE gs_pointer_size{6, 11};
inline constexpr PIXSIZE nav_flag_size{37, 19};
inline constexpr PIXSIZE knob_size{30, 30};

// Card, heading marker, course pointer, TO/FROM arrow and deviation bar all
// turn about the dial centre.
inline constexpr PIXPOINT centre{93, 90};
inline constexpr PIXPOINT card_offset{67, 67};
inline constexpr PIXPOINT heading_marker_offset{10, 66}; // the marker rides 51 to 66 px out
inline constexpr PIXPOINT course_pointer_offset{50, 58};
// clang-format off
inline constexpr PIXPOINT to_from_offset{12, 21};        // the arrow rides 8 to 21 px out
// clang-format on

// The deviation bar: its window's top left, and its shift across the
// course line in texture pixels per unit of course deviation.
inline constexpr PIXPOINT deviation_bar_position{0, 0};
inline constexpr double   deviation_px_per_unit     = -36.0;
inline constexpr double   deviation_bar_angle_scale = -1.0;

// The NAV flag.
inline constexpr PIXPOINT nav_flag_position{47, 29};
inline constexpr double   nav_valid_threshold = 0.5; // above: the flag is out of view

// The glideslope pointers: 34 px down per unit of deviation, across by the
// signal's validity (one pixel for 1), shown from a validity of 0.5 up.
inline constexpr PIXPOINT left_gs_position{17, 85};
inline constexpr PIXPOINT right_gs_position{163, 85};
inline constexpr double   gs_px_per_unit     = 34.0;
inline constexpr double   gs_valid_scale     = 1.0;
inline constexpr double   gs_valid_threshold = 0.5;

// The knobs, and the halves of each that the pilot clicks.
inline constexpr PIXPOINT course_knob_pivot{21, 145};
inline constexpr PIXPOINT heading_knob_pivot{165, 145};
inline constexpr PIXPOINT knob_offset{15, 15};
inline constexpr PIXBOX   heading_knob_left_box{150, 130, 15, 30};
inline constexpr PIXBOX   heading_knob_right_box{165, 130, 15, 30};
inline constexpr PIXBOX   course_knob_left_box{6, 130, 15, 30};
inline constexpr PIXBOX   course_knob_right_box{21, 130, 15, 30};

// The deviation dots on the course pointer, in course deviation units
// either side of the centre; the glideslope scales carry the same.
inline constexpr double deviation_dots[] = {0.5, 1.0};

} // namespace heli::hsi
