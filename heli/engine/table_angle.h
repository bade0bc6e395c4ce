// table_angle.h - the angle that a calibration table gives a value: the
// module's piecewise-linear interpolation over records in NONLINEARITY
// layout (a value and an angle in degrees each). The rotor tachometer's
// needles and the marks on its dial both come from it.
#pragma once

#include "host/gauges.h"

namespace heli {

// Straight lines between the records, the end segments extrapolated, not
// clamped. `table` holds `count` (at least 2) records whose values run in
// one direction. A value equal to a record's value gives that record's angle;
// inside the table the first segment that encloses the value, ends included,
// is used; at or beyond an end, the segment at the end nearer to the value.
//
// Which end is nearer is told by the side of the table's middle the value
// lies on: the same answer as comparing the two distances, and still the
// right one for a value so far out that both distances round alike.
//
// The value, each product that is compared and each term of the result are
// taken as stored doubles (frame.h): a term that overflows in memory makes
// the result not a number in every build, which holds the needle.
inline double table_angle(double value, const NONLINEARITY* table, int32_t count)
{
    const double        x           = stored_double(value);
    const NONLINEARITY& first       = table[0];
    const NONLINEARITY& last        = table[count - 1];
    const double        middle      = (first.value + last.value) / 2;
    const bool          nearer_last = first.value < last.value ? x >= middle : x <= middle;
    const auto          side = [x](const NONLINEARITY& a, const NONLINEARITY& b) { // < 0 strictly between a and b
        return stored_double((x - a.value) * (x - b.value));
    };
    int32_t i = 0;
    if (side(first, last) < 0.0) {
        while (i < count - 2 && side(table[i], table[i + 1]) > 0.0) ++i;
    } else if (nearer_last) {
        i = count - 2;
    }
    const NONLINEARITY& a      = table[i];
    const NONLINEARITY& b      = table[i + 1];
    const double        from_b = stored_double((x - b.value) * a.degrees);
    const double        from_a = stored_double((a.value - x) * b.degrees);
    return stored_double(stored_double(from_b + from_a) / (a.value - b.value));
}

} // namespace heli
