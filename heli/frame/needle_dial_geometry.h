// needle_dial_geometry.h - the row of numbers that makes a needle dial of
// QR410_Instruments: one dial, one needle, one cover, the variable that
// moves the needle and the scale it turns on.
//
// The eight engine and systems gauges (heli/engine/engine_geometry.h) and
// the airspeed and vertical speed indicators (heli/flight/air_data_geometry.h)
// are rows of this type. The gauges build their records and needle angles
// from the rows (heli/frame/needle_dial.h), and the artwork draws the dials
// from the same numbers, so every mark stands where the needle points for
// its reading.
//
// Angles are needle angles: degrees clockwise from the needle bitmap as
// drawn. A needle drawn pointing up shows 0 straight up; one drawn pointing
// to the left of its pivot shows 0 to the left and 90 straight up; one
// drawn pointing right shows 0 at 3 o'clock and 180 at 9 o'clock.
#pragma once

#include <optional>

#include "host/gauges.h"

namespace heli {

// Which way a needle bitmap points from its pivot as drawn.
enum class points { up, left, right };

// The screen bearing of a needle as drawn, in degrees clockwise from
// straight up; the needle at angle a points along bearing drawn + a.
constexpr double drawn_bearing(points p)
{
    switch (p) {
    case points::up: return 0.0;
    case points::left: return -90.0;
    case points::right: return 90.0;
    }
    return 0.0;
}

// A reading held to [low, high] and turned into an angle: base at low,
// slope degrees per unit of the reading.
struct angle_map {
    double low, high, base, slope;
};

// The needle angle of a reading within the scale: the unclamped map, which
// the dial marks are placed by.
constexpr double angle_at(const angle_map& m, double reading) { return (reading - m.low) * m.slope + m.base; }

// The failure list of a needle: shared list a or c of the module frame, or
// a list of the gauge's own with the row's two records (then the end record).
struct needle_failures {
    enum class list { a, c, own } which;
    struct record {
        int32_t key, action;
    } own[2];
};

// The shared lists, by the frame's names (heli/frame/frame.h).
inline constexpr needle_failures list_a{needle_failures::list::a, {}};
inline constexpr needle_failures list_c{needle_failures::list::c, {}};

// One needle dial. The reading is the needle's source value times `scale`
// (one multiplication); the needle's target is `map` of the reading held to
// the scale, or `on_failure` while the first failure of its list is active.
struct needle_dial {
    // clang-format off
    const char*           name;
    uint32_t              width_mm;
    int32_t               dial_id, needle_id, cover_id;
    PIXSIZE               dial_size, needle_size;   // the cover has the dial's size
    PIXPOINT              pivot, needle_pivot;      // on the dial, in the needle bitmap
    points                needle_points;
    needle_failures       failures;
    int32_t               help_id;                  // over the whole gauge, which takes no clicks
    int32_t               token;
    double                scale;                    // reading = source value x scale
    angle_map             map;
    std::optional<double> on_failure;               // the target while the list's first failure is active
    // clang-format on
};

// Short names for the tables' columns.
namespace needle_dial_columns {
inline constexpr points         up = points::up, left = points::left, right = points::right;
inline constexpr std::nullopt_t none = std::nullopt; // no failure target of its own
} // namespace needle_dial_columns

} // namespace heli
