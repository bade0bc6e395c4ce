// frame.h - what every gauge of QR410_Instruments stands on.
//
// The module carries the 22 gauges of a light single-turbine helicopter's
// instrument panel, engine and systems gauges in heli/engine and flight and
// navigation instruments in heli/flight. Both halves meet only here: the
// conventions their element chains follow, the shared failure lists, the
// two numeric helpers of the needle callbacks, and the gauge header every
// gauge is written with. linkage.cpp holds the module descriptor and the
// gauge list in panel order.
#pragma once

#include "host/records.h"

namespace heli {

using namespace gauge_records;

// ---- element conventions -----------------------------------------------------------
//
// Every gauge's element chain is written one way, in the order its table
// reads, from the root up: the elements above the root declared first, then
// one next list for each (`to_<element>`), then the records root first,
// each naming the next list of the element drawn over it, and the gauge's
// element list with its root last. The needle dials (needle_dial.h) are
// written the same way, once for every row.

// clang-format off
inline constexpr int32_t  header_version     = 700;
inline constexpr uint32_t panel_dial_flags   = IMAGE_TRANSPARENT | IMAGE_ERASE;                    // 0x3, the face of a rectangular indicator
inline constexpr uint32_t round_dial_flags   = IMAGE_LIT | panel_dial_flags;                       // 0x4003, the face of a circular dial, lit at night
inline constexpr uint32_t needle_flags       = IMAGE_LIT | IMAGE_IGNORED_BY_HOST | panel_dial_flags; // 0x4083
inline constexpr uint32_t knob_image_flags   = IMAGE_IGNORED_BY_HOST | panel_dial_flags;           // 0x83, a setting knob, not lit
inline constexpr uint32_t cover_flags        = IMAGE_TRANSPARENT | IMAGE_ERASE;                    // 0x3, the glass and bezel over the needles
inline constexpr uint32_t text_flags         = IMAGE_TRANSPARENT | IMAGE_ERASE | IMAGE_BRIGHT;     // 0x7, not dimmed at night
inline constexpr uint32_t lamp_flags         = text_flags;                                         // 0x7, a lit lamp is not dimmed

// A setting knob's click areas: the knob keeps stepping while the button
// is held (0x20200000).
inline constexpr uint32_t knob_mouse_flags   = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
// clang-format on

// ---- shared failure lists ------------------------------------------------------------
// Key 20 is the panels' electrical supply, key 2 the engine instruments
// (listed without an action of its own).
extern FAILURE_RECORD fail_list_a[]; // (20, zero): Amperemeter, Voltmeter, Radio_Alt needles read zero
extern FAILURE_RECORD fail_list_b[]; // (20, no draw): the OMI Lights and Radio_Alt lamps go dark
extern FAILURE_RECORD fail_list_c[]; // (20, zero), (2, none): the engine needles read zero (Delta NG, Oil_Press,
                                     // Oil_Temp, Torque, Turb_Temp, Rotor)
extern FAILURE_RECORD fail_list_d[]; // (20, no draw), (2, none): the texts of Delta NG, IOAT and Clock go blank

// ---- the needle callbacks' helpers ---------------------------------------------------
//
// Every value that a callback hands the host, and every computed value that
// a comparison or a test for finiteness reads, is a stored double
// (stored_double, host/gauges.h): the 32-bit Windows build computes in the
// x87's 80-bit registers, where a value can stay finite, or compare
// otherwise, than the same value once stored. These helpers return stored
// values.

// The value held to [low, high] and mapped linearly: base at low, slope per
// unit. Equal bounds turn the clamp off.
double clamped_linear_map(double value, double base, double slope, double low, double high);

// A first-order lag, advanced once per call: state = 0.8 state + 0.2 target.
// A target that is not a finite number holds the needle and the state.
double needle_lag(double& state, double target);

// ---- the gauge header ----------------------------------------------------------------

// The mouse list of a gauge without click areas: the parent alone, its help
// id over the whole gauge.
template <int32_t HelpId>
constinit inline MOUSERECT help_only_mouse[] = {mouse_parent(HelpId), mouse_end_parent(), mouse_end()};

// A gauge of this module: version 700, no gauge callback, and phase
// routines that run every phase over this gauge's own root.
template <ELEMENT_LIST* Elements>
constexpr GAUGEHDR heli_gauge(const char* name, uint32_t width_mm, MOUSERECT* mouse)
{
    return gauge_header(header_version, name, width_mm, Elements, mouse, nullptr, root_phases<Elements>::routines);
}

// The gauge headers, in the order of the module's gauge list (linkage.cpp).
extern GAUGEHDR delta_ng_gauge;
extern GAUGEHDR amperemeter_gauge;
extern GAUGEHDR airspeed_gauge;
extern GAUGEHDR altimeter_gauge;
extern GAUGEHDR fuel_press_gauge;
extern GAUGEHDR fuel_quantity_gauge;
extern GAUGEHDR oil_press_gauge;
extern GAUGEHDR oil_temp_gauge;
extern GAUGEHDR torque_gauge;
extern GAUGEHDR turb_temp_gauge;
extern GAUGEHDR voltmeter_gauge;
extern GAUGEHDR vertical_speed_gauge;
extern GAUGEHDR rotor_gauge;
extern GAUGEHDR ioat_gauge;
extern GAUGEHDR omi_lights_gauge;
extern GAUGEHDR clock_gauge;
extern GAUGEHDR turn_indicator_gauge;
extern GAUGEHDR compass_gauge;
extern GAUGEHDR attitude_gauge;
extern GAUGEHDR radio_alt_gauge;
extern GAUGEHDR adf_gauge;
extern GAUGEHDR hsi_gauge;

} // namespace heli
