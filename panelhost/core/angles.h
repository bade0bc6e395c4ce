// angles.h - how element values become what is drawn: needle angles,
// icon pictures and moving-image fractions. Shared by the probe's JSON and
// the renderer so that both say the same.
#pragma once

#include "panelhost/core/boundary.h"

namespace panelhost {

// Degrees clockwise as drawn. Without a nonlinearity table the value itself;
// with one, the direction from the pivot (the element position) towards the
// dial point interpolated by angle between the two entries whose values
// enclose the value, held at the end entries outside the table. The table
// is read to its count, but never beyond max_nonlinearity_entries
// (elements.h): the host cannot tell where a module's table ends.
double needle_angle(const ELEMENT_NEEDLE& needle, double value);

// A needle's maximum speed in degrees per update pass: its
// max_degrees_per_tick where that is a positive finite number; 0, no limit,
// for 0 and for anything else (a negative or non-finite speed limits nothing).
double needle_speed_limit(const ELEMENT_NEEDLE& needle);

// Policy: the drawn angle moves toward the target by at most `limit`
// degrees (0: no limit); where either angle is not finite it goes to the target.
double needle_step(double drawn, double target, double limit);

// The picture an icon shows for a value: the value truncated toward zero
// picks picture n; -1 (none) for anything outside the pictures, except that a
// one-picture icon also shows its picture for 1.
int icon_picture(const ELEMENT_ICON& icon, double value);

// (v - min) / (max - min) held to [0, 1]; 0 when min = max or v is not a number.
double moving_image_fraction(double value, double min, double max);

} // namespace panelhost
