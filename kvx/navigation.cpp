// navigation.cpp - position reads, distance, rhumb-line course and ground
// track. Every formula runs unguarded on its inputs except where the result
// would not be a number or an integer conversion would be undefined.
//
// Each named quantity of a formula, each sample and each result is a stored
// double (stored_double): on x87 a value left in an 80-bit register compares
// and rounds differently from the same value stored, and a course or a track
// must not depend on where the compiler kept it.
#include "kvx/navigation.h"

#include <cmath>

#include "host/gauges.h"
#include "host/records.h"

namespace kvx {

namespace {

using gauge_records::var;

// The variable records: only the token is set; each read works on a copy.
constexpr MODULE_VAR latitude_var           = var(71);
constexpr MODULE_VAR longitude_var          = var(72);
constexpr MODULE_VAR clock_second_var       = var(5);
constexpr MODULE_VAR magnetic_variation_var = var(830);

constexpr long double latitude_units_per_turn_inverse = 1.0L / 40007000.0L; // 40,007,000 units make 360 degrees
// clang-format off
constexpr float       longitude_turn_fraction         = 0x1p-48f;           // 2^48 make 360 degrees
constexpr float       degrees_per_turn                = 360.0f;
constexpr double      nm_per_haversine_radian         = 6875.493541569879;  // 21600 / pi
constexpr double      two_pi                          = 6.283185307179586;
constexpr float       half_turn_degrees               = 180.0f;
constexpr long double pi_inverse                      = 0.31830988618379068395L;

// Ground-track history, radians in formula form.
double  track_prev_lat = 0.0;
double  track_prev_lon = 0.0;
double  track_cur_lat  = 0.0;
double  track_cur_lon  = 0.0;
int32_t track_second   = 0;
// clang-format on

double read_var(const MODULE_VAR& record)
{
    MODULE_VAR var = record;
    lookup_var(&var);
    return var_double(&var);
}

// x reduced into [0, 2 pi) by the floored modulus.
double reduce_turn(double x)
{
    const double turns = stored_double(x / two_pi);
    return stored_double(x - two_pi * std::floor(turns));
}

} // namespace

double read_latitude()
{
    return stored_double(static_cast<double>(read_var(latitude_var) * latitude_units_per_turn_inverse * 360.0L));
}

double read_longitude() { return stored_double(read_var(longitude_var) * longitude_turn_fraction * degrees_per_turn); }

int32_t read_clock_second() { return trunc_to_int32(read_var(clock_second_var)); }

double read_magnetic_variation() { return read_var(magnetic_variation_var); }

double great_circle_distance_nm(double lat1, double lon1, double lat2, double lon2)
{
    const double a = stored_double(std::pow(std::sin((lat1 - lat2) * 0.5), 2.0));
    const double b = stored_double(std::cos(lat2) * std::cos(lat1) * std::pow(std::sin((lon1 - lon2) * 0.5), 2.0));
    double       h = stored_double(a + b);
    if (h > 1.0) h = 1.0; // antipodal positions, by rounding
    if (h < 0.0) h = 0.0;
    return stored_double(std::asin(std::sqrt(h)) * nm_per_haversine_radian);
}

int32_t rhumb_bearing_deg(double lat1, double lon1, double lat2, double lon2)
{
    const double west     = reduce_turn(lon2 - lon1);
    const double east     = reduce_turn(lon1 - lon2);
    const double mercator = stored_double(std::log((1.0 + std::sin(lat2)) / std::cos(lat2)) -
                                          std::log((1.0 + std::sin(lat1)) / std::cos(lat1)));
    const double course   = stored_double(west < east ? std::atan2(-west, mercator) : std::atan2(east, mercator));

    // The magnetic course times 180 is a double, the division by pi is in
    // extended precision.
    const double magnetic_half_turns =
        stored_double(stored_double(course - read_magnetic_variation()) * half_turn_degrees);
    const long double degrees = magnetic_half_turns * pi_inverse;
    // A course that is not a finite number gives 0 and so 360; one beyond the
    // 64-bit range is held at its ends.
    const double rounded = stored_double(static_cast<double>(std::floor(degrees + 0.5L)));
    int64_t      n       = std::isfinite(rounded) ? trunc_to_int64(rounded) : 0;
    n                    = (n % 360 + 360) % 360;
    if (n <= 0) n += 360;
    return static_cast<int32_t>(n);
}

int32_t ground_track_deg()
{
    const int32_t second  = read_clock_second();
    const int64_t elapsed = (int64_t{second} - int64_t{track_second} + 60) % 60;
    if (elapsed >= 1) {
        track_prev_lat = track_cur_lat;
        track_prev_lon = track_cur_lon;
        track_cur_lat  = stored_double(read_latitude() * degrees_to_radians);
        track_cur_lon  = stored_double(read_longitude() * -degrees_to_radians);
        track_second   = second;
    }
    // Not moved: the same readings give the same stored samples.
    if (track_prev_lat == track_cur_lat && track_prev_lon == track_cur_lon) return 0;
    return rhumb_bearing_deg(track_prev_lat, track_prev_lon, track_cur_lat, track_cur_lon);
}

void reset_ground_track()
{
    track_prev_lat = 0.0;
    track_prev_lon = 0.0;
    track_cur_lat  = 0.0;
    track_cur_lon  = 0.0;
    track_second   = 0;
}

} // namespace kvx
