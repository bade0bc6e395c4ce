// attdir_layout.cpp - the static records of qlm_attdir: module descriptor,
// import table, the "attdir" gauge header, its chain of 33 elements with
// their failure lists, the seven gauge routines and the two chain routines.
//
// The chain, position by position (the root is drawn first, every later
// position above the earlier ones):
//
//   0        face                      neither sub-tree
//   1        dh_lamp                   neither sub-tree; shown or hidden by the update logic
//   2 .. 16  the unlit instrument
//   17 .. 32 the lit instrument: the unlit one with the lit-drawing flag 0x4000,
//            except the inclinometer ball and the lateral scale, plus the
//            inclinometer glass, which only the lit instrument has
//
// Each element's next list holds exactly the element at the next position;
// the last one (32) has none. The warning flags and the shutter of both
// copies start hidden; everything else starts in view.
#include "attdir/attdir.h"

namespace {

// ---- record builders: each row below then reads like a line of the layout ----

constexpr MODULE_VAR no_token()
{
    MODULE_VAR var{};
    var.id = 0;
    return var;
}

constexpr MODULE_VAR token(int32_t id)
{
    MODULE_VAR var = no_token();
    var.id = id;
    return var;
}

constexpr ELEMENT_HEADER head(GAUGE_ELEMENT_TYPE kind, int32_t bitmap, int32_t x, int32_t y, uint32_t image_flags,
                              FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    return ELEMENT_HEADER{int32_t(kind), bitmap, PIXPOINT{x, y}, PIXPOINT{0, 0}, image_flags, 0, failures, next, nullptr};
}

constexpr ELEMENT_STATIC_IMAGE static_image(int32_t bitmap, int32_t x, int32_t y, uint32_t image_flags,
                                            FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    return ELEMENT_STATIC_IMAGE{head(ELEMENT_TYPE_STATIC_IMAGE, bitmap, x, y, image_flags, failures, next)};
}

// Every icon of the chain has one picture, no source and no callback: it
// always shows its bitmap, and only its hidden bit decides whether it is drawn.
constexpr ELEMENT_ICON icon(int32_t bitmap, int32_t x, int32_t y, uint32_t image_flags, FAILURE_RECORD* failures,
                            ELEMENT_LIST* next)
{
    return ELEMENT_ICON{head(ELEMENT_TYPE_ICON, bitmap, x, y, image_flags, failures, next),
                        no_token(), nullptr, 0, 1, 0.0, 0.0};
}

// Sliders have no callbacks; an axis without a token does not move.
constexpr ELEMENT_SLIDER slider(int32_t bitmap, int32_t x, int32_t y, uint32_t image_flags, FAILURE_RECORD* failures,
                                ELEMENT_LIST* next, MODULE_VAR source_x, double scale_x, MODULE_VAR source_y,
                                double scale_y)
{
    return ELEMENT_SLIDER{head(ELEMENT_TYPE_SLIDER, bitmap, x, y, image_flags, failures, next),
                          source_x, nullptr, scale_x, source_y, nullptr, scale_y};
}

// The radio-height tape: no tokens, both values come from callbacks; the
// height runs over 0 to 225 down the tape, the horizontal range is empty.
constexpr ELEMENT_MOVING_IMAGE height_tape(uint32_t image_flags, FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    return ELEMENT_MOVING_IMAGE{head(ELEMENT_TYPE_MOVING_IMAGE, 0x3015, 248, 84, image_flags, failures, next),
                                no_token(), 0.0, 0.0, tape_x_callback,
                                no_token(), 0.0, 225.0, radio_height_callback};
}

constexpr double pitch_pixels_per_degree = 2.0; // texture pixels
constexpr double bank_turn_scale = -1.0;           // a left bank (positive) turns the picture clockwise

// A sprite that pitches and banks with the aircraft: vertical shift from the
// pitch (token 78, limited by pitch_limit_callback), turn from the bank (80).
constexpr ELEMENT_SPRITE attitude_sprite(int32_t bitmap, uint32_t image_flags, FAILURE_RECORD* failures,
                                         ELEMENT_LIST* next)
{
    return ELEMENT_SPRITE{head(ELEMENT_TYPE_SPRITE, bitmap, 49, 36, image_flags, failures, next),
                          PIXPOINT{145, 128}, 0.8, 0.8,
                          no_token(), nullptr, 0.0,
                          token(78), pitch_limit_callback, pitch_pixels_per_degree,
                          token(80), nullptr, bank_turn_scale};
}

// The bank pointer only turns, about its own centre below the sphere's.
constexpr ELEMENT_SPRITE bank_sprite(uint32_t image_flags, FAILURE_RECORD* failures, ELEMENT_LIST* next)
{
    return ELEMENT_SPRITE{head(ELEMENT_TYPE_SPRITE, 0x1003, 49, 36, image_flags, failures, next),
                          PIXPOINT{146, 154}, 1.0, 1.0,
                          no_token(), nullptr, 0.0,
                          no_token(), nullptr, 0.0,
                          token(80), nullptr, bank_turn_scale};
}

constexpr uint32_t HIDDEN = IMAGE_HIDDEN;
constexpr uint32_t LIT = IMAGE_LIT;

// ---- failure lists ------------------------------------------------------------------

FAILURE_RECORD failures_tape[] = {
    {20, FAILURE_ACTION_FREEZE, nullptr},
    { 0, FAILURE_ACTION_NONE,   nullptr},
};

FAILURE_RECORD failures_deviation[] = {
    {20, FAILURE_ACTION_FREEZE, nullptr},
    {14, FAILURE_ACTION_FREEZE, nullptr},
    { 0, FAILURE_ACTION_NONE,   nullptr},
};

FAILURE_RECORD failures_attitude[] = {
    {20, FAILURE_ACTION_NONE,   nullptr},
    { 0, FAILURE_ACTION_NONE,   nullptr},
};

FAILURE_RECORD failures_dh_lamp[] = {
    {20, FAILURE_ACTION_ZERO,   nullptr},
    { 0, FAILURE_ACTION_NONE,   nullptr},
};

// ---- the elements, declared in chain order so that the next lists can name them -------

extern ELEMENT_STATIC_IMAGE face;
extern ELEMENT_ICON         dh_lamp;
extern ELEMENT_SLIDER       lateral_pointer_unlit;
extern ELEMENT_ICON         gs_scale_unlit;
extern ELEMENT_SLIDER       gs_pointer_unlit;
extern ELEMENT_MOVING_IMAGE height_tape_unlit;
extern ELEMENT_ICON         tape_marker_unlit;
extern ELEMENT_SLIDER       inclinometer_ball_unlit;
extern ELEMENT_SPRITE       attitude_sphere_unlit;
extern ELEMENT_SPRITE       bank_pointer_unlit;
extern ELEMENT_SPRITE       command_bars_unlit;
extern ELEMENT_ICON         radalt_flag_unlit;
extern ELEMENT_ICON         gs_flag_unlit;
extern ELEMENT_ICON         gyro_computer_flag_unlit;
extern ELEMENT_ICON         lateral_shutter_unlit;
extern ELEMENT_ICON         lateral_scale_unlit;
extern ELEMENT_ICON         bank_scale_unlit;
extern ELEMENT_SLIDER       lateral_pointer_lit;
extern ELEMENT_ICON         gs_scale_lit;
extern ELEMENT_SLIDER       gs_pointer_lit;
extern ELEMENT_MOVING_IMAGE height_tape_lit;
extern ELEMENT_ICON         tape_marker_lit;
extern ELEMENT_ICON         inclinometer_glass_lit;
extern ELEMENT_SLIDER       inclinometer_ball_lit;
extern ELEMENT_SPRITE       attitude_sphere_lit;
extern ELEMENT_SPRITE       bank_pointer_lit;
extern ELEMENT_SPRITE       command_bars_lit;
extern ELEMENT_ICON         radalt_flag_lit;
extern ELEMENT_ICON         gs_flag_lit;
extern ELEMENT_ICON         gyro_computer_flag_lit;
extern ELEMENT_ICON         lateral_shutter_lit;
extern ELEMENT_ICON         lateral_scale_lit;
extern ELEMENT_ICON         bank_scale_lit;

// ---- next lists: to_X holds X, the element that follows ------------------------------

ELEMENT_LIST to_dh_lamp[]                  = {&dh_lamp.header,                  nullptr};
ELEMENT_LIST to_lateral_pointer_unlit[]    = {&lateral_pointer_unlit.header,    nullptr};
ELEMENT_LIST to_gs_scale_unlit[]           = {&gs_scale_unlit.header,           nullptr};
ELEMENT_LIST to_gs_pointer_unlit[]         = {&gs_pointer_unlit.header,         nullptr};
ELEMENT_LIST to_height_tape_unlit[]        = {&height_tape_unlit.header,        nullptr};
ELEMENT_LIST to_tape_marker_unlit[]        = {&tape_marker_unlit.header,        nullptr};
ELEMENT_LIST to_inclinometer_ball_unlit[]  = {&inclinometer_ball_unlit.header,  nullptr};
ELEMENT_LIST to_attitude_sphere_unlit[]    = {&attitude_sphere_unlit.header,    nullptr};
ELEMENT_LIST to_bank_pointer_unlit[]       = {&bank_pointer_unlit.header,       nullptr};
ELEMENT_LIST to_command_bars_unlit[]       = {&command_bars_unlit.header,       nullptr};
ELEMENT_LIST to_radalt_flag_unlit[]        = {&radalt_flag_unlit.header,        nullptr};
ELEMENT_LIST to_gs_flag_unlit[]            = {&gs_flag_unlit.header,            nullptr};
ELEMENT_LIST to_gyro_computer_flag_unlit[] = {&gyro_computer_flag_unlit.header, nullptr};
ELEMENT_LIST to_lateral_shutter_unlit[]    = {&lateral_shutter_unlit.header,    nullptr};
ELEMENT_LIST to_lateral_scale_unlit[]      = {&lateral_scale_unlit.header,      nullptr};
ELEMENT_LIST to_bank_scale_unlit[]         = {&bank_scale_unlit.header,         nullptr};
ELEMENT_LIST to_lateral_pointer_lit[]      = {&lateral_pointer_lit.header,      nullptr};
ELEMENT_LIST to_gs_scale_lit[]             = {&gs_scale_lit.header,             nullptr};
ELEMENT_LIST to_gs_pointer_lit[]           = {&gs_pointer_lit.header,           nullptr};
ELEMENT_LIST to_height_tape_lit[]          = {&height_tape_lit.header,          nullptr};
ELEMENT_LIST to_tape_marker_lit[]          = {&tape_marker_lit.header,          nullptr};
ELEMENT_LIST to_inclinometer_glass_lit[]   = {&inclinometer_glass_lit.header,   nullptr};
ELEMENT_LIST to_inclinometer_ball_lit[]    = {&inclinometer_ball_lit.header,    nullptr};
ELEMENT_LIST to_attitude_sphere_lit[]      = {&attitude_sphere_lit.header,      nullptr};
ELEMENT_LIST to_bank_pointer_lit[]         = {&bank_pointer_lit.header,         nullptr};
ELEMENT_LIST to_command_bars_lit[]         = {&command_bars_lit.header,         nullptr};
ELEMENT_LIST to_radalt_flag_lit[]          = {&radalt_flag_lit.header,          nullptr};
ELEMENT_LIST to_gs_flag_lit[]              = {&gs_flag_lit.header,              nullptr};
ELEMENT_LIST to_gyro_computer_flag_lit[]   = {&gyro_computer_flag_lit.header,   nullptr};
ELEMENT_LIST to_lateral_shutter_lit[]      = {&lateral_shutter_lit.header,      nullptr};
ELEMENT_LIST to_lateral_scale_lit[]        = {&lateral_scale_lit.header,        nullptr};
ELEMENT_LIST to_bank_scale_lit[]           = {&bank_scale_lit.header,           nullptr};

// ---- the chain ------------------------------------------------------------------------------
//
// Sources: the lateral pointer moves 0.38 px per unit of lateral deviation
// (token 40), the glideslope pointer 0.4 px per unit of glideslope deviation
// (41), the inclinometer ball 0.47 px per unit of ball deflection (69).

//                                                      bitmap    x    y  image flags               failures             next
// 0, 1: face and DH lamp
ELEMENT_STATIC_IMAGE face                = static_image(0x1000,   0,   0, 0x1,                      nullptr,             to_dh_lamp);
ELEMENT_ICON         dh_lamp             = icon(        0x3000, 256,  24, 0x6,                      failures_dh_lamp,    to_lateral_pointer_unlit);

// 2 .. 16: the unlit instrument
ELEMENT_SLIDER       lateral_pointer_unlit = slider(    0x3006, 135, 192, 0x83,                     failures_deviation,  to_gs_scale_unlit,
                                                        token(40), 0.38, no_token(), 0.0);
ELEMENT_ICON         gs_scale_unlit      = icon(        0x3021,  22,  92, 0x2,                      nullptr,             to_gs_pointer_unlit);
ELEMENT_SLIDER       gs_pointer_unlit    = slider(      0x2009,  22, 137, 0x83,                     failures_deviation,  to_height_tape_unlit,
                                                        no_token(), 0.0, token(41), 0.4);
ELEMENT_MOVING_IMAGE height_tape_unlit   = height_tape(                   0x82,                     failures_tape,       to_tape_marker_unlit);
ELEMENT_ICON         tape_marker_unlit   = icon(        0x3012, 248,  94, 0x1,                      nullptr,             to_inclinometer_ball_unlit);
ELEMENT_SLIDER       inclinometer_ball_unlit = slider(  0x3009, 140, 253, 0x3,                      nullptr,             to_attitude_sphere_unlit,
                                                        token(69), 0.47, no_token(), 0.0);
ELEMENT_SPRITE       attitude_sphere_unlit = attitude_sprite(0x2003,      0x1,                      failures_attitude,   to_bank_pointer_unlit);
ELEMENT_SPRITE       bank_pointer_unlit  = bank_sprite(                   0x81,                     failures_attitude,   to_command_bars_unlit);
ELEMENT_SPRITE       command_bars_unlit  = attitude_sprite(0x3024,        0x83,                     failures_deviation,  to_radalt_flag_unlit);
ELEMENT_ICON         radalt_flag_unlit   = icon(        0x300F, 247,  83, HIDDEN | 0x3,             nullptr,             to_gs_flag_unlit);
ELEMENT_ICON         gs_flag_unlit       = icon(        0x200C,  21,  83, HIDDEN | 0x3,             nullptr,             to_gyro_computer_flag_unlit);
ELEMENT_ICON         gyro_computer_flag_unlit = icon(   0x2012,  68, 170, HIDDEN | 0x3,             nullptr,             to_lateral_shutter_unlit);
ELEMENT_ICON         lateral_shutter_unlit = icon(      0x3033,  86, 191, HIDDEN | 0x3,             nullptr,             to_lateral_scale_unlit);
ELEMENT_ICON         lateral_scale_unlit = icon(        0x3030,  75, 212, 0x2,                      nullptr,             to_bank_scale_unlit);
ELEMENT_ICON         bank_scale_unlit    = icon(        0x2000,  42,   0, 0x1,                      nullptr,             to_lateral_pointer_lit);

// 17 .. 32: the lit instrument
ELEMENT_SLIDER       lateral_pointer_lit = slider(      0x3006, 135, 192, LIT | 0x83,               failures_deviation,  to_gs_scale_lit,
                                                        token(40), 0.38, no_token(), 0.0);
ELEMENT_ICON         gs_scale_lit        = icon(        0x3021,  22,  92, LIT | 0x2,                nullptr,             to_gs_pointer_lit);
ELEMENT_SLIDER       gs_pointer_lit      = slider(      0x2009,  22, 137, LIT | 0x83,               failures_deviation,  to_height_tape_lit,
                                                        no_token(), 0.0, token(41), 0.4);
ELEMENT_MOVING_IMAGE height_tape_lit     = height_tape(                   LIT | 0x82,               failures_tape,       to_tape_marker_lit);
ELEMENT_ICON         tape_marker_lit     = icon(        0x3012, 248,  94, LIT | 0x1,                nullptr,             to_inclinometer_glass_lit);
ELEMENT_ICON         inclinometer_glass_lit = icon(     0x3035,  78, 247, LIT | 0x1,                nullptr,             to_inclinometer_ball_lit);
ELEMENT_SLIDER       inclinometer_ball_lit = slider(    0x3009, 140, 253, 0x3,                      nullptr,             to_attitude_sphere_lit,
                                                        token(69), 0.47, no_token(), 0.0);
ELEMENT_SPRITE       attitude_sphere_lit = attitude_sprite(0x2003,        LIT | 0x1,                failures_attitude,   to_bank_pointer_lit);
ELEMENT_SPRITE       bank_pointer_lit    = bank_sprite(                   LIT | 0x81,               failures_attitude,   to_command_bars_lit);
ELEMENT_SPRITE       command_bars_lit    = attitude_sprite(0x3024,        LIT | 0x83,               failures_deviation,  to_radalt_flag_lit);
ELEMENT_ICON         radalt_flag_lit     = icon(        0x300F, 247,  83, HIDDEN | LIT | 0x3,       nullptr,             to_gs_flag_lit);
ELEMENT_ICON         gs_flag_lit         = icon(        0x200C,  21,  83, HIDDEN | LIT | 0x3,       nullptr,             to_gyro_computer_flag_lit);
ELEMENT_ICON         gyro_computer_flag_lit = icon(     0x2012,  68, 170, HIDDEN | LIT | 0x3,       nullptr,             to_lateral_shutter_lit);
ELEMENT_ICON         lateral_shutter_lit = icon(        0x3033,  86, 191, HIDDEN | LIT | 0x3,       nullptr,             to_lateral_scale_lit);
ELEMENT_ICON         lateral_scale_lit   = icon(        0x3030,  75, 212, 0x2,                      nullptr,             to_bank_scale_lit);
ELEMENT_ICON         bank_scale_lit      = icon(        0x2000,  42,   0, LIT | 0x1,                nullptr,             nullptr);

// ---- gauge header and module descriptor -------------------------------------------------------

ELEMENT_LIST attdir_elements[] = {&face.header, nullptr};

// No clickable area: one empty parent rectangle.
MOUSERECT attdir_mouse_rects[] = {
    {MOUSE_RECT_PARENT, PIXBOX{0, 0, 0, 0}, CURSOR_NONE, 0, 0, 0, nullptr},
    {MOUSE_RECT_EOL,    PIXBOX{0, 0, 0, 0}, 0,           0, 0, 0, nullptr},
};

void GAUGE_CALL module_init_deinit(void) {}

ELEMENT_HEADER* chain_root() { return attdir_elements[0]; }

} // namespace

GAUGEHDR attdir_gauge_header = {
    700,                 // header version
    0,
    "attdir",
    attdir_elements,
    attdir_query,
    attdir_install,
    attdir_initialize,
    attdir_update,
    attdir_generate,
    attdir_draw,
    attdir_kill,
    38,                  // millimetres wide on the panel
    0,                   // height from the width
    attdir_mouse_rects,
    attdir_callback,
    0,                   // user data
    0,
    nullptr,             // parameters
    nullptr,             // usage
};

namespace {
GAUGEHDR* attdir_gauges[] = {&attdir_gauge_header, nullptr};
}

GAUGESLINKAGE Linkage = {
    GAUGE_MODULE_ID,
    module_init_deinit,
    module_init_deinit,
    0,                   // module flags
    0,                   // priority
    0,                   // module version
    attdir_gauges,
};

GAUGESIMPORT ImportTable = {
    {IMPORT_ID_PANELS, 0, nullptr}, // the host puts its services here
    {IMPORT_ID_END,    0, nullptr},
};

// ---- the seven gauge routines: each phase runs over the whole chain ---------------------------

void GAUGE_CALL attdir_query(void) { element_list_query(chain_root()); }
void GAUGE_CALL attdir_install(uint32_t resource_handle) { element_list_install(chain_root(), resource_handle); }
void GAUGE_CALL attdir_initialize(void) { element_list_initialize(chain_root()); }
void GAUGE_CALL attdir_update(void) { element_list_update(chain_root()); }
void GAUGE_CALL attdir_generate(uint32_t phase) { element_list_generate(chain_root(), phase); }
void GAUGE_CALL attdir_draw(void) { element_list_plot(chain_root()); }
void GAUGE_CALL attdir_kill(void) { element_list_kill(chain_root()); }

// ---- chain routines ----------------------------------------------------------------------------

namespace {

// The element `steps` links down the chain from `start`, or null when the
// chain (or an empty next list) ends before that.
ELEMENT_HEADER* walk_chain(ELEMENT_HEADER* start, uint32_t steps)
{
    ELEMENT_HEADER* element = start;
    for (uint32_t i = 0; i < steps && element != nullptr; ++i) {
        if (element->next_element == nullptr) return nullptr;
        element = element->next_element[0];
    }
    return element;
}

} // namespace

ELEMENT_HEADER* hide_chain_element(ELEMENT_HEADER* start, uint32_t steps, uint32_t bits)
{
    ELEMENT_HEADER* element = walk_chain(start, steps);
    if (element != nullptr) element->image_flags |= bits;
    return element;
}

ELEMENT_HEADER* show_chain_element(ELEMENT_HEADER* start, uint32_t steps, uint32_t bits)
{
    ELEMENT_HEADER* element = walk_chain(start, steps);
    if (element != nullptr) element->image_flags &= ~bits;
    return element;
}
