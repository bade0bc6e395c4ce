// The built qlm_attdir module driven through `panelhost probe`, as a panel
// would drive it: the chain as the host sees it, power and lighting, flag
// words across passes, the DH lamp with the published "radalt_adi", the
// radio-height tape, the pitch limit, the failure lists, and values that are
// not numbers or beyond any range.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using panelhost::Json;
using ProbeRun = test_support::Result;
using Positions = std::vector<int>;

// Runs the script against the built module and reads every printed line.
ProbeRun probe(const std::string& script)
{
    ProbeRun run = test_support::run_panelhost({"probe", test_support::module_file("qlm_attdir")}, {.script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

// The one print of a script that must succeed.
Json print_of(const std::string& script)
{
    ProbeRun run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), 1u) << run.err;
    return run.lines.empty() ? Json{} : run.lines.back();
}

const Json& element(const Json& print, int pos) { return print["elements"][std::size_t(pos)]; }

Positions visible(const Json& print)
{
    Positions out;
    const Json& elements = print["elements"];
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!elements[i]["hidden"].boolean) out.push_back(int(elements[i]["pos"].number));
    return out;
}

Positions range(int first, int last)
{
    Positions out;
    for (int p = first; p <= last; ++p) out.push_back(p);
    return out;
}

Positions join(std::initializer_list<Positions> parts)
{
    std::set<int> all;
    for (const auto& p : parts) all.insert(p.begin(), p.end());
    return Positions(all.begin(), all.end());
}

bool shown(const Json& print, int pos) { return !element(print, pos)["hidden"].boolean; }

// A powered instrument with the given lighting and all flag words clear.
std::string powered(const char* lighting)
{
    return std::string("set 773 1\nset 10 ") + lighting + "\nset 279 0\nset 285 0\nset 278 0\nset 282 0\nset 44 0\n";
}

// ---- the chain ---------------------------------------------------------------------------------------

TEST(attdir_probe, chain_has_33_elements_in_order_with_their_kinds_and_flags)
{
    struct Row {
        const char* kind;
        uint32_t flags; // as built, without the hidden bit, which the update logic moves
    };
    const Row rows[33] = {
        {"static_image", 0x1},    {"icon", 0x6},            {"slider", 0x83},        {"icon", 0x2},
        {"slider", 0x83},         {"moving_image", 0x82},   {"icon", 0x1},           {"slider", 0x3},
        {"sprite", 0x1},          {"sprite", 0x81},         {"sprite", 0x83},        {"icon", 0x3},
        {"icon", 0x3},            {"icon", 0x3},            {"icon", 0x3},           {"icon", 0x2},
        {"icon", 0x1},            {"slider", 0x4083},       {"icon", 0x4002},        {"slider", 0x4083},
        {"moving_image", 0x4082}, {"icon", 0x4001},         {"icon", 0x4001},        {"slider", 0x3},
        {"sprite", 0x4001},       {"sprite", 0x4081},       {"sprite", 0x4083},      {"icon", 0x4003},
        {"icon", 0x4003},         {"icon", 0x4003},         {"icon", 0x4003},        {"icon", 0x2},
        {"icon", 0x4001},
    };
    // Without power and unlit: the unlit copy with its flags and shutter.
    const Json print = print_of("set 773 0\nset 10 0\nupdate attdir\nprint attdir\n");
    EXPECT_EQ(print["gauge"].string, "attdir");
    ASSERT_EQ(print["elements"].size(), 33u);
    for (int pos = 0; pos < 33; ++pos) {
        SCOPED_TRACE("position " + std::to_string(pos));
        const Json& e = element(print, pos);
        EXPECT_EQ(e["pos"].number, pos);
        EXPECT_EQ(e["kind"].string, rows[pos].kind);
        EXPECT_EQ(uint32_t(e["flags"].number) & ~0x40000000u, rows[pos].flags);
        EXPECT_EQ(e["hidden"].boolean, (uint32_t(e["flags"].number) & 0x40000000u) != 0);
    }
    EXPECT_EQ(visible(print), join({{0}, range(2, 9), range(11, 16)}));
    EXPECT_TRUE(print["events"].array.empty());
}

// ---- power and lighting --------------------------------------------------------------------------------

TEST(attdir_probe, without_exactly_full_power_the_chosen_copy_shows_its_failure_display)
{
    struct Case {
        const char* power;
        const char* lighting;
        Positions shown;
    };
    const Positions unlit = join({{0}, range(2, 9), range(11, 16)});
    const Positions lit = join({{0}, range(17, 25), range(27, 32)});
    const Case cases[] = {
        {"0.999", "0", unlit},
        {"0", "1", lit},
        {"0.999", "0.5", lit},
        {"nan", "0", unlit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("power ") + c.power + ", lighting " + c.lighting);
        // Flag words set: without power they are not looked at.
        const Json print = print_of(std::string("set 773 ") + c.power + "\nset 10 " + c.lighting +
                                    "\nset 279 0\nset 44 1\nupdate attdir\nprint attdir\n");
        EXPECT_EQ(visible(print), c.shown);
    }
}

TEST(attdir_probe, lighting_half_on_while_powered_moves_only_the_dh_lamp)
{
    // A lit pass with the full word, then lighting 0.5: only the lamp may change.
    const ProbeRun run = probe(powered("1") + "set 279 1\nupdate attdir\nprint attdir\n"
                                         "set 10 0.5\nset 279 0\nnamed radalt_adi 100\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    Positions before = visible(run.lines[0]), after = visible(run.lines[1]);
    EXPECT_EQ(before, join({{0}, range(17, 25), range(27, 32)}));
    EXPECT_EQ(after, join({{0, 1}, range(17, 25), range(27, 32)})); // the decision height lights the lamp
}

TEST(attdir_probe, switching_lit_to_unlit_hides_every_lit_element_including_the_gs_flag)
{
    const ProbeRun run = probe(powered("1") + "set 278 1\nset 44 1\nupdate attdir\nprint attdir\n"
                                         "set 10 0\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(shown(run.lines[0], 28));
    for (int p = 17; p <= 32; ++p) EXPECT_FALSE(shown(run.lines[1], p)) << p;
    // Unlit under the GYRO word: GS flag from the input, GYRO/COMPUTER and
    // shutter; the unlit bars stay as the lit pass left them, out.
    EXPECT_EQ(visible(run.lines[1]), join({{0, 1}, range(2, 9), {12, 13, 14, 15, 16}}));
}

// ---- flag words across passes ------------------------------------------------------------------------

TEST(attdir_probe, lit_gs_flag_goes_out_under_the_last_row_and_stays_under_the_gyro_row)
{
    const ProbeRun run = probe(powered("1") + "set 44 1\nupdate attdir\nprint attdir\n"
                                         "set 278 1\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_FALSE(shown(run.lines[0], 28));
    EXPECT_TRUE(shown(run.lines[0], 26));
    EXPECT_TRUE(shown(run.lines[1], 28));
    EXPECT_TRUE(shown(run.lines[1], 29));
    EXPECT_TRUE(shown(run.lines[1], 30));
}

TEST(attdir_probe, unlit_flags_carry_over_until_all_words_clear)
{
    const ProbeRun run = probe(powered("0") + "set 279 1\nupdate attdir\nprint attdir\n"
                                         "set 279 0\nset 285 1\nupdate attdir\nprint attdir\n"
                                         "set 285 0\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const Positions flags_shown[] = {{11, 12, 13, 14}, {11, 12, 13, 14}, {10}};
    for (int i = 0; i < 3; ++i) {
        Positions got;
        for (int p = 10; p <= 14; ++p)
            if (shown(run.lines[std::size_t(i)], p)) got.push_back(p);
        EXPECT_EQ(got, flags_shown[i]) << "pass " << i + 1;
    }
}

TEST(attdir_probe, lit_gs_word_shows_gs_and_gyro_computer_flags_and_the_shutter_word_follows_282)
{
    const Json gs = print_of(powered("1") + "set 285 1\nupdate attdir\nprint attdir\n");
    EXPECT_EQ(visible(gs), join({{0, 1}, range(17, 25), {28, 29, 31, 32}}));

    const Json shutter = print_of(powered("0") + "set 282 1\nupdate attdir\nprint attdir\n");
    EXPECT_TRUE(shown(shutter, 14));
    EXPECT_FALSE(shown(shutter, 10));

    const Json other = print_of(powered("0") + "set 288 1\nupdate attdir\nprint attdir\n");
    EXPECT_FALSE(shown(other, 14));
    EXPECT_TRUE(shown(other, 10));
}

// ---- DH lamp and radalt_adi -----------------------------------------------------------------------------

TEST(attdir_probe, dh_lamp_lights_below_the_set_height_or_below_63_m_when_none_is_set)
{
    struct Case {
        const char* dh_ft;
        const char* altitude_m;
        bool lit;
    };
    const Case cases[] = {
        {"0", "62", true},   {"0", "63", false}, {"0", "-40", true},
        {"200", "61", false}, // 200.13 ft
        {"200", "60", true},  // 196.85 ft
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("dh ") + c.dh_ft + ", altitude " + c.altitude_m);
        // The first pass decides on the height before any tape update (0);
        // the second on the height that the first pass's tape update found.
        const ProbeRun run = probe(powered("0") + "set 2 0\nset 73 " + c.altitude_m +
                              "\nupdate attdir\nprint attdir\nnamed radalt_adi " + c.dh_ft +
                              "\nupdate attdir\nprint attdir\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_TRUE(shown(run.lines[0], 1));
        EXPECT_EQ(shown(run.lines[1], 1), c.lit);
    }
}

TEST(attdir_probe, dh_lamp_stays_out_for_a_pass_after_the_full_word)
{
    const ProbeRun run = probe(powered("0") + "set 73 10\nset 279 1\nupdate attdir\nprint attdir\n"
                                         "set 279 0\nupdate attdir\nprint attdir\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_FALSE(shown(run.lines[0], 1));
    EXPECT_FALSE(shown(run.lines[1], 1));
    EXPECT_TRUE(shown(run.lines[2], 1));
}

TEST(attdir_probe, radalt_adi_is_published_while_installed_and_released_on_removal)
{
    // Before install there is no such name.
    const ProbeRun before = probe("named radalt_adi 200\n");
    EXPECT_NE(before.status, 0);
    EXPECT_NE(before.err.find("radalt_adi"), std::string::npos) << before.err;

    // Installed: another gauge's 400 ft is read back by the lamp at 100 m (328 ft).
    const Json lamp = print_of(powered("0") + "set 73 100\nupdate attdir\nnamed radalt_adi 400\nupdate attdir\n"
                                              "print attdir\n");
    EXPECT_TRUE(shown(lamp, 1));

    // Removed: the name is gone.
    const ProbeRun after = probe("update attdir\nremove attdir\nnamed radalt_adi 200\n");
    EXPECT_NE(after.status, 0);
    EXPECT_NE(after.err.find("radalt_adi"), std::string::npos) << after.err;
}

// ---- element values --------------------------------------------------------------------------------------

TEST(attdir_probe, radio_height_tape_shows_whole_metres_above_ground_on_its_scale)
{
    struct Case {
        const char* altitude_m;
        const char* ground_256ths;
        double tape;
    };
    const Case cases[] = {
        {"100.9", "2560.0", 27.43200000000003}, // 100 - 10 = 90
        {"0", "-2561.0", 3.0480000000000036},   // ground -10, toward zero
        {"1e300", "0", 654553015.6056007},      // held at 2147483647 m
        {"nan", "1e300", -2556847.413600003},   // 0 - 8388607
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("altitude ") + c.altitude_m + ", ground " + c.ground_256ths);
        const Json print = print_of(powered("0") + "set 73 " + c.altitude_m + "\nset 2 " + c.ground_256ths +
                                    "\nupdate attdir\nprint attdir\n");
        for (int pos : {5, 20}) {
            const Json& values = element(print, pos)["values"];
            ASSERT_EQ(values.size(), 2u);
            EXPECT_EQ(values[0].number, 1.0); // never sideways
            EXPECT_EQ(values[1].number, c.tape) << "position " << pos;
        }
    }
}

TEST(attdir_probe, sphere_and_command_bars_hold_the_pitch_to_43_and_all_three_take_the_bank)
{
    struct Case {
        const char* pitch;
        double shown;
    };
    const Case cases[] = {{"50", 43}, {"-43", -43}, {"-50", -43}, {"12.5", 12.5}, {"1e300", 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pitch ") + c.pitch);
        const Json print = print_of(powered("1") + "set 78 " + c.pitch + "\nset 80 -20\nupdate attdir\nprint attdir\n");
        for (int pos : {8, 10, 24, 26}) {
            const Json& v = element(print, pos)["values"];
            EXPECT_EQ(v[1].number, c.shown) << "position " << pos;
            EXPECT_EQ(v[2].number, -20) << "position " << pos;
        }
        EXPECT_EQ(element(print, 9)["values"][2].number, -20);
        EXPECT_EQ(element(print, 9)["values"][1].number, 0); // the bank pointer does not pitch
    }
}

TEST(attdir_probe, failure_keys_freeze_the_deviation_pointers_and_tape_and_zero_the_lamp)
{
    struct Case {
        const char* key;
        std::vector<std::pair<int, const char*>> actions;
    };
    const Case cases[] = {
        {"20", {{1, "zero"}, {2, "freeze"}, {4, "freeze"}, {5, "freeze"}, {10, "freeze"}, {8, "none"},
                {17, "freeze"}, {19, "freeze"}, {20, "freeze"}, {26, "freeze"}, {24, "none"}, {7, "none"}}},
        {"14", {{1, "none"}, {2, "freeze"}, {4, "freeze"}, {5, "none"}, {10, "freeze"}, {17, "freeze"},
                {19, "freeze"}, {20, "none"}, {26, "freeze"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("failure ") + c.key);
        const Json print = print_of(powered("0") + "update attdir\nfail " + c.key + " on\nprint attdir\n");
        for (const auto& [pos, action] : c.actions)
            EXPECT_EQ(element(print, pos)["failure"].string, action) << "position " << pos;
    }
}

TEST(attdir_probe, values_beyond_any_range_stay_defined)
{
    // NaN, infinities and huge numbers on every floating token the gauge reads.
    const ProbeRun run = probe("set 773 1\nset 10 0\nset 44 nan\nset 73 -inf\nset 2 inf\nset 78 nan\nset 80 1e308\n"
                          "set 40 -1e308\nset 41 inf\nset 69 nan\nset 279 4294967295\nupdate attdir\nprint attdir\n"
                          "set 279 0\nset 44 4294967297\nupdate attdir\nprint attdir\n"
                          "set 10 nan\nset 773 nan\nupdate attdir\nprint attdir\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    // -inf m less +inf: held at -2147483648 - 8388607, then at the 32-bit end.
    EXPECT_EQ(element(run.lines[0], 5)["values"][1].number, -654553015.9104007);
    EXPECT_EQ(visible(run.lines[0]), join({{0}, range(2, 9), range(11, 16)})); // the full word
    // 4294967297 is not 1: the GS flag stays out (and the last row clears it anyway).
    EXPECT_FALSE(shown(run.lines[1], 12));
    // Not-a-number power and lighting: unpowered, lit copy.
    EXPECT_EQ(visible(run.lines[2]), join({{0}, range(17, 25), range(27, 32)}));
}

} // namespace
