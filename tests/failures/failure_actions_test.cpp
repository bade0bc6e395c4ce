// What a failure with the zero action shows, on every gauge of every module:
// each element on it stands where its own scale puts a source of 0, as the
// same element shows when its source variables hold 0 and nothing has
// failed. A callback with a failure rule of its own (Oil_Press's needle
// sinks to -50 degrees without the panels' supply) still applies it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using panelhost::Json;
using test_support::element;
using test_support::numbers;

// Every variable that a zeroed element reads, away from 0, so that a source
// of 0 shows.
const char* const busy_variables =
    "set adf_bearing 120\nset lateral_deviation 0.4\nset course_deviation 0.6\n"
    "set to_from 1\nset nav_valid 1\nset glideslope_valid 1\n"
    "set ng 14000\nset torque 9000\nset turbine_temperature 9000000\n"
    "set rotor_speed 15000\nset power_turbine_speed 15000\n"
    "set oil_pressure 9000\nset oil_temperature 7000\nset fuel_pressure 5000\n"
    "set fuel_quantity 150\nset electrical_current 30\nset bus_voltage 27\n"
    "set radio_height 150\nset decision_height 30\nset altitude_ft 2000\n"
    "set outside_air_temperature 10\nset airspeed 80\nset radio_height 150\n"
    "set barometric_setting 1013.25\nset miniature_aircraft 10\nset bank 10\n";

// The keys that the modules' failure lists give the zero action.
const char* const zero_keys[] = {"20", "21", "14", "5"};

constexpr int passes = 80; // enough for the helicopter's lagged needles to settle

std::string quoted(const std::string& gauge) { return "\"" + gauge + "\""; }

std::string updates(const std::string& gauge)
{
    std::string text;
    for (int i = 0; i < passes; ++i) text += "update " + quoted(gauge) + "\n";
    return text;
}

// The gauges that `panelhost info` lists for a module file.
std::vector<std::string> gauges_of(const std::string& module)
{
    const test_support::Result info = test_support::run_panelhost({"info", module});
    EXPECT_EQ(info.status, 0) << info.err;
    std::vector<std::string> names;
    std::istringstream       lines(info.out);
    bool                     in_gauges = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "gauges") in_gauges = true;
        else if (!line.empty() && line[0] != ' ') in_gauges = false;
        else if (in_gauges && line.rfind("  \"", 0) == 0) names.push_back(line.substr(3, line.find('"', 3) - 3));
    }
    return names;
}

Json print_of(const std::string& module, const std::string& script)
{
    const test_support::TempFolder folder("failure_actions");
    const test_support::Result     run = test_support::run_probe(module, script, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.lines.empty() ? Json{} : run.lines.back();
}

// What an element draws: its slots and what they come to.
std::vector<double> drawn(const Json& e)
{
    std::vector<double> shown = numbers(e["values"]);
    for (const char* key : {"angle", "picture"})
        if (!e[key].is_null()) shown.push_back(e[key].number);
    for (double f : numbers(e["fraction"])) shown.push_back(f);
    return shown;
}

TEST(zero_action, every_zeroed_element_shows_what_a_source_of_0_shows_without_the_failure)
{
    std::string fails;
    for (const char* key : zero_keys) fails += std::string("fail ") + key + " on\n";
    int zeroed = 0;
    for (const char* name : {"KVX", "qlm_attdir", "QR410_Instruments", "fixture"}) {
        const std::string module = test_support::module_file(name);
        for (const std::string& gauge : gauges_of(module)) {
            SCOPED_TRACE(std::string(name) + " " + gauge);
            const std::string start = std::string(busy_variables) + "update " + quoted(gauge) + "\n";
            const Json failed = print_of(module, start + fails + updates(gauge) + "print " + quoted(gauge) + "\n");
            for (const Json& e : failed["elements"].array) {
                if (e["failure"].string != "zero") continue;
                SCOPED_TRACE("element " + std::to_string(int(e["pos"].number)) + " (" + e["kind"].string + ")");
                ++zeroed;
                std::string nothing;
                for (const Json& read : e["reads"].array) nothing += "set " + read.string + " 0\n";
                const Json  rest = print_of(module, start + nothing + updates(gauge) + "print " + quoted(gauge) + "\n");
                const Json& at_rest          = rest["elements"][std::size_t(e["pos"].number)];
                std::vector<double> expected = drawn(at_rest);
                if (gauge == "Oil_Press" && e["kind"].string == "needle") expected = {-50.0, -50.0};
                const std::vector<double> shown = drawn(e);
                ASSERT_EQ(shown.size(), expected.size());
                for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-4) << "item " << i;
            }
        }
    }
    // The helicopter's engine, electrical and radio altimeter needles, the
    // ADF's pointer, the HSI's arrow and bar, the fixture's slider, card and
    // scale needle: a list that lost its zero action would go unseen.
    EXPECT_GE(zeroed, 18);
}

} // namespace
