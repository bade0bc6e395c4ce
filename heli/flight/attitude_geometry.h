// attitude_geometry.h - where the parts of the turn indicator, the compass
// and the attitude indicator stand: bitmap ids and sizes, positions, pivots
// and the scales by which the host moves each part. The gauge records and
// the pictures (tools/artwork/heli_attitude_navigation_art.cpp) are both written from
// these numbers, so that every mark stands where its pointer will be.
//
// Everything is in dial pixels of the gauge's face, origin top left, unless
// a name says "bitmap" or "texture".
#pragma once

#include "host/gauges.h"

// ---- Turn Indicator ---------------------------------------------------------------

namespace heli::turn_indicator {

// clang-format off
inline constexpr int32_t dial_bitmap   = 1260;
inline constexpr int32_t needle_bitmap = 1270;
inline constexpr int32_t ball_bitmap   = 1280;
inline constexpr int32_t glass_bitmap  = 1290;
inline constexpr int32_t flag_bitmap   = 1300;
inline constexpr int32_t cover_bitmap  = 1310;

inline constexpr PIXSIZE dial_size{111, 111};   // also the tube glass, the flag and the cover
inline constexpr PIXSIZE needle_size{45, 13};   // drawn pointing right
// clang-format on
inline constexpr PIXSIZE ball_size{14, 18};

inline constexpr PIXPOINT needle_pivot{55, 54};
// clang-format off
inline constexpr PIXPOINT needle_offset{6, 6};  // the pivot in the needle bitmap
// clang-format on
inline constexpr PIXPOINT ball_position{49, 64};

// The needle: degrees of deflection per unit of turn rate (10 / 256), held
// to 45 either way; the bitmap points right, so -90 stands it upright.
inline constexpr double deflection_per_rate_unit = 10.0 * 0.00390625;
inline constexpr double max_deflection_deg       = 45.0;
inline constexpr double needle_upright_deg       = -90.0;

// The marks of a standard-rate (two-minute) turn, either side of the index.
inline constexpr double rate_one_deflection_deg = 20.0;

// The ball: across by 0.234375 px and up by v * v / 4096 px for a
// deflection v, so it runs along a tube curved up at both ends.
inline constexpr double ball_across_scale = 0.234375;
// clang-format off
inline constexpr double ball_rise_scale   = -0.000244140625;
inline constexpr double ball_centre_x     = 7.0;  // in the ball bitmap
inline constexpr double ball_centre_y     = 9.0;
inline constexpr double ball_radius       = 6.5;
// clang-format on

// The height of the tube's centre line above the ball's rest point, dx
// pixels to the side of it: the rise of the deflection that moves the ball
// across by dx.
constexpr double tube_rise(double dx)
{
    const double v = dx / ball_across_scale;
    return -(v * v) * ball_rise_scale;
}

// The power flag drops into view at this bus voltage and below.
inline constexpr double flag_voltage = 20.0;

} // namespace heli::turn_indicator

// ---- Compass ----------------------------------------------------------------------

namespace heli::compass {

inline constexpr int32_t dial_bitmap  = 1360;
inline constexpr int32_t strip_bitmap = 1370; // its window is bitmap 1371
inline constexpr int32_t cover_bitmap = 1380;

inline constexpr PIXSIZE  dial_size{118, 124};
inline constexpr PIXSIZE  strip_size{651, 30};
inline constexpr PIXSIZE  window_size{75, 30};
inline constexpr PIXPOINT strip_position{22, 41}; // the window's top left

// The strip runs over positions 0 to 360: position 360 - heading.
inline constexpr double strip_min = 0.0;
inline constexpr double strip_max = 360.0;

// Where the strip's mark of a heading stands, in strip pixels from its left
// edge: under the middle of the window when the compass shows that heading.
// Headings decrease from left to right, 1.6 px a degree; the strip carries
// marks a little beyond north at both ends so that the window is always full.
inline constexpr double strip_px_per_degree = double(strip_size.w - window_size.w) / (strip_max - strip_min);
constexpr double strip_x(double heading) { return window_size.w / 2.0 + (strip_max - heading) * strip_px_per_degree; }

// The lubber line: the middle of the window on the dial.
inline constexpr double lubber_x = strip_position.x + window_size.w / 2.0;

} // namespace heli::compass

// ---- Attitude ---------------------------------------------------------------------

namespace heli::attitude {

inline constexpr int32_t dial_bitmap     = 1410;
inline constexpr int32_t horizon_bitmap  = 1420; // its window is bitmap 1421
inline constexpr int32_t ring_bitmap     = 1430; // its window is bitmap 1431
inline constexpr int32_t aircraft_bitmap = 1441;

inline constexpr PIXSIZE dial_size{324, 329};
// clang-format off
inline constexpr PIXSIZE horizon_size{256, 256};        // 4 bits per pixel
// clang-format on
inline constexpr PIXSIZE horizon_window_size{202, 184};
inline constexpr PIXSIZE ring_size{256, 256};
inline constexpr PIXSIZE ring_window_size{256, 221};
inline constexpr PIXSIZE aircraft_size{137, 90};

// The horizon: its window's top left, the dial point it turns about (where
// the texture's centre sits), its texture scale, and its pitch shift in
// texture pixels per degree, held to 43 degrees either way.
inline constexpr PIXPOINT horizon_position{50, 52};
inline constexpr PIXPOINT horizon_pivot{150, 152};
inline constexpr double   horizon_texture_scale       = 0.45;
inline constexpr double   pitch_texture_px_per_degree = 2.0;
inline constexpr double   pitch_limit_deg             = 43.0;

// Horizon and bank ring turn by -1 x bank counterclockwise: clockwise for a
// positive bank.
inline constexpr double bank_angle_scale = -1.0;

// The bank ring: its window's top left, its pivot and its texture scale.
inline constexpr PIXPOINT ring_position{23, 23};
inline constexpr PIXPOINT ring_pivot{150, 158};
inline constexpr double   ring_texture_scale_x = 0.984;
inline constexpr double   ring_texture_scale_y = 0.93;

// The miniature aircraft: up by 0.18 px per unit of its setting. Its wings
// stand level with the horizon's pivot at the setting below (four clicks of
// its knob up from 0), so that there the instrument shows level flight on
// the horizon line.
inline constexpr PIXPOINT aircraft_position{83, 154};
inline constexpr double   aircraft_scale         = -0.18;
inline constexpr double   aircraft_level_setting = 20.0;
inline constexpr double   aircraft_wing_y =
    horizon_pivot.y - aircraft_position.y - aircraft_level_setting * aircraft_scale;
inline constexpr double aircraft_centre_x = horizon_pivot.x - aircraft_position.x; // in the aircraft bitmap

// The two knobs: caging knob at the lower right, the miniature aircraft's
// knob under it (left half down, right half up).
inline constexpr PIXBOX cage_knob_box{242, 258, 66, 66};
inline constexpr PIXBOX aircraft_down_box{127, 241, 26, 52};
inline constexpr PIXBOX aircraft_up_box{153, 241, 26, 52};

} // namespace heli::attitude
