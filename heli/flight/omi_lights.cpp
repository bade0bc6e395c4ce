// omi_lights.cpp - the marker-beacon lamps `OMI Lights`: the lamp panel with
// every lamp dark, and over it one icon whose three pictures each light one
// lamp. With no marker received the icon shows nothing and all stay dark.
#include "heli/flight/omi_lights.h"

#include <cmath>

#include "heli/flight/omi_lights_geometry.h"
#include "heli/frame/frame.h"

namespace heli {

namespace {

constexpr int32_t  marker_beacon_token = 354; // 0 none, 1 outer, 2 middle, 3 inner
constexpr int32_t  omi_help_id         = 0xAB50;
constexpr uint32_t omi_width_mm        = 90;
constexpr double   no_lamp             = -1.0; // the picture number that shows none

} // namespace

// Marker state n lights picture n - 1. A state that is not a number is no
// marker: a host that truncates it to picture 0 would light the outer lamp.
double GAUGE_CALL omi_lamp_cb(ELEMENT_ICON* element)
{
    const double marker = var_double(&element->source_var);
    if (std::isnan(marker)) return no_lamp;
    return stored_double(marker - 1.0);
}

namespace {

extern ELEMENT_ICON omi_lamps;

ELEMENT_LIST to_omi_lamps[] = {&omi_lamps.header, nullptr};

// clang-format off
//                                            bitmap            position  image flags       failures     next
ELEMENT_STATIC_IMAGE omi_panel = static_image(omi_panel_bitmap, {0, 0},   panel_dial_flags, nullptr,     to_omi_lamps);
ELEMENT_ICON         omi_lamps = icon(        omi_first_lamp,   {0, 0},   lamp_flags,       fail_list_b, nullptr,
//                                            token                callback     pictures: count, switch type, scale, offset
                                              marker_beacon_token, omi_lamp_cb, {omi_lamp_count, 0, 1.0, 0.0});
// clang-format on

ELEMENT_LIST omi_elements[] = {&omi_panel.header, nullptr};

} // namespace

// No click areas: the parent carries the help id over the whole gauge.
GAUGEHDR omi_lights_gauge = heli_gauge<omi_elements>("OMI Lights", omi_width_mm, help_only_mouse<omi_help_id>);

} // namespace heli
