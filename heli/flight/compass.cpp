// compass.cpp - the Compass: a strip of headings that slides behind a
// window under a lubber line, as the card of a magnetic compass does.
//
// Chain, root first: dial, heading strip (moving image seen through its
// window, bitmap 1371), cover with the lubber line. No clicks.
#include "heli/flight/compass.h"

#include "heli/flight/attitude_geometry.h"

namespace heli {

using namespace compass;

namespace {

constexpr int32_t magnetic_heading_token = 83;
constexpr int32_t help_id                = 43895;

// clang-format off
// ---- failure list ---------------------------------------------------------------------
//                                key  action
FAILURE_RECORD strip_failures[] = {failure(12, FAILURE_ACTION_NONE),
                                   failures_end()};
// clang-format on

// ---- the chain --------------------------------------------------------------------------

extern ELEMENT_MOVING_IMAGE strip;
extern ELEMENT_STATIC_IMAGE cover;

ELEMENT_LIST to_strip[] = {&strip.header, nullptr};
ELEMENT_LIST to_cover[] = {&cover.header, nullptr};

// clang-format off
//                                     bitmap        position        image flags       failures        next
ELEMENT_STATIC_IMAGE dial  = static_image(dial_bitmap,  {0, 0},         round_dial_flags, nullptr,        to_strip);
ELEMENT_MOVING_IMAGE strip = moving_image(strip_bitmap, strip_position, needle_flags,     strip_failures, to_cover,
                                          //          token                   min        max        callback
                                          moving_axis{magnetic_heading_token, strip_min, strip_max, compass_strip_x_cb},
                                          moving_axis{0,                      0.0,       0.0,       compass_strip_y_cb});
ELEMENT_STATIC_IMAGE cover = static_image(cover_bitmap, {0, 0},         cover_flags,      nullptr,        nullptr);
// clang-format on

ELEMENT_LIST elements[] = {&dial.header, nullptr};

} // namespace

GAUGEHDR compass_gauge = heli_gauge<elements>("Compass", 118, help_only_mouse<help_id>);

// Headings outside 0 to 360, and a heading that is not a number, show north.
double GAUGE_CALL compass_strip_x_cb(ELEMENT_MOVING_IMAGE* element)
{
    const double heading = var_double(&element->source_x);
    const double r       = stored_double(strip_max - heading);
    if (r < strip_min || r > strip_max || r != r) return 0.0;
    return r;
}

double GAUGE_CALL compass_strip_y_cb(ELEMENT_MOVING_IMAGE* element)
{
    (void)element;
    return 1.0;
}

} // namespace heli
