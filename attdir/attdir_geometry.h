// attdir_geometry.h - where everything of the attitude director stands, in
// pixels of its 297 x 299 face (origin top left): the bitmaps with their
// sizes, each element's place, the centres that the sphere and the bank
// pointer turn about, the texture scale, the scales that turn values into
// pixels, the values at full scale, and the chain positions by name.
//
// The module's records (attdir_layout.cpp), its update logic
// (attdir_update.cpp) and its pictures (tools/artwork/attdir_art.cpp) all
// take their numbers from here, so that a picture's marks stand where the
// values move its pointer.
#pragma once

#include <cstdint>

#include "host/gauges.h"

namespace attdir_geometry {

// ---- bitmaps ----------------------------------------------------------------------------
//
// A sprite or a moving image takes its mask from the id one above its own.

struct Bitmap {
    int32_t id;
    int32_t width;
    int32_t height;
};

// clang-format off
//                                                   id      width  height
inline constexpr Bitmap face_bitmap                = {0x1000,  297,   299};
inline constexpr Bitmap bank_pointer_bitmap        = {0x1003,  256,   256};
inline constexpr Bitmap bank_pointer_mask          = {0x1004,  199,   209};
inline constexpr Bitmap bank_scale_bitmap          = {0x2000,  211,   190};
inline constexpr Bitmap sphere_bitmap              = {0x2003,  256,   256};
inline constexpr Bitmap sphere_mask                = {0x2004,  199,   209};
inline constexpr Bitmap gs_pointer_bitmap          = {0x2009,   15,    13};
inline constexpr Bitmap gs_flag_bitmap             = {0x200C,   27,   119};
inline constexpr Bitmap gyro_computer_flag_bitmap  = {0x2012,  159,    21};
inline constexpr Bitmap dh_lamp_bitmap             = {0x3000,   17,    17};
inline constexpr Bitmap lateral_pointer_bitmap     = {0x3006,   24,    19};
inline constexpr Bitmap inclinometer_ball_bitmap   = {0x3009,   19,    19};
inline constexpr Bitmap spare_plate_bitmap         = {0x300A,  167,    42}; // no element shows it
inline constexpr Bitmap radalt_flag_bitmap         = {0x300F,   27,   119};
inline constexpr Bitmap tape_marker_bitmap         = {0x3012,   22,    22};
inline constexpr Bitmap height_tape_bitmap         = {0x3015,   25,  1100};
inline constexpr Bitmap height_tape_mask           = {0x3016,   22,   112}; // the tape window
inline constexpr Bitmap gs_scale_bitmap            = {0x3021,   18,   101};
inline constexpr Bitmap command_bars_bitmap        = {0x3024,  256,   256};
inline constexpr Bitmap command_bars_mask          = {0x3025,  199,   209};
inline constexpr Bitmap lateral_scale_bitmap       = {0x3030,  141,    38};
inline constexpr Bitmap lateral_shutter_bitmap     = {0x3033,  122,    21};
inline constexpr Bitmap inclinometer_glass_bitmap  = {0x3035,  140,    52};
// clang-format on

// ---- places (the element's top left; a sprite's and a moving image's mask) ----------------

// clang-format off
//                                                   x     y
inline constexpr PIXPOINT face_at                  = {  0,    0};
inline constexpr PIXPOINT dh_lamp_at               = {256,   24};
inline constexpr PIXPOINT lateral_pointer_at       = {135,  192};
inline constexpr PIXPOINT gs_scale_at              = { 22,   92};
inline constexpr PIXPOINT gs_pointer_at            = { 22,  137};
inline constexpr PIXPOINT height_tape_at           = {248,   84};
inline constexpr PIXPOINT tape_marker_at           = {248,   94};
inline constexpr PIXPOINT inclinometer_glass_at    = { 78,  247};
inline constexpr PIXPOINT inclinometer_ball_at     = {140,  253};
inline constexpr PIXPOINT sphere_window_at         = { 49,   36}; // sphere, bank pointer and command bars
inline constexpr PIXPOINT radalt_flag_at           = {247,   83};
inline constexpr PIXPOINT gs_flag_at               = { 21,   83};
inline constexpr PIXPOINT gyro_computer_flag_at    = { 68,  170};
inline constexpr PIXPOINT lateral_shutter_at       = { 86,  191};
inline constexpr PIXPOINT lateral_scale_at         = { 75,  212};
inline constexpr PIXPOINT bank_scale_at            = { 42,    0};
// clang-format on

// clang-format off
// The sphere and the command bars turn about the sphere's centre, the bank
// pointer about a centre of its own below it.
inline constexpr PIXPOINT sphere_centre            = {145,  128};
inline constexpr PIXPOINT bank_centre              = {146,  154};
// clang-format on

// ---- scales ------------------------------------------------------------------------------

// clang-format off
inline constexpr double sphere_texture_scale       = 0.8;  // sphere and command bars on the dial
inline constexpr double bank_texture_scale         = 1.0;
inline constexpr double pitch_pixels_per_degree    = 2.0;  // texture pixels; nose up moves the picture down
inline constexpr double bank_turn_scale            = -1.0; // a left bank (positive) turns the picture clockwise
inline constexpr double lateral_pixels_per_unit    = 0.38; // lateral deviation, to the right
inline constexpr double glideslope_pixels_per_unit = 0.4;  // glideslope deviation, down
inline constexpr double ball_pixels_per_unit       = 0.47; // ball deflection, to the right
inline constexpr double tape_top_value             = 0.0;  // the tape runs from this value at its top ...
inline constexpr double tape_bottom_value          = 225.0; // ... to this one at its bottom
// clang-format on

// clang-format off
// The radio height: the tape's value is the height above ground in whole
// metres times tape_units_per_metre; the DH lamp compares the same height,
// times feet_per_metre, with the decision height in feet.
inline constexpr double feet_per_metre             = 3.28083989501312;
inline constexpr double tape_units_per_metre       = 0.30480000000000035; // the double nearest 1 / feet_per_metre
// clang-format on

// clang-format off
// Full scale: the largest glideslope and lateral deviation and the largest
// ball deflection that the simulator gives, either way. A deviation dot is
// the same share of it on both scales: the outer dot stands at full scale.
inline constexpr double full_scale_units           = 127.0;
inline constexpr int    deviation_dots             = 2;    // each side of the centre
inline constexpr double units_per_dot              = full_scale_units / deviation_dots;
// clang-format on

} // namespace attdir_geometry

// ---- chain positions ---------------------------------------------------------------------
//
// Position k is the element reached from the root (0, the face) along the
// first entry of each next-element list k times; the update logic addresses
// elements by these names. The unlit copy of the instrument holds 2 to 16,
// the lit copy 17 to 32; only the lit copy has an inclinometer glass.
namespace attdir_pos {

inline constexpr uint32_t face    = 0;
inline constexpr uint32_t dh_lamp = 1;

struct Instrument {
    uint32_t lateral_pointer, gs_scale, gs_pointer, height_tape, tape_marker, inclinometer_ball, attitude_sphere,
        bank_pointer, command_bars, radalt_flag, gs_flag, gyro_computer_flag, lateral_shutter, lateral_scale,
        bank_scale;
};

// clang-format off
//                                  lateral gs     gs       height tape    ball  sphere bank     command radalt gs    gyro  lateral lateral bank
//                                  pointer scale  pointer  tape   marker                pointer bars    flag   flag  flag  shutter scale   scale
inline constexpr Instrument unlit = { 2,     3,     4,       5,     6,      7,    8,     9,      10,     11,    12,   13,   14,     15,     16};
inline constexpr Instrument lit   = {17,    18,    19,      20,    21,     23,   24,    25,      26,     27,    28,   29,   30,     31,     32};
// clang-format on
inline constexpr uint32_t lit_inclinometer_glass = 22; // between the lit tape marker and ball

inline constexpr uint32_t last  = lit.bank_scale; // the only element without a next list
inline constexpr uint32_t count = last + 1;

// A copy's positions follow one another in the order of the fields (the lit
// glass between the lit marker and ball), so that a run of fields is a run
// of the chain: the update logic shows and hides them as runs.
constexpr bool runs_in_field_order(const Instrument& c, uint32_t first, uint32_t gap_after_marker)
{
    // clang-format off
    const uint32_t p[] = {c.lateral_pointer, c.gs_scale, c.gs_pointer, c.height_tape, c.tape_marker,
                          c.inclinometer_ball, c.attitude_sphere, c.bank_pointer, c.command_bars, c.radalt_flag,
                          c.gs_flag, c.gyro_computer_flag, c.lateral_shutter, c.lateral_scale, c.bank_scale};
    // clang-format on
    uint32_t expected = first;
    for (uint32_t k = 0; k < 15; ++k) {
        if (p[k] != expected) return false;
        expected += p[k] == c.tape_marker ? 1 + gap_after_marker : 1;
    }
    return true;
}
static_assert(runs_in_field_order(unlit, dh_lamp + 1, 0));
static_assert(runs_in_field_order(lit, unlit.bank_scale + 1, 1) && lit_inclinometer_glass == lit.tape_marker + 1);

} // namespace attdir_pos
