// The Delta NG gauge's callbacks, linked directly with a fake host: the NG
// limit, the readout texts, the limit display after a click, the needle's
// margin scale and its parked position, and values that are not numbers or
// beyond any range on every variable the gauge reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "heli/engine/delta_ng.h"
#include "tests/support/fake_host.h"
#include "tests/support/gauge_chain.h"

namespace {

using test_support::chain_element;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The altitude and temperature tokens are keys into the fake host's values and reads. The NG token
// only picks a case in the needle test, because NG is written straight into the elements' source
// variables.
constexpr int32_t     ng_token = 135, altitude_token = 74, oat_token = 341;
constexpr uint32_t    capacity = 256; // the panel host's text buffer
constexpr std::size_t guard    = 16;  // bytes past the capacity that nothing may touch

// Drives the gauge's callbacks on the elements of its own chain, with no panel host running. Those
// elements, the display count and the needle's lag are shared by all tests in the process, so
// SetUp resets the count and the lag and lends the readout a buffer, and TearDown takes that
// buffer back.
class DeltaNg : public testing::Test {
protected:
    void SetUp() override
    {
        heli::limit_display_count = 0;
        heli::delta_ng_lag        = 0.0;
        give_buffer(capacity);
        at(0, 15);
    }

    void TearDown() override
    {
        // The readout element outlives the fixture, while the buffer is a member of it. Without
        // this the element would keep a pointer to freed memory after each test.
        readout->string      = nullptr;
        readout->string_size = 0;
    }

    void give_buffer(uint32_t size)
    {
        // The whole array is filled, not just the given size, so that with a small size the bytes
        // right behind it also serve as the guard. None of the expected texts contains a Z.
        std::memset(buffer, 'Z', sizeof buffer);
        readout->string      = buffer;
        readout->string_size = size;
    }

    bool guard_untouched(uint32_t size) const
    {
        // The size must not exceed the capacity, or the loop would run off the array.
        for (std::size_t i = size; i < size + guard; ++i)
            if (buffer[i] != 'Z') return false;
        return true;
    }

    void at(double altitude_ft, double oat_c)
    {
        host.values[altitude_token] = altitude_ft;
        host.values[oat_token]      = oat_c;
    }

    // One readout update with the NG source value; the text it wrote.
    std::string read(double ng_source)
    {
        // NG goes in here without a host lookup, so the host's record of reads holds only what the
        // callback itself asks for.
        readout->source_var[0].var_value.n = ng_source;
        last_readout                       = heli::delta_ng_readout_cb(readout);
        // The length is bounded by the size the element was given, so a text without a terminator
        // cannot send the scan past the buffer.
        return std::string(buffer, strnlen(buffer, readout->string_size));
    }

    double needle_at(double ng_source)
    {
        needle->source_var.var_value.n = ng_source;
        // Each call is one step of the lag: the result is 0.8 of the old angle plus 0.2 of the
        // target, and the next call starts from there.
        return heli::delta_ng_needle_cb(needle);
    }

    void press() { EXPECT_EQ(heli::delta_ng_button(nullptr, 0), 0); }

    test_support::FakeHost host;
    // The casts rely on the chain's order: position 1 must be the string and position 2 the
    // needle. Reordering the gauge's elements would make them wrong without a compile error.
    ELEMENT_STRING*        readout = reinterpret_cast<ELEMENT_STRING*>(chain_element(heli::delta_ng_gauge, 1));
    ELEMENT_NEEDLE*        needle  = reinterpret_cast<ELEMENT_NEEDLE*>(chain_element(heli::delta_ng_gauge, 2));
    char                   buffer[capacity + guard] = {};
    double                 last_readout             = 0.0;
};

// ---- the NG limit ---------------------------------------------------------------------------

TEST(ng_limit, falls_with_altitude_and_temperature_within_its_bounds)
{
    // The limit falls by 0.02666 a degree and 0.000065 a foot. For 10000 ft and 30 C that is
    // 101.7951 - 15 * 0.02666 - 0.65 = 100.7452. Temperature is held to 5..50 before this sum, and
    // the result to 100.7..101.8 after it.
    const struct {
        double altitude_ft, oat_c, limit;
    } cases[] = {
        {0, 15, 101.7951},      {10000, 30, 100.7452}, {5000, 20, 101.3368},
        {0, 50, 100.862},       {0, 80, 100.862},   // above 50 degrees counts as 50
        {0, -10, 101.8},                            // below 5 degrees counts as 5: 102.0617, held at the top
        {0, 5, 101.8},          {20000, 40, 100.7}, // 99.8286, held at the bottom
        {10000, -10, 101.4117},                     // counted as 5 degrees; at -10 it would be 101.8116
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.altitude_ft << " ft, " << c.oat_c << " C");
        EXPECT_NEAR(heli::ng_limit(c.altitude_ft, c.oat_c), c.limit, 1e-9);
    }
}

// ---- the readout ------------------------------------------------------------------------------

TEST_F(DeltaNg, readout_shows_ng_in_percent_in_five_characters)
{
    // A percent is 163.84 source units: 15000 / 163.84 = 91.5527, shown as " 91.6". The callback
    // returns the unrounded percent, which is checked apart from the text.
    const struct {
        double      source;
        const char* text;
        double      percent;
    } cases[] = {
        {16384, "100.0", 100.0},
        {0, "  0.0", 0.0},
        {15000, " 91.6", 91.552734375},
        {16400, "100.1", 100.09765625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(read(c.source), c.text);
        EXPECT_NEAR(last_readout, c.percent, 1e-9);
    }
    EXPECT_TRUE(host.reads.empty()) << "the readout looks nothing up outside the limit display";
    EXPECT_EQ(heli::limit_display_count, 0);
}

TEST_F(DeltaNg, during_the_limit_display_the_readout_shows_the_limit_read_from_altitude_then_temperature)
{
    const struct {
        double      altitude_ft, oat_c;
        const char* text;
    } cases[] = {
        {0, 15, "101.8"}, {10000, 30, "100.7"}, {5000, 20, "101.3"},
        {0, 50, "100.9"}, {0, -10, "101.8"},    {20000, 40, "100.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        at(c.altitude_ft, c.oat_c);
        press();
        // Drops earlier reads, so that the comparison below sees those of this one readout update,
        // in their order.
        host.take_reads();
        EXPECT_EQ(read(16384), c.text);
        EXPECT_EQ(host.take_reads(), (std::vector<int32_t>{altitude_token, oat_token}));
    }
}

TEST_F(DeltaNg, a_click_shows_the_limit_on_exactly_the_next_35_readout_updates)
{
    at(0, 50); // limit "100.9", NG "100.0"
    EXPECT_EQ(read(16384), "100.0");
    press();
    // The count starts one above the 35 updates that show the limit; the 36th update already shows
    // NG again.
    EXPECT_EQ(heli::limit_display_count, 36);
    std::vector<std::string> texts;
    // Five updates more than the display lasts, to see that NG stays and the count does not run
    // below 0.
    for (int i = 0; i < 40; ++i) texts.push_back(read(16384));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(texts[std::size_t(i)], i < 35 ? "100.9" : "100.0") << "update " << i + 1;
    EXPECT_EQ(heli::limit_display_count, 0) << "between displays the count stays at 0";
}

TEST_F(DeltaNg, a_click_during_the_display_starts_it_again)
{
    at(0, 50);
    press();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(read(16384), "100.9");
    press();
    // Ten updates are used up before the second click, so without a restart only 25 would be left.
    // The bound of 100 makes a display that never ends fail instead of hanging the test.
    int limit_updates = 0;
    while (limit_updates < 100 && read(16384) == "100.9") ++limit_updates;
    EXPECT_EQ(limit_updates, 35);
}

TEST_F(DeltaNg, the_button_starts_the_display_for_any_point_and_mouse_event)
{
    PIXPOINT corner{18, 273};
    const struct {
        PIXPOINT* point;
        uint32_t  flags;
    } cases[] = {{nullptr, 0}, {&corner, 0x20000000}, {&corner, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        // Cleared for each event, so that the 36 must come from this click and not from the one
        // before.
        heli::limit_display_count = 0;
        EXPECT_EQ(heli::delta_ng_button(c.point, c.flags), 0);
        EXPECT_EQ(heli::limit_display_count, 36);
    }
}

// ---- the needle ----------------------------------------------------------------------------------

TEST_F(DeltaNg, needle_shows_the_margin_to_the_limit_held_at_the_ends_of_its_scale)
{
    at(0, 0); // the limit is held at 101.8 %
    // The scale is 8.5 degrees a point around 90.0002: a margin of -5 gives 90.0002 - 42.5 =
    // 47.5002. It ends at -20 and 149.5002 degrees, and -12.9412 points is where the lower end is
    // reached.
    const struct {
        double margin; // percentage points above the limit
        double target; // degrees
    } cases[] = {
        {-20, -20}, {-12.9412, -20}, {-5, 47.5002}, {0, 90.0002}, {3, 115.5002}, {7, 149.5002}, {10, 149.5002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        // From a lag of 0 the first update shows exactly a fifth of the target, which checks the
        // step and the target at once.
        heli::delta_ng_lag = 0.0;
        host.take_reads();
        const double source = (101.8 + c.margin) * 163.84;
        EXPECT_NEAR(needle_at(source), 0.2 * c.target, 1e-6);
        EXPECT_EQ(host.take_reads(), (std::vector<int32_t>{altitude_token, oat_token}));
        double angle = 0;
        // What is left of the starting distance shrinks by 0.8 an update, so after 200 it is far
        // below the tolerance.
        for (int i = 0; i < 200; ++i) angle = needle_at(source);
        EXPECT_NEAR(angle, c.target, 1e-6);
    }
}

TEST_F(DeltaNg, during_the_limit_display_the_needle_parks_at_zero_margin_whatever_ng)
{
    at(0, 0);
    for (double source : {0.0, 16384.0, 1e6, -1e6}) {
        SCOPED_TRACE(source);
        heli::delta_ng_lag = 0.0;
        press();
        host.take_reads();
        // 90.0002 is the angle of zero margin, so the parked needle heads for the same place
        // whatever NG is.
        EXPECT_NEAR(needle_at(source), 0.2 * 90.0002, 1e-9);
        EXPECT_TRUE(host.take_reads().empty()) << "the parked needle needs no limit";
    }
}

TEST_F(DeltaNg, needle_moves_between_parked_and_margin_through_its_lag)
{
    at(0, 0);
    const double ng_at_limit_minus_5 = (101.8 - 5) * 163.84; // target 47.5002
    press();
    heli::delta_ng_lag = 90.0002; // settled at the parked position
    while (heli::limit_display_count > 0) read(ng_at_limit_minus_5);
    // One step from parked towards the margin: 72.00016 + 9.50004 = 81.5002.
    EXPECT_NEAR(needle_at(ng_at_limit_minus_5), 0.8 * 90.0002 + 0.2 * 47.5002, 1e-6);
}

// ---- values that are not numbers or beyond any range -----------------------------------------------

TEST_F(DeltaNg, texts_stay_within_the_host_buffer_however_large_or_not_a_number)
{
    // 1e300 gives a number of nearly 300 digits, which is cut to 255 characters and a terminator.
    // 1e15 / 163.84 is wider than the five-character field but fits the buffer, so it is printed
    // in full.
    const struct {
        double      source;
        const char* text; // null: a number too long for the buffer, cut at its capacity
    } cases[] = {
        {nan, "  nan"}, {inf, "  inf"}, {-inf, " -inf"}, {1e300, nullptr}, {-1e300, nullptr}, {1e15, "6103515625000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        give_buffer(capacity);
        const std::string text = read(c.source);
        if (c.text != nullptr) EXPECT_EQ(text, c.text);
        else EXPECT_EQ(text.size(), capacity - 1);
        EXPECT_TRUE(guard_untouched(capacity));
    }
}

TEST_F(DeltaNg, a_small_buffer_gets_the_start_of_the_text_and_nothing_past_it)
{
    // The size counts the terminator: 4 bytes hold "100", 1 byte holds only the terminator, and 6
    // are needed for the whole "100.0".
    const struct {
        uint32_t    size;
        const char* text;
    } cases[] = {{4, "100"}, {1, ""}, {5, "100."}, {6, "100.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        give_buffer(c.size);
        EXPECT_EQ(read(16384), c.text);
        EXPECT_TRUE(guard_untouched(c.size));
    }
    readout->string                    = nullptr; // no buffer at all: nothing is written, the value still comes back
    readout->string_size               = 0;
    readout->source_var[0].var_value.n = 16384;
    EXPECT_NEAR(heli::delta_ng_readout_cb(readout), 100.0, 1e-9);
}

TEST_F(DeltaNg, limit_texts_for_altitudes_and_temperatures_beyond_any_range)
{
    // An infinite altitude drives the sum past a bound, where it is held, and an infinite
    // temperature counts as 50 or 5 degrees. A nan passes through both and is printed, padded to
    // five characters.
    const struct {
        double      altitude_ft, oat_c;
        const char* text;
    } cases[] = {
        {inf, 15, "100.7"},  {1e300, 15, "100.7"}, {-inf, 15, "101.8"},  {-1e300, 15, "101.8"}, {0, inf, "100.9"},
        {0, 1e300, "100.9"}, {0, -inf, "101.8"},   {0, -1e300, "101.8"}, {nan, 15, "  nan"},    {0, nan, "  nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.altitude_ft << " ft, " << c.oat_c << " C");
        at(c.altitude_ft, c.oat_c);
        press();
        EXPECT_EQ(read(16384), c.text);
        EXPECT_TRUE(guard_untouched(capacity));
    }
}

TEST_F(DeltaNg, needle_is_held_at_its_scale_ends_or_where_it_stands_for_values_beyond_any_range)
{
    // A marker rather than an angle. It equals nothing, itself included, so it has to be
    // recognised with isnan.
    const double holds = nan; // the needle stays where it was
    // At 100 % NG the margin is minus the limit's excess over 100: with a limit of 100.7 the
    // target is 90.0002 - 0.7 * 8.5 = 84.0502.
    const struct {
        int32_t token;
        double  value;
        double  target;
    } cases[] = {
        // NG with the limit at 101.8 (0 ft, 0 C)
        {ng_token, inf, 149.5002},
        {ng_token, 1e300, 149.5002},
        {ng_token, -inf, -20},
        {ng_token, -1e300, -20},
        {ng_token, nan, holds},
        // altitude and temperature with NG at 100 %
        {altitude_token, inf, 84.0502},
        {altitude_token, 1e300, 84.0502}, // limit 100.7
        {altitude_token, -inf, 74.7002},
        {altitude_token, -1e300, 74.7002}, // limit 101.8
        {altitude_token, nan, holds},
        {oat_token, inf, 82.6732},
        {oat_token, 1e300, 82.6732}, // 50 C: limit 100.862
        {oat_token, -inf, 74.7002},
        {oat_token, -1e300, 74.7002}, // 5 C: limit 101.8
        {oat_token, nan, holds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "token " << c.token << " = " << c.value);
        // Puts back the altitude or temperature that the case before changed.
        at(0, 0);
        double ng_source = 16384;
        if (c.token == ng_token) ng_source = c.value;
        else host.values[c.token] = c.value;
        // A start away from 0 and from every target, so that a held needle can be told from one
        // that was reset or moved.
        heli::delta_ng_lag = 50.0;
        const double angle = needle_at(ng_source);
        if (std::isnan(c.target)) {
            EXPECT_EQ(angle, 50.0);
            // The stored lag matters as much as the returned angle: a nan kept there would carry
            // into every later step.
            EXPECT_EQ(heli::delta_ng_lag, 50.0);
        } else {
            EXPECT_NEAR(angle, 0.8 * 50.0 + 0.2 * c.target, 1e-6);
        }
    }
}

TEST_F(DeltaNg, after_a_value_that_is_not_a_number_the_needle_follows_again)
{
    at(0, 0);
    heli::delta_ng_lag = 50.0;
    EXPECT_EQ(needle_at(nan), 50.0);
    // The first valid reading, at zero margin, moves the needle on from the held 50: 40 + 18.00004
    // = 58.00004.
    EXPECT_NEAR(needle_at(101.8 * 163.84), 0.8 * 50.0 + 0.2 * 90.0002, 1e-6);
}

} // namespace
