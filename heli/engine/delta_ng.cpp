// delta_ng.cpp - the Delta NG gauge: its element chain and mouse list, the
// NG limit, the readout and needle callbacks, and the limit-display button.
//
// The chain, from the root up: dial 10, the readout (a string element in
// the lower half of the dial), needle 20, cover 30.
#include "heli/engine/delta_ng.h"

#include "heli/engine/engine_geometry.h"

namespace heli {

namespace geometry = engine::delta_ng;

int32_t    limit_display_count = 0;
double     delta_ng_lag        = 0.0;
MODULE_VAR altitude_var        = var(74);
MODULE_VAR oat_var             = var(341);

namespace {

constexpr int32_t ng_token              = 135;
constexpr double  ng_units_per_percent  = 163.84; // the NG source reads 16384 at 100 %
constexpr int32_t limit_display_updates = 36;     // the limit shows on the 35 readout updates after a click

// clang-format off
// The NG limit: it falls with altitude and with temperature between the
// temperature bounds, and stays within the limit bounds.
constexpr double limit_at_zero        = 102.195; // % at 0 ft and 0 degrees Celsius
constexpr double limit_loss_per_kft   = 0.065;   // % per 1000 ft
constexpr double limit_loss_per_deg_c = 0.02666; // % per degree Celsius
constexpr double oat_low              = 5.0;
constexpr double oat_high             = 50.0;
constexpr double limit_high           = 101.8;
constexpr double limit_low            = 100.7;

constexpr int32_t  help_id            = 0xAB2F;
constexpr int32_t  cursor_hand        = 5;
constexpr uint32_t button_mouse_flags = 0x24A00000; // the mouse events that reach the button
constexpr int32_t  quartz_weight      = 400;
constexpr uint8_t  quartz_charset     = 1;

constexpr text_style readout_style{
    GAUGE_RGB(255, 0, 0),  // text: red segments
    GAUGE_RGB(0, 0, 0),    // background: none, the dial's window shows
    GAUGE_RGB(92, 92, 92), // highlight
    "Quartz", quartz_weight, quartz_charset,
    DT_CENTER | DT_VCENTER | DT_SINGLELINE,
};
// clang-format on

// The limit at the present altitude and temperature, read in that order.
double current_ng_limit()
{
    lookup_var(&altitude_var);
    lookup_var(&oat_var);
    return ng_limit(var_double(&altitude_var), var_double(&oat_var));
}

// ---- the chain ----------------------------------------------------------------------------

constexpr PIXPOINT origin{0, 0};

// clang-format off
extern ELEMENT_STRING       readout;
extern ELEMENT_NEEDLE       needle_element;
extern ELEMENT_STATIC_IMAGE cover;

ELEMENT_LIST to_readout[] = {&readout.header,        nullptr};
ELEMENT_LIST to_needle[]  = {&needle_element.header, nullptr};
ELEMENT_LIST to_cover[]   = {&cover.header,          nullptr};

//                                                bitmap               position                        image flags       failures     next
ELEMENT_STATIC_IMAGE dial           = static_image(geometry::dial_id,   origin,                         round_dial_flags, nullptr,     to_readout);
ELEMENT_STRING       readout        = string_element(                   geometry::readout_position,     text_flags,       fail_list_d, to_needle,
                                                   geometry::readout_box, geometry::readout_characters, readout_style,
                                                   text_sources{ng_token, 0, 0}, delta_ng_readout_cb);
ELEMENT_NEEDLE       needle_element = needle(      geometry::needle_id, geometry::pivot,                needle_flags,     fail_list_c, to_cover,
                                                   geometry::needle_pivot, ng_token, delta_ng_needle_cb);
ELEMENT_STATIC_IMAGE cover          = static_image(geometry::cover_id,  origin,                         cover_flags,      nullptr,     nullptr);

ELEMENT_LIST elements[] = {&dial.header, nullptr};

MOUSERECT mouse[] = {
//   kind          box               cursor       help  mouse flags         callback
    mouse_parent(help_id),
    mouse_child(   geometry::button, cursor_hand, 0,    button_mouse_flags, delta_ng_button),
    mouse_end_parent(),
    mouse_end(),
};
// clang-format on

} // namespace

GAUGEHDR delta_ng_gauge = heli_gauge<elements>("Delta NG", 65, mouse);

// Temperature held to its bounds first, then the limit to its own.
double ng_limit(double altitude_ft, double oat_c)
{
    double t = oat_c;
    if (t < oat_low) t = oat_low;
    if (t > oat_high) t = oat_high;
    double limit = stored_double(limit_at_zero - altitude_ft * limit_loss_per_kft / 1000.0 - t * limit_loss_per_deg_c);
    if (limit > limit_high) limit = limit_high;
    if (limit < limit_low) limit = limit_low;
    return limit;
}

double GAUGE_CALL delta_ng_readout_cb(ELEMENT_STRING* element)
{
    double x = stored_double(var_double(&element->source_var[0]) / ng_units_per_percent);
    --limit_display_count;
    if (limit_display_count > 0) x = current_ng_limit();
    else limit_display_count = 0;
    // Cut to the host's buffer whatever the value: 1e300 has some 300 digits.
    element_string_printf(element, "%5.1f", x);
    return x;
}

double GAUGE_CALL delta_ng_needle_cb(ELEMENT_NEEDLE* element)
{
    const double     ng     = var_double(&element->source_var) / ng_units_per_percent;
    const double     margin = limit_display_count > 0 ? geometry::parked_margin : ng - current_ng_limit();
    const angle_map& m      = geometry::margin_map;
    const double     target = clamped_linear_map(margin, m.base, m.slope, m.low, m.high);
    return needle_lag(delta_ng_lag, target);
}

int32_t GAUGE_CALL delta_ng_button(PIXPOINT*, uint32_t)
{
    limit_display_count = limit_display_updates;
    return 0;
}

} // namespace heli
