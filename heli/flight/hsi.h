// hsi.h - the callbacks of the HSI and the two variable records through
// which they read the heading and the course.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// Module constants, never written: token 84 (heading) and token 854
// (selected course). A callback copies one into a record of its own, has
// the host fill the copy and takes the value from it.
extern const MODULE_VAR hsi_heading_var;
extern const MODULE_VAR hsi_course_var;

// The compass card: -heading, so that the heading comes to the top.
double GAUGE_CALL hsi_card_cb(ELEMENT_NEEDLE* element);

// Heading marker (token 855) and course pointer (token 854): the element's
// value less the heading, so that it points at its value on the card.
double GAUGE_CALL hsi_heading_relative_cb(ELEMENT_NEEDLE* element);

// The TO/FROM arrow (token 853: 0 none, -1 FROM, anything else TO): course
// less heading, turned half round for FROM; hidden while there is no
// indication.
double GAUGE_CALL hsi_to_from_cb(ELEMENT_NEEDLE* element);

// The deviation bar's turn: its angle value (the course) less the heading,
// the course pointer's turn.
double GAUGE_CALL hsi_deviation_bar_cb(ELEMENT_SPRITE* element);

// The NAV flag (token 851): -1 (out of view) for a valid signal, above 0.5;
// 1 (in view) otherwise.
double GAUGE_CALL hsi_nav_flag_cb(ELEMENT_ICON* element);

// A glideslope pointer: its vertical value, the deviation (token 850); the
// pointer is hidden while its horizontal value, the signal's validity
// (token 852), is below 0.5.
double GAUGE_CALL hsi_glideslope_cb(ELEMENT_SLIDER* element);

} // namespace heli
