// The frame that the helicopter's gauges share: the four shared failure
// lists as the module defines them, and the two numeric helpers of the
// needle callbacks, the clamped linear map and the needle lag.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "heli/frame/frame.h"

namespace {

using heli::clamped_linear_map;
using heli::needle_lag;

struct MapCase {
    const char* what;
    double      value, base, slope, low, high;
    double      expected;
};

TEST(clamped_linear_map, holds_values_at_and_beyond_a_bound_to_that_bounds_output)
{
    // clang-format off
    const MapCase cases[] = {
        // the margin needle: -20 at -12.9412, 8.5 a unit, up to 7
        {"at low",             -12.9412, -20, 8.5,                -12.9412, 7,   -20},
        {"below low",          -20,      -20, 8.5,                -12.9412, 7,   -20},
        {"far below low",      -1e300,   -20, 8.5,                -12.9412, 7,   -20},
        {"between",            3,        -20, 8.5,                -12.9412, 7,   115.5002},
        {"zero",               0,        -20, 8.5,                -12.9412, 7,   90.0002},
        {"at high",            7,        -20, 8.5,                -12.9412, 7,   149.5002},
        {"above high",         10,       -20, 8.5,                -12.9412, 7,   149.5002},
        {"infinitely high",    INFINITY, -20, 8.5,                -12.9412, 7,   149.5002},
        // the torque needle: -25 at 0 %, 25/13 a percent, up to 130 %
        {"torque 100 %",       100,      -25, 1.9230769230769231, 0,        130, 167.30769230769232},
        {"torque at high",     130,      -25, 1.9230769230769231, 0,        130, 225},
        {"torque above high",  1e6,      -25, 1.9230769230769231, 0,        130, 225},
        {"torque below low",   -5,       -25, 1.9230769230769231, 0,        130, -25},
        // crossed bounds: the low bound is applied last and wins
        {"crossed bounds",     5,        0,   1,                  1,        -1,  0},
    };
    // clang-format on
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(clamped_linear_map(c.value, c.base, c.slope, c.low, c.high), c.expected, 1e-9);
    }
}

TEST(clamped_linear_map, equal_bounds_map_every_value_without_a_clamp)
{
    // clang-format off
    // b + (v - k) x s with b = 10, s = 2, k = 5
    const MapCase cases[] = {
        {"at the bound",     5,     10, 2, 5, 5, 10},
        {"above",            105,   10, 2, 5, 5, 210},
        {"below",            -95,   10, 2, 5, 5, -190},
        {"far above",        1e300, 10, 2, 5, 5, 2e300},
    };
    // clang-format on
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(clamped_linear_map(c.value, c.base, c.slope, c.low, c.high), c.expected);
    }
}

TEST(needle_lag, closes_a_fifth_of_the_remaining_step_on_every_call)
{
    struct Case {
        double target;
        double outputs[3]; // 0.2, 0.36 and 0.488 of the target
    };
    const Case cases[] = {
        {100, {20, 36, 48.8}},
        {-50, {-10, -18, -24.4}},
        {90.0002, {18.00004, 32.400072, 43.9200976}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        double state = 0.0;
        for (double expected : c.outputs) {
            const double out = needle_lag(state, c.target);
            EXPECT_NEAR(out, expected, 1e-9);
            EXPECT_DOUBLE_EQ(state, out); // the state is what the needle shows
        }
    }
}

TEST(needle_lag, starts_from_its_state_not_from_zero)
{
    double state = 50.0;
    EXPECT_NEAR(needle_lag(state, 0.0), 40.0, 1e-12);
    EXPECT_NEAR(needle_lag(state, 100.0), 52.0, 1e-12);
}

TEST(needle_lag, a_target_that_is_not_a_finite_number_holds_the_needle_and_its_state)
{
    // One bad reading must not leave the needle lost: the next sound one
    // moves it on from where it stood.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double target : bad) {
        double state = 50.0;
        EXPECT_EQ(needle_lag(state, target), 50.0) << target;
        EXPECT_EQ(state, 50.0) << target;
        EXPECT_NEAR(needle_lag(state, 100.0), 60.0, 1e-12) << target;
    }
}

TEST(needle_lag, two_instances_sharing_one_state_each_advance_it_once)
{
    // Two gauges of one kind on a panel, one lag state: the second one's
    // first call already sees the first one's step.
    double       shared          = 0.0;
    const double first_instance  = needle_lag(shared, 100.0);
    const double second_instance = needle_lag(shared, 100.0);
    const double first_again     = needle_lag(shared, 100.0);
    EXPECT_NEAR(first_instance, 20.0, 1e-12);
    EXPECT_NEAR(second_instance, 36.0, 1e-12);
    EXPECT_NEAR(first_again, 48.8, 1e-12);
}

// Each list's records, (key, action) in order, through its end record: the
// host reads a list up to key 0, so a record lost, moved or misnumbered
// changes what the panel shows when the supply fails.
TEST(shared_failure_lists, hold_their_records_in_order_and_end_with_key_0)
{
    using Records = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char*           name;
        const FAILURE_RECORD* list;
        Records               records;
    };
    // Actions: 0 none, 2 zero, 3 no draw.
    const Case cases[] = {
        {"fail_list_a", heli::fail_list_a, {{20, 2}}},
        {"fail_list_b", heli::fail_list_b, {{20, 3}}},
        {"fail_list_c", heli::fail_list_c, {{20, 2}, {2, 0}}},
        {"fail_list_d", heli::fail_list_d, {{20, 3}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records     read;
        std::size_t i = 0;
        for (; i < 8 && c.list[i].key != 0; ++i) read.emplace_back(c.list[i].key, c.list[i].action);
        EXPECT_EQ(read, c.records);
        ASSERT_LT(i, 8u) << "no end record";
        EXPECT_EQ(c.list[i].action, 0) << "the end record is all zero";
        EXPECT_EQ(c.list[i].active, nullptr) << "the host points the state fields when it installs a gauge";
    }
}

} // namespace
