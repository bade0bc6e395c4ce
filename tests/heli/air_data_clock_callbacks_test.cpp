// The callbacks of Airspeed, Vertical_Speed and the clock's readout linked
// directly, for what the panel host cannot show: two records of one gauge
// advancing one lag state, a reading that is not a number meeting the lag,
// and the readout's text in host buffers of any size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "heli/flight/air_data.h"
#include "heli/flight/clock.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The element after the dial: the needle of Airspeed and Vertical_Speed,
// the readout of Clock.
ELEMENT_HEADER* second_element(const GAUGEHDR& gauge) { return gauge.elements[0]->next_element[0]; }

struct SmoothedNeedle {
    const char* gauge;
    GAUGEHDR*   header;
    double*     lag;
};

const SmoothedNeedle smoothed[] = {
    {"Airspeed", &heli::airspeed_gauge, &heli::airspeed_lag},
    {"Vertical_Speed", &heli::vertical_speed_gauge, &heli::vertical_speed_lag},
};

double update(ELEMENT_NEEDLE& needle, double reading)
{
    needle.source_var.var_value.n = reading;
    return needle.update_cb(&needle);
}

// Every instance of a gauge on the panel runs the same callback on its own
// copy of the values: one lag state serves them all, each call advancing it.
TEST(air_data_clock_callbacks, two_instances_of_a_gauge_advance_one_lag_state)
{
    struct Case {
        double reading;
        double outputs[3]; // first instance, second, first again
    };
    const Case cases[] = {{0.0, {3.0, 5.4, 7.32}}, {0.0, {36.0, 64.8, 87.84}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(smoothed[i].gauge);
        *smoothed[i].lag      = 0.0;
        ELEMENT_NEEDLE first  = *reinterpret_cast<ELEMENT_NEEDLE*>(second_element(*smoothed[i].header));
        ELEMENT_NEEDLE second = first;
        EXPECT_NEAR(update(first, cases[i].reading), cases[i].outputs[0], 1e-12);
        EXPECT_NEAR(update(second, cases[i].reading), cases[i].outputs[1], 1e-12);
        EXPECT_NEAR(update(first, cases[i].reading), cases[i].outputs[2], 1e-12);
    }
}

// Fed to the lag, a reading that is not a number would stay in its state
// for good; the needle holds instead and the next number moves it on.
TEST(air_data_clock_callbacks, a_reading_that_is_not_a_number_holds_the_needle_and_the_next_number_moves_it_on)
{
    struct Case {
        double reading;
        double before, held, after;
    };
    const Case cases[] = {{100.0, 33.8, 33.8, 60.84}, {0.0, 36.0, 36.0, 64.8}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(smoothed[i].gauge);
        *smoothed[i].lag      = 0.0;
        ELEMENT_NEEDLE needle = *reinterpret_cast<ELEMENT_NEEDLE*>(second_element(*smoothed[i].header));
        EXPECT_NEAR(update(needle, cases[i].reading), cases[i].before, 1e-12);
        EXPECT_NEAR(update(needle, nan), cases[i].held, 1e-12);
        EXPECT_NEAR(*smoothed[i].lag, cases[i].held, 1e-12);
        EXPECT_NEAR(update(needle, cases[i].reading), cases[i].after, 1e-12);
    }
}

// The readout writes at most the host buffer's capacity, NUL included,
// whatever the value, and nothing beyond it.
TEST(air_data_clock_callbacks, clock_readout_stays_within_the_host_buffer_for_any_value)
{
    struct Case {
        double      reading;
        uint32_t    capacity;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {118.3, 7, "118.30"},  {118.3, 6, "118.3"},  {118.3, 4, "118"},   {118.3, 1, ""},
        {-1.234, 7, " -1.23"}, {-1.234, 3, " -"},    {1e300, 7, "------"}, {1e300, 256, "------"},
        {1e300, 4, "---"},     {-1e300, 7, "------"}, {nan, 7, "------"},  {1000.0, 5, "----"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reading) + " into " + std::to_string(c.capacity));
        char storage[300];
        std::memset(storage, 'X', sizeof storage);
        ELEMENT_STRING readout            = *reinterpret_cast<ELEMENT_STRING*>(second_element(heli::clock_gauge));
        readout.string                    = storage;
        readout.string_size               = c.capacity;
        readout.source_var[0].var_value.n = c.reading;
        const double result               = readout.update_cb(&readout);
        EXPECT_STREQ(storage, c.text);
        for (std::size_t i = c.capacity; i < sizeof storage; ++i) ASSERT_EQ(storage[i], 'X') << "written at " << i;
        if (std::isnan(c.reading)) {
            EXPECT_TRUE(std::isnan(result));
        } else {
            EXPECT_EQ(result, c.reading); // the value, unchanged
        }
    }
}

TEST(air_data_clock_callbacks, clock_readout_without_a_host_buffer_writes_nothing_and_returns_the_value)
{
    ELEMENT_STRING readout            = *reinterpret_cast<ELEMENT_STRING*>(second_element(heli::clock_gauge));
    readout.string                    = nullptr;
    readout.string_size               = 0;
    readout.source_var[0].var_value.n = 5.5;
    EXPECT_EQ(readout.update_cb(&readout), 5.5);
}

} // namespace
