// The catalogue: every token, failure key and knob event that the gauges
// use is known, with the type the gauges read it as.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <set>
#include <string>

#include "panelhost/core/variables.h"

using panelhost::VarType;

// Each token is looked up by its number, and the entry found must carry the type of the list it
// came from. A missing token ends the test at once, while a wrong type is noted and the loop goes
// on to the next token.
TEST(catalogue, names_every_token_that_the_gauges_read_with_its_type)
{
    const int32_t integer_tokens[] = {278, 279, 282, 285, 288};
    // clang-format off
    const int32_t double_tokens[] = {
        71, 72, 5, 830,                                                    // reporting points
        773, 10, 73, 2, 44, 40, 41, 69, 78, 80,                            // attitude director
        135, 74, 341, 751, 157, 305, 148, 147, 156, 155, 753, 161, 136,    // engine and systems
        335, 354, 61, 75, 65, 557, 336, 70, 83, 612, 614, 615, 616,        // flight instruments
        22, 39, 84, 849, 850, 851, 852, 853, 854, 855,                     // ADF and HSI
    };
    // clang-format on
    for (int32_t token : integer_tokens) {
        // The checks below stand on the same lines for every token, so a failure shows which one
        // it was only through this trace.
        SCOPED_TRACE(token);
        const panelhost::VariableInfo* v = panelhost::find_variable(token);
        // This has to be an ASSERT, since the next line reads through the pointer.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, VarType::int32);
    }
    for (int32_t token : double_tokens) {
        SCOPED_TRACE(token);
        const panelhost::VariableInfo* v = panelhost::find_variable(token);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, VarType::real);
    }
    // Token 0 marks the end of variable_catalogue, as the loop in the next test relies on, so a
    // lookup of 0 must not hand out that end entry.
    EXPECT_EQ(panelhost::find_variable(0), nullptr);
    EXPECT_EQ(panelhost::find_variable(12345), nullptr);
}

TEST(catalogue, names_are_lower_case_words_and_each_names_one_token)
{
    // Both loops fill this one set, so a failure key that shares its name with a variable is
    // caught as well as two variables of one name.
    std::set<std::string> names;
    // The table carries no count. The walk stops at the entry whose token is 0, and that entry is
    // not checked itself.
    for (const panelhost::VariableInfo* v = panelhost::variable_catalogue; v->token != 0; ++v) {
        SCOPED_TRACE(v->name);
        EXPECT_TRUE(names.insert(v->name).second) << "a second variable of this name";
        for (const char* c = v->name; *c != '\0'; ++c) EXPECT_TRUE(std::islower(*c) || std::isdigit(*c) || *c == '_');
        // Pointers are compared, not contents: the lookup must come back to this very entry. Of
        // two entries with one name, at least one would fail here.
        EXPECT_EQ(panelhost::find_variable(v->name), v);
        // A token written in decimal works as a name does, so "773" and "adi_power" reach the same
        // entry. Two entries with one token cannot both be what this lookup returns, which proves
        // that no token is listed twice.
        EXPECT_EQ(panelhost::find_variable(std::to_string(v->token)), v);
    }
    for (const panelhost::FailureKeyInfo* f = panelhost::failure_catalogue; f->key != 0; ++f) {
        SCOPED_TRACE(f->name);
        EXPECT_TRUE(names.insert(f->name).second) << "a failure key named like a variable or another key";
        EXPECT_EQ(panelhost::resolve_failure_key(f->name), f->key);
    }
}

TEST(catalogue, the_names_that_scripts_use_mean_their_tokens)
{
    // These pairs are pinned one by one because scripts are written with the names: a renamed
    // variable would pass the tests above and still break a script.
    const struct {
        const char* name;
        int32_t     token;
        // clang-format off
    } cases[] = {{"latitude", 71}, {"longitude", 72}, {"panel_lights", 10}, {"pitch", 78}, {"bank", 80},
                 // clang-format on
                 {"adi_power", 773},
                 {"altitude", 73},
                 {"ground_elevation", 2},
                 {"full_failure_word", 279},
                 {"clock_second", 5},
                 {"magnetic_variation", 830}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(panelhost::find_variable(c.name), nullptr);
        EXPECT_EQ(panelhost::find_variable(c.name)->token, c.token);
    }
}

TEST(catalogue, has_a_name_for_every_failure_key_in_the_gauges_lists)
{
    // A null name means that the key must be in the catalogue but its name is left open here. Only
    // the names of keys 20 and 3 are fixed.
    const struct {
        int32_t     key;
        const char* name;
        // clang-format off
    } cases[] = {{20, "panel_electrical"}, {3, "pitot_static"}, {2, nullptr}, {4, nullptr}, {5, nullptr},
                 // clang-format on
                 {6, nullptr},
                 {7, nullptr},
                 {8, nullptr},
                 {10, nullptr},
                 {11, nullptr},
                 {12, nullptr},
                 {14, nullptr},
                 {18, nullptr},
                 {19, nullptr},
                 {21, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const panelhost::FailureKeyInfo* f = panelhost::find_failure_key(c.key);
        ASSERT_NE(f, nullptr);
        if (c.name != nullptr) {
            EXPECT_STREQ(f->name, c.name);
        }
    }
    // A key can also be given as a number, and 255 is the highest accepted. 256, 0 and negative
    // numbers give -1, the result for a key that is refused.
    EXPECT_EQ(panelhost::resolve_failure_key("255"), 255);
    EXPECT_EQ(panelhost::resolve_failure_key("256"), -1);
    EXPECT_EQ(panelhost::resolve_failure_key("0"), -1);
    EXPECT_EQ(panelhost::resolve_failure_key("-3"), -1);
}

TEST(catalogue, every_knob_event_of_the_gauges_moves_the_variable_its_gauge_reads)
{
    const struct {
        uint32_t up, down;
        int32_t  token;
    } knobs[] = {
        {0x1015B, 0x1015C, 75},  // altimeter barometric setting
        {0x10159, 0x1015A, 22},  // ADF card
        {0x10157, 0x10158, 855}, // HSI heading marker
        {0x1007F, 0x1007E, 854}, // HSI course
        {0x10311, 0x10312, 615}, // decision height
        {0x1030E, 0x1030F, 612}, // miniature aircraft
        {0x1007A, 0x10079, 557}, // clock knob
        {0x100FD, 0x100FE, 336}, // clock readout
    };
    for (const auto& k : knobs) {
        SCOPED_TRACE(k.token);
        const panelhost::KnobEvent* up   = panelhost::find_knob_event(k.up);
        const panelhost::KnobEvent* down = panelhost::find_knob_event(k.down);
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->token, k.token);
        EXPECT_EQ(down->token, k.token);
        // Turning up must raise the value and turning down must lower it by exactly as much, so
        // swapped event numbers in the catalogue would fail here.
        EXPECT_GT(up->step, 0.0);
        EXPECT_EQ(down->step, -up->step);
        EXPECT_LT(up->min, up->max);
        EXPECT_NE(panelhost::find_variable(k.token), nullptr);
    }
    EXPECT_EQ(panelhost::find_knob_event(0x10345), nullptr); // the caging knob moves no variable
}

TEST(catalogue, a_wrapping_knob_stays_within_its_range_at_either_end)
{
    // The HSI's course knob, 0 to 360 degrees, a degree a step.
    constexpr uint32_t up = 0x1007F, down = 0x1007E;
    // The range includes 0 but not 360, so 359 and one step up is 0. In the last row -725.5 + 1 is
    // -724.5, and three whole turns (1080) bring it to 355.5.
    const struct {
        double   course;
        uint32_t event;
        double   after;
        // clang-format off
    } cases[] = {
        {0.5,               down, 359.5},
        {359.5,             up,   0.5},
        {359,               up,   0},
        {0.999999999999999, down, 0}, // 360 - 1e-15 rounds to 360, which is 0
        {0,                 down, 359},
        {-725.5,            up,   355.5}, // from any value, round into the range
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        const panelhost::KnobEvent* knob = panelhost::find_knob_event(c.event);
        ASSERT_NE(knob, nullptr);
        // Exact equality is meant: whole and half degrees have exact binary forms, so the sums in
        // these rows leave no rounding error to allow for.
        EXPECT_EQ(panelhost::knob_turned(*knob, c.course), c.after);
    }
}

TEST(values, integer_variables_take_whole_numbers_within_32_bits_as_their_pattern)
{
    // The accepted values run from -2147483648 to 4294967295, the signed and the unsigned 32-bit
    // ranges together. Two numbers can therefore share a pattern: -1 and 4294967295 both give
    // 0xFFFFFFFF. A fraction such as 0.5 is refused, not rounded.
    const struct {
        double   value;
        bool     ok;
        uint32_t pattern;
    } cases[] = {
        {0, true, 0},
        {-1, true, 0xFFFFFFFFu},
        {4294967295.0, true, 0xFFFFFFFFu},
        {-2147483648.0, true, 0x80000000u},
        {2147483648.0, true, 0x80000000u},
        {4294967296.0, false, 0},
        {-2147483649.0, false, 0},
        {0.5, false, 0},
        {1e300, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        uint32_t pattern = 0;
        EXPECT_EQ(panelhost::int32_pattern(c.value, pattern), c.ok);
        // The pattern is compared only for accepted values; the 0 in the refused rows is a filler
        // and promises nothing about what is left in the variable.
        if (c.ok) {
            EXPECT_EQ(pattern, c.pattern);
        }
    }
}
