// rotor_ioat_omi_probe_test.cpp - the rotor tachometer, the outside-air-
// temperature readout and the marker lamps in the built QR410_Instruments
// module, driven through `panelhost probe` as a panel drives them: each
// gauge's chain through the phases, needles, texts and pictures through the
// host, the failure lists, and values that are not numbers or beyond any
// range. rotor_ioat_omi_render_test.cpp has the drawn gauges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/heli/rotor_ioat_omi_probe.h"

namespace {

using namespace rotor_ioat_omi_test;

// ---- each gauge through the phases ----------------------------------------------------------------

TEST(rotor_ioat_omi_probe, each_gauge_shows_its_chain_after_a_pass_and_goes_through_removal)
{
    struct Case {
        // clang-format off
        const char* gauge;       // as the script names it
        const char* name;        // as printed
        // clang-format on
        const char*           settings;
        std::vector<ChainRow> chain;
    };
    // clang-format off
    const Case cases[] = {
        {"Rotor", "Rotor", "set 161 16384\nset 136 8192\n",
         {{"static_image", heli_flags::lit_face}, {"needle", heli_flags::moving_part}, {"needle", heli_flags::moving_part}, {"static_image", heli_flags::plain_face}}},
        {"IOAT", "IOAT", "set 341 15\nset 335 0\n", {{"static_image", heli_flags::plain_face}, {"string", heli_flags::bright}}},
        {"\"OMI Lights\"", "OMI Lights", "set 354 2\n", {{"static_image", heli_flags::plain_face}, {"icon", heli_flags::bright}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string g = c.gauge;
        // Installed, updated, printed, removed, and installed anew.
        const std::vector<Json> passes = prints(
            c.settings + ("update " + g + "\nprint " + g + "\nremove " + g + "\nupdate " + g + "\nprint " + g + "\n"),
            2);
        ASSERT_EQ(passes.size(), 2u);
        for (const Json& print : passes) {
            EXPECT_EQ(print["gauge"].string, c.name);
            expect_chain(print, c.chain);
            for (const Json& e : print["elements"].array) {
                EXPECT_FALSE(e["hidden"].boolean);
                EXPECT_EQ(e["failure"].string, "none");
            }
            EXPECT_TRUE(print["events"].array.empty());
        }
    }
}

TEST(rotor_ioat_omi_probe, what_each_gauge_shows_after_its_first_pass_of_the_named_variables)
{
    // The host's names of the tokens: a script written in them moves these gauges.
    const Json rotor = print_of("set rotor_speed 16384\nset power_turbine_speed 8192\nupdate Rotor\nprint Rotor\n");
    EXPECT_NEAR(element(rotor, 1)["angle"].number, 33.76, 1e-9); // 0.2 of 168.8
    EXPECT_NEAR(element(rotor, 2)["angle"].number, 10.18, 1e-9); // 0.2 of 50.9

    const Json ioat = print_of("set outside_air_temperature 15\nset temperature_unit 0\nupdate IOAT\nprint IOAT\n");
    EXPECT_EQ(element(ioat, 1)["text"].string, " 59 " + degrees + "F");
    EXPECT_EQ(element(ioat, 1)["values"][0].number, 15.0);

    const Json lamps = print_of("set marker_beacon 3\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
    EXPECT_EQ(element(lamps, 1)["picture"].number, 2);
}

// ---- the needles through the host ---------------------------------------------------------------

TEST(rotor_ioat_omi_probe, each_needle_follows_its_own_speed_through_its_own_lag)
{
    // The rotor speed steps to 16384 counts (168.8 degrees) while the turbine
    // stays at 0 (-19 degrees); then the turbine alone steps to 8192 (50.9).
    const std::vector<Json> passes = prints("set 161 16384\nset 136 0\n" + repeated("update Rotor\nprint Rotor\n", 3) +
                                                "set 161 0\nset 136 8192\nupdate Rotor\nprint Rotor\n",
                                            4);
    ASSERT_EQ(passes.size(), 4u);
    const double wide[] = {33.76, 60.768, 82.3744, 62.09952};
    const double slim[] = {-3.8, -6.84, -9.272, 2.7624};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_NEAR(element(passes[i], 1)["angle"].number, wide[i], 1e-9);
        EXPECT_NEAR(element(passes[i], 2)["angle"].number, slim[i], 1e-9);
    }
}

// ---- the readout and the lamps through the host -----------------------------------------------------

TEST(rotor_ioat_omi_probe, the_readout_shows_the_selected_unit_and_hands_back_celsius)
{
    struct Case {
        const char* celsius;
        const char* unit;
        std::string text;
        double      value;
    };
    // clang-format off
    const Case cases[] = {
        {"15", "1", " 15 " + degrees + "C", 15},
        {"100", "0", "212 " + degrees + "F", 100},
        {"-40", "0", "-40 " + degrees + "F", -40},
        {"20.6", "1", " 21 " + degrees + "C", 20.6},
        {"-75", "0", "-103" + degrees + "F", -75},  // four characters: no space, the unit letter kept
        {"-112", "1", "-112" + degrees + "C", -112},
        {"-99", "1", "-99 " + degrees + "C", -99},
        {"600", "0", "1112" + degrees + "F", 600},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.celsius) + " / " + c.unit);
        const Json print =
            print_of(std::string("set 341 ") + c.celsius + "\nset 335 " + c.unit + "\nupdate IOAT\nprint IOAT\n");
        EXPECT_EQ(element(print, 1)["text"].string, c.text);
        EXPECT_EQ(element(print, 1)["values"][0].number, c.value);
    }
}

TEST(rotor_ioat_omi_probe, the_marker_state_picks_the_lamp_picture)
{
    const int pictures[] = {-1, 0, 1, 2}; // none, outer, middle, inner
    for (int marker = 0; marker <= 3; ++marker) {
        const Json print =
            print_of("set 354 " + std::to_string(marker) + "\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
        EXPECT_EQ(element(print, 1)["picture"].number, pictures[marker]) << marker;
    }
}

// ---- failures ----------------------------------------------------------------------------------------

TEST(rotor_ioat_omi_probe, the_panels_supply_failing_zeroes_the_needles_and_takes_away_text_and_lamps)
{
    struct Case {
        const char* key;
        const char* needles; // Rotor's needles
        const char* text;    // IOAT's readout
        const char* lamps;   // OMI Lights' icon
    };
    const Case cases[] = {{"20", "zero", "no_draw", "no_draw"}, {"2", "none", "none", "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<Json> passes =
            prints(std::string("set 161 16384\nset 136 16384\nset 341 15\nset 354 1\nfail ") + c.key +
                       " on\nupdate Rotor\nprint Rotor\nupdate IOAT\nprint IOAT\n"
                       "update \"OMI Lights\"\nprint \"OMI Lights\"\n",
                   3);
        ASSERT_EQ(passes.size(), 3u);
        EXPECT_EQ(element(passes[0], 1)["failure"].string, c.needles);
        EXPECT_EQ(element(passes[0], 2)["failure"].string, c.needles);
        EXPECT_EQ(element(passes[0], 0)["failure"].string, "none");
        EXPECT_EQ(element(passes[1], 1)["failure"].string, c.text);
        EXPECT_EQ(element(passes[2], 1)["failure"].string, c.lamps);
    }
}

// ---- values that are not numbers or beyond any range -------------------------------------------------------

TEST(rotor_ioat_omi_probe, an_unsound_speed_holds_or_extrapolates_its_needle_and_a_sound_one_brings_it_back)
{
    struct Case {
        const char* value;
        double      angle; // after one pass from rest
    };
    // clang-format off
    const Case cases[] = {
        {"nan", 0}, {"inf", 0}, {"-inf", 0},                   // held at rest
        {"1e300", 2.87841796875e297}, {"-1e300", -5.7568359375e296}, // the end segments extrapolated
    };
    // clang-format on
    for (const char* token : {"161", "136"}) {
        const std::size_t pos = std::string(token) == "161" ? 1 : 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(token) + " = " + c.value);
            const std::vector<Json> passes =
                prints(std::string("set ") + token + " " + c.value + "\nupdate Rotor\nprint Rotor\n", 1);
            ASSERT_EQ(passes.size(), 1u);
            const Json& angle = element(passes[0], pos)["angle"];
            ASSERT_FALSE(angle.is_null());
            if (c.angle == 0) EXPECT_EQ(angle.number, 0.0);
            else EXPECT_NEAR(angle.number / c.angle, 1.0, 1e-12);
        }
        // Held through unsound values, the needle moves on from where it was.
        const std::vector<Json> passes =
            prints(std::string("set ") + token + " 16384\nupdate Rotor\nset " + token + " nan\nupdate Rotor\nset " +
                       token + " inf\nupdate Rotor\nset " + token + " 16384\nupdate Rotor\nprint Rotor\n",
                   1);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_NEAR(element(passes[0], pos)["angle"].number, 60.768, 1e-9) << token;
    }
}

TEST(rotor_ioat_omi_probe, an_unsound_temperature_or_unit_gives_a_defined_text)
{
    struct Case {
        const char*              setting;
        std::vector<std::string> texts; // any of these
    };
    const Case cases[] = {
        {"set 341 nan\nset 335 1", {"nan " + degrees + "C", "-nan " + degrees + "C"}},
        {"set 341 inf\nset 335 0", {"inf " + degrees + "F"}},
        {"set 341 -inf\nset 335 1", {"-inf " + degrees + "C"}},
        {"set 341 15\nset 335 nan", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 inf", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 -inf", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 1e300", {" 15 " + degrees + "C"}},
        {"set 341 15\nset 335 -1e300", {" 15 " + degrees + "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const Json        print = print_of(std::string(c.setting) + "\nupdate IOAT\nprint IOAT\n");
        const std::string text  = element(print, 1)["text"].string;
        bool              known = false;
        for (const std::string& t : c.texts) known = known || text == t;
        EXPECT_TRUE(known) << text;
    }
    // A huge temperature fills the host's buffer with its digits, and no more.
    for (const char* value : {"1e300", "-1e300"}) {
        for (const char* unit : {"0", "1"}) {
            SCOPED_TRACE(std::string(value) + " / " + unit);
            const Json print =
                print_of(std::string("set 341 ") + value + "\nset 335 " + unit + "\nupdate IOAT\nprint IOAT\n");
            const std::string text = element(print, 1)["text"].string;
            EXPECT_EQ(text.size(), 255u);
            EXPECT_EQ(text.find_first_not_of("0123456789", value[0] == '-' ? 1 : 0), std::string::npos) << text;
        }
    }
}

TEST(rotor_ioat_omi_probe, an_unsound_marker_state_lights_no_lamp)
{
    for (const char* value : unsound_values) {
        SCOPED_TRACE(value);
        const Json print =
            print_of(std::string("set 354 ") + value + "\nupdate \"OMI Lights\"\nprint \"OMI Lights\"\n");
        EXPECT_EQ(element(print, 1)["picture"].number, -1);
    }
}

} // namespace
