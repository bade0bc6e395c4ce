// ioat.cpp - the outside-air-temperature indicator `IOAT`: a readout panel
// and one text, the temperature in whole degrees. The unit selector chooses
// Fahrenheit at 0 and Celsius at any other value; the value handed back is
// the temperature in Celsius either way.
#include "heli/engine/ioat.h"

#include <cmath>

#include "heli/engine/rotor_ioat_geometry.h"
#include "heli/frame/frame.h"

namespace heli {

namespace {

// clang-format off
constexpr int32_t  outside_air_temperature_token = 341; // degrees Celsius
constexpr int32_t  temperature_unit_token        = 335; // 0 Fahrenheit, otherwise Celsius
constexpr int32_t  ioat_help_id                  = 0xAB39;
constexpr uint32_t ioat_width_mm                 = 90;

constexpr text_style readout_style = {
    GAUGE_RGB(255, 0, 0),                  // text: red segments
    GAUGE_RGB(0, 0, 0),                    // background: none over the window, which shows through
    GAUGE_RGB(92, 92, 92),                 // highlight
    "Quartz", 400, 1,                      // font, weight, character set
    DT_CENTER | DT_VCENTER | DT_SINGLELINE,
};
// clang-format on

} // namespace

// The number is rounded to whole degrees by the format, right-aligned in at
// least three characters; a number of four characters (below -99, above
// 999) goes without the space before the degree sign, so that the unit
// letter stays within the readout's six characters. A temperature of any
// size, or one that is not a number, is cut to the host's buffer.
double GAUGE_CALL ioat_readout_cb(ELEMENT_STRING* element)
{
    const double celsius    = var_double(&element->source_var[0]);
    const bool   fahrenheit = var_double(&element->source_var[1]) == 0.0;
    const double shown      = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    const char*  gap        = std::isfinite(shown) && (shown <= -99.5 || shown >= 999.5) ? "" : " ";
    element_string_printf(element, "%3.0f%s\xB0%s", shown, gap, fahrenheit ? "F" : "C");
    return celsius;
}

namespace {

extern ELEMENT_STRING ioat_readout;

ELEMENT_LIST to_ioat_readout[] = {&ioat_readout.header, nullptr};

// clang-format off
//                                               bitmap             position            image flags       failures     next
ELEMENT_STATIC_IMAGE ioat_panel   = static_image(ioat_panel_bitmap, {0, 0},             panel_dial_flags, nullptr,     to_ioat_readout);
//                                                 position            image flags       failures     next     box             characters
ELEMENT_STRING       ioat_readout = string_element(ioat_text_position, text_flags,       fail_list_d, nullptr, ioat_text_box,  ioat_text_chars,
//                                          style          sources: first, second, third                               callback
                                            readout_style, {outside_air_temperature_token, temperature_unit_token, 0}, ioat_readout_cb);
// clang-format on

ELEMENT_LIST ioat_elements[] = {&ioat_panel.header, nullptr};

} // namespace

// No click areas: the parent carries the help id over the whole gauge.
GAUGEHDR ioat_gauge = heli_gauge<ioat_elements>("IOAT", ioat_width_mm, help_only_mouse<ioat_help_id>);

} // namespace heli
