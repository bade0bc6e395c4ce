// The dials read true: for a few values across each scale, the host draws
// the pointer (through `panelhost probe ... render` on the built module)
// and the pointer stands over the mark of the value it shows. And every
// gauge draws with readings that are not numbers or beyond any range.
//
// Each case draws the gauge twice: with the pointer at the value, and with
// every pointer turned well away. On a circle about the pivot through the
// pointer's blade, the pixels that differ between the two pictures are the
// pointer: their middle is where it points. On a circle through the marks,
// the white pixels of the second picture near the expected angle are the
// value's mark: their middle is where the mark stands. Both must be at the
// angle written in the case, clockwise from 12 o'clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using namespace heli_test;
using Png = test_support::Picture;

constexpr double pi              = 3.14159265358979323846;
constexpr double angle_tolerance = 0.5; // degrees
constexpr int    settle          = 120; // updates that settle a lagged needle

struct Point {
    double x, y;
};

Point polar(Point c, double r, double degrees_from_up)
{
    const double a = degrees_from_up * pi / 180.0;
    return Point{c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

int channel(uint32_t rgb, int k) { return int((rgb >> (16 - 8 * k)) & 0xFF); }

uint32_t at(const Png& png, Point p) { return png.rgb(int(std::floor(p.x)), int(std::floor(p.y))); }

int difference(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(channel(a, k) - channel(b, k));
    return d;
}

// How white a pixel is beyond mid grey: 0 for anything coloured or dark.
int whiteness(uint32_t rgb)
{
    const int lowest = std::min({channel(rgb, 0), channel(rgb, 1), channel(rgb, 2)});
    return lowest > 110 ? lowest - 110 : 0;
}

// The weighted middle of `weight` over the arc of radius r about c within
// `half` degrees of `around`; none where it is zero all along.
template <typename Weight>
std::optional<double> middle_on_arc(Point c, double r, double around, double half, Weight weight)
{
    double sum = 0, total = 0;
    for (double d = -half; d <= half; d += 0.02) {
        const double w = weight(polar(c, r, around + d));
        sum += w * d;
        total += w;
    }
    if (total <= 0) return std::nullopt;
    return around + sum / total;
}

std::optional<double> pointer_at(const Png& shown, const Png& away, Point c, double r, double around, double half = 10)
{
    return middle_on_arc(c, r, around, half, [&](Point p) {
        const int d = difference(at(shown, p), at(away, p));
        return d > 90 ? double(d) : 0.0;
    });
}

std::optional<double> mark_at(const Png& picture, Point c, double r, double around, double half)
{
    return middle_on_arc(c, r, around, half, [&](Point p) { return double(whiteness(at(picture, p))); });
}

// One value of a dial: the script lines that put the pointer there, and
// those that turn every pointer away.
struct DialCase {
    std::string shown;
    std::string away;
    // clang-format off
    double degrees;      // from 12 o'clock, where the pointer and the mark stand
    double pointer_r;    // the circle through the pointer's blade
    double mark_r;       // the circle through the marks
    double mark_half;    // half the arc searched for the mark: less than half the marks' spacing
    // clang-format on
    const char* what;
};

void expect_pointer_over_its_mark(const char* gauge, Point pivot, const DialCase& c)
{
    SCOPED_TRACE(c.what);
    const test_support::TempFolder folder("heli_dial");
    const std::string              g = gauge;
    const test_support::Result     run =
        probe(c.shown + "render " + g + " shown.png\n" + c.away + "render " + g + " away.png\n", folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Png shown(folder.path() / "shown.png"), away(folder.path() / "away.png");
    ASSERT_TRUE(shown.ok() && away.ok());

    const std::optional<double> pointer = pointer_at(shown, away, pivot, c.pointer_r, c.degrees);
    ASSERT_TRUE(pointer.has_value()) << "no pointer near " << c.degrees;
    EXPECT_NEAR(*pointer, c.degrees, angle_tolerance) << "the pointer";

    const std::optional<double> mark = mark_at(away, pivot, c.mark_r, c.degrees, c.mark_half);
    ASSERT_TRUE(mark.has_value()) << "no mark near " << c.degrees;
    EXPECT_NEAR(*mark, c.degrees, angle_tolerance) << "the mark";
}

std::string settled(const std::string& token, const std::string& value, const std::string& gauge)
{
    return "set " + token + " " + value + "\n" + repeated("update " + gauge + "\n", settle);
}

// ---- Airspeed: 15 degrees at 30 kn, 2.2 degrees a knot --------------------------------------------------

TEST(dials, airspeed_needle_stands_over_the_mark_of_its_airspeed)
{
    const Point       pivot{151, 151};
    const std::string away    = settled("61", "140", "Airspeed"); // 257 degrees
    const DialCase    cases[] = {
           {settled("61", "30", "Airspeed"), away, 15.0, 100, 124, 4, "30 kn"},
           {settled("61", "65", "Airspeed"), away, 92.0, 100, 124, 4, "65 kn, a five-knot mark"},
           {settled("61", "100", "Airspeed"), away, 169.0, 100, 124, 4, "100 kn"},
           {settled("61", "180", "Airspeed"), away, 345.0, 100, 124, 4, "180 kn"},
           {settled("61", "250", "Airspeed"), away, 345.0, 100, 124, 4, "250 kn: on the stop at 180"},
    };
    for (const DialCase& c : cases) expect_pointer_over_its_mark("Airspeed", pivot, c);
}

// ---- Altimeter: one ring of numerals, 36 degrees apart, for three pointers ------------------------------

TEST(dials, each_altimeter_pointer_stands_over_the_mark_of_its_altitude)
{
    const Point pivot{154, 153};
    // 35 250 ft further on, every pointer has turned at least a quarter turn away.
    auto at_feet = [](const char* feet) { return std::string("set 74 ") + feet + "\nupdate Altimeter\n"; };
    struct Case {
        const char* feet;
        const char* away;
        double      degrees;
        double      pointer_r;
        const char* what;
    };
    // The hundreds pointer is looked for inside the card's window (radius 69 and out).
    constexpr double hundreds_r = 60, thousands_r = 45, ten_thousands_r = 112;
    const Case       cases[] = {
              {"1500", "36750", 180.0, hundreds_r, "1500 ft: hundreds pointer at the 5"},
              {"11000", "46250", 0.0, hundreds_r, "11 000 ft: hundreds pointer at the 0"},
              {"260", "35510", 93.6, hundreds_r, "260 ft: hundreds pointer at a twenty-foot mark"},
              {"880", "36130", 316.8, hundreds_r, "880 ft: hundreds pointer"},
              {"3000", "38250", 108.0, thousands_r, "3000 ft: thousands pointer at the 3"},
              {"7000", "42250", 252.0, thousands_r, "7000 ft: thousands pointer at the 7"},
              {"1200", "36450", 43.2, thousands_r, "1200 ft: thousands pointer"},
              {"20000", "55250", 72.0, ten_thousands_r, "20 000 ft: ten-thousands pointer at the 2"},
              {"50000", "85250", 180.0, ten_thousands_r, "50 000 ft: ten-thousands pointer at the 5"},
    };
    for (const Case& c : cases) {
        // clang-format off
        const DialCase dial{std::string("set 75 1013.25\n") + at_feet(c.feet), at_feet(c.away), c.degrees, c.pointer_r,
                            119, 3, c.what};
        // clang-format on
        expect_pointer_over_its_mark("Altimeter", pivot, dial);
    }
}

// The card turns the set millibars to the index at 3 o'clock, level with
// the pivot. The marks show at the window's inner edge, beside the index,
// the numbers beyond them: on the arc of radius 74.5 about the pivot only
// the ten-millibar marks reach, on the arc of radius 73.2 the five-millibar
// marks too: the middles of the white runs along them are where such marks
// stand, in degrees from 12 o'clock (the index at 90).
TEST(dials, barometric_card_brings_the_set_millibars_to_the_index)
{
    const Point      pivot{154, 153};
    constexpr double ten_arc = 74.5, five_arc = 73.2;
    struct Case {
        const char* millibars;
        double      radius;
        double      degrees; // the mark nearest the index
        const char* what;
    };
    const Case cases[] = {
        {"1000", ten_arc, 90.0, "1000 mb at the index"},
        {"960", ten_arc, 90.0, "960 mb at the index"},
        {"1050", ten_arc, 90.0, "1050 mb at the index"},
        {"1013.25", ten_arc, 80.39, "1013.25 mb: the 1010 mark 9.6 degrees above the index"},
        {"1005", five_arc, 90.0, "1005 mb: a five-millibar mark at the index"},
        {"1035", five_arc, 90.0, "1035 mb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TempFolder folder("heli_card");
        const test_support::Result     run =
            probe(std::string("set 74 0\nset 75 ") + c.millibars + "\nupdate Altimeter\nrender Altimeter card.png\n",
                  folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const Png png(folder.path() / "card.png");
        ASSERT_TRUE(png.ok());
        // White along the arc across the window (16 degrees either side of
        // the index), in runs that no more than a degree of dark parts.
        std::vector<double> middles;
        double              sum = 0, total = 0, last_white = -1e9;
        for (double d = 74; d <= 106; d += 0.02) {
            const int w = d < 106 ? whiteness(at(png, polar(pivot, c.radius, d))) : 0;
            if (w > 0) {
                sum += w * d;
                total += w;
                last_white = d;
            } else if (total > 0 && d - last_white > 1.0) {
                middles.push_back(sum / total);
                sum = total = 0;
            }
        }
        if (total > 0) middles.push_back(sum / total);
        ASSERT_FALSE(middles.empty()) << "no mark in the window";
        double nearest = middles[0];
        for (double m : middles)
            if (std::fabs(m - c.degrees) < std::fabs(nearest - c.degrees)) nearest = m;
        EXPECT_NEAR(nearest, c.degrees, angle_tolerance);
        if (c.radius == ten_arc && c.degrees == 90.0) {
            EXPECT_EQ(middles.size(), 1u) << "one ten-millibar mark in the window";
        }
    }
}

// ---- Vertical_Speed: 9 o'clock at 0 ft/min, 0.08 degrees a ft/min ------------------------------------------

TEST(dials, vertical_speed_needle_stands_over_the_mark_of_its_rate)
{
    const Point    pivot{154, 152};
    auto           rate    = [](const char* units) { return settled("65", units, "Vertical_Speed"); };
    const DialCase cases[] = {
        {rate("0"), rate("2600.96"), 270.0, 90, 112, 3, "level: 9 o'clock"},
        {rate("1300.48"), rate("-1300.48"), 350.0, 90, 112, 3, "1000 ft/min up"},
        {rate("-1300.48"), rate("1300.48"), 190.0, 90, 112, 3, "1000 ft/min down"},
        {rate("650.24"), rate("-650.24"), 310.0, 90, 112, 3, "500 ft/min up"},
        {rate("2600.96"), rate("0"), 70.0, 90, 112, 3, "2000 ft/min up: the stop"},
        {rate("-5000"), rate("0"), 110.0, 90, 112, 3, "beyond 2000 ft/min down: the stop"},
        {rate("390.144"), rate("-1300.48"), 294.0, 90, 112, 3, "300 ft/min up, a hundred-foot mark"},
    };
    for (const DialCase& c : cases) expect_pointer_over_its_mark("Vertical_Speed", pivot, c);
}

// ---- Clock: hour marks 30 degrees apart, minute marks 6 ------------------------------------------------------

TEST(dials, clock_hands_stand_over_the_marks_of_the_time)
{
    const Point pivot{57, 55};
    auto        time = [](const char* seconds) { return std::string("set 557 ") + seconds + "\nupdate Clock\n"; };
    // 5:30:00: the hands at 165, 180 and 0 degrees, clear of every case.
    const std::string away    = time("19800");
    const DialCase    cases[] = {
           {time("10800"), away, 90.0, 22, 45, 2, "3:00:00, hour hand at 3"},
           {time("14400"), away, 120.0, 22, 45, 2, "4:00:00, hour hand at 4"},
           {time("25920"), away, 216.0, 22, 45, 2, "7:12:00, hour hand on the 36-minute mark"},
           {time("25920"), away, 72.0, 27, 45, 2, "7:12:00, minute hand at 12 minutes"},
           {time("2700"), away, 270.0, 27, 45, 2, "0:45:00, minute hand at 9"},
           {time("37815"), away, 90.0, 27, 45, 2, "10:30:15, second hand at 3"},
           {time("45"), away, 270.0, 27, 45, 2, "0:00:45, second hand at 9"},
    };
    for (const DialCase& c : cases) expect_pointer_over_its_mark("Clock", pivot, c);
}

// ---- Radio_Alt: the marks at the dial points of radio_alt_scale ---------------------------------------------

TEST(dials, radio_altimeter_pointer_stands_over_the_mark_of_its_height)
{
    const Point pivot{151, 156};
    auto        height = [](const char* metres) {
        return std::string("set 614 ") + metres + "\nset 615 0\nupdate Radio_Alt\n";
    };
    const std::string low_away = height("762"), high_away = height("0");
    const DialCase    cases[] = {
           {height("0"), low_away, 0.0, 96, 114, 1.4, "0 ft: straight up"},
           {height("15.24"), low_away, 15.2126, 96, 114, 1.4, "50 ft"},
           {height("30.48"), low_away, 30.2917, 96, 114, 1.4, "100 ft"},
           {height("45.72"), low_away, 45.1801, 96, 114, 1.4, "150 ft, half way between the 100 and 200 ft points"},
           {height("91.44"), low_away, 91.0051, 96, 114, 1.4, "300 ft: almost exactly right"},
           {height("152.4"), low_away, 156.0923, 96, 114, 1.4, "500 ft"},
           {height("304.8"), high_away, 177.8184, 96, 114, 1.4, "1000 ft"},
           {height("609.6"), high_away, 220.7778, 96, 114, 1.4, "2000 ft"},
           {height("762"), high_away, 241.3051, 96, 114, 1.4, "2500 ft"},
    };
    for (const DialCase& c : cases) expect_pointer_over_its_mark("Radio_Alt", pivot, c);
}

// The decision-height marker's bug at its outer end stands beyond the
// marks, in line with the mark of the decision height.
TEST(dials, decision_height_marker_stands_in_line_with_the_mark_of_its_height)
{
    const Point pivot{151, 156};
    auto dh = [](const char* metres) { return std::string("set 614 0\nset 615 ") + metres + "\nupdate Radio_Alt\n"; };
    const DialCase cases[] = {
        {dh("60.96"), dh("762"), 60.0685, 122.5, 114, 1.4, "200 ft"},
        {dh("30.48"), dh("762"), 30.2917, 122.5, 114, 1.4, "100 ft"},
        {dh("457.2"), dh("0"), 199.1336, 122.5, 114, 1.4, "1500 ft"},
    };
    for (const DialCase& c : cases) expect_pointer_over_its_mark("Radio_Alt", pivot, c);
}

TEST(dials, dh_lamp_glows_yellow_for_0_and_red_for_1)
{
    struct Case {
        const char* state;
        bool        red;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.state);
        const test_support::TempFolder folder("heli_lamp");
        const test_support::Result     run =
            probe(std::string("set 616 ") + c.state + "\nupdate Radio_Alt\nrender Radio_Alt lamp.png\n", folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const Png png(folder.path() / "lamp.png");
        ASSERT_TRUE(png.ok());
        const uint32_t lens = png.rgb(124, 74); // within the lens, clear of its lettering and its highlight
        EXPECT_GT(channel(lens, 0), 180);
        if (c.red) {
            EXPECT_LT(channel(lens, 1), 110) << std::hex << lens;
        } else {
            EXPECT_GT(channel(lens, 1), 140) << std::hex << lens;
        }
    }
}

// Drawn, each of them: the render of every gauge with every reading succeeds.
TEST(air_data, every_gauge_draws_with_readings_that_are_not_numbers_or_beyond_any_range)
{
    for (const char* reading : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
        SCOPED_TRACE(reading);
        const test_support::TempFolder folder("heli_air_data");
        const std::string              r = reading;
        const test_support::Result     run =
            probe("set 61 " + r + "\nset 74 " + r + "\nset 75 " + r + "\nset 65 " + r +
                      "\nupdate Airspeed\nupdate Altimeter\nupdate Vertical_Speed\n"
                      "render Airspeed a.png\nrender Altimeter b.png\nrender Vertical_Speed c.png\n",
                  folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* file : {"a.png", "b.png", "c.png"}) {
            const Png png(folder.path() / file);
            EXPECT_TRUE(png.ok()) << file;
        }
    }
}

// ---- the host's catalogue ---------------------------------------------------------------------------------

// `panelhost vars` names every variable that these gauges read and every
// event that their click areas send, with the variable the event moves.

// The clock and the radio altimeter drawn with the same readings.
TEST(clock, draws_with_readings_that_are_not_numbers_or_beyond_any_range)
{
    for (const char* reading : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
        SCOPED_TRACE(reading);
        const test_support::TempFolder folder("heli_clock");
        const test_support::Result     run =
            probe(std::string("set 557 ") + reading + "\nset 336 " + reading + "\nupdate Clock\nrender Clock c.png\n",
                  folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Png(folder.path() / "c.png").ok());
    }
}

TEST(radio_alt, draws_with_readings_that_are_not_numbers_or_beyond_any_range)
{
    for (const char* reading : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
        SCOPED_TRACE(reading);
        const test_support::TempFolder folder("heli_radio_alt");
        const std::string              r = reading;
        const test_support::Result     run =
            probe("set 614 " + r + "\nset 615 " + r + "\nset 616 " + r + "\nupdate Radio_Alt\nrender Radio_Alt r.png\n",
                  folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Png(folder.path() / "r.png").ok());
    }
}

} // namespace
