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
#include "host/records.h"

namespace {

using namespace gauge_records;
using namespace attdir_geometry;

// ---- the chain's own kinds of row, on the record builders ----------------------------

// Simulator variables that the host reads into the elements by itself.
constexpr int32_t lateral_deviation_token    = 40;
constexpr int32_t glideslope_deviation_token = 41;
constexpr int32_t ball_deflection_token      = 69;
constexpr int32_t pitch_token                = 78;
constexpr int32_t bank_token                 = 80;

// Every icon of the chain has one picture, no source and no callback: it
// always shows its bitmap, and only its hidden bit decides whether it is drawn.
constexpr ELEMENT_ICON picture(int32_t bitmap, PIXPOINT at, uint32_t image_flags, FAILURE_RECORD* failures,
                               ELEMENT_LIST* next)
{
    return icon(bitmap, at, image_flags, failures, next, 0, nullptr, icon_pictures{});
}

// Sliders have no callbacks; an axis without a token does not move.
constexpr slider_axis moved_by(int32_t token, double pixels_per_unit)
{
    return slider_axis{token, nullptr, pixels_per_unit};
}

// The radio-height tape: no tokens, both values come from callbacks; the
// height runs over the tape's range down the tape, the horizontal range is empty.
constexpr ELEMENT_MOVING_IMAGE height_tape(int32_t bitmap, PIXPOINT at, uint32_t image_flags, FAILURE_RECORD* failures,
                                           ELEMENT_LIST* next)
{
    return moving_image(bitmap, at, image_flags, failures, next, moving_axis{0, 0.0, 0.0, tape_x_callback},
                        moving_axis{0, tape_top_value, tape_bottom_value, radio_height_callback});
}

// A sprite that pitches and banks with the aircraft about the sphere's
// centre: vertical shift from the pitch (limited by pitch_limit_callback),
// turn from the bank.
constexpr ELEMENT_SPRITE attitude_sprite(int32_t bitmap, PIXPOINT at, uint32_t image_flags, FAILURE_RECORD* failures,
                                         ELEMENT_LIST* next)
{
    return sprite(bitmap, at, image_flags, failures, next, sphere_centre,
                  texture_scale{sphere_texture_scale, sphere_texture_scale}, sprite_axis{},
                  sprite_axis{pitch_token, pitch_limit_callback, pitch_pixels_per_degree},
                  sprite_axis{bank_token, nullptr, bank_turn_scale});
}

// The bank pointer only turns, about its own centre below the sphere's.
constexpr ELEMENT_SPRITE bank_sprite(int32_t bitmap, PIXPOINT at, uint32_t image_flags, FAILURE_RECORD* failures,
                                     ELEMENT_LIST* next)
{
    return sprite(bitmap, at, image_flags, failures, next, bank_centre,
                  texture_scale{bank_texture_scale, bank_texture_scale}, sprite_axis{}, sprite_axis{},
                  sprite_axis{bank_token, nullptr, bank_turn_scale});
}

constexpr uint32_t HIDDEN = IMAGE_HIDDEN;
constexpr uint32_t LIT    = IMAGE_LIT;

// ---- failure lists ------------------------------------------------------------------

// clang-format off
//                                   key  action
FAILURE_RECORD failures_tape[]      = {failure(20, FAILURE_ACTION_FREEZE),                                      failures_end()};
FAILURE_RECORD failures_deviation[] = {failure(20, FAILURE_ACTION_FREEZE), failure(14, FAILURE_ACTION_FREEZE), failures_end()};
FAILURE_RECORD failures_attitude[]  = {failure(20, FAILURE_ACTION_NONE),                                        failures_end()};
FAILURE_RECORD failures_dh_lamp[]   = {failure(20, FAILURE_ACTION_ZERO),                                        failures_end()};
// clang-format on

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

// clang-format off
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
// clang-format on

// ---- the chain ------------------------------------------------------------------------------
//
// Sources: the lateral pointer moves with the lateral deviation, the
// glideslope pointer with the glideslope deviation, the inclinometer ball
// with the ball deflection, each by its pixels per unit.

// clang-format off
// 0, 1: face and DH lamp
//                                                              bitmap                        place                  image flags         failures            next
ELEMENT_STATIC_IMAGE face                     = static_image   (face_bitmap.id,               face_at,               0x1,                nullptr,            to_dh_lamp);
ELEMENT_ICON         dh_lamp                  = picture        (dh_lamp_bitmap.id,            dh_lamp_at,            0x6,                failures_dh_lamp,   to_lateral_pointer_unlit);

// 2 .. 16: the unlit instrument
//                                                              bitmap                        place                  image flags         failures            next
ELEMENT_SLIDER       lateral_pointer_unlit    = slider         (lateral_pointer_bitmap.id,    lateral_pointer_at,    0x83,               failures_deviation, to_gs_scale_unlit,
                                                                moved_by(lateral_deviation_token, lateral_pixels_per_unit), {});
ELEMENT_ICON         gs_scale_unlit           = picture        (gs_scale_bitmap.id,           gs_scale_at,           0x2,                nullptr,            to_gs_pointer_unlit);
ELEMENT_SLIDER       gs_pointer_unlit         = slider         (gs_pointer_bitmap.id,         gs_pointer_at,         0x83,               failures_deviation, to_height_tape_unlit,
                                                                {}, moved_by(glideslope_deviation_token, glideslope_pixels_per_unit));
ELEMENT_MOVING_IMAGE height_tape_unlit        = height_tape    (height_tape_bitmap.id,        height_tape_at,        0x82,               failures_tape,      to_tape_marker_unlit);
ELEMENT_ICON         tape_marker_unlit        = picture        (tape_marker_bitmap.id,        tape_marker_at,        0x1,                nullptr,            to_inclinometer_ball_unlit);
ELEMENT_SLIDER       inclinometer_ball_unlit  = slider         (inclinometer_ball_bitmap.id,  inclinometer_ball_at,  0x3,                nullptr,            to_attitude_sphere_unlit,
                                                                moved_by(ball_deflection_token, ball_pixels_per_unit), {});
ELEMENT_SPRITE       attitude_sphere_unlit    = attitude_sprite(sphere_bitmap.id,             sphere_window_at,      0x1,                failures_attitude,  to_bank_pointer_unlit);
ELEMENT_SPRITE       bank_pointer_unlit       = bank_sprite    (bank_pointer_bitmap.id,       sphere_window_at,      0x81,               failures_attitude,  to_command_bars_unlit);
ELEMENT_SPRITE       command_bars_unlit       = attitude_sprite(command_bars_bitmap.id,       sphere_window_at,      0x83,               failures_deviation, to_radalt_flag_unlit);
ELEMENT_ICON         radalt_flag_unlit        = picture        (radalt_flag_bitmap.id,        radalt_flag_at,        HIDDEN | 0x3,       nullptr,            to_gs_flag_unlit);
ELEMENT_ICON         gs_flag_unlit            = picture        (gs_flag_bitmap.id,            gs_flag_at,            HIDDEN | 0x3,       nullptr,            to_gyro_computer_flag_unlit);
ELEMENT_ICON         gyro_computer_flag_unlit = picture        (gyro_computer_flag_bitmap.id, gyro_computer_flag_at, HIDDEN | 0x3,       nullptr,            to_lateral_shutter_unlit);
ELEMENT_ICON         lateral_shutter_unlit    = picture        (lateral_shutter_bitmap.id,    lateral_shutter_at,    HIDDEN | 0x3,       nullptr,            to_lateral_scale_unlit);
ELEMENT_ICON         lateral_scale_unlit      = picture        (lateral_scale_bitmap.id,      lateral_scale_at,      0x2,                nullptr,            to_bank_scale_unlit);
ELEMENT_ICON         bank_scale_unlit         = picture        (bank_scale_bitmap.id,         bank_scale_at,         0x1,                nullptr,            to_lateral_pointer_lit);

// 17 .. 32: the lit instrument
//                                                              bitmap                        place                  image flags         failures            next
ELEMENT_SLIDER       lateral_pointer_lit      = slider         (lateral_pointer_bitmap.id,    lateral_pointer_at,    LIT | 0x83,         failures_deviation, to_gs_scale_lit,
                                                                moved_by(lateral_deviation_token, lateral_pixels_per_unit), {});
ELEMENT_ICON         gs_scale_lit             = picture        (gs_scale_bitmap.id,           gs_scale_at,           LIT | 0x2,          nullptr,            to_gs_pointer_lit);
ELEMENT_SLIDER       gs_pointer_lit           = slider         (gs_pointer_bitmap.id,         gs_pointer_at,         LIT | 0x83,         failures_deviation, to_height_tape_lit,
                                                                {}, moved_by(glideslope_deviation_token, glideslope_pixels_per_unit));
ELEMENT_MOVING_IMAGE height_tape_lit          = height_tape    (height_tape_bitmap.id,        height_tape_at,        LIT | 0x82,         failures_tape,      to_tape_marker_lit);
ELEMENT_ICON         tape_marker_lit          = picture        (tape_marker_bitmap.id,        tape_marker_at,        LIT | 0x1,          nullptr,            to_inclinometer_glass_lit);
ELEMENT_ICON         inclinometer_glass_lit   = picture        (inclinometer_glass_bitmap.id, inclinometer_glass_at, LIT | 0x1,          nullptr,            to_inclinometer_ball_lit);
ELEMENT_SLIDER       inclinometer_ball_lit    = slider         (inclinometer_ball_bitmap.id,  inclinometer_ball_at,  0x3,                nullptr,            to_attitude_sphere_lit,
                                                                moved_by(ball_deflection_token, ball_pixels_per_unit), {});
ELEMENT_SPRITE       attitude_sphere_lit      = attitude_sprite(sphere_bitmap.id,             sphere_window_at,      LIT | 0x1,          failures_attitude,  to_bank_pointer_lit);
ELEMENT_SPRITE       bank_pointer_lit         = bank_sprite    (bank_pointer_bitmap.id,       sphere_window_at,      LIT | 0x81,         failures_attitude,  to_command_bars_lit);
ELEMENT_SPRITE       command_bars_lit         = attitude_sprite(command_bars_bitmap.id,       sphere_window_at,      LIT | 0x83,         failures_deviation, to_radalt_flag_lit);
ELEMENT_ICON         radalt_flag_lit          = picture        (radalt_flag_bitmap.id,        radalt_flag_at,        HIDDEN | LIT | 0x3, nullptr,            to_gs_flag_lit);
ELEMENT_ICON         gs_flag_lit              = picture        (gs_flag_bitmap.id,            gs_flag_at,            HIDDEN | LIT | 0x3, nullptr,            to_gyro_computer_flag_lit);
ELEMENT_ICON         gyro_computer_flag_lit   = picture        (gyro_computer_flag_bitmap.id, gyro_computer_flag_at, HIDDEN | LIT | 0x3, nullptr,            to_lateral_shutter_lit);
ELEMENT_ICON         lateral_shutter_lit      = picture        (lateral_shutter_bitmap.id,    lateral_shutter_at,    HIDDEN | LIT | 0x3, nullptr,            to_lateral_scale_lit);
ELEMENT_ICON         lateral_scale_lit        = picture        (lateral_scale_bitmap.id,      lateral_scale_at,      0x2,                nullptr,            to_bank_scale_lit);
ELEMENT_ICON         bank_scale_lit           = picture        (bank_scale_bitmap.id,         bank_scale_at,         LIT | 0x1,          nullptr,            nullptr);
// clang-format on

// ---- gauge header and module descriptor -------------------------------------------------------

ELEMENT_LIST attdir_elements[] = {&face.header, nullptr};

// No clickable area: one empty parent rectangle.
MOUSERECT attdir_mouse_rects[] = {mouse_parent(), mouse_end()};

void GAUGE_CALL module_init_deinit(void) {}

ELEMENT_HEADER* chain_root() { return attdir_elements[0]; }

constexpr int32_t  attdir_header_version = 700;
constexpr uint32_t attdir_width_mm       = 38;
constexpr uint32_t attdir_module_version = 0;

} // namespace

// clang-format off
GAUGEHDR attdir_gauge_header = gauge_header(attdir_header_version, "attdir", attdir_width_mm, attdir_elements,
                                            attdir_mouse_rects, attdir_callback,
                                            gauge_routines{attdir_query, attdir_install, attdir_initialize,
                                                           attdir_update, attdir_generate, attdir_draw, attdir_kill});
// clang-format on

namespace {
GAUGEHDR* attdir_gauges[] = {&attdir_gauge_header, nullptr};
}

GAUGE_EXPORT GAUGESLINKAGE Linkage =
    module_linkage(module_init_deinit, module_init_deinit, attdir_module_version, attdir_gauges);
GAUGE_EXPORT GAUGESIMPORT ImportTable = import_table();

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
