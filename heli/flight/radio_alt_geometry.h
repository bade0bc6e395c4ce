// radio_alt_geometry.h - the radio altimeter `Radio_Alt`: where its parts
// sit and the scale that places heights on its dial.
//
// The scale is a table of dial points: the host turns both needles about
// the pivot towards the point of the height they show, and between two
// points by the share of the way from the one height to the next. The
// gauge's needles and the artwork that graduates the dial use this one
// table, so every mark stands where a needle points for that height.
//
// Dial pixels, origin top left.
#pragma once

#include "host/gauges.h"

namespace heli::radio_alt {

// clang-format off
inline constexpr int32_t  dial_bitmap      = 1450;
inline constexpr int32_t  pointer_bitmap   = 1460;
inline constexpr int32_t  marker_bitmap    = 1470;
inline constexpr int32_t  lamp_bitmap      = 1480; // 1480 yellow, 1481 red
inline constexpr int32_t  lamp_pictures    = 2;
inline constexpr int32_t  cover_bitmap     = 1490;
inline constexpr PIXSIZE  dial_size        = {302, 302};
inline constexpr PIXPOINT pivot            = {151, 156};
inline constexpr int32_t  help_id          = 43540;
inline constexpr uint32_t width_mm         = 90;
// clang-format on

// clang-format off
// Both needles are drawn pointing right from the pivot; the marker is the
// longer one and carries its mark at the outer end.
inline constexpr PIXSIZE  pointer_size     = {112, 25};
inline constexpr PIXPOINT pointer_offset   = {6, 11};
inline constexpr PIXSIZE  marker_size      = {132, 21};
inline constexpr PIXPOINT marker_offset    = {6, 11};
inline constexpr PIXPOINT lamp_position    = {100, 50};
inline constexpr PIXSIZE  lamp_size        = {34, 34};
// clang-format on

inline constexpr double feet_per_metre = 3.28084;

// The decision-height knob at the lower left: the right half raises the
// decision height, the left half lowers it.
inline constexpr PIXBOX   knob_down_box   = {15, 236, 24, 48};
inline constexpr PIXBOX   knob_up_box     = {39, 236, 24, 48};
inline constexpr uint32_t knob_down_event = 0x10312;
inline constexpr uint32_t knob_up_event   = 0x10311;

} // namespace heli::radio_alt

namespace heli {

// clang-format off
// The height scale, clockwise from 12 o'clock: 0 to 500 ft over the first
// 156 degrees, 500 to 2500 ft over the next 85, and every greater height
// on the last 13. Each value is the height in feet divided by 3.28084;
// the third column, free for a calibration, is unused.
inline NONLINEARITY radio_alt_scale[] = {
//    dial point     value (m)           height (ft)
    {{151,  38},         0.0,   0.0},  //       0
    {{182,  42},        15.24,  0.0},  //      50
    {{210,  55},        30.48,  0.0},  //     100
    {{250,  99},        60.96,  0.0},  //     200
    {{265, 158},        91.44,  0.0},  //     300
    {{243, 214},       121.92,  0.0},  //     400
    {{194, 253},       152.4,   0.0},  //     500
    {{155, 261},       304.8,   0.0},  //    1000
    {{117, 254},       457.2,   0.0},  //    1500
    {{ 82, 236},       609.6,   0.0},  //    2000
    {{ 56, 208},       762.0,   0.0},  //    2500
    {{ 48, 185},     30479.69,  0.0},  //   99999
};
// clang-format on
inline constexpr int32_t radio_alt_scale_entries = int32_t(sizeof radio_alt_scale / sizeof radio_alt_scale[0]);

} // namespace heli
