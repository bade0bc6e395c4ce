// The engine gauges' dials read true: each gauge is drawn by the panel host
// from the built module with its needle settled on a few readings, and in
// every picture the needle points the way its map says and its tip lies
// over the mark that the dial carries for that reading.
//
// The needle is found as the pixels that differ from two pictures of the
// same gauge with the needle elsewhere; the mark is looked for in one of
// those, on the needle's line just beyond the farthest needle pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

constexpr double pi = 3.14159265358979323846;

using test_support::Picture;

int channel(uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); }

bool differs(uint32_t a, uint32_t b)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(channel(a, k) - channel(b, k)) > 48) return true;
    return false;
}

// A scale mark: white, or the red of a limit line (not the green or yellow of an arc).
bool mark_colour(uint32_t c)
{
    const int r = channel(c, 0), g = channel(c, 1), b = channel(c, 2);
    return (r >= 150 && g >= 150 && b >= 150) || (r >= 150 && g < 90 && b < 90);
}

// Degrees clockwise from straight up, in (-180, 180].
double bearing_of(double dx, double dy) { return std::atan2(dx, -dy) * 180.0 / pi; }
double wrapped(double degrees) { return std::remainder(degrees, 360.0); }

struct Reading {
    const char* what;
    std::string setup;      // script lines that put the needle there
    double      angle;      // the needle angle, degrees
    std::string after = {}; // lines after the needle settled, followed by 30 more updates
};

struct Dial {
    // clang-format off
    const char* gauge;   // as the script names it
    double pivot_x, pivot_y;
    double drawn;        // bearing of the needle as drawn: 0 up, -90 to the left
    // clang-format on
    std::vector<Reading> readings;
};

std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string set(const char* variable, double source)
{
    return std::string("set ") + variable + " " + number(source) + "\n";
}

// Delta NG at 0 ft and 0 C: the limit is held at 101.8 %.
std::string margin(double points)
{
    return "set altitude_ft 0\nset outside_air_temperature 0\n" + set("ng", (101.8 + points) * 163.84);
}

// clang-format off
const Dial dials[] = {
    {"\"Delta NG\"", 169, 168, -90, {
        {"margin -12", margin(-12), -11.9998},
        {"margin -5", margin(-5), 47.5002},
        {"margin 0", margin(0), 90.0002},
        {"margin +7", margin(7), 149.5002},
        // far from zero, then the button: 30 updates close all but 0.1 % of the way
        {"parked", margin(-12), 90.0002, "click \"Delta NG\" 40 300\n"},
    }},
    {"Amperemeter", 150, 170, 0, {
        {"-250 A", set("electrical_current", -2500), -48.065},
        {"0 A", set("electrical_current", 0), -0.565},
        {"+250 A", set("electrical_current", 2500), 46.935},
    }},
    {"Fuel_Press", 150, 203, 0, {
        {"0", set("fuel_pressure", 0), -46},
        {"0.4", set("fuel_pressure", 0.4 / 4.2950439453125e-06), 0},
        {"0.8", set("fuel_pressure", 0.8 / 4.2950439453125e-06), 46},
    }},
    {"Fuel_Quantity", 152, 110, -90, {
        {"empty", set("fuel_quantity", 0), -45},
        {"half", set("fuel_quantity", 45.5), 0},
        {"full", set("fuel_quantity", 91), 45},
    }},
    {"Oil_Press", 150, 197, 0, {
        {"0", set("oil_pressure", 0), -41},
        {"5", set("oil_pressure", 5 / 0.0002362274169921875), 0.25},
        {"10", set("oil_pressure", 10 / 0.0002362274169921875), 41.5},
    }},
    {"Oil_Temp", 150, 197, 0, {
        {"20", set("oil_temperature", 20 / 0.008544921875), -53},
        {"70", set("oil_temperature", 70 / 0.008544921875), -3},
        {"120", set("oil_temperature", 120 / 0.008544921875), 47},
    }},
    {"Torque", 130, 130, -90, {
        {"0 %", set("torque", 0), -25},
        {"50 %", set("torque", 8192), 71.15384615384616},
        {"100 %", set("torque", 16384), 167.30769230769232},
        {"130 %", set("torque", 16384 * 1.3), 225},
    }},
    {"Turb_Temp", 130, 130, -90, {
        {"100", set("turbine_temperature", 100 * 16384), -67.5},
        {"400", set("turbine_temperature", 400 * 16384), 37.5},
        {"700", set("turbine_temperature", 700 * 16384), 142.5},
        {"1000", set("turbine_temperature", 1000 * 16384), 247.5},
    }},
    {"Voltmeter", 194, 132, -90, {
        {"0 V", set("bus_voltage", 0), -48},
        {"20 V", set("bus_voltage", 20), 0},
        {"28 V", set("bus_voltage", 28), 19.2},
        {"35 V", set("bus_voltage", 35), 36},
    }},
};
// clang-format on

TEST(engine_dials, every_needle_tip_lies_over_the_mark_of_its_reading)
{
    const test_support::TempFolder folder("engine_dials");
    for (const Dial& dial : dials) {
        SCOPED_TRACE(dial.gauge);
        // One picture per reading, the needle settled by the lag.
        std::string              script;
        std::vector<std::string> files;
        for (std::size_t i = 0; i < dial.readings.size(); ++i) {
            const Reading&    r      = dial.readings[i];
            const std::string update = std::string("update ") + dial.gauge + "\n";
            script += r.setup + heli_test::repeated(update, 150);
            if (!r.after.empty()) script += r.after + heli_test::repeated(update, 30);
            files.push_back((folder.path() / ("reading" + std::to_string(i) + ".png")).string());
            script += std::string("render ") + dial.gauge + " " + files.back() + "\n";
        }
        const test_support::Result run = heli_test::probe(script);
        ASSERT_EQ(run.status, 0) << run.err;

        std::vector<std::unique_ptr<Picture>> pictures;
        for (const std::string& f : files) {
            pictures.push_back(std::make_unique<Picture>(f));
            ASSERT_TRUE(pictures.back()->ok()) << f;
        }
        for (std::size_t i = 0; i < dial.readings.size(); ++i) {
            const Reading& r = dial.readings[i];
            SCOPED_TRACE(r.what);
            const double expected = dial.drawn + r.angle;
            // The two pictures whose needles stand farthest from this one.
            std::vector<std::size_t> others;
            for (std::size_t j = 0; j < dial.readings.size(); ++j)
                if (j != i) others.push_back(j);
            std::sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
                return std::fabs(dial.readings[a].angle - r.angle) > std::fabs(dial.readings[b].angle - r.angle);
            });
            const Picture& shown = *pictures[i];
            const Picture& ref_a = *pictures[others[0]];
            const Picture& ref_b = *pictures[others[1]];

            // The needle: pixels unlike both others, off the hub, near the expected line.
            struct Px {
                double r, bearing;
            };
            std::vector<Px> needle;
            double          far = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const double dx = x + 0.5 - dial.pivot_x, dy = y + 0.5 - dial.pivot_y;
                    const double dist = std::hypot(dx, dy), b = bearing_of(dx, dy);
                    if (dist < 25 || std::fabs(wrapped(b - expected)) > 30) continue;
                    if (!differs(shown.rgb(x, y), ref_a.rgb(x, y)) || !differs(shown.rgb(x, y), ref_b.rgb(x, y)))
                        continue;
                    needle.push_back({dist, b});
                    far = std::max(far, dist);
                }
            if (needle.size() < 50) {
                ADD_FAILURE() << "no needle near its expected line";
                continue;
            }
            double sum = 0;
            int    n   = 0;
            for (const Px& p : needle)
                if (p.r >= far / 2) {
                    sum += wrapped(p.bearing - expected);
                    ++n;
                }
            const double needle_bearing = expected + sum / n;
            EXPECT_NEAR(wrapped(needle_bearing - expected), 0.0, 0.5) << "the needle does not point at its reading";

            // The mark: in a picture without this needle, just beyond the needle's
            // farthest pixel; of the marks within 3 degrees, the one nearest the needle.
            constexpr int    steps = 121; // bearings needle - 3 .. needle + 3 degrees
            std::vector<int> hits(steps, 0);
            for (double rad = far - 2; rad <= far + 4; rad += 0.5)
                for (int k = 0; k < steps; ++k) {
                    const double b = (needle_bearing + (k - 60) * 0.05) * pi / 180;
                    const int    x = int(std::floor(dial.pivot_x + rad * std::sin(b)));
                    const int    y = int(std::floor(dial.pivot_y - rad * std::cos(b)));
                    if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && mark_colour(ref_a.rgb(x, y)))
                        ++hits[k];
                }
            double mark_offset = 1e9;
            for (int k = 0; k < steps;) {
                if (hits[k] == 0) {
                    ++k;
                    continue;
                }
                double sum = 0, weight = 0;
                for (; k < steps && hits[k] > 0; ++k) {
                    sum += (k - 60) * 0.05 * hits[k];
                    weight += hits[k];
                }
                if (std::fabs(sum / weight) < std::fabs(mark_offset)) mark_offset = sum / weight;
            }
            if (mark_offset > 1e8) {
                ADD_FAILURE() << "no mark under the needle's tip at " << far << " px";
                continue;
            }
            EXPECT_NEAR(mark_offset, 0.0, 0.5) << "the mark stands beside the needle's tip";
        }
    }
}

} // namespace
