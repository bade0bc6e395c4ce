// heli_flags.h - the image and mouse flags that the helicopter's tests
// expect on its records, written out from the host's flag names.
#pragma once

#include <cstdint>

#include "host/gauges.h"

namespace heli_flags {

// clang-format off
inline constexpr uint32_t plain_face   = IMAGE_TRANSPARENT | IMAGE_ERASE;                 // 0x3: covers, rectangular faces
inline constexpr uint32_t lit_face     = IMAGE_LIT | plain_face;                          // 0x4003: round faces, lit flags
inline constexpr uint32_t moving_part  = IMAGE_LIT | IMAGE_IGNORED_BY_HOST | plain_face;  // 0x4083: needles, sprites, sliders
inline constexpr uint32_t knob_picture = IMAGE_IGNORED_BY_HOST | plain_face;              // 0x83: the setting knobs
inline constexpr uint32_t bright       = IMAGE_BRIGHT | plain_face;                       // 0x7: texts and lamps
inline constexpr uint32_t knob_mouse   = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;            // 0x20200000
// clang-format on

} // namespace heli_flags
