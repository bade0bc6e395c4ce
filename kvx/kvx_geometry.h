// kvx_geometry.h - where everything of the KVX unit stands, in pixels of
// its 250 x 40 faces (origin top left): the two background bitmaps, the
// text windows and the step buttons.
//
// The gauges' records (kvx_gauges.cpp) and the faces drawn for them
// (tools/artwork/kvx_art.cpp) both take their numbers from here, so that the
// windows frame the texts and the buttons stand on the click areas.
#pragma once

#include <cstdint>

#include "host/gauges.h"

namespace kvx_geometry {

// ---- bitmaps ----------------------------------------------------------------------------

inline constexpr int32_t selector_bitmap = 0x1000; // select1
inline constexpr int32_t display_bitmap  = 0x1003; // display1 and display2
inline constexpr PIXSIZE face_size       = {250, 40};

// ---- text windows: a string element's place and box ---------------------------------------

struct TextWindow {
    PIXPOINT at;
    PIXSIZE  box;
};

//                                                  place        box
inline constexpr TextWindow airfield_code_window = {{10, 12}, {40, 21}};
// clang-format off
inline constexpr TextWindow point_name_window    = {{107, 12}, {100, 21}};
inline constexpr TextWindow display_window       = {{ 10, 12}, {230, 21}}; // display1 and display2
// clang-format on

// ---- step buttons of select1: the click areas -------------------------------------------------
//
// Each pair stands right of its window; the upper button steps forward.

// clang-format off
//                                              x    y   w   h
inline constexpr PIXBOX airfield_up_button   = { 59,  8, 22, 12};
inline constexpr PIXBOX airfield_down_button = { 59, 23, 22, 12};
inline constexpr PIXBOX point_up_button      = {222,  8, 22, 12};
inline constexpr PIXBOX point_down_button    = {222, 23, 22, 12};
// clang-format on

} // namespace kvx_geometry
