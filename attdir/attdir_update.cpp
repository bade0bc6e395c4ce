// attdir_update.cpp - what the attitude director does before each update of
// its elements, and the three element callbacks.
//
// The host moves the sphere, bank pointer, command bars, deviation pointers
// and inclinometer ball from their tokens by itself. Here, before each pass:
// without power the chosen copy of the instrument shows its RADALT, GS and
// GYRO/COMPUTER flags and the shutter, its command bars and the DH lamp are
// out; with power the DH lamp follows the radio height and the set decision
// height, the panel lighting picks the lit or the unlit copy, and the flag
// words of the flight director put flags, shutter and command bars in or out
// of view. Every change goes through the hidden bit of a chain position.
//
// The decision height is published as the named 32-bit variable
// "radalt_adi" while the gauge is installed; a decision-height knob on some
// other gauge may write it. The instrument only reads it.
#include <algorithm>
#include <cstdint>

#include "attdir/attdir.h"
#include "host/records.h"

namespace {

using gauge_records::var;

// ---- simulator variables ---------------------------------------------------------------

// clang-format off
MODULE_VAR power_var       = var(773); // exactly 1.0: the instrument has power
MODULE_VAR lighting_var    = var(10);  // panel lights: 0.0 unlit, 1.0 lit
MODULE_VAR altitude_var    = var(73);  // aircraft altitude, metres
MODULE_VAR ground_var      = var(2);   // ground elevation, 1/256 metre
MODULE_VAR gs_flag_var     = var(44);  // 1 puts the GS flag in view
MODULE_VAR full_flags_var  = var(279); // 32-bit: every flag and the shutter in view
MODULE_VAR gs_flags_var    = var(285); // 32-bit: GS flag and one more in view
MODULE_VAR gyro_flags_var  = var(278); // 32-bit: GYRO/COMPUTER flag and shutter in view
// clang-format on

// Two shutter words are on offer; this instrument follows 282. The record
// for 288 stays declared beside it so that the other can be chosen by
// changing `shutter_var` alone.
MODULE_VAR                  shutter_var_282 = var(282);
[[maybe_unused]] MODULE_VAR shutter_var_288 = var(288);
MODULE_VAR* const           shutter_var     = &shutter_var_282;

constexpr const char* dh_variable_name = "radalt_adi";

using attdir_geometry::feet_per_metre;       // the DH lamp's comparison
using attdir_geometry::tape_units_per_metre; // the tape's value

constexpr int32_t dh_lamp_default_height = 63; // lamp lit below this with no height set
constexpr int32_t ground_units_per_metre = 256;
constexpr double  pitch_limit_deg        = 43.0;

// ---- state -----------------------------------------------------------------------------------

uint32_t dh_setting_ft   = 0; // the published decision height, feet
int32_t  radio_height_m  = 0; // height above ground of the latest tape update
uint32_t full_flags_word = 0; // the flag words as the latest powered pass read them
uint32_t gs_flags_word   = 0;
uint32_t gyro_flags_word = 0;
uint32_t shutter_word    = 0;
int32_t  gs_flag_value   = 0;

// ---- the two copies of the instrument, by chain position ------------------------------------

// A copy's chain positions, and what its GS word shows beside the GS flag:
// the shutter on the unlit copy, the GYRO/COMPUTER flag on the lit one.
struct Instrument {
    const attdir_pos::Instrument& at;
    uint32_t                      gs_word_companion;
};

constexpr Instrument unlit{attdir_pos::unlit, attdir_pos::unlit.lateral_shutter};
constexpr Instrument lit{attdir_pos::lit, attdir_pos::lit.gyro_computer_flag};

ELEMENT_HEADER* chain_root() { return attdir_gauge_header.elements[0]; }

void show(uint32_t position) { show_chain_element(chain_root(), position, IMAGE_HIDDEN); }
void hide(uint32_t position) { hide_chain_element(chain_root(), position, IMAGE_HIDDEN); }

void show_range(uint32_t first, uint32_t last)
{
    for (uint32_t p = first; p <= last; ++p) show(p);
}

void hide_range(uint32_t first, uint32_t last)
{
    for (uint32_t p = first; p <= last; ++p) hide(p);
}

// Puts one copy in view and the other out: the shown copy's pointers, tape,
// ball (and glass), sphere and bank pointer, and its two scales; the whole of
// the other. Leaves the command bars, flags and shutter of the copy in view
// as they were.
void show_instrument(const Instrument& shown, const Instrument& other)
{
    show_range(shown.at.lateral_pointer, shown.at.bank_pointer);
    show_range(shown.at.lateral_scale, shown.at.bank_scale);
    hide_range(other.at.lateral_pointer, other.at.bank_scale);
}

double read_double(MODULE_VAR* var)
{
    lookup_var(var);
    return var_double(var);
}

uint32_t read_word(MODULE_VAR* var)
{
    lookup_var(var);
    return var_uint32(var);
}

// Without power: the flags and the shutter of the chosen copy in view, its
// command bars and the DH lamp out. The flag words are not read.
void show_unpowered(double lighting)
{
    const bool        lit_copy = lighting != 0.0;
    const Instrument& shown    = lit_copy ? lit : unlit;
    show_instrument(shown, lit_copy ? unlit : lit);
    show_range(shown.at.radalt_flag, shown.at.lateral_shutter);
    hide(shown.at.command_bars);
    hide(attdir_pos::dh_lamp);
}

// The DH lamp, from the height of the latest tape update: with no decision
// height set it lights below 63 m unless every flag was in view; with one
// set it lights while the height in feet is below it.
void update_dh_lamp()
{
    if (radio_height_m < dh_lamp_default_height && full_flags_word == 0 && dh_setting_ft == 0)
        show(attdir_pos::dh_lamp);
    else if (double(dh_setting_ft) > stored_double(double(radio_height_m) * feet_per_metre)) show(attdir_pos::dh_lamp);
    else hide(attdir_pos::dh_lamp);
}

// The flag words, the first that is set deciding. What a row does not name
// keeps its state from earlier passes until the last row clears the flags.
void apply_flag_words(const Instrument& in)
{
    if (full_flags_word != 0) {
        show(in.at.radalt_flag);
        show(in.at.gs_flag);
        show(in.at.gyro_computer_flag);
        show(in.at.lateral_shutter);
        hide(in.at.command_bars);
        hide(attdir_pos::dh_lamp);
    } else if (gs_flags_word != 0) {
        show(in.at.gs_flag);
        show(in.gs_word_companion);
        hide(in.at.command_bars);
    } else if (gyro_flags_word != 0) {
        show(in.at.gyro_computer_flag);
        show(in.at.lateral_shutter);
    } else if (shutter_word != 0) {
        show(in.at.lateral_shutter);
        hide(in.at.command_bars);
    } else {
        hide(in.at.radalt_flag);
        hide(in.at.gs_flag);
        hide(in.at.gyro_computer_flag);
        hide(in.at.lateral_shutter);
        show(in.at.command_bars);
    }
}

void before_update()
{
    const double power    = read_double(&power_var);
    const double lighting = read_double(&lighting_var);
    if (power != 1.0) {
        show_unpowered(lighting);
        return;
    }

    update_dh_lamp();

    // Between unlit and lit the copies stay as they are.
    if (lighting != 0.0 && lighting != 1.0) return;
    const bool        lit_copy = lighting == 1.0;
    const Instrument& active   = lit_copy ? lit : unlit;
    show_instrument(active, lit_copy ? unlit : lit);

    gs_flag_value = trunc_to_int32(read_double(&gs_flag_var));
    if (gs_flag_value == 1) show(active.at.gs_flag);
    else hide(active.at.gs_flag);

    full_flags_word = read_word(&full_flags_var);
    gs_flags_word   = read_word(&gs_flags_var);
    shutter_word    = read_word(shutter_var);
    gyro_flags_word = read_word(&gyro_flags_var);
    apply_flag_words(active);
}

} // namespace

void GAUGE_CALL attdir_callback(GAUGEHDR* gauge, int32_t service_code, uint32_t extra)
{
    (void)gauge;
    (void)extra;
    switch (service_code) {
    case GAUGE_SERVICE_INSTALL: register_var_by_name(&dh_setting_ft, NAMED_VAR_INT32, dh_variable_name); break;
    case GAUGE_SERVICE_PRE_UPDATE: before_update(); break;
    case GAUGE_SERVICE_REMOVE: unregister_var_by_name(dh_variable_name); break;
    default: break;
    }
}

// Height above ground in whole metres: altitude less ground elevation, each
// truncated toward zero, the difference held to the 32-bit range. The tape
// runs in the height divided by 3.28083989501312; its picture is marked in
// feet at the rows to which that puts each height.
double GAUGE_CALL radio_height_callback(ELEMENT_MOVING_IMAGE* element)
{
    (void)element;
    const int32_t altitude = trunc_to_int32(read_double(&altitude_var));
    const int32_t ground   = trunc_to_int32(read_double(&ground_var)) / ground_units_per_metre;
    const int64_t height   = int64_t(altitude) - int64_t(ground);
    radio_height_m         = int32_t(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
    return stored_double(double(radio_height_m) * tape_units_per_metre);
}

double GAUGE_CALL tape_x_callback(ELEMENT_MOVING_IMAGE* element)
{
    (void)element;
    return 1.0;
}

// The pitch that the host read for the element, held to +-43 degrees so the
// horizon never leaves the window; anything within passes unchanged.
double GAUGE_CALL pitch_limit_callback(ELEMENT_SPRITE* element)
{
    if (element == nullptr) return 0.0;
    const double pitch = var_double(&element->source_y);
    if (pitch > pitch_limit_deg) return pitch_limit_deg;
    if (pitch < -pitch_limit_deg) return -pitch_limit_deg;
    return pitch;
}
