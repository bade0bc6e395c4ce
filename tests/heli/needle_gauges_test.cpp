// The eight engine and systems needle gauges and Delta NG, linked directly
// with a fake host: the needle angles of every gauge's scale, the lag, the
// Oil_Press failure rule, values beyond any range, the records as built,
// and the phase routines, which must pass each gauge's own root.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "heli/engine/delta_ng.h"
#include "heli/engine/needle_gauges.h"
#include "tests/heli/heli_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/gauge_chain.h"

namespace {

using namespace heli_test;
using test_support::chain_element;

// Inside this namespace the name hides any global nan function that <cmath> brings in. A NaN is
// unequal even to itself, so the tests compare results with the held angle.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The array must keep the order of the row names in heli::engine, because the same row also
// indexes needle_gauges, needle_gauge_lag and the tables of scale ends below. The row is not
// checked, so it must be below 8.
GAUGEHDR& header_of(std::size_t row)
{
    GAUGEHDR* headers[] = {&heli::amperemeter_gauge, &heli::fuel_press_gauge, &heli::fuel_quantity_gauge,
                           &heli::oil_press_gauge,   &heli::oil_temp_gauge,   &heli::torque_gauge,
                           &heli::turb_temp_gauge,   &heli::voltmeter_gauge};
    return *headers[row];
}

// The needle is the second element of the chain, between dial and cover. The cast is unchecked
// here; the records test below confirms the element's type. What comes back is the gauge's own
// record, not a copy, so a change made through it stays until it is undone.
ELEMENT_NEEDLE* needle_of(std::size_t row)
{
    return reinterpret_cast<ELEMENT_NEEDLE*>(chain_element(header_of(row), 1));
}

// One call of a gauge's needle callback with the source value.
double call(std::size_t row, double source)
{
    // Besides returning the angle, a call moves the gauge's lag on by one step, so two calls with
    // the same source give different results. The source value also stays in the record
    // afterwards.
    ELEMENT_NEEDLE* n         = needle_of(row);
    n->source_var.var_value.n = source;
    return n->update_cb(n);
}

// The lag is kept in one module-wide array with an entry for each row, so it outlives a test.
// Tests that call a needle callback need this fixture, or their first angle would depend on what
// ran before.
class NeedleGauges : public testing::Test {
protected:
    void SetUp() override
    {
        // With the lag at 0 the first call gives exactly 0.2 of the target, the number most checks
        // below are built on.
        for (double& lag : heli::needle_gauge_lag) lag = 0.0;
    }
    // A new host for each test, constructed before SetUp runs and alive until the test is over.
    test_support::FakeHost host;
};

// ---- the scales -------------------------------------------------------------------------------

struct AngleCase {
    std::size_t row;
    // The raw value of the variable, before the gauge's own conversion. Cases written as a
    // quotient start from the converted figure: 70 / 0.008544921875 is the source that Oil_Temp
    // converts to 70.
    double      source;
    // Where the needle settles, with the ends of the scale applied. The Voltmeter goes from -48 at
    // 0 to 19.2 at 28, 2.4 degrees a unit; at that slope 40 would give 48, but the scale ends at
    // 36.
    double      angle; // the target, degrees
};

using namespace heli::engine; // the row names

// clang-format off
const AngleCase scale_cases[] = {
    {amperemeter,   0,                                   -0.565},
    {amperemeter,   1000,                                18.435},
    {amperemeter,   -3000,                               -55},
    {amperemeter,   2500,                                46.935},
    {fuel_press,    0,                                   -46},
    {fuel_press,    0.4 / 4.2950439453125e-06,           0},
    {fuel_press,    1e9,                                 46},
    {fuel_quantity, 45.5,                                0},
    {fuel_quantity, 100,                                 45},
    {fuel_quantity, -10,                                 -45},
    {oil_press,     5 / 0.0002362274169921875,           0.25},
    {oil_press,     0,                                   -41},
    {oil_press,     16384 * 10,                          41.5},
    {oil_temp,      70 / 0.008544921875,                 -3},
    {oil_temp,      10 / 0.008544921875,                 -53},
    {oil_temp,      16384,                               47},
    {torque,        16384,                               167.30769230769232},
    {torque,        0,                                   -25},
    {torque,        16384 * 1.3,                         225},
    {turb_temp,     700 * 16384,                         142.5},
    {turb_temp,     100 * 16384,                         -67.5},
    {turb_temp,     50 * 16384,                          -67.5},
    {turb_temp,     1000 * 16384,                        247.5},
    {voltmeter,     28,                                  19.2},
    {voltmeter,     0,                                   -48},
    {voltmeter,     40,                                  36},
};
// clang-format on

TEST_F(NeedleGauges, each_needle_maps_its_source_through_its_scale_and_lag)
{
    // Each call closes a fifth of the gap between the lag and the target: new = 0.8 * old + 0.2 *
    // target. From 0 that gives 0.2 and then 0.36 of the target, so Torque at 225 degrees reads 45
    // and then 81.
    for (const AngleCase& c : scale_cases) {
        SCOPED_TRACE(testing::Message() << needle_gauges[c.row].name << " source " << c.source);
        // Several cases share a row, and SetUp clears the lag only once for the whole test, so it
        // is cleared again for each case.
        heli::needle_gauge_lag[c.row] = 0.0;
        EXPECT_NEAR(call(c.row, c.source), 0.2 * c.angle, 1e-9) << "the first call after loading";
        EXPECT_NEAR(call(c.row, c.source), 0.36 * c.angle, 1e-9);
        double angle = 0;
        // After 202 calls in all the remaining gap is 0.8 to the power 202 of the target, about
        // 1e-20, far below the tolerance. This checks the target itself, apart from the steps
        // towards it.
        for (int i = 0; i < 200; ++i) angle = call(c.row, c.source);
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
}

// Calls of two gauges are interleaved. A shared lag would show twice: Turb_Temp would not start
// from 0, and Torque's third call would not give 0.488, which is 1 - 0.8 * 0.8 * 0.8.
TEST_F(NeedleGauges, each_gauge_has_its_own_lag_state)
{
    call(torque, 16384);
    call(torque, 16384);
    EXPECT_NEAR(call(turb_temp, 700 * 16384), 0.2 * 142.5, 1e-9) << "Turb_Temp starts fresh after Torque moved";
    EXPECT_NEAR(call(torque, 16384), 0.488 * 167.30769230769232, 1e-9);
}

// The lag belongs to the gauge and not to the needle record, so a call with either record moves
// the same needle on. At 19.2 degrees the three calls give 3.84, 6.912 and 9.3696; separate lags
// would give 3.84 twice.
TEST_F(NeedleGauges, two_instances_of_a_gauge_share_its_lag_state)
{
    // Both instances are drawn from the same records; a copy of the needle
    // record stands for the second one, with its own source value.
    ELEMENT_NEEDLE second         = *needle_of(voltmeter);
    // Only the copy's source is set here. The copy also took over update_cb, so the call through
    // it below runs the Voltmeter's own callback.
    second.source_var.var_value.n = 28;
    EXPECT_NEAR(call(voltmeter, 28), 0.2 * 19.2, 1e-9);
    EXPECT_NEAR(second.update_cb(&second), 0.36 * 19.2, 1e-9);
    EXPECT_NEAR(call(voltmeter, 28), 0.488 * 19.2, 1e-9);
}

// The angles at the two ends of each scale, by row.
const double low_end[]  = {-55, -46, -45, -41, -53, -25, -67.5, -48};
// Both arrays are indexed by row and must keep the order of header_of. They hold settled angles,
// so the tests multiply them by 0.2 for a first call.
const double high_end[] = {46.935, 46, 45, 41.5, 47, 225, 247.5, 36};

// The limit must act before the lag. An infinite target that got into the lag would stay there,
// because 0.8 times infinity is still infinite, and the needle would not come back.
TEST_F(NeedleGauges, values_beyond_any_range_hold_the_needle_at_its_scale_ends)
{
    for (std::size_t row = 0; row < needle_gauge_count; ++row) {
        SCOPED_TRACE(needle_gauges[row].name);
        // Infinity and a huge finite number are both tried, as a conversion may treat them
        // differently. Torque, whose scale ends at 225 and -25, must give 45 here and -5 in the
        // loop below.
        for (double source : {inf, 1e300}) {
            heli::needle_gauge_lag[row] = 0.0;
            EXPECT_NEAR(call(row, source), 0.2 * high_end[row], 1e-9) << source;
        }
        for (double source : {-inf, -1e300}) {
            heli::needle_gauge_lag[row] = 0.0;
            EXPECT_NEAR(call(row, source), 0.2 * low_end[row], 1e-9) << source;
        }
    }
}

// A NaN must not enter the lag, since each later step would then give NaN again. The callback
// returns the old angle and leaves the lag as it was.
TEST_F(NeedleGauges, a_source_that_is_not_a_number_holds_the_needle_where_it_stands)
{
    for (std::size_t row = 0; row < needle_gauge_count; ++row) {
        SCOPED_TRACE(needle_gauges[row].name);
        // A value other than 0 tells holding the needle apart from resetting it. The comparisons
        // are exact because no arithmetic may touch the lag.
        heli::needle_gauge_lag[row] = 12.5;
        EXPECT_EQ(call(row, nan), 12.5);
        EXPECT_EQ(heli::needle_gauge_lag[row], 12.5);
        // and the next number moves it on from there
        heli::needle_gauge_lag[row] = 12.5;
        call(row, nan);
        // The next step starts from the held 12.5. For the Amperemeter, with its low end at -55,
        // it gives 10 - 11 = -1.
        EXPECT_NEAR(call(row, -inf), 0.8 * 12.5 + 0.2 * low_end[row], 1e-9);
    }
}

// ---- the Oil_Press failure rule -----------------------------------------------------------------

// Points a needle at a failure list for one test and puts its own back.
class FailureList {
public:
    // The needle's own list is saved in the initializers, before the body overwrites the pointer.
    // The object owns neither the needle nor the lists, so both must outlive it.
    FailureList(ELEMENT_NEEDLE* needle, FAILURE_RECORD* list) : needle_(needle), own_(needle->header.failures)
    {
        needle_->header.failures = list;
    }
    // Restoring in the destructor also covers a test that returns early from an ASSERT. Otherwise
    // the gauge's record would keep pointing at a list that lived on the test's stack.
    ~FailureList() { needle_->header.failures = own_; }
    // A second object for the same needle could put the old list back while the first is still in
    // use, so copying is ruled out.
    FailureList(const FailureList&)            = delete;
    FailureList& operator=(const FailureList&) = delete;

private:
    ELEMENT_NEEDLE* needle_;
    FAILURE_RECORD* own_;
};

// Only the first record of the needle's list counts: if its key is not 0 and its state flag is
// set, the target becomes -50 degrees, below the scale's low end of -41. The second record has no
// effect, nor does it matter which key comes first. A missing list, a zero first key or a null
// flag pointer means no failure.
TEST_F(NeedleGauges, oil_press_sinks_below_its_scale_while_the_first_failure_of_its_list_is_active)
{
    const volatile uint8_t on = 1, off = 0;
    enum class List { own, none, first_key_zero, other_first_key };
    const struct {
        const char*             what;
        List                    list;
        const volatile uint8_t* first; // state flag of the list's first record
        const volatile uint8_t* second;
        bool                    sinks;
    } cases[] = {
        {"failure 20 active", List::own, &on, &off, true},
        {"failure 20 and failure 2 active", List::own, &on, &on, true},
        {"failure 20 clear, failure 2 active", List::own, &off, &on, false},
        {"no failure active", List::own, &off, &off, false},
        {"no state flags", List::own, nullptr, nullptr, false},
        {"no failure list", List::none, &on, &on, false},
        {"a list that ends at once", List::first_key_zero, &on, &on, false},
        {"another key first, active", List::other_first_key, &on, &off, true},
    };
    // The first call after loading: 0.2 of the target; -10 for -50 degrees.
    const struct {
        double source;
        // What the first call gives without a failure. With one active, all four inputs must give
        // -10, the NaN included, so the failure takes precedence over the source whether or not it
        // is a number.
        double reading; // without the failure
    } inputs[] = {
        {5 / 0.0002362274169921875, 0.2 * 0.25},
        {0, 0.2 * -41},
        {1e300, 0.2 * 41.5},
        {nan, 0.0}, // held where it stands
    };
    ELEMENT_NEEDLE* needle = needle_of(oil_press);
    // The own cases rely on this: they pass fail_list_c as the gauge's list and set their flags in
    // it.
    ASSERT_EQ(needle->header.failures, heli::fail_list_c);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An active failure 20 follows the zero key here, so a callback that read past the end of
        // the list would sink and fail the case.
        FAILURE_RECORD    ends_at_once[] = {{0, 0, c.first}, {20, 2, c.second}, {0, 0, nullptr}};
        FAILURE_RECORD    other_first[]  = {{7, 2, c.first}, {20, 2, c.second}, {0, 0, nullptr}};
        FAILURE_RECORD*   list           = c.list == List::own              ? heli::fail_list_c
                                           : c.list == List::none           ? nullptr
                                           : c.list == List::first_key_zero ? ends_at_once
                                                                            : other_first;
        // Declared after the two local lists, so it is destroyed before them at the end of each
        // round and the needle does not point at a dead list.
        const FailureList use(needle, list);
        // The flags are set in fail_list_c even for cases that use another list. With no list and
        // both flags on, a callback that read fail_list_c directly instead of the needle's pointer
        // would be caught.
        heli::fail_list_c[0].active = c.first;
        heli::fail_list_c[1].active = c.second;
        for (const auto& in : inputs) {
            SCOPED_TRACE(in.source);
            heli::needle_gauge_lag[oil_press] = 0.0;
            EXPECT_NEAR(call(oil_press, in.source), c.sinks ? -10.0 : in.reading, 1e-9);
        }
        // The flags are locals of this test, while fail_list_c is shared with Oil_Temp, Torque,
        // Turb_Temp and the Delta NG needle, so the pointers must be cleared again.
        heli::fail_list_c[0].active = nullptr;
        heli::fail_list_c[1].active = nullptr;
    }
}

// The same kind of failure that sinks Oil_Press is switched on for the other seven gauges. The
// source is driven to the low end, so a needle that sank below its scale would miss the expected
// angle.
TEST_F(NeedleGauges, only_oil_press_sinks_on_failure_the_others_keep_their_reading)
{
    const volatile uint8_t on = 1;
    for (std::size_t row = 0; row < needle_gauge_count; ++row) {
        if (row == oil_press) continue;
        SCOPED_TRACE(needle_gauges[row].name);
        FAILURE_RECORD* list = needle_of(row)->header.failures;
        ASSERT_NE(list, nullptr);
        list[0].active              = &on;
        heli::needle_gauge_lag[row] = 0.0;
        EXPECT_NEAR(call(row, -inf), 0.2 * low_end[row], 1e-9);
        // Cleared before the next row, because some rows share a list and the flag is a local
        // variable.
        list[0].active = nullptr;
    }
}

// ---- the records as built ------------------------------------------------------------------------

TEST(needle_gauge_records, read_as_the_gauges_tables)
{
    // Each pair is a key and an action, as entries() collects them up to the record with key 0.
    // The zero record itself is not listed.
    const std::vector<FailureEntry> a = {{20, 2}}, c = {{20, 2}, {2, 0}}, fuel = {{20, 2}, {10, 0}};
    const struct {
        GAUGEHDR*       gauge;
        const char*     name;
        NeedleDialChain chain;
        int32_t         help_id;
    } rows[] = {
        // clang-format off
        //                                            dial  needle cover  pivot       offset      failures  token   help
        {&heli::amperemeter_gauge,   "Amperemeter",   {  60,   70,    80, {150, 170}, {  9, 130}, a,        751},  0xAB0B},
        {&heli::fuel_press_gauge,    "Fuel_Press",    { 210,  220,   230, {150, 203}, {  9, 153}, fuel,     157},  0xAB2C},
        {&heli::fuel_quantity_gauge, "Fuel_Quantity", { 260,  270,   280, {152, 110}, {113,  11}, fuel,     305},  0xAB26},
        {&heli::oil_press_gauge,     "Oil_Press",     { 310,  320,   330, {150, 197}, {  9, 153}, c,        148},  0xAB4E},
        {&heli::oil_temp_gauge,      "Oil_Temp",      { 360,  370,   380, {150, 197}, {  9, 153}, c,        147},  0xAB4F},
        {&heli::torque_gauge,        "Torque",        { 410,  420,   430, {130, 130}, { 91,  28}, c,        156},  0xAB70},
        {&heli::turb_temp_gauge,     "Turb_Temp",     { 460,  470,   480, {130, 130}, { 91,  28}, c,        155},  0xA608},
        {&heli::voltmeter_gauge,     "Voltmeter",     {1010, 1020,  1030, {194, 132}, {125,  11}, a,        753},  0},
        // clang-format on
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        expect_heli_header(*r.gauge, r.name, 40);
        // This compares the records by their values. The token is the id of the needle's source
        // variable, and the failure list is compared by content; whether two gauges share one list
        // is left to the next test.
        const ELEMENT_NEEDLE* needle = expect_needle_dial_chain(*r.gauge, r.chain);
        // A null here means the chain was too short, which the helper has already reported as a
        // failure.
        if (needle != nullptr) {
            EXPECT_NE(needle->update_cb, nullptr);
        }
        expect_no_clicks(*r.gauge, r.help_id);
    }
}

// Addresses are compared, since lists with equal records can still be separate. This matters when
// a state flag is set: in a shared list it reaches every gauge that uses it, while the two fuel
// gauges, whose records are equal, must not affect each other.
TEST(needle_gauge_records, shared_lists_are_the_frames_and_the_fuel_gauges_each_have_their_own)
{
    EXPECT_EQ(needle_of(amperemeter)->header.failures, heli::fail_list_a);
    EXPECT_EQ(needle_of(voltmeter)->header.failures, heli::fail_list_a);
    for (std::size_t row : {oil_press, oil_temp, torque, turb_temp})
        EXPECT_EQ(needle_of(row)->header.failures, heli::fail_list_c);
    const FAILURE_RECORD* press    = needle_of(fuel_press)->header.failures;
    const FAILURE_RECORD* quantity = needle_of(fuel_quantity)->header.failures;
    EXPECT_NE(press, quantity);
    for (const FAILURE_RECORD* shared : {heli::fail_list_a, heli::fail_list_b, heli::fail_list_c, heli::fail_list_d}) {
        EXPECT_NE(press, shared);
        EXPECT_NE(quantity, shared);
    }
}

// Delta NG has a text readout between dial and needle and a click area, so the shared helpers for
// needle dials and for lists without clicks do not fit, and its records are checked one by one.
TEST(delta_ng_records, read_as_the_gauges_tables)
{
    const GAUGEHDR& g = heli::delta_ng_gauge;
    expect_heli_header(g, "Delta NG", 65);
    const ELEMENT_HEADER* dial    = chain_element(g, 0);
    const auto*           readout = reinterpret_cast<const ELEMENT_STRING*>(chain_element(g, 1));
    const auto*           needle  = reinterpret_cast<const ELEMENT_NEEDLE*>(chain_element(g, 2));
    const ELEMENT_HEADER* cover   = chain_element(g, 3);
    // The cover is the last of the four, so finding it shows that the three before it exist and
    // can be read.
    ASSERT_NE(cover, nullptr);

    EXPECT_EQ(dial->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(dial->resource_id, 10);
    EXPECT_EQ(dial->image_flags, 0x4003u);
    EXPECT_EQ(dial->failures, nullptr);

    EXPECT_EQ(readout->header.element_type, ELEMENT_TYPE_STRING);
    EXPECT_EQ(readout->header.resource_id, -1);
    EXPECT_EQ(readout->header.position.x, 109);
    EXPECT_EQ(readout->header.position.y, 236);
    EXPECT_EQ(readout->box.w, 120);
    EXPECT_EQ(readout->box.h, 45);
    EXPECT_EQ(readout->char_count, 5);
    // The readout and the needle below take the same variable, 135, but through different
    // callbacks and with different failure lists. The other two source slots are unused, with id
    // 0.
    EXPECT_EQ(readout->source_var[0].id, 135);
    EXPECT_EQ(readout->source_var[1].id, 0);
    EXPECT_EQ(readout->source_var[2].id, 0);
    EXPECT_EQ(readout->header.image_flags, 7u);
    EXPECT_EQ(readout->header.failures, heli::fail_list_d);
    EXPECT_STREQ(readout->font_name, "Quartz");
    EXPECT_EQ(readout->font_weight, 400);
    EXPECT_EQ(readout->font_charset, 1);
    EXPECT_EQ(readout->fg_color, 0x000000FFu);
    EXPECT_EQ(readout->bg_color, 0x00000000u);
    EXPECT_EQ(readout->hilite_color, 0x005C5C5Cu);
    EXPECT_EQ(readout->draw_text_flags, 0x25u);
    EXPECT_EQ(readout->update_cb, heli::delta_ng_readout_cb);

    EXPECT_EQ(needle->header.element_type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(needle->header.resource_id, 20);
    EXPECT_EQ(needle->header.position.x, 169);
    EXPECT_EQ(needle->header.position.y, 168);
    EXPECT_EQ(needle->offset.x, 115);
    EXPECT_EQ(needle->offset.y, 18);
    EXPECT_EQ(needle->header.image_flags, heli_flags::moving_part);
    EXPECT_EQ(needle->header.failures, heli::fail_list_c);
    EXPECT_EQ(needle->source_var.id, 135);
    EXPECT_EQ(needle->update_cb, heli::delta_ng_needle_cb);
    EXPECT_EQ(needle->nonlinearity, nullptr);
    EXPECT_EQ(needle->max_degrees_per_tick, 0.0);

    EXPECT_EQ(cover->resource_id, 30);
    EXPECT_EQ(cover->image_flags, 3u);
    EXPECT_EQ(cover->next_element, nullptr);

    const MOUSERECT* m = g.mouse_rect;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].help_id, 0xAB2F);
    EXPECT_EQ(m[0].cursor, -1);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_CHILD);
    EXPECT_EQ(m[1].box.x, 18);
    EXPECT_EQ(m[1].box.y, 273);
    EXPECT_EQ(m[1].box.w, 53);
    EXPECT_EQ(m[1].box.h, 53);
    EXPECT_EQ(m[1].cursor, 5);
    EXPECT_EQ(m[1].help_id, 0);
    EXPECT_EQ(m[1].mouse_flags, 0x24A00000u);
    EXPECT_EQ(m[1].event_id, 0u);
    // This click goes to a function of the gauge, so the event id beside it is 0. That is the
    // reverse of the knobs in knob_records_test.cpp, which have an event and no function.
    EXPECT_EQ(m[1].mouse_function, heli::delta_ng_button);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
}

// ---- the phase routines ---------------------------------------------------------------------------

TEST(engine_gauge_phases, every_routine_passes_its_own_gauges_root_and_its_argument)
{
    // One host serves all nine gauges, because expect_phases_over_own_root clears its recorded
    // phases before each run.
    test_support::FakeHost host;
    // clang-format off
    GAUGEHDR* gauges[] = {&heli::delta_ng_gauge, &heli::amperemeter_gauge, &heli::fuel_press_gauge,
                          &heli::fuel_quantity_gauge, &heli::oil_press_gauge, &heli::oil_temp_gauge,
                          &heli::torque_gauge, &heli::turb_temp_gauge, &heli::voltmeter_gauge};
    // clang-format on
    std::set<ELEMENT_HEADER*> roots;
    for (GAUGEHDR* g : gauges) {
        SCOPED_TRACE(g->gauge_name);
        roots.insert(g->elements[0]);
        expect_phases_over_own_root(*g, host);
    }
    // The helper compares the root passed on with the gauge's own header, which would still match
    // if two headers named the same root. Nine different pointers in the set rule that out.
    EXPECT_EQ(roots.size(), std::size(gauges)) << "each gauge has its own root";
}

} // namespace
