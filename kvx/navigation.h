// navigation.h - the aircraft's position, the distance and magnetic course
// between two positions, and the ground track, for KVX.
//
// Positions in "formula form": latitude phi and longitude lambda in radians,
// phi positive north and lambda positive WEST. The simulator gives its
// longitude positive east, so the aircraft's is negated on the way in; the
// reporting-point file already holds longitudes positive west.
//
// The variable reads go through the host's service table in ImportTable.
#pragma once

#include <cstdint>

namespace kvx {

constexpr double degrees_to_radians = 0.017453292519943295; // pi / 180

// Simulator variables, read afresh on every call.
double  read_latitude();           // degrees, positive north
double  read_longitude();          // degrees, positive east as the simulator gives it
int32_t read_clock_second();       // 0..59
double  read_magnetic_variation(); // radians; true course less variation is magnetic

// Great-circle distance in nautical miles (haversine form). Any finite
// input gives a number: rounding that would take the arcsine out of its
// domain is held at its edge.
double great_circle_distance_nm(double lat1, double lon1, double lat2, double lon2);

// The magnetic rhumb-line course from position 1 to position 2 in whole
// degrees, 1..360 (due north is 360, never 0), the shorter way round in
// longitude. Reads the magnetic variation. Where the course is not a finite
// number (a latitude beyond the pole, a variation that is none) the result
// is 360.
int32_t rhumb_bearing_deg(double lat1, double lon1, double lat2, double lon2);

// The magnetic course flown over the last simulator second: 0 when the
// aircraft has not moved between the last two samples, else 1..360. A new
// sample is taken on the first call in each new clock second.
int32_t ground_track_deg();

// Clears the sample history: the next samples are compared with 0, 0.
void reset_ground_track();

} // namespace kvx
