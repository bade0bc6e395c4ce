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
    GAUGEHDR* gauge;
    const char* name;
    uint32_t width_mm;
    int32_t dial, needle, cover;
    PIXPOINT pivot, offset;
    std::vector<FailureEntry> failures;
    int32_t token;
    NEEDLE_CALLBACK callback;
    int32_t help_id;
};

// clang-format off
const DialRecords dials[] = {
//   gauge                        name              width  dial  needle cover  pivot       offset     failures (freeze)  token  callback                         help
    {&heli::airspeed_gauge,       "Airspeed",       40,    110,  120,   130,   {151, 151}, {15, 120}, {{ 6, 1}, {3, 1}}, 61,    heli::airspeed_needle_cb,       43778},
    {&heli::vertical_speed_gauge, "Vertical_Speed", 83,   1060, 1070,  1080,   {154, 152}, {35,  10}, {{19, 1}, {3, 1}}, 65,    heli::vertical_speed_needle_cb, 43894},
};
// clang-format on

TEST(air_data_records, airspeed_and_vertical_speed_read_as_their_tables)
{
    for (const DialRecords& r : dials) {
        SCOPED_TRACE(r.name);
        expect_heli_header(*r.gauge, r.name, r.width_mm);
        const ELEMENT_HEADER* dial = chain_element(*r.gauge, 0);
        const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(chain_element(*r.gauge, 1));
        const ELEMENT_HEADER* cover = chain_element(*r.gauge, 2);
        ASSERT_NE(cover, nullptr);

        EXPECT_EQ(dial->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(dial->resource_id, r.dial);
        EXPECT_EQ(dial->position.x, 0);
        EXPECT_EQ(dial->position.y, 0);
        EXPECT_EQ(dial->image_flags, 0x4003u);
        EXPECT_EQ(dial->failures, nullptr);
        EXPECT_EQ(dial->next_element[1], nullptr);

        EXPECT_EQ(needle->header.element_type, ELEMENT_TYPE_NEEDLE);
        EXPECT_EQ(needle->header.resource_id, r.needle);
        EXPECT_EQ(needle->header.position.x, r.pivot.x);
        EXPECT_EQ(needle->header.position.y, r.pivot.y);
        EXPECT_EQ(needle->offset.x, r.offset.x);
        EXPECT_EQ(needle->offset.y, r.offset.y);
        EXPECT_EQ(needle->header.image_flags, 0x4083u);
        EXPECT_EQ(entries(needle->header.failures), r.failures);
        EXPECT_EQ(needle->source_var.id, r.token);
        EXPECT_EQ(needle->update_cb, r.callback);
        EXPECT_EQ(needle->nonlinearity, nullptr);
        EXPECT_EQ(needle->max_degrees_per_tick, 0.0);
        EXPECT_EQ(needle->header.next_element[1], nullptr);

        EXPECT_EQ(cover->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(cover->resource_id, r.cover);
        EXPECT_EQ(cover->position.x, 0);
        EXPECT_EQ(cover->position.y, 0);
        EXPECT_EQ(cover->image_flags, 0x3u);
        EXPECT_EQ(cover->failures, nullptr);
        EXPECT_EQ(cover->next_element, nullptr);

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
    const FAILURE_RECORD* airspeed = failures_of(heli::airspeed_gauge);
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
