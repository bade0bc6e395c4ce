// What `panelhost probe` prints for a few scripts per module, byte for byte:
// each script's whole standard output against its file in expected/. Both
// builds run these cases, the Linux build on the .so files and the Windows
// build on the .gau files under wine, against the same files, so the JSON
// that the two print is the same, not just alike. The other probe tests pin
// what the values mean; these pin every digit, the order of every member and
// every byte between them (no CR in the Windows build's output).
//
// Each script says in its comments what its prints show; the expected files
// hold those prints, one JSON line per `print`.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;

// Reporting points for KVX (longitudes positive west): EDDF with a point
// 0.1 degree north of the aircraft's place and one 0.4 degree south and 0.5
// east of it, and EDDS with one some 80 NM away.
const char* const kvx_points = "A:EDDF\nP1\n50.0\n-8.0\nP2\n49.5\n-8.5\nA:EDDS\nS1\n48.7\n-9.2\n";

struct Case {
    // clang-format off
    const char* name;   // expected/<name>.jsonl
    // clang-format on
    const char* module;
    const char* script;
};

// clang-format off
const Case cases[] = {
    {"kvx_points_and_track", "KVX",
     "set latitude 5545414.722222222      # 49.9 N\n"
     "set longitude 6254999482459.0225    # 8.0 E\n"
     "set magnetic_variation 0.0523598776 # 3 degrees\n"
     "set clock_second 1\n"
     "update select1\nupdate display1\nupdate display2\n"
     "print select1                       # EDDF P1\n"
     "print display1                      # P1 due north less the variation, 6.0 NM\n"
     "print display2                      # the first track, measured from 0 N 0 E\n"
     "set clock_second 2                  # a second later, not moved: 000\n"
     "update display2\nprint display2\n"
     "set clock_second 3                  # 0.01 degree further north\n"
     "set latitude 5546526.027777778\n"
     "update display2\nprint display2\n"
     "click select1 233 14                # the next point: P2, south-east\n"
     "update select1\nupdate display1\nprint select1\nprint display1\n"
     "click select1 70 14                 # the next airfield: EDDS and its point\n"
     "update select1\nupdate display1\nprint select1\nprint display1\n"},

    {"attdir_attitude_and_deviations", "qlm_attdir",
     "set adi_power 1\nset panel_lights 0\n"
     "set pitch 12.5\nset bank -30.25\n"
     "set lateral_deviation 0.3\nset glideslope_deviation -0.45\nset ball_deflection 0.2\n"
     "set altitude 150.5\nset ground_elevation 12800  # 50 m of ground: 100 m of radio height\n"
     "update attdir\n"
     "named radalt_adi 400                           # decision height 400 ft, above the aircraft\n"
     "update attdir\nprint attdir\n"
     "set panel_lights 1\nset gs_flag_word 4\nset pitch nan\n"
     "update attdir\nprint attdir\n"},

    {"heli_engine", "QR410_Instruments",
     "set ng 15565                       # 95 %\n"
     "set altitude_ft 3500\nset outside_air_temperature 21.5\n"
     "set torque 12288.5\nset turbine_temperature 10240000.25\n"
     "set rotor_speed 16000.75\nset power_turbine_speed 15872.125\n"
     "set oil_pressure 9000\nset oil_temperature 7000.5\nset fuel_pressure 5000\nset fuel_quantity 173.3\n"
     "set electrical_current 31.7\nset bus_voltage 27.9\n"
     "update \"Delta NG\"\nupdate Torque\nupdate Turb_Temp\nupdate Rotor\n"
     "update \"Delta NG\"\nupdate Torque\nupdate Turb_Temp\nupdate Rotor\n"
     "print \"Delta NG\"\nprint Torque\nprint Turb_Temp\nprint Rotor\n"
     "update Oil_Press\nupdate Oil_Temp\nupdate Fuel_Press\nupdate Fuel_Quantity\nupdate Amperemeter\nupdate Voltmeter\n"
     "print Oil_Press\nprint Oil_Temp\nprint Fuel_Press\nprint Fuel_Quantity\nprint Amperemeter\nprint Voltmeter\n"
     "set rotor_speed nan               # held where it stands\n"
     "set temperature_unit 0\n"
     "update Rotor\nupdate IOAT\nprint Rotor\nprint IOAT\n"},

    {"heli_air_data_and_clock", "QR410_Instruments",
     "set airspeed 87.3\nset altitude_ft 4321.5\nset barometric_setting 1013.25\nset vertical_speed 256.75\n"
     "set time_of_day 45296.5             # 12:34:56.5\nset clock_readout 12.345\n"
     "set radio_height 120.4\nset decision_height 60.96\nset dh_lamp 1\n"
     "update Airspeed\nupdate Airspeed\nupdate Altimeter\nupdate Vertical_Speed\nupdate Vertical_Speed\n"
     "update Clock\nupdate Radio_Alt\n"
     "print Airspeed\nprint Altimeter\nprint Vertical_Speed\nprint Clock\nprint Radio_Alt\n"
     "fail pitot_static on               # the air-data needles freeze\n"
     "set airspeed 140\nupdate Airspeed\nprint Airspeed\n"},

    {"heli_flight_instruments", "QR410_Instruments",
     "set turn_rate -0.37\nset ball_deflection 0.41\nset bus_voltage 24\n"
     "set magnetic_heading -0.00000000000001  # a rounding short of north\n"
     "set pitch 7.75\nset bank 22.5\nset miniature_aircraft 0.5\n"
     "set adf_card 123.4\nset adf_bearing 271.8\n"
     "set heading 87.6\nset course 105.25\nset heading_marker 250.5\nset course_deviation -0.35\n"
     "set nav_glideslope_deviation 0.62\nset nav_valid 1\nset glideslope_valid 1\nset to_from -1\n"
     "update \"Turn Indicator\"\nupdate Compass\nupdate Attitude\nupdate ADF\nupdate HSI\n"
     "print \"Turn Indicator\"\nprint Compass\nprint Attitude\nprint ADF\nprint HSI\n"
     "click HSI 170 145                  # the heading knob's right half: the marker a degree up\n"
     "update HSI\nprint HSI\n"},

    {"fixture_dial_and_knobs", "fixture",
     "set airspeed 42.125\nset barometric_setting 1013\nset marker_beacon 2\nset magnetic_heading 90.5\nset bank 10.75\n"
     "update Dial\nprint Dial\n"
     "fail panel_electrical on\nupdate Dial\nprint Dial\nfail panel_electrical off\n"
     "set full_failure_word 4294967295\nupdate Knobs\nclick Knobs 25 25\nclick Knobs 30 30\nprint Knobs\n"
     "update Bare\nprint Bare\n"},
};
// clang-format on

TEST(probe_output, each_script_prints_its_expected_json_byte_for_byte)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("probe_output");
        folder.write("kvx.dat", kvx_points);
        const test_support::Result run = test_support::run_probe(test_support::module_file(c.module), c.script, folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string expected = file_bytes(std::string(PROBE_OUTPUT_EXPECTED_DIR) + "/" + c.name + ".jsonl");
        ASSERT_FALSE(expected.empty()) << "no expected/" << c.name << ".jsonl";
        EXPECT_EQ(run.out, expected);
    }
}

} // namespace
