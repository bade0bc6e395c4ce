// Flown beyond full scale: render holds what it passes to the gauges within
// each variable's range, as the simulator reports it, so that each element
// draws as at its full-scale stop; the flight is told once per variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;

struct Flown {
    test_support::Result run;
    std::string          cfg;
    std::string          flight;
};

// Flies one second with the variables set to `values`, printing every gauge.
Flown fly(const TempFolder& files, const std::string& values)
{
    Flown f;
    f.cfg = files
                .write("panel.cfg",
                       "[Window00]\nsize_mm=400,200\n"
                       "gauge00=QR410_Instruments!Turn Indicator, 0, 0, 200, 200\n"
                       "gauge01=QR410_Instruments!HSI, 200, 0, 200, 200\n")
                .string();
    f.flight =
        files.write("flight.txt", "at 0\nset nav_valid 1\nset glideslope_valid 1\n" + values + "at 1\n").string();
    f.run = test_support::run_panelhost({"render", f.cfg, "--flight", f.flight, "--out", "out", "--fps", "1",
                                         "--gauges", test_support::gauges_dir(), "--print"},
                                        {.from = files.path()});
    return f;
}

// The last frame's prints, without the frame number.
std::string last_prints(const Flown& f)
{
    std::string shown;
    for (const panelhost::Json& j : f.run.lines)
        if (j["frame"].number == 1) shown += j["gauge"].string + ":" + std::to_string(j["elements"].size()) + " ";
    for (const panelhost::Json& j : f.run.lines) {
        if (j["frame"].number != 1) continue;
        for (const panelhost::Json& e : j["elements"].array)
            for (double v : test_support::numbers(e["values"])) shown += std::to_string(v) + " ";
    }
    return shown;
}

// The warning lines of a run, in order.
std::string warnings(const Flown& f)
{
    std::string said;
    for (std::size_t at = 0; at < f.run.err.size();) {
        const std::size_t end  = f.run.err.find('\n', at);
        const std::string line = f.run.err.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.rfind("panelhost: warning: ", 0) == 0) said += line;
        at = end == std::string::npos ? f.run.err.size() : end + 1;
    }
    return said;
}

TEST(ranges, flown_beyond_full_scale_each_element_draws_as_at_full_scale)
{
    struct Case {
        const char* variable;
        const char* beyond;
        const char* full;
    };
    // clang-format off
    const Case cases[] = {
        {"ball_deflection",          "500",  "128"},   // the ball at the end of its tube
        {"ball_deflection",          "-170", "-128"},
        {"course_deviation",         "1.3",  "1"},     // the deviation bar at the last dot
        {"course_deviation",         "-4",   "-1"},
        {"nav_glideslope_deviation", "2.7",  "1"},     // the pointers at the last dot, clear of the knobs
        {"nav_glideslope_deviation", "-1.5", "-1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.beyond);
        const TempFolder beyond_files, full_files;
        const Flown      beyond = fly(beyond_files, std::string("set ") + c.variable + " " + c.beyond + "\n");
        const Flown      full   = fly(full_files, std::string("set ") + c.variable + " " + c.full + "\n");
        ASSERT_EQ(beyond.run.status, 0) << beyond.run.err;
        ASSERT_EQ(full.run.status, 0) << full.run.err;
        EXPECT_FALSE(last_prints(full).empty());
        EXPECT_EQ(last_prints(beyond), last_prints(full));
        const std::string told = "panelhost: warning: " + beyond.flight + ":4: " + c.variable + " " + c.beyond +
                                 " is beyond its full scale " + (c.variable[0] == 'b' ? "-128..128" : "-1..1") +
                                 "; the panel holds it at " + c.full + ", as the simulator reports it\n";
        EXPECT_EQ(warnings(beyond), told);
        EXPECT_EQ(warnings(full), "");
    }
}

TEST(ranges, probe_passes_a_value_beyond_the_range_as_given)
{
    // The probe tests the module's own handling: the ball's slider takes 500.
    const TempFolder           folder("ranges");
    const test_support::Result run = test_support::run_probe(
        test_support::module_file("QR410_Instruments"),
        "set ball_deflection 500\nupdate \"Turn Indicator\"\nprint \"Turn Indicator\"\n", folder);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(test_support::numbers(test_support::element(run.lines[0], 1)["values"])[0], 500.0);
}

} // namespace
