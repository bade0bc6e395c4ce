// The state every script starts from: each catalogue variable at its start
// value, a ready aircraft on the ground, as `vars` lists it and as a probe
// that sets nothing shows it, instrument by instrument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;

// The row that `vars WORD` lists for a variable, without its leading spaces.
std::string vars_row(const std::string& name)
{
    const test_support::Result run = test_support::run_panelhost({"vars", name});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find(" " + name + " ");
    if (at == std::string::npos) return "";
    return run.out.substr(at + 1, run.out.find('\n', at) - at - 1);
}

TEST(start_state, vars_lists_each_variables_start_value_and_range)
{
    struct Row {
        const char* name;
        const char* start;
        const char* range;
    };
    // clang-format off
    const Row rows[] = {
        {"barometric_setting",       "1013.25", "-"},
        {"bus_voltage",              "28",      "-"},
        {"miniature_aircraft",       "20",      "-"},
        {"time_of_day",              "43200",   "-"},
        {"altitude_ft",              "0",       "-"},
        {"ball_deflection",          "0",       "-128..128"},
        {"course_deviation",         "0",       "-1..1"},
        {"nav_glideslope_deviation", "0",       "-1..1"},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string row = vars_row(r.name);
        EXPECT_NE(row.find(std::string(" start ") + r.start + " "), std::string::npos) << row;
        EXPECT_NE(row.find(std::string(" range ") + r.range + " "), std::string::npos) << row;
    }
}

TEST(start_state, each_instrument_shows_at_rest_what_the_ready_aircraft_s_values_show)
{
    // A probe that sets nothing against one that sets the ready aircraft's
    // values by hand: every element of the instrument the same, and not what
    // the instrument shows with those values at 0. (The engine at 15 C
    // stands below the oil and turbine temperature scales either way.)
    struct Case {
        const char* module;
        const char* gauge;
        const char* ready; // the values a ready aircraft has, as set lines
    };
    // clang-format off
    const Case cases[] = {
        {"QR410_Instruments", "Altimeter",   "set barometric_setting 1013.25\nset altitude_ft 0\n"},
        {"QR410_Instruments", "Attitude",    "set miniature_aircraft 20\nset pitch 0\nset bank 0\n"},
        {"QR410_Instruments", "Voltmeter",   "set bus_voltage 28\n"},
        {"QR410_Instruments", "Clock",       "set time_of_day 43200\n"},
        {"QR410_Instruments", "IOAT",        "set outside_air_temperature 15\nset temperature_unit 1\n"},
        {"QR410_Instruments", "Fuel_Quantity", "set fuel_quantity 91\n"},
        {"qlm_attdir",        "attdir",      "set adi_power 1\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const TempFolder  folder("start_state");
        const std::string passes =
            "update \"" + std::string(c.gauge) + "\"\nupdate \"" + c.gauge + "\"\nprint \"" + c.gauge + "\"\n";
        const std::string          module  = test_support::module_file(c.module);
        const test_support::Result at_rest = test_support::run_probe(module, passes, folder);
        const test_support::Result ready   = test_support::run_probe(module, std::string(c.ready) + passes, folder);
        const test_support::Result off     = test_support::run_probe(
                module,
                "set barometric_setting 0\nset miniature_aircraft 0\nset bus_voltage 0\nset time_of_day 0\n"
                    "set outside_air_temperature 0\nset temperature_unit 0\nset fuel_quantity 0\n"
                    "set turbine_temperature 0\nset oil_temperature 0\nset adi_power 0\n" +
                    passes,
                folder);
        ASSERT_EQ(at_rest.status, 0) << at_rest.err;
        EXPECT_EQ(at_rest.out, ready.out);
        EXPECT_NE(at_rest.out, off.out) << "the start values make no difference to " << c.gauge;
    }
}

TEST(start_state, the_miniature_aircraft_starts_where_its_wings_meet_the_horizon)
{
    // Level on the ground, the aircraft's setting is its level one: 20 units,
    // 3.6 px up from where a setting of 0 puts it.
    const TempFolder           folder("start_state");
    const test_support::Result run = test_support::run_probe(test_support::module_file("QR410_Instruments"),
                                                             "update Attitude\nprint Attitude\n", folder);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(test_support::numbers(test_support::element(run.lines[0], 3)["values"]), (std::vector<double>{0, 20}));
}

} // namespace
