// The records of Airspeed and Vertical_Speed, linked directly: each gauge's
// header, its chain of dial, needle and cover as the instrument's table
// gives them, the needle's own failure list and callback, and the phase
// routines over the gauge's own root.
#include <gtest/gtest.h>

#include <vector>

#include "heli/flight/air_data.h"
#include "tests/heli/heli_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/gauge_chain.h"

namespace {

using namespace heli_test;
using test_support::chain_element;

struct DialRecords {
    GAUGEHDR*       gauge;
    const char*     name;
    uint32_t        width_mm;
    NeedleDialChain chain;
    NEEDLE_CALLBACK callback;
    int32_t         help_id;
};

// clang-format off
const DialRecords dials[] = {
//   gauge                        name              width   dial  needle cover  pivot       offset     failures (freeze)  token   callback                         help
    {&heli::airspeed_gauge,       "Airspeed",       40,    { 110,  120,   130,  {151, 151}, {15, 120}, {{ 6, 1}, {3, 1}}, 61},   heli::airspeed_needle_cb,       43778},
    {&heli::vertical_speed_gauge, "Vertical_Speed", 83,    {1060, 1070,  1080,  {154, 152}, {35,  10}, {{19, 1}, {3, 1}}, 65},   heli::vertical_speed_needle_cb, 43894},
};
// clang-format on

TEST(air_data_records, airspeed_and_vertical_speed_read_as_their_tables)
{
    for (const DialRecords& r : dials) {
        SCOPED_TRACE(r.name);
        expect_heli_header(*r.gauge, r.name, r.width_mm);
        const ELEMENT_NEEDLE* needle = expect_needle_dial_chain(*r.gauge, r.chain);
        if (needle != nullptr) {
            EXPECT_EQ(needle->update_cb, r.callback);
        }
        expect_no_clicks(*r.gauge, r.help_id);
    }
}

// Each needle has a list of its own: the host points the records' state
// fields at the failures, so two gauges must not share one list, nor share
// one with the engine gauges.
TEST(air_data_records, each_needle_has_a_failure_list_of_its_own)
{
    const auto failures_of = [](const GAUGEHDR& g) {
        return reinterpret_cast<const ELEMENT_NEEDLE*>(chain_element(g, 1))->header.failures;
    };
    const FAILURE_RECORD* airspeed       = failures_of(heli::airspeed_gauge);
    const FAILURE_RECORD* vertical_speed = failures_of(heli::vertical_speed_gauge);
    EXPECT_NE(airspeed, vertical_speed);
    for (const FAILURE_RECORD* shared : {heli::fail_list_a, heli::fail_list_b, heli::fail_list_c, heli::fail_list_d}) {
        EXPECT_NE(airspeed, shared);
        EXPECT_NE(vertical_speed, shared);
    }
}

TEST(air_data_records, every_phase_routine_passes_its_own_gauges_root_and_its_argument)
{
    test_support::FakeHost host;
    for (const DialRecords& r : dials) {
        SCOPED_TRACE(r.name);
        expect_phases_over_own_root(*r.gauge, host);
    }
}

} // namespace
