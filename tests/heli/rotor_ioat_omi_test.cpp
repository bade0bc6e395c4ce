// rotor_ioat_omi_test.cpp - the rotor tachometer, the outside-air-temperature
// readout and the marker lamps, through the module's objects: the scale
// interpolation, the two needles and their lags, the readout's texts and its
// buffer, the lamp pictures, and the records as the host reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "heli/engine/ioat.h"
#include "heli/engine/rotor.h"
#include "heli/engine/rotor_ioat_geometry.h"
#include "heli/engine/table_angle.h"
#include "heli/flight/omi_lights.h"
#include "heli/frame/frame.h"
#include "tests/heli/heli_records.h"
#include "tests/support/gauge_chain.h"

namespace {

using test_support::chain_element;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_value = std::numeric_limits<double>::infinity();

ELEMENT_NEEDLE& rotor_needle(int steps)
{
    return *reinterpret_cast<ELEMENT_NEEDLE*>(chain_element(heli::rotor_gauge, steps));
}
ELEMENT_NEEDLE& wide_needle() { return rotor_needle(1); }
ELEMENT_NEEDLE& slim_needle() { return rotor_needle(2); }
ELEMENT_STRING& ioat_readout() { return *reinterpret_cast<ELEMENT_STRING*>(chain_element(heli::ioat_gauge, 1)); }
ELEMENT_ICON&   omi_lamps() { return *reinterpret_cast<ELEMENT_ICON*>(chain_element(heli::omi_lights_gauge, 1)); }

// One pass of a needle as the host runs it: the source read, the callback called.
double needle_pass(ELEMENT_NEEDLE& needle, double source)
{
    needle.source_var.var_value.n = source;
    return needle.update_cb(&needle);
}

// Both lags as at load.
struct FreshLags : ::testing::Test {
    void SetUp() override { heli::rotor_wide_lag = heli::rotor_slim_lag = 0.0; }
};

// ---- the scale -------------------------------------------------------------------------------

double rotor_scale_angle(double reading)
{
    return heli::table_angle(reading, heli::rotor_scale, heli::rotor_scale_count);
}

TEST(table_angle, rotor_scale_squeezes_the_low_end_and_spreads_the_working_range)
{
    struct Case {
        double reading; // dial units
        double degrees;
    };
    // clang-format off
    const Case cases[] = {
        {0, -19},    {50, -13},     {100, -7},  {275, 98},  {450, 203},
        {393, 168.8}, {196.5, 50.9}, // 16384 and 8192 counts
        {500, 233},  {-50, -25},     // beyond the ends the end segments go on
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_NEAR(rotor_scale_angle(c.reading), c.degrees, 1e-9) << c.reading;
}

TEST(table_angle, a_reading_on_a_record_gives_that_records_angle)
{
    EXPECT_DOUBLE_EQ(rotor_scale_angle(0), -19.0);
    EXPECT_DOUBLE_EQ(rotor_scale_angle(100), -7.0);
    EXPECT_DOUBLE_EQ(rotor_scale_angle(450), 203.0);
}

TEST(table_angle, inside_the_table_the_first_enclosing_segment_counts)
{
    // A step at 100: the segment that ends there gives -7, the one that
    // starts there 60, and the empty one between them no number at all.
    const NONLINEARITY stepped[] = {{{0, 0}, 0, -19}, {{0, 0}, 100, -7}, {{0, 0}, 100, 60}, {{0, 0}, 450, 203}};
    EXPECT_DOUBLE_EQ(heli::table_angle(100, stepped, 4), -7.0);
    EXPECT_NEAR(heli::table_angle(50, stepped, 4), -13.0, 1e-9);
    EXPECT_NEAR(heli::table_angle(275, stepped, 4), 131.5, 1e-9);
}

TEST(table_angle, at_or_beyond_an_end_the_nearer_end_segment_extrapolates)
{
    // Three segments of different slopes: only the end segment on the side
    // of the reading gives these.
    const NONLINEARITY table[] = {{{0, 0}, 0, 0}, {{0, 0}, 10, 10}, {{0, 0}, 20, 40}, {{0, 0}, 30, 100}};
    struct Case {
        double reading, degrees;
    };
    const Case cases[] = {{-10, -10}, {0, 0}, {30, 100}, {40, 160}, {1000, 5920}};
    for (const Case& c : cases) EXPECT_NEAR(heli::table_angle(c.reading, table, 4), c.degrees, 1e-9) << c.reading;
}

TEST(table_angle, a_reading_far_beyond_an_end_extrapolates_that_ends_segment)
{
    // So far out that the distances to both ends round alike: the side of
    // the table still decides.
    EXPECT_NEAR(rotor_scale_angle(-1e299) / -1.2e298, 1.0, 1e-12); // 0.12 degrees a unit below 100
    EXPECT_NEAR(rotor_scale_angle(1e299) / 6e298, 1.0, 1e-12);     // 0.6 degrees a unit above 100
}

TEST(table_angle, values_may_run_downwards)
{
    const NONLINEARITY falling[] = {{{0, 0}, 450, 203}, {{0, 0}, 100, -7}, {{0, 0}, 0, -19}};
    struct Case {
        double reading, degrees;
    };
    const Case cases[] = {{0, -19}, {50, -13}, {100, -7}, {393, 168.8}, {500, 233}, {-50, -25}};
    for (const Case& c : cases) EXPECT_NEAR(heli::table_angle(c.reading, falling, 3), c.degrees, 1e-9) << c.reading;
    EXPECT_NEAR(heli::table_angle(-1e299, falling, 3) / -1.2e298, 1.0, 1e-12);
    EXPECT_NEAR(heli::table_angle(1e299, falling, 3) / 6e298, 1.0, 1e-12);
}

// ---- the two needles ---------------------------------------------------------------------------

using rotor_needles = FreshLags;

TEST_F(rotor_needles, each_needle_closes_in_on_its_scale_angle_through_the_lag)
{
    // 16384 counts read 393, at 168.8 degrees: 0.2, 0.36, 0.488 of it.
    for (ELEMENT_NEEDLE* needle : {&wide_needle(), &slim_needle()}) {
        SCOPED_TRACE(needle == &wide_needle() ? "wide" : "slim");
        heli::rotor_wide_lag = heli::rotor_slim_lag = 0.0;
        EXPECT_NEAR(needle_pass(*needle, 16384), 33.76, 1e-9);
        EXPECT_NEAR(needle_pass(*needle, 16384), 60.768, 1e-9);
        EXPECT_NEAR(needle_pass(*needle, 16384), 82.3744, 1e-9);
    }
}

TEST_F(rotor_needles, a_step_of_one_speed_moves_only_its_own_needle)
{
    // Both settled at 0 counts (-19 degrees), then the rotor speed steps to
    // 16384 while the turbine stays.
    heli::rotor_wide_lag = heli::rotor_slim_lag = -19.0;
    EXPECT_NEAR(needle_pass(wide_needle(), 16384), 18.56, 1e-9);
    EXPECT_NEAR(needle_pass(slim_needle(), 0), -19.0, 1e-9);
    EXPECT_NEAR(needle_pass(wide_needle(), 16384), 48.608, 1e-9);
    EXPECT_NEAR(heli::rotor_slim_lag, -19.0, 1e-9);

    // And the other way round: the turbine's step leaves the rotor needle's lag alone.
    const double wide_before = heli::rotor_wide_lag;
    EXPECT_NEAR(needle_pass(slim_needle(), 8192), -5.02, 1e-9);
    EXPECT_EQ(heli::rotor_wide_lag, wide_before);
}

TEST_F(rotor_needles, a_speed_that_is_not_a_number_or_infinite_holds_the_needle_until_it_is_sound)
{
    struct Case {
        const char* name;
        double      speed;
    };
    // clang-format off
    const Case unsound[] = {
        {"nan", nan_value}, {"inf", inf_value}, {"-inf", -inf_value},
        {"1.7e308", 1.7e308}, {"largest", std::numeric_limits<double>::max()}, // their angles overflow
    };
    // clang-format on
    for (ELEMENT_NEEDLE* needle : {&wide_needle(), &slim_needle()}) {
        for (const Case& u : unsound) {
            const double speed = u.speed;
            SCOPED_TRACE(std::string(needle == &wide_needle() ? "wide " : "slim ") + u.name);
            heli::rotor_wide_lag = heli::rotor_slim_lag = 0.0;
            EXPECT_NEAR(needle_pass(*needle, 16384), 33.76, 1e-9);
            EXPECT_NEAR(needle_pass(*needle, speed), 33.76, 1e-9);
            EXPECT_NEAR(needle_pass(*needle, speed), 33.76, 1e-9);
            EXPECT_NEAR(needle_pass(*needle, 16384), 60.768, 1e-9);
        }
    }
}

TEST_F(rotor_needles, a_huge_speed_turns_the_needle_far_beyond_the_scale_without_a_clamp)
{
    // 1e300 counts are 2.398681640625e298 dial units; the end segments
    // extrapolate at 0.6 and 0.12 degrees a unit; the lag takes 0.2 of it.
    EXPECT_NEAR(needle_pass(wide_needle(), 1e300) / 2.87841796875e297, 1.0, 1e-12);
    EXPECT_NEAR(needle_pass(slim_needle(), -1e300) / -5.7568359375e296, 1.0, 1e-12);
}

// ---- the temperature readout ------------------------------------------------------------------------

// The readout with a buffer of its own, as the host provides one.
struct Readout {
    std::vector<char> buffer;
    explicit Readout(uint32_t capacity = 256, char fill = '\x5A') : buffer(capacity + 8, fill)
    {
        ioat_readout().string      = buffer.data();
        ioat_readout().string_size = capacity;
    }
    ~Readout()
    {
        ioat_readout().string      = nullptr;
        ioat_readout().string_size = 0;
    }
    // One pass: the two sources read, the callback called; its result.
    double pass(double celsius, double unit)
    {
        ELEMENT_STRING& e           = ioat_readout();
        e.source_var[0].var_value.n = celsius;
        e.source_var[1].var_value.n = unit;
        return e.update_cb(&e);
    }
    std::string text() const { return std::string(buffer.data(), strnlen(buffer.data(), buffer.size())); }
};

TEST(ioat_readout, shows_whole_degrees_in_the_selected_unit_and_returns_celsius)
{
    struct Case {
        double      celsius, unit;
        const char* text; // "\xB0" is the degree sign of the Windows code page
    };
    // clang-format off
    const Case cases[] = {
        {15, 0, " 59 \xB0" "F"},
        {15, 1, " 15 \xB0" "C"},
        {100, 0, "212 \xB0" "F"},
        {-40, 0, "-40 \xB0" "F"},
        {-40, 1, "-40 \xB0" "C"},
        {20.6, 1, " 21 \xB0" "C"},
        {0, 0, " 32 \xB0" "F"},
        {-100, 0, "-148\xB0" "F"},   // four characters of number: no space, the readout's 6 characters
        {15, -1, " 15 \xB0" "C"},    // any unit other than 0 is Celsius
        {15, 0.25, " 15 \xB0" "C"},
        {15, nan_value, " 15 \xB0" "C"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.celsius) + " / " + std::to_string(c.unit));
        Readout readout;
        EXPECT_EQ(readout.pass(c.celsius, c.unit), c.celsius);
        EXPECT_EQ(readout.text(), c.text);
    }
}

TEST(ioat_readout, changing_only_the_unit_keeps_the_value)
{
    Readout      readout;
    const double fahrenheit = readout.pass(37.5, 0);
    const double celsius    = readout.pass(37.5, 1);
    EXPECT_EQ(fahrenheit, 37.5);
    EXPECT_EQ(celsius, 37.5);
}

TEST(ioat_readout, never_writes_past_the_buffer_it_is_given)
{
    // "-148°F" needs 7 bytes with its NUL: smaller buffers get its start.
    struct Case {
        uint32_t    capacity;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {{1, ""}, {2, "-"}, {5, "-148"}, {6, "-148\xB0"}, {7, "-148\xB0" "F"}, {12, "-148\xB0" "F"}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        Readout readout(c.capacity);
        readout.pass(-100, 0);
        EXPECT_EQ(readout.text(), c.text);
        for (std::size_t i = std::strlen(c.text) + 1; i < readout.buffer.size(); ++i)
            ASSERT_EQ(readout.buffer[i], '\x5A') << "byte " << i << " written";
    }
}

TEST(ioat_readout, without_a_buffer_nothing_is_written)
{
    Readout readout(0);
    EXPECT_EQ(readout.pass(15, 0), 15.0);
    for (char b : readout.buffer) ASSERT_EQ(b, '\x5A');
    ioat_readout().string      = nullptr;
    ioat_readout().string_size = 256;
    EXPECT_EQ(readout.pass(15, 1), 15.0);
}

TEST(ioat_readout, a_temperature_that_is_not_a_number_or_infinite_is_shown_as_such)
{
    struct Case {
        double      celsius, unit;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {inf_value, 1, "inf \xB0" "C"},  {-inf_value, 1, "-inf \xB0" "C"},
        {inf_value, 0, "inf \xB0" "F"},  {-inf_value, 0, "-inf \xB0" "F"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Readout readout;
        EXPECT_EQ(readout.pass(c.celsius, c.unit), c.celsius);
        EXPECT_EQ(readout.text(), c.text);
    }
    for (double unit : {0.0, 1.0}) {
        Readout readout;
        EXPECT_TRUE(std::isnan(readout.pass(nan_value, unit)));
        const std::string text = readout.text();
        const std::string tail = unit == 0.0 ? "nan \xB0"
                                               "F"
                                             : "nan \xB0"
                                               "C";
        EXPECT_TRUE(text == tail || text == "-" + tail) << text;
    }
}

TEST(ioat_readout, a_huge_temperature_is_cut_to_the_buffer)
{
    // 1e300 has 301 digits before the point: the buffer holds the first 255
    // bytes of the text, all of them the number's.
    struct Case {
        double      celsius, unit;
        const char* start; // the sign, then the first digit
    };
    const Case cases[] = {{1e300, 0, "1"}, {1e300, 1, "1"}, {-1e300, 0, "-1"}, {-1e300, 1, "-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.celsius) + " / " + std::to_string(c.unit));
        Readout readout(256);
        EXPECT_EQ(readout.pass(c.celsius, c.unit), c.celsius);
        const std::string text = readout.text();
        ASSERT_EQ(text.size(), 255u);
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789", std::strlen(c.start)), std::string::npos) << text;
        EXPECT_EQ(readout.buffer[255], '\0');
        EXPECT_EQ(readout.buffer[256], '\x5A');
    }
}

// ---- the marker lamps ---------------------------------------------------------------------------------

TEST(omi_lamps, each_marker_lights_its_own_picture_and_none_lights_nothing)
{
    struct Case {
        double marker;
        double picture;
    };
    const Case    cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {nan_value, -1}};
    ELEMENT_ICON& lamps   = omi_lamps();
    for (const Case& c : cases) {
        lamps.source_var.var_value.n = c.marker;
        EXPECT_EQ(lamps.update_cb(&lamps), c.picture) << c.marker;
    }
}

// ---- the records --------------------------------------------------------------------------------------

struct ElementRow {
    int32_t               kind;
    int32_t               bitmap;
    PIXPOINT              position;
    uint32_t              flags;
    const FAILURE_RECORD* failures;
};

void expect_chain(const GAUGEHDR& gauge, const std::vector<ElementRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(gauge.gauge_name) + " element " + std::to_string(i));
        const ELEMENT_HEADER* e = chain_element(gauge, i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->element_type, rows[i].kind);
        EXPECT_EQ(e->resource_id, rows[i].bitmap);
        EXPECT_EQ(e->position.x, rows[i].position.x);
        EXPECT_EQ(e->position.y, rows[i].position.y);
        EXPECT_EQ(e->image_flags, rows[i].flags);
        EXPECT_EQ(e->failures, rows[i].failures);
        if (i + 1 < rows.size()) {
            ASSERT_NE(e->next_element, nullptr);
            EXPECT_EQ(e->next_element[1], nullptr) << "a chain: one next element";
        } else {
            EXPECT_EQ(e->next_element, nullptr) << "the chain ends here";
        }
    }
}

void expect_header(const GAUGEHDR& gauge, const char* name, uint32_t width_mm, int32_t help_id)
{
    SCOPED_TRACE(name);
    heli_test::expect_heli_header(gauge, name, width_mm);
    heli_test::expect_no_clicks(gauge, help_id);
}

TEST(rotor_ioat_omi_records, rotor_is_dial_wide_needle_slim_needle_cover)
{
    expect_header(heli::rotor_gauge, "Rotor", 80, 0xA60C);
    expect_chain(heli::rotor_gauge,
                 {
                     //  kind                        bitmap  position    flags   failures
                     {ELEMENT_TYPE_STATIC_IMAGE, 1110, {0, 0}, heli_flags::lit_face, nullptr},
                     {ELEMENT_TYPE_NEEDLE, 1120, {155, 155}, heli_flags::moving_part, heli::fail_list_c},
                     {ELEMENT_TYPE_NEEDLE, 1130, {155, 155}, heli_flags::moving_part, heli::fail_list_c},
                     {ELEMENT_TYPE_STATIC_IMAGE, 1140, {0, 0}, 0x3, nullptr},
                 });
    struct NeedleRow {
        ELEMENT_NEEDLE* needle;
        PIXPOINT        offset;
        int32_t         token;
    };
    const NeedleRow needles[] = {{&wide_needle(), {19, 13}, 161}, {&slim_needle(), {29, 8}, 136}};
    for (const NeedleRow& n : needles) {
        EXPECT_EQ(n.needle->offset.x, n.offset.x);
        EXPECT_EQ(n.needle->offset.y, n.offset.y);
        EXPECT_EQ(n.needle->source_var.id, n.token);
        EXPECT_EQ(n.needle->nonlinearity, nullptr);
        EXPECT_EQ(n.needle->max_degrees_per_tick, 0.0);
    }
    EXPECT_EQ(wide_needle().update_cb, &heli::rotor_wide_needle_cb);
    EXPECT_EQ(slim_needle().update_cb, &heli::rotor_slim_needle_cb);
}

TEST(rotor_ioat_omi_records, ioat_is_a_panel_and_a_readout_of_two_sources)
{
    expect_header(heli::ioat_gauge, "IOAT", 90, 0xAB39);
    expect_chain(heli::ioat_gauge, {
                                       //  kind                        bitmap  position  flags  failures
                                       {ELEMENT_TYPE_STATIC_IMAGE, 1160, {0, 0}, 0x3, nullptr},
                                       {ELEMENT_TYPE_STRING, -1, {6, 3}, 0x7, heli::fail_list_d},
                                   });
    const ELEMENT_STRING& t = ioat_readout();
    EXPECT_EQ(t.box.w, 81);
    EXPECT_EQ(t.box.h, 15);
    EXPECT_EQ(t.char_count, 6);
    EXPECT_EQ(t.source_var[0].id, 341);
    EXPECT_EQ(t.source_var[1].id, 335);
    EXPECT_EQ(t.source_var[2].id, 0);
    EXPECT_EQ(t.fg_color, 0x000000FFu);
    EXPECT_EQ(t.bg_color, 0x00000000u);
    EXPECT_EQ(t.hilite_color, 0x005C5C5Cu);
    EXPECT_STREQ(t.font_name, "Quartz");
    EXPECT_EQ(t.font_weight, 400);
    EXPECT_EQ(t.font_charset, 1);
    EXPECT_EQ(t.draw_text_flags, 0x25u);
    EXPECT_EQ(t.update_cb, &heli::ioat_readout_cb);
}

TEST(rotor_ioat_omi_records, omi_lights_is_a_panel_and_a_three_picture_lamp_icon)
{
    expect_header(heli::omi_lights_gauge, "OMI Lights", 90, 0xAB50);
    expect_chain(heli::omi_lights_gauge, {
                                             //  kind                        bitmap  position  flags  failures
                                             {ELEMENT_TYPE_STATIC_IMAGE, 1170, {0, 0}, 0x3, nullptr},
                                             {ELEMENT_TYPE_ICON, 1180, {0, 0}, 0x7, heli::fail_list_b},
                                         });
    const ELEMENT_ICON& i = omi_lamps();
    EXPECT_EQ(i.source_var.id, 354);
    EXPECT_EQ(i.picture_count, 3);
    EXPECT_EQ(i.switch_type, 0);
    EXPECT_EQ(i.scale, 1.0);
    EXPECT_EQ(i.offset, 0.0);
    EXPECT_EQ(i.update_cb, &heli::omi_lamp_cb);
}

} // namespace
