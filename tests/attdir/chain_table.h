// chain_table.h - the attitude director's chain as it is built, row by row
// in position order, as the tests expect it: what the records hold when the
// module is loaded, and what the host shows of them. Each row names its
// position; the row's index in the table is the position it must be.
#pragma once

#include <cstdint>
#include <vector>

#include "attdir/attdir_geometry.h"

namespace attdir_test {

enum class Failures { none, tape, deviation, attitude, dh_lamp };

struct FailureEntry {
    int32_t key;
    int32_t action;
};

// The entries of each failure list, in order, without the end entry.
inline std::vector<FailureEntry> expected_failures(Failures list)
{
    switch (list) {
    case Failures::none: return {};
    case Failures::tape: return {{20, 1}};
    case Failures::deviation: return {{20, 1}, {14, 1}};
    case Failures::attitude: return {{20, 0}};
    case Failures::dh_lamp: return {{20, 2}};
    }
    return {};
}

struct ChainRow {
    // clang-format off
    uint32_t           pos;       // by its name; must equal the row's index
    GAUGE_ELEMENT_TYPE kind;
    const char*        kind_name; // as the host prints it
    int32_t            bitmap;
    int32_t            x, y;
    uint32_t           flags;     // as built, before any update pass
    Failures           failures;
    // clang-format on
};

inline constexpr GAUGE_ELEMENT_TYPE S = ELEMENT_TYPE_STATIC_IMAGE, I = ELEMENT_TYPE_ICON, L = ELEMENT_TYPE_SLIDER,
                                    M = ELEMENT_TYPE_MOVING_IMAGE, P = ELEMENT_TYPE_SPRITE;

using attdir_pos::lit;
using attdir_pos::unlit;

// clang-format off
inline const ChainRow as_built[] = {
    // position                            kind  as printed      bitmap   x    y    flags       failures
    {attdir_pos::face,                     S,    "static_image", 0x1000,   0,   0, 0x00000001, Failures::none},
    {attdir_pos::dh_lamp,                  I,    "icon",         0x3000, 256,  24, 0x00000006, Failures::dh_lamp},
    {unlit.lateral_pointer,                L,    "slider",       0x3006, 135, 192, 0x00000083, Failures::deviation},
    {unlit.gs_scale,                       I,    "icon",         0x3021,  22,  92, 0x00000002, Failures::none},
    {unlit.gs_pointer,                     L,    "slider",       0x2009,  22, 137, 0x00000083, Failures::deviation},
    {unlit.height_tape,                    M,    "moving_image", 0x3015, 248,  84, 0x00000082, Failures::tape},
    {unlit.tape_marker,                    I,    "icon",         0x3012, 248,  94, 0x00000001, Failures::none},
    {unlit.inclinometer_ball,              L,    "slider",       0x3009, 140, 253, 0x00000003, Failures::none},
    {unlit.attitude_sphere,                P,    "sprite",       0x2003,  49,  36, 0x00000001, Failures::attitude},
    {unlit.bank_pointer,                   P,    "sprite",       0x1003,  49,  36, 0x00000081, Failures::attitude},
    {unlit.command_bars,                   P,    "sprite",       0x3024,  49,  36, 0x00000083, Failures::deviation},
    {unlit.radalt_flag,                    I,    "icon",         0x300F, 247,  83, 0x40000003, Failures::none},
    {unlit.gs_flag,                        I,    "icon",         0x200C,  21,  83, 0x40000003, Failures::none},
    {unlit.gyro_computer_flag,             I,    "icon",         0x2012,  68, 170, 0x40000003, Failures::none},
    {unlit.lateral_shutter,                I,    "icon",         0x3033,  86, 191, 0x40000003, Failures::none},
    {unlit.lateral_scale,                  I,    "icon",         0x3030,  75, 212, 0x00000002, Failures::none},
    {unlit.bank_scale,                     I,    "icon",         0x2000,  42,   0, 0x00000001, Failures::none},
    {lit.lateral_pointer,                  L,    "slider",       0x3006, 135, 192, 0x00004083, Failures::deviation},
    {lit.gs_scale,                         I,    "icon",         0x3021,  22,  92, 0x00004002, Failures::none},
    {lit.gs_pointer,                       L,    "slider",       0x2009,  22, 137, 0x00004083, Failures::deviation},
    {lit.height_tape,                      M,    "moving_image", 0x3015, 248,  84, 0x00004082, Failures::tape},
    {lit.tape_marker,                      I,    "icon",         0x3012, 248,  94, 0x00004001, Failures::none},
    {attdir_pos::lit_inclinometer_glass,   I,    "icon",         0x3035,  78, 247, 0x00004001, Failures::none},
    {lit.inclinometer_ball,                L,    "slider",       0x3009, 140, 253, 0x00000003, Failures::none}, // the ball is not lit
    {lit.attitude_sphere,                  P,    "sprite",       0x2003,  49,  36, 0x00004001, Failures::attitude},
    {lit.bank_pointer,                     P,    "sprite",       0x1003,  49,  36, 0x00004081, Failures::attitude},
    {lit.command_bars,                     P,    "sprite",       0x3024,  49,  36, 0x00004083, Failures::deviation},
    {lit.radalt_flag,                      I,    "icon",         0x300F, 247,  83, 0x40004003, Failures::none},
    {lit.gs_flag,                          I,    "icon",         0x200C,  21,  83, 0x40004003, Failures::none},
    {lit.gyro_computer_flag,               I,    "icon",         0x2012,  68, 170, 0x40004003, Failures::none},
    {lit.lateral_shutter,                  I,    "icon",         0x3033,  86, 191, 0x40004003, Failures::none},
    {lit.lateral_scale,                    I,    "icon",         0x3030,  75, 212, 0x00000002, Failures::none}, // the lateral scale is not lit
    {lit.bank_scale,                       I,    "icon",         0x2000,  42,   0, 0x00004001, Failures::none}, // the end of the chain
};
// clang-format on

} // namespace attdir_test
