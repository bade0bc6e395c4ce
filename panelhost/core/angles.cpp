// angles.cpp - needle angles, icon pictures and moving-image fractions.
#include "panelhost/core/angles.h"

#include <algorithm>
#include <cmath>

#include "panelhost/core/elements.h"

namespace panelhost {

namespace {

constexpr double degrees_per_radian = 180.0 / 3.14159265358979323846;

// Clockwise angle in degrees, on screen (y down), from the +x axis towards p.
double direction_deg(const PIXPOINT& pivot, const PIXPOINT& p)
{
    return std::atan2(double(p.y - pivot.y), double(p.x - pivot.x)) * degrees_per_radian;
}

// The same direction turned by less than half a turn: d in (-180, 180].
double shortest_turn(double d)
{
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

} // namespace

double needle_speed_limit(const ELEMENT_NEEDLE& needle)
{
    const double v = needle.max_degrees_per_tick;
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

double needle_step(double drawn, double target, double limit)
{
    if (limit <= 0.0 || !std::isfinite(drawn) || !std::isfinite(target)) return target;
    return std::clamp(target, drawn - limit, drawn + limit);
}

double needle_angle(const ELEMENT_NEEDLE& needle, double value)
{
    const int n = std::min(needle.nonlinearity_count, max_nonlinearity_entries);
    if (needle.nonlinearity == nullptr || n <= 0) return value;
    const NONLINEARITY* t     = needle.nonlinearity;
    const PIXPOINT      pivot = needle.header.position;
    if (n == 1 || std::isnan(value)) return direction_deg(pivot, t[0].point);

    // Walk the table accumulating the turn from entry to entry, so the
    // angle stays continuous along the scale.
    const bool ascending = t[n - 1].value >= t[0].value;
    auto       before    = [&](double a, double b) { return ascending ? a <= b : a >= b; };
    double     angle     = direction_deg(pivot, t[0].point);
    if (before(value, t[0].value)) return angle;
    for (int i = 0; i + 1 < n; ++i) {
        const double turn = shortest_turn(direction_deg(pivot, t[i + 1].point) - direction_deg(pivot, t[i].point));
        const double v0 = t[i].value, v1 = t[i + 1].value;
        if (before(value, v1)) {
            const double f = v1 == v0 ? 1.0 : (value - v0) / (v1 - v0);
            return angle + turn * f;
        }
        angle += turn;
    }
    return angle;
}

int icon_picture(const ELEMENT_ICON& icon, double value)
{
    const int count = icon.picture_count > 0 ? icon.picture_count : 1;
    const int n     = trunc_to_int32(value);
    if (count == 1) return (n == 0 || n == 1) ? 0 : -1;
    return (n >= 0 && n < count) ? n : -1;
}

double moving_image_fraction(double value, double min, double max)
{
    if (min == max || std::isnan(value)) return 0.0;
    const double f = (value - min) / (max - min);
    if (!(f > 0.0)) return 0.0;
    return f < 1.0 ? f : 1.0;
}

} // namespace panelhost
