// Position reads, distance, rhumb-line course and ground track, against a
// fake host that serves the simulator variables from a table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "host/gauges.h"
#include "kvx/navigation.h"
#include "tests/support/fake_host.h"

namespace {

// The simulator's variables, served by token through the tests' own host.
test_support::FakeHost     host;
// Aliases into the fake host, so a test sets a variable or inspects the read log without naming
// the host. Both refer to the one host shared by the tests here, so what one test writes stays
// until SetUp clears it.
std::map<int32_t, double>& simulator = host.values; // token -> value
std::vector<int32_t>&      reads     = host.reads;  // tokens in the order they were read

using namespace kvx;

// Radians per degree. The distance and bearing functions take radians, so the tables below stay in
// degrees and are multiplied by K at the call.
constexpr double K   = 0.017453292519943295;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class navigation : public ::testing::Test {
protected:
    // The ground track keeps its last samples and second inside the module, beyond the life of a
    // fixture object. Without the reset, a test's first track would be compared with the position
    // the previous test left behind.
    void SetUp() override
    {
        simulator.clear();
        reads.clear();
        reset_ground_track();
    }
};

// Token values for a position in degrees (longitude positive east, as the
// simulator gives it).
void set_aircraft(double lat_deg, double lon_east_deg)
{
    // A full circle of latitude is 40007000 units, so 50 degrees is stored as about 5556527.78.
    simulator[71] = lat_deg / 360.0 * 40007000.0;
    // A full circle of longitude is 2 to the 48th units, so 90 degrees is 70368744177664, which a
    // double holds exactly.
    simulator[72] = lon_east_deg / 360.0 * 281474976710656.0;
}

// One raw host value under its token, and what the matching read function must make of it.
struct ReadCase {
    int32_t token;
    double  value;
    double  expected;
};

TEST_F(navigation, variable_reads_scale_to_degrees_and_seconds)
{
    // clang-format off
    const std::vector<ReadCase> degrees = {
        {71, 0.0, 0.0},          {71, 10001750.0, 90.0},    {71, -10001750.0, -90.0},
        {71, 40007000.0, 360.0}, {71, 5556527.777777778, 50.0},
        {72, 0.0, 0.0},          {72, 70368744177664.0, 90.0}, {72, -140737488355328.0, -180.0},
        {72, 281474976710656.0, 360.0},
    };
    // clang-format on
    for (const auto& c : degrees) {
        simulator[c.token] = c.value;
        const double got   = c.token == 71 ? read_latitude() : read_longitude();
        EXPECT_NEAR(got, c.expected, 1e-12) << "token " << c.token << " value " << c.value;
    }
    // Exact where the factors are.
    simulator[72] = 70368744177664.0;
    // 2^46 units times 360 / 2^48 is 90 without any rounding, so plain equality is right here,
    // while latitude, whose scale is no power of two, gets a tolerance above.
    EXPECT_EQ(read_longitude(), 90.0);

    // Seconds are cut toward zero: 59.9 gives 59 and -1.5 gives -1. NaN becomes 0 and 1e12 is held
    // at INT32_MAX, since converting either straight to int32_t would be undefined in C++.
    const std::vector<ReadCase> seconds = {{5, 7.0, 7},   {5, 59.9, 59}, {5, 0.4, 0},
                                           {5, -1.5, -1}, {5, nan, 0},   {5, 1e12, INT32_MAX}};
    for (const auto& c : seconds) {
        simulator[5] = c.value;
        EXPECT_EQ(read_clock_second(), int32_t(c.expected)) << c.value;
    }
    // The variation comes through unscaled and with its sign, already in radians.
    simulator[830] = -0.0523;
    EXPECT_EQ(read_magnetic_variation(), -0.0523);
}

TEST_F(navigation, every_read_goes_to_the_host_afresh)
{
    simulator[71] = 10001750.0;
    EXPECT_NEAR(read_latitude(), 90.0, 1e-12);
    simulator[71] = -10001750.0;
    EXPECT_NEAR(read_latitude(), -90.0, 1e-12);
    // Two entries for token 71 show that the second call went to the host again instead of reusing
    // the first result.
    EXPECT_EQ(reads, (std::vector<int32_t>{71, 71}));
}

struct DistanceCase {
    const char* label;
    double      lat1, lon1, lat2, lon2; // degrees, longitude positive west
    double      nm;
    double      tolerance;
};

// The meridian case is 0.2 degrees of longitude at latitude 50: 0.2 * 60 * cos 50 = 7.713 NM. In
// the marker case, latitude 200 runs over the pole to -20 and turns the longitude by 180, from 200
// to 380, which is 20, hence distance 0.
TEST_F(navigation, great_circle_distance_in_nautical_miles)
{
    const std::vector<DistanceCase> cases = {
        {"one degree of latitude is 60 NM", 50, 8, 51, 8, 60.0, 1e-9},
        {"one degree along the equator is 60 NM", 0, -1, 0, 0, 60.0, 1e-9},
        {"across the 180 degree meridian the short way", 50, -179.9, 50, 179.9, 7.713, 0.001},
        {"1.65 degrees of latitude", 1.65, 0, 0, 0, 99.0, 1e-9},
        {"a position to itself", 50.1, -8.6, 50.1, -8.6, 0.0, 0.0},
        {"pole to pole", 90, 0, -90, 0, 10800.0, 1e-6},
        {"antipodes", 50, 8, -50, -172, 10800.0, 1e-6},
        {"the 200.0 marker is a position beyond the pole", 200, 200, -20, 20, 0.0, 1e-6},
    };
    for (const auto& c : cases) {
        const double d = great_circle_distance_nm(c.lat1 * K, c.lon1 * K, c.lat2 * K, c.lon2 * K);
        EXPECT_NEAR(d, c.nm, c.tolerance) << c.label;
    }
}

TEST_F(navigation, rounding_past_the_arcsine_domain_still_gives_a_number)
{
    // The antipodes of every point of a small grid: the haversine sum rounds
    // to 1 or just above.
    for (double lat = -89.0; lat <= 89.0; lat += 7.3) {
        for (double lon = -179.0; lon <= 179.0; lon += 11.9) {
            // The antipode has the negated latitude and the longitude half a turn on, so the
            // expected distance is half the circumference, 180 * 60 = 10800 NM.
            const double d = great_circle_distance_nm(lat * K, lon * K, -lat * K, (lon + 180.0) * K);
            EXPECT_FALSE(std::isnan(d)) << lat << " " << lon;
            EXPECT_NEAR(d, 10800.0, 1e-3) << lat << " " << lon; // the arcsine is steep at 1
        }
    }
}

struct BearingCase {
    const char* label;
    double      lat1, lon1, lat2, lon2; // degrees, longitude positive west
    double      variation;              // radians
    int32_t     bearing;
};

// Variation is subtracted before rounding: 0.1 rad is 5.73 degrees, so course 90 becomes 84.27 and
// reads 84, while -0.1 gives 95.73 and reads 96. A result of 0 is shown as 360. Coinciding
// positions, a latitude past the pole and a variation that is not finite give 360 too.
TEST_F(navigation, rhumb_bearing_is_magnetic_in_whole_degrees_1_to_360)
{
    const std::vector<BearingCase> cases = {
        {"due north is 360, never 0", 50, -8, 51, -8, 0.0, 360},
        {"due east", 50, -8, 50, -9, 0.0, 90},
        {"due south", 51, -8, 50, -8, 0.0, 180},
        {"due west", 50, -9, 50, -8, 0.0, 270},
        {"east across the 180 degree meridian", 50, -179.9, 50, 179.9, 0.0, 90},
        {"west across the 180 degree meridian", 50, 179.9, 50, -179.9, 0.0, 270},
        {"north-east along the rhumb line", 0, 0, 50, -8, 0.0, 8},
        {"-0.5 degrees after the variation rounds up to 360", 50, -8, 51, -8, 0.5 * K, 360},
        {"-0.6 degrees after the variation is 359", 50, -8, 51, -8, 0.6 * K, 359},
        {"0.1 rad of variation on a course due east", 0, 0.01, 0, 0, 0.1, 84},
        {"westerly variation adds", 50, -8, 50, -9, -0.1, 96},
        {"coinciding positions", 50, -8, 50, -8, 0.0, 360},
        {"a latitude beyond the pole", 200, 200, 50, -8, 0.0, 360},
        {"variation that is not a number", 50, -8, 50, -9, nan, 360},
        {"infinite variation", 50, -8, 50, -9, -inf, 360},
        {"variation of many turns", 50, -8, 50, -9, -40.0 * 2 * M_PI, 90},
    };
    for (const auto& c : cases) {
        simulator[830] = c.variation;
        EXPECT_EQ(rhumb_bearing_deg(c.lat1 * K, c.lon1 * K, c.lat2 * K, c.lon2 * K), c.bearing) << c.label;
    }
}

TEST_F(navigation, bearing_stays_within_1_to_360_for_any_variation)
{
    // The large values lie beyond the 32-bit range (3.0e9) and the 64-bit range (9.3e18), so a
    // bearing converted to an integer before being brought into one turn would overflow.
    const double variations[] = {1e300, -1e300, 9.3e18, -9.3e18, 3.0e9, -3.0e9, 1e-300, inf};
    for (double v : variations) {
        simulator[830]  = v;
        const int32_t b = rhumb_bearing_deg(50 * K, -8 * K, 50 * K, -9 * K);
        EXPECT_TRUE(b >= 1 && b <= 360) << v << " gives " << b;
    }
}

TEST_F(navigation, bearing_reads_the_variation_on_every_call)
{
    simulator[830] = 0.0;
    EXPECT_EQ(rhumb_bearing_deg(50 * K, -8 * K, 50 * K, -9 * K), 90);
    simulator[830] = 10.0 * K;
    // Ten degrees of positive variation take the course from 90 to 80, so a variation remembered
    // from the first call would show up here.
    EXPECT_EQ(rhumb_bearing_deg(50 * K, -8 * K, 50 * K, -9 * K), 80);
    EXPECT_EQ(reads, (std::vector<int32_t>{830, 830}));
}

TEST_F(navigation, distance_and_course_invariants_over_a_grid)
{
    simulator[830]      = 0.0;
    const double lats[] = {-60.0, -12.5, 0.0, 0.3, 33.3, 50.0, 71.0};
    // The pair -179.5 and 179.5 crosses the 180 degree meridian. No two of these longitudes are
    // exactly 180 degrees apart, where neither way round would be the shorter one.
    const double lons[] = {-179.5, -90.0, -8.6, 0.0, 0.2, 45.0, 179.5};
    for (double lat1 : lats)
        for (double lon1 : lons)
            for (double lat2 : lats)
                for (double lon2 : lons) {
                    const double a1 = lat1 * K, o1 = lon1 * K, a2 = lat2 * K, o2 = lon2 * K;
                    const double there = great_circle_distance_nm(a1, o1, a2, o2);
                    const double back  = great_circle_distance_nm(a2, o2, a1, o1);
                    EXPECT_NEAR(there, back, 1e-9);
                    EXPECT_GE(there, 0.0);
                    EXPECT_LE(there, 10800.0 + 1e-9);
                    const int32_t out = rhumb_bearing_deg(a1, o1, a2, o2);
                    EXPECT_GE(out, 1);
                    EXPECT_LE(out, 360);
                    // Coinciding positions give 360 in both directions, so the test for opposite
                    // courses cannot hold for them.
                    if (lat1 == lat2 && lon1 == lon2) continue;
                    // The way back is the opposite course, to within the rounding.
                    const int32_t in         = rhumb_bearing_deg(a2, o2, a1, o1);
                    // The remainder of a negative number is negative in C++, so a turn is added
                    // before the second remainder: in 90 and out 270 give -180, then 180. Each
                    // course is rounded by itself, which can move the difference one degree either
                    // way.
                    const int32_t difference = ((in - out) % 360 + 360) % 360;
                    EXPECT_TRUE(difference >= 179 && difference <= 181)
                        << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2 << ": " << out << " and " << in;
                }
}

struct TrackStep {
    const char* label;
    double      second;
    double      lat_deg, lon_east_deg;
    double      variation;
    int32_t     track;
};

// The rows form one flight and depend on their order, because each is compared with the samples
// the earlier rows left. Row 3 gives 0 only because the 50.5 of row 2 was never sampled. Likewise
// the 60.0, 9.0 of the paused clock is ignored, so the next row is seen flying west from 8.02 to
// 8.0.
TEST_F(navigation, ground_track_compares_samples_one_second_apart)
{
    const std::vector<TrackStep> steps = {
        {"the first sample is compared with 0, 0", 1, 50.0, 8.0, 0.0, 8},
        {"the same second takes no new sample", 1, 50.5, 8.0, 0.0, 8},
        {"standing still over a second", 2, 50.0, 8.0, 0.0, 0},
        {"flying due north", 3, 50.01, 8.0, 0.0, 360},
        {"flying east", 4, 50.01, 8.02, 0.0, 90},
        {"the variation is read while the samples stay", 4, 50.01, 8.02, 0.1, 84},
        {"a paused clock keeps the track", 4, 60.0, 9.0, 0.0, 90},
        {"flying west", 5, 50.01, 8.0, 0.0, 270},
        {"across the minute", 0, 50.0, 8.0, 0.0, 180},
        {"any change of the second takes a sample", 30, 50.0, 8.0, 0.0, 0},
    };
    for (const auto& s : steps) {
        simulator[5] = s.second;
        set_aircraft(s.lat_deg, s.lon_east_deg);
        simulator[830] = s.variation;
        EXPECT_EQ(ground_track_deg(), s.track) << s.label;
    }
}

TEST_F(navigation, ground_track_reads_the_position_only_when_the_second_changes)
{
    simulator[5] = 1;
    set_aircraft(50.0, 8.0);
    ground_track_deg();
    reads.clear();
    ground_track_deg(); // same second, samples differ from 0, 0
    // Within the same second the stored samples serve again, so neither 71 nor 72 is read, but the
    // variation still is.
    EXPECT_EQ(reads, (std::vector<int32_t>{5, 830}));
    reads.clear();
    simulator[5] = 2;
    ground_track_deg(); // new second, standing still
    // Two equal samples give track 0 without a bearing being worked out, so the variation, 830, is
    // not read.
    EXPECT_EQ(reads, (std::vector<int32_t>{5, 71, 72}));
}

TEST_F(navigation, reset_returns_the_history_to_zero)
{
    simulator[5] = 7;
    set_aircraft(50.0, 8.0);
    EXPECT_EQ(ground_track_deg(), 8);
    simulator[5] = 8;
    // A new second at an unchanged position makes both samples equal, which gives 0, the value for
    // standing still, and not the 360 of due north.
    EXPECT_EQ(ground_track_deg(), 0);
    reset_ground_track();
    // Second 8 differs from the cleared second 0: from 0, 0 again.
    EXPECT_EQ(ground_track_deg(), 8);
}

TEST_F(navigation, odd_clock_values_are_defined)
{
    set_aircraft(50.0, 8.0);
    // 2147483648.0 and -2147483649.0 lie one step outside the int32_t range at either end.
    const double odd_seconds[] = {nan, inf, -inf, 1e300, -1e300, 2147483648.0, -2147483649.0, 60.0, -61.0};
    for (double s : odd_seconds) {
        simulator[5]    = s;
        const int32_t t = ground_track_deg();
        // Zero is allowed here, unlike for a bearing, because the aircraft never moves during the
        // loop.
        EXPECT_TRUE(t >= 0 && t <= 360) << s << " gives " << t;
    }
}

} // namespace
