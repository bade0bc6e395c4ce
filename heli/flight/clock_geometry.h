// clock_geometry.h - where the panel clock's parts sit and how its hands
// turn: `Clock`, shared by the gauge's records and callbacks and by the
// artwork that draws its face, so that the hour and minute marks stand
// where the hands point at whole hours and minutes.
//
// Dial pixels, origin top left; angles in degrees clockwise on the screen.
#pragma once

#include "host/gauges.h"

namespace heli::panel_clock {

// clang-format off
inline constexpr int32_t  dial_bitmap   = 1210;
inline constexpr int32_t  second_bitmap = 1220;
inline constexpr int32_t  minute_bitmap = 1230;
inline constexpr int32_t  hour_bitmap   = 1240;
inline constexpr int32_t  cover_bitmap  = 1250;
inline constexpr PIXSIZE  dial_size     = {113, 111};
inline constexpr PIXPOINT pivot         = {57, 55};
inline constexpr int32_t  help_id       = 43798;
inline constexpr int32_t  readout_help_id = 43872;
inline constexpr uint32_t width_mm      = 113;

// The hands are drawn pointing right (3 o'clock) from the pivot.
inline constexpr PIXSIZE  hour_size     = {36, 11};
inline constexpr PIXPOINT hour_offset   = {5, 5};
inline constexpr PIXSIZE  minute_size   = {45, 11};
inline constexpr PIXPOINT minute_offset = {5, 5};
inline constexpr PIXSIZE  second_size   = {59, 9};
// clang-format on
inline constexpr PIXPOINT second_offset = {19, 4};

// From the time of day in seconds: the hour hand turns once in 12 hours
// (120 s a degree), the minute hand once an hour (10 s a degree), the
// second hand once a minute (6 degrees a second). At midnight every hand
// stands at 12 o'clock, a quarter turn back from the bitmaps as drawn.
inline constexpr double hour_seconds_per_degree   = 120.0;
inline constexpr double minute_seconds_per_degree = 10.0;
inline constexpr double second_degrees_per_second = 6.0;
inline constexpr double hand_zero_degrees         = -90.0;

// The digital readout in the lower half of the face, six characters.
inline constexpr PIXPOINT readout_position   = {31, 59};
inline constexpr PIXSIZE  readout_box        = {52, 16};
inline constexpr int32_t  readout_characters = 6;

// clang-format off
// The setting knob at the lower left and the two halves of the readout:
// right halves step up, left halves down.
inline constexpr PIXBOX   knob_up_box      = {13, 85, 12, 24};
inline constexpr PIXBOX   knob_down_box    = {1, 85, 12, 24};
inline constexpr PIXBOX   readout_up_box   = {57, 59, 26, 16};
inline constexpr PIXBOX   readout_down_box = {31, 59, 26, 16};
inline constexpr uint32_t knob_up_event      = 0x1007A;
inline constexpr uint32_t knob_down_event    = 0x10079;
inline constexpr uint32_t readout_up_event   = 0x100FD;
// clang-format on
inline constexpr uint32_t readout_down_event = 0x100FE;

} // namespace heli::panel_clock
