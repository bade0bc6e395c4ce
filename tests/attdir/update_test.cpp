// What the attitude director does before each update, driven directly with
// a host service table of the test's own: power, lighting, the DH lamp, the
// GS flag input, the flag words with their carried-over states, the named
// decision height and the radio-height tape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "attdir/attdir.h"
#include "tests/attdir/chain_walk.h"
#include "tests/support/fake_host.h"

namespace {

using attdir_test::all_flags;
using attdir_test::element_at;
using attdir_test::restore_flags;
using attdir_test::visible_positions;
using Positions = std::vector<uint32_t>;

constexpr int32_t POWER = 773, LIGHTING = 10, ALTITUDE = 73, GROUND = 2, GS_FLAG = 44;
constexpr int32_t FULL_WORD = 279, GS_WORD = 285, GYRO_WORD = 278, SHUTTER_WORD = 282;
constexpr double  nan = std::numeric_limits<double>::quiet_NaN();
constexpr double  inf = std::numeric_limits<double>::infinity();

Positions range(uint32_t first, uint32_t last)
{
    Positions out;
    for (uint32_t p = first; p <= last; ++p) out.push_back(p);
    return out;
}

Positions join(std::initializer_list<Positions> parts)
{
    std::set<uint32_t> all;
    for (const auto& p : parts) all.insert(p.begin(), p.end());
    return Positions(all.begin(), all.end());
}

bool visible(uint32_t pos) { return (element_at(pos)->image_flags & IMAGE_HIDDEN) == 0; }

// The gauge installed on a host of the test's own. Every case starts from
// the chain as built, a height of 0 and all flag words 0, as after loading;
// the chain's flags are put back afterwards.
class attdir_pass : public ::testing::Test {
protected:
    void SetUp() override
    {
        built_ = all_flags();
        callback(GAUGE_SERVICE_INSTALL);
        ASSERT_NE(host_.named_storage, nullptr);
        // Bring the module's own state back to that of a fresh load.
        tape_update(0.0, 0.0);
        powered(0.0);
        pass();
        restore_flags(built_);
        host_.values.clear();
        host_.take_reads();
    }

    void TearDown() override
    {
        set_dh(0);
        callback(GAUGE_SERVICE_REMOVE);
        restore_flags(built_);
    }

    static void callback(int32_t code) { attdir_callback(&attdir_gauge_header, code, 0); }
    static void pass() { callback(GAUGE_SERVICE_PRE_UPDATE); }

    void powered(double lighting, uint32_t full = 0, uint32_t gs = 0, uint32_t gyro = 0, uint32_t shutter = 0,
                 double gs_flag = 0.0)
    {
        host_.set(POWER, 1.0);
        host_.set(LIGHTING, lighting);
        host_.set(FULL_WORD, full);
        host_.set(GS_WORD, gs);
        host_.set(GYRO_WORD, gyro);
        host_.set(SHUTTER_WORD, shutter);
        host_.set(GS_FLAG, gs_flag);
    }

    // The host's update of the radio-height tape, as it follows a pass.
    double tape_update(double altitude_m, double ground_256ths)
    {
        host_.set(ALTITUDE, altitude_m);
        host_.set(GROUND, ground_256ths);
        auto* tape = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(element_at(5));
        return tape->update_y_cb(tape);
    }

    // A plain powered pass with every word clear, then the chain as built:
    // the next pass starts as after loading.
    void clear_words()
    {
        powered(0.0);
        pass();
        restore_flags(built_);
    }

    // Another gauge writing the decision height it has set.
    void set_dh(uint32_t feet) { std::memcpy(host_.named_storage, &feet, sizeof feet); }

    test_support::FakeHost host_{attdir_test::integer_tokens};
    std::vector<uint32_t>  built_;
};

// ---- lifecycle ------------------------------------------------------------------------------

TEST_F(attdir_pass, install_publishes_the_decision_height_as_radalt_adi_and_removal_releases_it)
{
    EXPECT_EQ(host_.named_name, "radalt_adi");
    EXPECT_EQ(host_.named_type, 19);
    uint32_t dh = 1;
    std::memcpy(&dh, host_.named_storage, sizeof dh);
    EXPECT_EQ(dh, 0u); // nothing set yet

    host_.calls.clear();
    callback(GAUGE_SERVICE_REMOVE);
    ASSERT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(host_.calls[0], "unregister_var_by_name radalt_adi");
    callback(GAUGE_SERVICE_INSTALL); // for TearDown
}

TEST_F(attdir_pass, other_service_codes_read_nothing_and_change_nothing)
{
    powered(1.0, 1, 1, 1, 1, 1.0);
    for (int32_t code : {0, 1, 3, 4, 5, 7, 8, 10, 11, 13, 100, -1, -6}) {
        SCOPED_TRACE("code " + std::to_string(code));
        host_.calls.clear();
        callback(code);
        EXPECT_TRUE(host_.take_reads().empty());
        EXPECT_TRUE(host_.calls.empty());
        EXPECT_EQ(all_flags(), built_);
    }
}

// ---- power ----------------------------------------------------------------------------------

TEST_F(attdir_pass, without_power_the_chosen_copy_shows_its_flags_and_shutter_without_bars_or_lamp)
{
    const Positions unlit_view = join({{0}, range(2, 9), range(11, 16)});
    const Positions lit_view   = join({{0}, range(17, 25), range(27, 32)});
    struct Case {
        double    power;
        double    lighting;
        Positions shown;
    };
    // clang-format off
    const Case cases[] = {
        {0.0,   0.0, unlit_view},
        {0.999, 0.0, unlit_view}, // only exactly 1.0 is power
        {1.001, 0.0, unlit_view},
        {-1.0,  0.0, unlit_view},
        {nan,   0.0, unlit_view},
        {0.0,   1.0, lit_view},
        {0.0,   0.5, lit_view},   // any lighting but 0.0 picks the lit copy
        {0.999, nan, lit_view},
        {0.0,  -inf, lit_view},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power) + ", lighting " + std::to_string(c.lighting));
        restore_flags(built_);
        host_.set(POWER, c.power);
        host_.set(LIGHTING, c.lighting);
        pass();
        EXPECT_EQ(visible_positions(), c.shown);
        EXPECT_EQ(host_.take_reads(), (std::vector<int32_t>{POWER, LIGHTING})); // no flag words, no GS input
    }
}

TEST_F(attdir_pass, powered_pass_reads_power_lighting_gs_input_then_the_four_words_in_order)
{
    powered(0.0);
    pass();
    // clang-format off
    EXPECT_EQ(host_.take_reads(), (std::vector<int32_t>{POWER, LIGHTING, GS_FLAG, FULL_WORD, GS_WORD, SHUTTER_WORD,
                                                        GYRO_WORD}));
    powered(1.0);
    pass();
    EXPECT_EQ(host_.take_reads(), (std::vector<int32_t>{POWER, LIGHTING, GS_FLAG, FULL_WORD, GS_WORD, SHUTTER_WORD,
                                                        GYRO_WORD}));
    // clang-format on
}

TEST_F(attdir_pass, lighting_between_unlit_and_lit_updates_only_the_dh_lamp)
{
    // A lit pass with every flag in view, then the lamp moves alone.
    powered(1.0, 1);
    pass();
    const auto before = all_flags();
    ASSERT_FALSE(visible(1));

    for (double lighting : {0.5, 0.999, -1.0, 2.0, nan}) {
        SCOPED_TRACE("lighting " + std::to_string(lighting));
        powered(lighting);
        host_.take_reads();
        pass();
        EXPECT_EQ(host_.take_reads(), (std::vector<int32_t>{POWER, LIGHTING}));
        auto flags = all_flags();
        // The full word of the lit pass still keeps the lamp out at height 0 ...
        EXPECT_EQ(flags, before);
    }
    // ... while a decision height above the aircraft lights it, and nothing else moves.
    set_dh(100);
    powered(0.5);
    pass();
    auto flags = all_flags();
    EXPECT_EQ(flags[1] & IMAGE_HIDDEN, 0u);
    flags[1] = before[1];
    EXPECT_EQ(flags, before);
}

// ---- sub-trees ------------------------------------------------------------------------------

TEST_F(attdir_pass, powered_lighting_picks_one_copy_and_hides_the_other_whole)
{
    powered(0.0);
    pass();
    EXPECT_EQ(visible_positions(), join({{0, 1}, range(2, 10), range(15, 16)}));

    powered(1.0);
    pass();
    EXPECT_EQ(visible_positions(), join({{0, 1}, range(17, 26), range(31, 32)}));
}

TEST_F(attdir_pass, switching_lit_to_unlit_hides_every_lit_element_including_the_gs_flag)
{
    powered(1.0, 0, 0, 1, 0, 1.0); // GYRO word: the GS flag stays as the input sets it
    pass();
    ASSERT_TRUE(visible(28));
    ASSERT_TRUE(visible(29));
    ASSERT_TRUE(visible(30));

    powered(0.0);
    pass();
    for (uint32_t p = 17; p <= 32; ++p) EXPECT_FALSE(visible(p)) << p;
    EXPECT_EQ(visible_positions(), join({{0, 1}, range(2, 10), range(15, 16)}));
}

// ---- GS flag input --------------------------------------------------------------------------

TEST_F(attdir_pass, gs_input_shows_the_flag_only_when_it_truncates_to_1)
{
    struct Case {
        double input;
        bool   shown;
    };
    // clang-format off
    const Case cases[] = {
        {1.0, true},     {1.999, true},          {0.999, false},         {2.0, false},
        {-1.0, false},   {0.0, false},           {nan, false},           {inf, false},
        {-inf, false},   {1e300, false},         {4294967297.0, false}, // would wrap to 1 through a 64-bit cast
        {-4294967295.0, false},
    };
    // clang-format on
    for (bool lit : {false, true}) {
        const uint32_t gs_flag = lit ? 28 : 12;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lit ? "lit" : "unlit") + ", input " + std::to_string(c.input));
            // Under the GYRO word the GS flag stays as the input set it.
            powered(lit ? 1.0 : 0.0, 0, 0, 1, 0, c.input);
            pass();
            EXPECT_EQ(visible(gs_flag), c.shown);
        }
    }
}

TEST_F(attdir_pass, lit_gs_flag_is_hidden_by_the_last_row_and_kept_by_the_gyro_row)
{
    powered(1.0, 0, 0, 0, 0, 1.0);
    pass();
    EXPECT_FALSE(visible(28));
    EXPECT_TRUE(visible(26));

    powered(1.0, 0, 0, 7, 0, 1.0);
    pass();
    EXPECT_TRUE(visible(28));
}

// ---- flag words -----------------------------------------------------------------------------

TEST_F(attdir_pass, first_set_word_decides_flags_shutter_and_bars_from_the_built_state)
{
    // From the chain as built: flags and shutter hidden, command bars in view.
    struct Case {
        const char* name;
        double      lighting;
        uint32_t    full, gs, gyro, shutter;
        Positions   flags_shown; // of radalt, gs, gyro/computer, shutter, bars
        bool        lamp;
    };
    // clang-format off
    const Case cases[] = {
        {"unlit full",      0.0, 5, 0, 0, 0, {11, 12, 13, 14},     false},
        {"unlit all words", 0.0, 1, 1, 1, 1, {11, 12, 13, 14},     false},
        {"unlit gs",        0.0, 0, 9, 0, 0, {12, 14},             true},
        {"unlit gs, gyro",  0.0, 0, 1, 1, 1, {12, 14},             true},
        {"unlit gyro",      0.0, 0, 0, 1, 0, {10, 13, 14},         true}, // bars keep their state
        {"unlit gyro, sh.", 0.0, 0, 0, 1, 1, {10, 13, 14},         true},
        {"unlit shutter",   0.0, 0, 0, 0, 1, {14},                 true},
        {"unlit none",      0.0, 0, 0, 0, 0, {10},                 true},
        {"lit full",        1.0, 0xFFFFFFFF, 0, 0, 0, {27, 28, 29, 30}, false},
        {"lit gs",          1.0, 0, 1, 0, 0, {28, 29},             true}, // GYRO/COMPUTER, not the shutter
        {"lit gyro",        1.0, 0, 0, 0x80000000, 0, {26, 29, 30}, true},
        {"lit shutter",     1.0, 0, 0, 0, 2, {30},                 true},
        {"lit none",        1.0, 0, 0, 0, 0, {26},                 true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_words();
        powered(c.lighting, c.full, c.gs, c.gyro, c.shutter);
        pass();
        const uint32_t first = c.lighting == 1.0 ? 26 : 10;
        Positions      shown;
        for (uint32_t p = first; p <= first + 4; ++p)
            if (visible(p)) shown.push_back(p);
        EXPECT_EQ(shown, c.flags_shown);
        EXPECT_EQ(visible(1), c.lamp);
    }
}

TEST_F(attdir_pass, shutter_follows_token_282_and_not_288)
{
    powered(0.0);
    host_.set(288, 1);
    pass();
    EXPECT_FALSE(visible(14));
    EXPECT_TRUE(visible(10));
    for (int32_t token : host_.take_reads()) EXPECT_NE(token, 288);

    powered(0.0, 0, 0, 0, 1);
    pass();
    EXPECT_TRUE(visible(14));
    EXPECT_FALSE(visible(10));
}

TEST_F(attdir_pass, unlit_flags_carry_over_until_the_last_row_clears_them)
{
    struct Step {
        uint32_t  full, gs;
        Positions shown; // among 10 .. 14
    };
    const Step steps[] = {
        {1, 0, {11, 12, 13, 14}}, // every flag and the shutter in view, bars out
        {0, 1, {11, 12, 13, 14}}, // GS word: RADALT and GYRO/COMPUTER stay from the pass before
        {0, 0, {10}},             // all clear: flags and shutter out, bars back
    };
    for (const Step& s : steps) {
        powered(0.0, s.full, s.gs);
        pass();
        Positions shown;
        for (uint32_t p = 10; p <= 14; ++p)
            if (visible(p)) shown.push_back(p);
        EXPECT_EQ(shown, s.shown) << "full " << s.full << ", gs " << s.gs;
    }
}

TEST_F(attdir_pass, unpowered_passes_leave_the_flag_words_as_the_last_powered_pass_read_them)
{
    powered(0.0, 1); // the full word is seen ...
    pass();
    host_.set(POWER, 0.0);
    host_.set(FULL_WORD, 0);
    pass(); // ... and not read again without power

    // At height 0 with no decision height the lamp would light, but the
    // full word of the last powered pass keeps it out.
    powered(0.5);
    pass();
    EXPECT_FALSE(visible(1));
    powered(0.0); // reads the words again: clear
    pass();
    powered(0.5);
    pass();
    EXPECT_TRUE(visible(1));
}

// ---- DH lamp --------------------------------------------------------------------------------

TEST_F(attdir_pass, dh_lamp_follows_the_height_of_the_previous_tape_update)
{
    struct Case {
        uint32_t dh_ft;
        double   height_m;
        bool     lit;
    };
    // clang-format off
    const Case cases[] = {
        {0, 62.0, true},   {0, 63.0, false},  {0, 0.0, true},    {0, -5.0, true},    {0, 1000.0, false},
        {0, -1e300, true}, {0, 1e300, false}, {0, nan, true},    // NaN height counts as 0
        {200, 61.0, false}, // 61 m x 3.28083989501312 = 200.13 ft
        {200, 60.0, true},  // 196.85 ft
        {200, 62.0, false}, {200, -100.0, true},
        {1, 0.0, true},     {1, 1.0, false},
        {4294967295u, 1000.0, true},         // the setting is unsigned: 4294967295 ft, not -1
        {4294967295u, 1e300, false},         // the height is held at 2147483647 m
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("dh " + std::to_string(c.dh_ft) + ", height " + std::to_string(c.height_m));
        set_dh(c.dh_ft);
        tape_update(c.height_m, 0.0);
        powered(0.0);
        pass();
        EXPECT_EQ(visible(1), c.lit);
    }
}

TEST_F(attdir_pass, dh_decision_uses_the_height_before_this_pass)
{
    // Before the first tape update the height is 0: lamp lit.
    powered(0.0);
    pass();
    EXPECT_TRUE(visible(1));
    // A tape update at 500 m after that pass: the next pass puts the lamp out.
    tape_update(500.0, 0.0);
    pass();
    EXPECT_FALSE(visible(1));
}

TEST_F(attdir_pass, dh_lamp_stays_out_after_a_pass_with_the_full_word)
{
    tape_update(10.0, 0.0);
    powered(0.0, 1);
    pass();
    EXPECT_FALSE(visible(1)); // the full word's row puts it out
    powered(0.0);
    pass();
    EXPECT_FALSE(visible(1)); // the word seen last pass still keeps it out at 10 m
    pass();
    EXPECT_TRUE(visible(1));

    // With a decision height above the aircraft it lights regardless.
    powered(0.0, 1);
    pass();
    set_dh(200);
    powered(0.0);
    pass();
    EXPECT_TRUE(visible(1));
}

TEST_F(attdir_pass, dh_lamp_reads_the_decision_height_written_by_another_gauge_each_pass)
{
    tape_update(100.0, 0.0); // 328 ft
    powered(0.0);
    struct Step {
        uint32_t dh_ft;
        bool     lit;
    };
    for (const Step s : {Step{0, false}, Step{400, true}, Step{300, false}, Step{329, true}, Step{328, false}}) {
        set_dh(s.dh_ft);
        pass();
        EXPECT_EQ(visible(1), s.lit) << "dh " << s.dh_ft;
    }
}

// ---- radio height ---------------------------------------------------------------------------

TEST_F(attdir_pass, radio_height_is_altitude_less_ground_in_whole_metres_on_the_tape_scale)
{
    struct Case {
        double altitude_m;
        double ground_256ths;
        double tape;
    };
    // clang-format off
    const Case cases[] = {
        {100.9, 2560.0, 27.43200000000003},    // 100 - 10 = 90
        {0.0, -2561.0, 3.0480000000000036},    // ground -10 (toward zero, not -11)
        {-10.7, 0.0, -3.0480000000000036},     // -10
        {0.0, 255.0, 0.0},                     // less than a metre of ground is 0
        {nan, nan, 0.0},
        {1e300, 0.0, 654553015.6056007},       // held at 2147483647 m
        {2147483647.0, -1e300, 654553015.6056007}, // 2147483647 + 8388608 would overflow
        {-1e300, 1e300, -654553015.9104007},   // -2147483648 - 8388607 held at -2147483648
        {-inf, 0.0, -654553015.9104007},
        {nan, 1e300, -2556847.413600003},      // 0 - 8388607
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("altitude " + std::to_string(c.altitude_m) + ", ground " + std::to_string(c.ground_256ths));
        EXPECT_EQ(tape_update(c.altitude_m, c.ground_256ths), c.tape);
        EXPECT_EQ(host_.take_reads(), (std::vector<int32_t>{ALTITUDE, GROUND}));
    }
}

TEST_F(attdir_pass, lit_tape_gives_the_same_height)
{
    host_.set(ALTITUDE, 100.9);
    host_.set(GROUND, 2560.0);
    auto* tape = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(element_at(20));
    EXPECT_EQ(tape->update_y_cb(tape), 27.43200000000003);
}

} // namespace
