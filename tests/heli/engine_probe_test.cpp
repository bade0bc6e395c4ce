// Delta NG and the eight engine and systems needle gauges through the built
// QR410_Instruments module and `panelhost probe`, as a panel drives them:
// each gauge's chain through the host's phases, variables set by their
// catalogue names, the limit button, the failure table, and values that are
// not numbers or beyond any range on every variable these gauges read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"

namespace {

using namespace heli_test;
using test_support::Result;

// The tests write a short script for the probe, run it against the built module and compare the
// JSON prints with angles worked out by hand. A print shows a gauge's state after the updates
// before it, so the order set, fail or click, update, print carries the meaning. Elements are
// addressed by their place in the chain, root at 0, which is why the needle is element 1 on the
// plain gauges and element 2 on Delta NG, behind its readout. Needles start at 0 and close a fifth
// of the remaining step per update, so many expected values are 0.2 times a target.
const char* const all_gauges[] = {"\"Delta NG\"", "Amperemeter", "Fuel_Press", "Fuel_Quantity", "Oil_Press",
                                  "Oil_Temp",     "Torque",      "Turb_Temp",  "Voltmeter"};

// ---- each gauge through the module file ---------------------------------------------------------------------

TEST(engine_probe, every_gauge_passes_its_chain_through_the_phases_and_moves_its_needle)
{
    // The targets are where the needle would settle. Torque 16384 is 100 %, which the needle's map
    // takes to -25 + 100 x 25/13 = 167.3077 degrees, so its first pass shows 33.4615. The inputs
    // at 0 pin the lower end of a scale: fuel pressure 0 gives -46, first pass -9.2.
    const struct {
        const char* gauge;    // as the script names it
        const char* name;     // as the gauge prints it
        const char* variable; // catalogue name
        const char* value;
        // clang-format off
        double target;        // degrees; the first pass after loading shows a fifth of it
    } cases[] = {
        // clang-format on
        {"Amperemeter", "Amperemeter", "electrical_current", "1000", 18.435},
        {"Fuel_Press", "Fuel_Press", "fuel_pressure", "0", -46},
        {"Fuel_Quantity", "Fuel_Quantity", "fuel_quantity", "100", 45},
        {"Oil_Press", "Oil_Press", "oil_pressure", "0", -41},
        {"Oil_Temp", "Oil_Temp", "oil_temperature", "8192", -3},
        {"Torque", "Torque", "torque", "16384", 167.30769230769232},
        {"Turb_Temp", "Turb_Temp", "turbine_temperature", "11468800", 142.5},
        {"Voltmeter", "Voltmeter", "bus_voltage", "28", 19.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        // A fresh run per row keeps the lag at its starting 0; a second update before the print
        // would show 0.36 of the target instead of 0.2.
        const Json print = print_of(std::string("set ") + c.variable + " " + c.value + "\nupdate " + c.gauge +
                                    "\nprint " + c.gauge + "\n");
        EXPECT_EQ(print["gauge"].string, c.name);
        // A wrong element count ends only the helper, not this test, so the reads of element 1
        // below still run and may add failures of their own.
        expect_chain(print, {{"static_image", heli_flags::lit_face},
                             {"needle", heli_flags::moving_part},
                             {"static_image", heli_flags::plain_face}});
        for (const Json& e : print["elements"].array) EXPECT_EQ(e["failure"].string, "none");
        EXPECT_NEAR(element(print, 1)["values"][0].number, 0.2 * c.target, 1e-9);
        // The lagged value is itself the drawn angle in degrees, so both must agree; a needle that
        // applied a further scale when drawing would fail here only.
        EXPECT_NEAR(element(print, 1)["angle"].number, 0.2 * c.target, 1e-9);
    }
}

TEST(engine_probe, delta_ng_shows_ng_and_the_margin_needle)
{
    // 0 ft and 15 C: the limit is 101.7951 %; NG 100 % is 1.7951 below it.
    const Json print = print_of(
        "set altitude_ft 0\nset outside_air_temperature 15\nset ng 16384\n"
        "update \"Delta NG\"\nprint \"Delta NG\"\n");
    // The script needs the quotes because the name holds a space; the printed name comes without
    // them.
    EXPECT_EQ(print["gauge"].string, "Delta NG");
    expect_chain(print, {{"static_image", heli_flags::lit_face},
                         {"string", heli_flags::bright},
                         {"needle", heli_flags::moving_part},
                         {"static_image", heli_flags::plain_face}});
    // The readout does not go through the needle's lag: it shows the full 100.0 on the first pass,
    // while the needle has covered a fifth of its way.
    EXPECT_EQ(element(print, 1)["text"].string, "100.0");
    EXPECT_NEAR(element(print, 1)["values"][0].number, 100.0, 1e-9);
    // The margin is -1.7951, and the margin map gives -20 + (-1.7951 + 12.9412) x 8.5 = 74.74185
    // degrees, so the first pass shows about 14.948.
    EXPECT_NEAR(element(print, 2)["angle"].number, 0.2 * 74.74185, 1e-6);
}

TEST(engine_probe, the_catalogue_lists_every_variable_these_gauges_read)
{
    const Result run = test_support::run_panelhost({"vars"});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        const char* token;
        const char* name;
        // clang-format off
    } rows[] = {{"135", "ng"},           {"74", "altitude_ft"},           {"341", "outside_air_temperature"},
                // clang-format on
                {"751", "electrical_current"},
                {"157", "fuel_pressure"},
                {"305", "fuel_quantity"},
                {"148", "oil_pressure"},
                {"147", "oil_temperature"},
                {"156", "torque"},
                {"155", "turbine_temperature"},
                {"753", "bus_voltage"}};
    for (const auto& r : rows) {
        // The space after the name keeps a longer name that merely begins with this one from
        // matching.
        const std::string line = std::string(r.token) + "  " + r.name + " ";
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    // The keys are padded to six columns. The other tests name failures by these names or, once,
    // by the number 20, so both must stay paired as listed here.
    for (const char* key : {"     2  engine_instruments", "    10  fuel_indicators", "    20  panel_electrical"})
        EXPECT_NE(run.out.find(key), std::string::npos) << key;
}

// ---- the limit button ----------------------------------------------------------------------------------------

TEST(engine_probe, a_click_on_the_button_area_shows_the_limit_for_35_updates)
{
    // The area takes x 18 to 70 and y 273 to 325, edges included. The first two clicks are
    // opposite corners, the next four miss one edge by a single pixel while the other coordinate
    // is well inside, and the last is far away.
    const struct {
        int  x, y;
        bool on_button;
    } clicks[] = {
        {18, 273, true},  {70, 325, true},  {44, 300, true},  {17, 300, false},
        {71, 300, false}, {44, 272, false}, {44, 326, false}, {169, 168, false},
    };
    // At 50 degrees the limit reads 100.9, clearly apart from the NG reading of 100.0, so the text
    // alone tells which of the two is on show.
    const std::string setup        = "set altitude_ft 0\nset outside_air_temperature 50\nset ng 16384\n";
    const std::string update_print = "update \"Delta NG\"\nprint \"Delta NG\"\n";
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        // One print comes before the click and 37 after it, so passes[i] is the i-th update since
        // the click. Two updates beyond the 35 are enough to see the readout return and stay.
        const std::vector<Json> passes = prints(setup + update_print + "click \"Delta NG\" " + std::to_string(c.x) +
                                                    " " + std::to_string(c.y) + "\n" + repeated(update_print, 37),
                                                38);
        if (passes.size() != 38) continue;
        EXPECT_EQ(element(passes[0], 1)["text"].string, "100.0");
        for (std::size_t i = 1; i <= 37; ++i) {
            const bool limit = c.on_button && i <= 35;
            EXPECT_EQ(element(passes[i], 1)["text"].string, limit ? "100.9" : "100.0") << "update " << i;
        }
        EXPECT_TRUE(passes.back()["events"].array.empty()) << "the button sends no event";
    }
}

// NG 0 makes the two cases differ: its real margin is far below the scale, clamps to -20 degrees
// and would give -4 on the first pass. With the limit taken in place of NG the margin is 0, which
// maps to 90.0002.
TEST(engine_probe, during_the_limit_display_the_needle_closes_on_zero_margin)
{
    // From rest, the needle's first pass after the click shows a fifth of 90.0002.
    const Json print = print_of("set ng 0\nclick \"Delta NG\" 40 300\nupdate \"Delta NG\"\nprint \"Delta NG\"\n");
    EXPECT_NEAR(element(print, 2)["values"][0].number, 18.00004, 1e-9);
    EXPECT_EQ(element(print, 1)["text"].string, "101.8");
}

// ---- failures --------------------------------------------------------------------------------------------------

TEST(engine_probe, oil_press_sinks_below_its_scale_while_the_panels_supply_has_failed)
{
    // The first failed update goes from 0 to 0.2 x -50 = -10. After 121 updates the distance left
    // is 50 x 0.8^121, about 1e-10, which fits the 1e-9 tolerance; far fewer repeats would not. A
    // pressure of 0 alone would stop at -41, so -50 shows that the failure has its own target.
    const std::vector<Json> passes = prints(
        "set oil_pressure 21166\nfail panel_electrical on\nupdate Oil_Press\n"
        "print Oil_Press\n" +
            repeated("update Oil_Press\n", 120) +
            "print Oil_Press\nfail panel_electrical off\nupdate Oil_Press\nprint Oil_Press\n",
        3);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_NEAR(element(passes[0], 1)["values"][0].number, -10.0, 1e-9);
    EXPECT_NEAR(element(passes[1], 1)["values"][0].number, -50.0, 1e-9);
    EXPECT_EQ(element(passes[1], 1)["failure"].string, "zero") << "the source reads 0; the callback's own rule wins";
    EXPECT_NEAR(element(passes[1], 1)["angle"].number, -50.0, 1e-9);
    // Supply back: the needle leaves -50 for its reading (input 5.0000: 0.25 degrees) through the lag.
    EXPECT_NEAR(element(passes[2], 1)["values"][0].number, 0.8 * -50 + 0.2 * 0.25, 1e-3);
    EXPECT_EQ(element(passes[2], 1)["failure"].string, "none");
}

TEST(engine_probe, other_failures_leave_the_needles_reading_and_the_zero_action_shows_a_reading_of_0)
{
    // Rows with "none" keep the target of an unfailed gauge. Rows with "zero" use an input whose
    // normal target is far from that of 0, so the two cannot be confused: oil temperature 8192
    // heads for -3, but under the failure for -53, giving -10.6 instead of -0.6 on the first pass.
    const struct {
        const char* gauge;
        const char* setup;
        const char* failure;
        // clang-format off
        double first;           // the needle's first value
        const char* action;     // what the host does with it
    } cases[] = {
        // clang-format on
        {"Oil_Press", "set oil_pressure 0", "engine_instruments", 0.2 * -41, "none"},
        // zero: the needle heads for where its scale puts a source of 0
        {"Oil_Temp", "set oil_temperature 8192", "panel_electrical", 0.2 * -53, "zero"},
        {"Torque", "set torque 16384", "panel_electrical", 0.2 * -25, "zero"},
        {"Fuel_Press", "set fuel_pressure 0", "fuel_indicators", 0.2 * -46, "none"},
        {"Fuel_Quantity", "set fuel_quantity 100", "panel_electrical", 0.2 * -45, "zero"},
        {"Voltmeter", "set bus_voltage 28", "engine_instruments", 0.2 * 19.2, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " with " + c.failure);
        const Json print = print_of(std::string(c.setup) + "\nfail " + c.failure + " on\nupdate " + c.gauge +
                                    "\nprint " + c.gauge + "\n");
        EXPECT_NEAR(element(print, 1)["values"][0].number, c.first, 1e-9);
        EXPECT_EQ(element(print, 1)["failure"].string, c.action);
    }
}

TEST(engine_probe, delta_ng_readout_goes_out_and_its_needle_to_zero_without_the_panels_supply)
{
    // Failure 20 is panel_electrical in the catalogue. One failure acts differently within the
    // same gauge: the string is not drawn, while the needle stays and reads zero.
    const Json print = print_of("set ng 16384\nfail 20 on\nupdate \"Delta NG\"\nprint \"Delta NG\"\n");
    EXPECT_EQ(element(print, 1)["failure"].string, "no_draw");
    EXPECT_EQ(element(print, 2)["failure"].string, "zero");
}

// ---- values that are not numbers or beyond any range ---------------------------------------------------------------

TEST(engine_probe, every_variable_at_nan_infinity_and_1e300_gives_defined_output)
{
    // clang-format off
    const char* variables[] = {"ng", "altitude_ft", "outside_air_temperature", "electrical_current", "fuel_pressure",
                               "fuel_quantity", "oil_pressure", "oil_temperature", "torque", "turbine_temperature",
                               "bus_voltage"};
    // clang-format on
    const char* values[] = {"nan", "inf", "-inf", "1e300", "-1e300"};
    // One round prints all nine gauges, so the three rounds of a script leave 27 lines. Updating
    // them all also catches a bad value reaching a gauge that is not expected to read it.
    std::string passes; // every gauge updated and printed
    for (const char* g : all_gauges) passes += std::string("update ") + g + "\nprint " + g + "\n";
    for (const char* variable : variables) {
        // A separate run per pair of variable and value keeps a state upset by one value from
        // hiding or causing a failure under the next.
        for (const char* value : values) {
            SCOPED_TRACE(std::string(variable) + " = " + value);
            // A pass with the value, a pass of the limit display, a pass with the value gone.
            const std::string script = "set ng 16384\nset altitude_ft 1000\nset outside_air_temperature 15\n" +
                                       std::string("set ") + variable + " " + value + "\n" + passes +
                                       "click \"Delta NG\" 40 300\n" + passes + "set " + variable + " 0\n" + passes;
            // The tested variable is set after the three sound values, so it overrides its own
            // default when it is one of them. The click makes the second round compute with the
            // limit, and the last round shows that output is still defined once the input is back
            // to 0.
            const Result run = probe(script);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(run.err.empty()) << run.err;
            ASSERT_EQ(run.lines.size(), 3 * std::size(all_gauges));
            for (const Json& print : run.lines) {
                for (const Json& e : print["elements"].array) {
                    if (e["kind"].string == "needle") {
                        // JSON has no number for NaN or infinity, so asking for kind number asks
                        // for a finite needle value.
                        EXPECT_EQ(e["values"][0].kind, Json::Kind::number)
                            << print["gauge"].string << ": a needle is always somewhere";
                    }
                    if (e["kind"].string == "string") {
                        // Written out in full, 1e300 alone takes 301 digits, so this bound fails
                        // if such a reading is printed unshortened.
                        EXPECT_LE(e["text"].string.size(), 255u);
                    }
                }
            }
        }
    }
}

} // namespace
