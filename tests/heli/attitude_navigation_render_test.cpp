// The five instruments drawn by the panel host from the built module's own
// bitmaps (`panelhost probe ... render`), read back pixel by pixel: each
// pointer stands over the mark of the value it shows, for a few values
// across each scale, and the cards read the right way round.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "tests/heli/heli_probe.h"
#include "tests/support/picture.h"

namespace {

using test_support::Rgba;

// A gauge drawn at its dial size, opened as an image.
class Drawing {
public:
    Drawing(const std::string& gauge, const std::string& settings)
    {
        const test_support::TempFolder folder("attitude_navigation_render");
        const std::string              script = settings + "update " + gauge + "\nrender " + gauge + " out.png\n";
        const auto                     run    = heli_test::probe(script, folder.path());
        EXPECT_EQ(run.status, 0) << run.err;
        picture_ = std::make_unique<test_support::Picture>(folder.path() / "out.png");
        EXPECT_TRUE(picture_->ok()) << gauge;
    }

    int  width() const { return picture_->width(); }
    int  height() const { return picture_->height(); }
    Rgba at(int x, int y) const { return picture_->at(x, y); }

    // Whether the pixel at (x, y), or one next to it, passes the test.
    template <typename Test>
    bool near(int x, int y, Test test) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test(at(x + dx, y + dy))) return true;
        return false;
    }

    // Whether the pixel holding the dial point (x, y), or one next to it, passes the test.
    template <typename Test>
    bool near(double x, double y, Test test) const
    {
        return near(int(std::floor(x)), int(std::floor(y)), test);
    }

    // The columns of the row whose pixels pass the test.
    template <typename Test>
    std::set<int> columns(int y, int x0, int x1, Test test) const
    {
        std::set<int> out;
        for (int x = x0; x < x1; ++x)
            if (test(at(x, y))) out.insert(x);
        return out;
    }

    // The width of the ink within the box: from the leftmost to the rightmost
    // column that holds a pixel passing the test; 0 where there is none.
    template <typename Test>
    int ink_width(int x0, int y0, int x1, int y1, Test test) const
    {
        int left = x1, right = x0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(at(x, y))) {
                    left  = std::min(left, x);
                    right = std::max(right, x);
                }
        return right >= left ? right - left + 1 : 0;
    }

private:
    std::unique_ptr<test_support::Picture> picture_;
};

// ---- colours of the marks and pointers ----------------------------------------------------------------

bool white(Rgba c) { return c.a == 255 && c.r > 170 && c.g > 170 && c.b > 160; }
bool dark(Rgba c) { return c.a == 255 && c.r < 60 && c.g < 60 && c.b < 60; }
bool yellow(Rgba c) { return c.a == 255 && c.r > 180 && c.g > 150 && c.b < 110; }
bool orange(Rgba c) { return c.a == 255 && c.r > 200 && c.g > 70 && c.g < 175 && c.b < 90; }
bool green(Rgba c) { return c.a == 255 && c.g > 160 && c.r < 140 && c.b < 170; }
bool red(Rgba c) { return c.a == 255 && c.r > 150 && c.g < 90 && c.b < 90; }
bool fluid(Rgba c) { return c.a == 255 && c.r > 180 && c.g > 180 && c.b > 140; }

// The dial point r pixels from (cx, cy) in the direction `deg` clockwise
// from straight up, and `side` pixels to the right of that direction.
struct Point {
    double x, y;
};
Point polar(double cx, double cy, double r, double deg, double side = 0)
{
    const double a = deg * std::numbers::pi / 180;
    return {cx + r * std::sin(a) + side * std::cos(a), cy - r * std::cos(a) + side * std::sin(a)};
}

std::string num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// clang-format off
constexpr int narrow = 9;  // at most: one letter or digit
constexpr int wide = 11;   // at least: two digits
// clang-format on

// A label's ink width as one glyph (narrow) or two (wide).
void expect_label(int width, int kind)
{
    if (kind == narrow) {
        EXPECT_TRUE(width > 3 && width <= narrow) << "one glyph, " << width << " px";
    } else {
        EXPECT_GE(width, wide) << "two glyphs";
    }
}

// ---- Turn Indicator -------------------------------------------------------------------------------------

constexpr double turn_pivot_x = 55, turn_pivot_y = 54;

TEST(turn_indicator_drawn, needle_points_at_the_index_and_the_standard_rate_marks)
{
    struct Case {
        double rate;
        double deflection; // degrees right of straight up
        bool   on_a_mark;
    };
    // clang-format off
    const Case cases[] = {{0, 0, true}, {512, 20, true}, {-512, -20, true}, {256, 10, false},
                          {1152, 45, false}, {-3000, -45, false}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + num(c.rate));
        const Drawing d("\"Turn Indicator\"", "set turn_rate " + num(c.rate) + "\nset bus_voltage 28\n");
        for (double r : {20.0, 32.0}) {
            const Point p = polar(turn_pivot_x, turn_pivot_y, r, c.deflection);
            EXPECT_TRUE(d.near(p.x, p.y, white)) << "needle at " << r;
        }
        if (c.deflection != 0) {
            const Point q = polar(turn_pivot_x, turn_pivot_y, 32, -c.deflection);
            EXPECT_FALSE(d.near(q.x, q.y, white)) << "needle on the other side";
        }
        const Point m = polar(turn_pivot_x, turn_pivot_y, 41, c.deflection);
        EXPECT_EQ(white(d.at(int(m.x), int(m.y))), c.on_a_mark) << "mark beyond the needle's tip";
    }
}

TEST(turn_indicator_drawn, ball_rides_the_tube_across_and_up_with_its_deflection)
{
    struct Case {
        double deflection;
        double x, y; // the ball's middle: 56 + 0.234375 v, 73 - v * v / 4096
    };
    const Case cases[] = {{0, 56, 73}, {64, 71, 72}, {-128, 26, 69}, {100, 79.4375, 70.56}};
    for (const Case& c : cases) {
        SCOPED_TRACE("deflection " + num(c.deflection));
        const Drawing d("\"Turn Indicator\"", "set ball_deflection " + num(c.deflection) + "\n");
        EXPECT_TRUE(dark(d.at(int(c.x), int(c.y))));
        EXPECT_TRUE(dark(d.at(int(c.x - 4), int(c.y))));
        EXPECT_TRUE(dark(d.at(int(c.x + 4), int(c.y))));
        if (c.deflection != 0) {
            EXPECT_TRUE(fluid(d.at(56, 73))) << "the tube where the ball rests";
        }
    }
}

TEST(turn_indicator_drawn, power_flag_shows_at_20_volts_and_below)
{
    const struct {
        const char* volts;
        bool        shown;
    } cases[] = {{"20.0", true}, {"20.01", false}, {"0", true}, {"28", false}};
    for (const auto& c : cases) {
        const Drawing d("\"Turn Indicator\"", std::string("set bus_voltage ") + c.volts + "\n");
        EXPECT_EQ(red(d.at(68, 30)), c.shown) << c.volts; // beside the letters
    }
}

// ---- Compass -----------------------------------------------------------------------------------------------

// Rows of the window (the strip's top at 41): the 5 degree marks reach row
// 44, the 10 degree marks row 49, the labels fill rows 56 to 66. Columns 22
// to 96; the lubber line covers 58 to 60.
constexpr int strip_mark_row = 44, strip_long_row = 49;
bool          strip_ink(Rgba c) { return white(c); }

std::set<int> strip_marks(const Drawing& d, int row)
{
    std::set<int> marks = d.columns(row, 22, 97, strip_ink);
    for (int lubber = 58; lubber <= 60; ++lubber) marks.erase(lubber);
    return marks;
}

TEST(compass_drawn, marks_stand_1_6_px_a_degree_about_the_heading_under_the_lubber_line)
{
    struct Case {
        double        heading;
        std::set<int> marks, long_marks;
    };
    const std::set<int> on_ten = {27, 35, 43, 51, 67, 75, 83, 91};
    // clang-format off
    const Case cases[] = {
        {90,   on_ten, {27, 43, 75, 91}},                   // 110, 100 left of E; 80, 70 right
        {0,    on_ten, {27, 43, 75, 91}},
        {360,  on_ten, {27, 43, 75, 91}},
        {-5,   on_ten, {27, 43, 75, 91}},                   // shown as north
        {135,  on_ten, {35, 51, 67, 83}},                   // 150, 140 | 130, 120
        {92.5, {23, 31, 39, 47, 55, 63, 71, 79, 87, 95}, {31, 47, 63, 79, 95}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + num(c.heading));
        const Drawing d("Compass", "set magnetic_heading " + num(c.heading) + "\n");
        EXPECT_EQ(strip_marks(d, strip_mark_row), c.marks);
        EXPECT_EQ(strip_marks(d, strip_long_row), c.long_marks);
    }
}

TEST(compass_drawn, labels_read_from_higher_headings_on_the_left_to_lower_on_the_right)
{
    struct Case {
        double heading;
        int    left, right; // ink width of the labels 15 degrees either side: 24 px left and right of the lubber line
    };
    // clang-format off
    const Case cases[] = {
        {15,  narrow, narrow}, // 3 | N
        {345, narrow, wide},   // N | 33
        {105, wide,   narrow}, // 12 | E
        {255, narrow, wide},   // W | 24
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + num(c.heading));
        const Drawing d("Compass", "set magnetic_heading " + num(c.heading) + "\n");
        const int     left = d.ink_width(24, 55, 48, 68, strip_ink), right = d.ink_width(72, 55, 96, 68, strip_ink);
        expect_label(left, c.left);
        expect_label(right, c.right);
        EXPECT_EQ(d.ink_width(50, 55, 70, 68, strip_ink), 0) << "no label under the lubber line";
    }
    // North itself under the lubber line, and nothing 15 degrees either side.
    const Drawing north("Compass", "set magnetic_heading 0\n");
    EXPECT_GT(north.ink_width(50, 55, 70, 68, strip_ink), 3);
    EXPECT_EQ(north.ink_width(24, 55, 48, 68, strip_ink), 0);
    EXPECT_EQ(north.ink_width(72, 55, 96, 68, strip_ink), 0);
}

// ---- Attitude -----------------------------------------------------------------------------------------------

// The horizon turns about (150, 152), 0.9 dial pixels a degree of pitch;
// the bank ring about (150, 158), its fixed index at the top.
constexpr double  horizon_x = 150, horizon_y = 152;
const std::string level_aircraft = "set miniature_aircraft 20\n"; // wings on the horizon's pivot

bool pitch_line_at(const Drawing& d, int x) { return white(d.at(x, 151)) || white(d.at(x, 152)); }

TEST(attitude_drawn, miniature_aircraft_wings_are_level_with_the_horizon_at_its_level_setting)
{
    const Drawing level("Attitude", level_aircraft);
    for (int x : {100, 120, 180, 200}) EXPECT_TRUE(orange(level.at(x, 151)) && orange(level.at(x, 152))) << x;
    const Drawing down("Attitude", "set miniature_aircraft 0\n"); // four clicks below: 3.6 px lower
    EXPECT_FALSE(orange(down.at(120, 151)));
    EXPECT_TRUE(orange(down.at(120, 155)));
}

TEST(attitude_drawn, pitch_line_of_the_pitch_stands_at_the_aircraft)
{
    struct Case {
        double pitch;
        // clang-format off
        bool ten;   // a long (10 degree) line or the horizon
        // clang-format on
    };
    const Case cases[] = {{0, true}, {10, true}, {-20, true}, {30, true}, {-30, true}, {5, false}, {-15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + num(c.pitch));
        const Drawing d("Attitude", level_aircraft + "set pitch " + num(c.pitch) + "\n");
        // Right of the aircraft's centre dot, inside the wings' gap.
        EXPECT_EQ(pitch_line_at(d, 157), c.ten);
        EXPECT_TRUE(pitch_line_at(d, 154));
        // Between it and the next lines above and below, 4.5 px away: sky or ground.
        EXPECT_FALSE(white(d.at(154, 149)) || white(d.at(154, 154)));
    }
}

TEST(attitude_drawn, pitch_beyond_43_degrees_draws_as_43)
{
    const Drawing held("Attitude", level_aircraft + "set pitch 60\n");
    const Drawing limit("Attitude", level_aircraft + "set pitch 43\n");
    const Drawing less("Attitude", level_aircraft + "set pitch 40\n");
    int           same = 0, differs = 0;
    for (int y = 60; y < 230; y += 2)
        for (int x = 60; x < 240; x += 2) {
            const Rgba a = held.at(x, y), b = limit.at(x, y), c = less.at(x, y);
            same += a.r == b.r && a.g == b.g && a.b == b.b;
            differs += a.r != c.r || a.g != c.g || a.b != c.b;
        }
    EXPECT_EQ(same, 85 * 90);
    EXPECT_GT(differs, 0);
}

TEST(attitude_drawn, bank_ring_brings_the_mark_of_the_bank_under_the_index)
{
    struct Case {
        double bank;
        bool   mark;
    };
    // clang-format off
    const Case cases[] = {{0, true},  {10, true},  {20, true},   {30, true},  {-30, true},  {45, true}, {-60, true},
                          {90, true}, {5, false},  {15, false},  {-25, false}, {50, false}, {-75, false}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("bank " + num(c.bank));
        const Drawing d("Attitude", level_aircraft + "set bank " + num(c.bank) + "\n");
        // Just inside the index's tip, 107 px above the ring's pivot.
        EXPECT_EQ(white(d.at(149, 51)) && white(d.at(150, 51)), c.mark);
    }
}

TEST(attitude_drawn, horizon_turns_clockwise_for_a_positive_bank)
{
    struct Case {
        double bank;
    };
    for (double bank : {20.0, -30.0, 45.0}) {
        SCOPED_TRACE("bank " + num(bank));
        const Drawing d("Attitude", level_aircraft + "set bank " + num(bank) + "\n");
        // The horizon line 40 px from the pivot on the side that rises; not where the other turn would put it.
        const double side = bank > 0 ? -1 : 1;
        const double a    = std::abs(bank) * std::numbers::pi / 180;
        EXPECT_TRUE(d.near(horizon_x + side * 40 * std::cos(a), horizon_y - 40 * std::sin(a), white));
        EXPECT_FALSE(d.near(horizon_x + side * 40 * std::cos(a), horizon_y + 40 * std::sin(a), white));
    }
}

// ---- ADF ------------------------------------------------------------------------------------------------------

constexpr double adf_x = 73, adf_y = 73;

TEST(adf_drawn, card_brings_the_set_heading_to_the_top)
{
    struct Case {
        double setting;
        int    label; // the ink width of the label at the top
    };
    // 30 and 330 tell the card's turn apart: "3" or "33" at the top.
    const Case cases[] = {{0, narrow}, {30, narrow}, {330, wide}, {300, wide}, {90, narrow}, {240, wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE("setting " + num(c.setting));
        const Drawing d("ADF", "set adf_card " + num(c.setting) + "\nset adf_bearing 90\n");
        expect_label(d.ink_width(60, 24, 87, 35, white), c.label);
    }
}

TEST(adf_drawn, bearing_pointer_stands_over_the_card_mark_of_the_relative_bearing)
{
    for (double bearing : {10.0, 60.0, 135.0, 270.0, 315.0}) { // the lubber line hides the mark at 0
        SCOPED_TRACE("bearing " + num(bearing));
        const Drawing d("ADF", "set adf_card 0\nset adf_bearing " + num(bearing) + "\n");
        for (double r : {20.0, 38.0}) {
            const Point p = polar(adf_x, adf_y, r, bearing);
            EXPECT_TRUE(d.near(p.x, p.y, yellow)) << r;
        }
        // The arrowhead is on the bearing's side, the narrow tail opposite.
        for (double side : {-2.5, 2.5}) {
            const Point head = polar(adf_x, adf_y, 34, bearing, side);
            const Point tail = polar(adf_x, adf_y, 34, bearing + 180, side);
            EXPECT_TRUE(yellow(d.at(int(std::floor(head.x)), int(std::floor(head.y)))));
            EXPECT_FALSE(yellow(d.at(int(std::floor(tail.x)), int(std::floor(tail.y)))));
        }
        const Point mark = polar(adf_x, adf_y, 58.5, bearing);
        EXPECT_TRUE(d.near(mark.x, mark.y, white)) << "the card's mark beyond the tip";
    }
}

TEST(adf_drawn, hdg_knob_index_turns_clockwise_with_the_setting)
{
    for (double setting : {0.0, 90.0, 200.0}) {
        SCOPED_TRACE("setting " + num(setting));
        const Drawing d("ADF", "set adf_card " + num(setting) + "\n");
        const Point   index = polar(17, 126, 7, setting), opposite = polar(17, 126, 7, setting + 180);
        EXPECT_TRUE(d.near(index.x, index.y, white));
        EXPECT_FALSE(d.near(opposite.x, opposite.y, white));
    }
}

// ---- HSI --------------------------------------------------------------------------------------------------------

constexpr double hsi_x = 93, hsi_y = 90;

// The NAV flag out of view and the arrow hidden, unless a case sets them.
const std::string quiet_hsi = "set nav_valid 1\nset to_from 0\nset glideslope_valid 0\n";

TEST(hsi_drawn, card_brings_the_heading_to_the_top)
{
    struct Case {
        double heading;
        int    label;
    };
    const Case cases[] = {{0, narrow}, {30, narrow}, {330, wide}, {300, wide}, {270, narrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + num(c.heading));
        // Marker and course pointer turned away from the top.
        const Drawing d("HSI", quiet_hsi + "set heading " + num(c.heading) + "\nset heading_marker " +
                                   num(c.heading + 90) + "\nset course " + num(c.heading + 90) + "\n");
        expect_label(d.ink_width(80, 34, 107, 46, white), c.label);
    }
}

TEST(hsi_drawn, heading_marker_rides_on_its_setting_on_the_card)
{
    struct Case {
        double heading, marker, direction;
    };
    const Case cases[] = {{30, 60, 30}, {30, 300, 270}, {30, 210, 180}, {350, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + num(c.heading) + ", marker " + num(c.marker));
        const Drawing d("HSI", quiet_hsi + "set heading " + num(c.heading) + "\nset heading_marker " + num(c.marker) +
                                   "\nset course " + num(c.marker + 90) + "\n");
        const Point   p = polar(hsi_x, hsi_y, 62, c.direction), q = polar(hsi_x, hsi_y, 62, c.direction + 90);
        EXPECT_TRUE(d.near(p.x, p.y, orange));
        EXPECT_FALSE(d.near(q.x, q.y, orange));
    }
}

TEST(hsi_drawn, course_pointer_points_at_the_course_on_the_card)
{
    struct Case {
        double heading, course, direction;
    };
    const Case cases[] = {{350, 10, 20}, {90, 90, 0}, {0, 225, 225}, {10, 300, 290}};
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + num(c.heading) + ", course " + num(c.course));
        const Drawing d("HSI", quiet_hsi + "set heading " + num(c.heading) + "\nset course " + num(c.course) +
                                   "\nset heading_marker " + num(c.course + 120) + "\n");
        for (double r : {40.0, 50.0}) {
            const Point p = polar(hsi_x, hsi_y, r, c.direction);
            EXPECT_TRUE(d.near(p.x, p.y, yellow)) << r;
        }
        const Point mark = polar(hsi_x, hsi_y, 63.5, c.direction);
        EXPECT_TRUE(d.near(mark.x, mark.y, white)) << "the card's mark beyond the tip";
    }
}

TEST(hsi_drawn, to_from_arrow_points_along_the_course_or_back_from_it)
{
    struct Case {
        const char* indication;
        bool        ahead, behind;
    };
    const Case cases[] = {{"1", true, false}, {"-1", false, true}, {"0", false, false}, {"2", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TO/FROM ") + c.indication);
        // Heading 0, course 40; the bar moved out of the way.
        const Drawing d(
            "HSI", std::string("set nav_valid 1\nset heading 0\nset course 40\nset course_deviation 1\nset to_from ") +
                       c.indication + "\n");
        const Point ahead = polar(hsi_x, hsi_y, 15, 40), behind = polar(hsi_x, hsi_y, 15, 220);
        EXPECT_EQ(white(d.at(int(ahead.x), int(ahead.y))), c.ahead);
        EXPECT_EQ(white(d.at(int(behind.x), int(behind.y))), c.behind);
    }
}

TEST(hsi_drawn, deviation_bar_stands_over_the_dot_of_the_deviation_across_the_course)
{
    struct Case {
        double course, deviation;
        Point  bar;   // a point on the bar
        Point  clear; // where the bar would stand at no deviation
    };
    // clang-format off
    const Case cases[] = {
        {0,  0,    {92.5, 110},  {110.5, 110}},
        {0,  0.5,  {74.5, 110},  {92.5, 110}}, // on the first dot left of the course line
        {0,  1,    {56.5, 110},  {92.5, 110}}, // on the second
        {0,  -0.5, {110.5, 110}, {92.5, 110}},
        {90, 0.5,  {113, 72},    {113, 90}},   // course to the right: the bar moves up
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("course " + num(c.course) + ", deviation " + num(c.deviation));
        const Drawing d("HSI", quiet_hsi + "set heading 0\nset course " + num(c.course) + "\nset course_deviation " +
                                   num(c.deviation) + "\n");
        EXPECT_TRUE(yellow(d.at(int(c.bar.x), int(c.bar.y))));
        EXPECT_FALSE(yellow(d.at(int(c.clear.x), int(c.clear.y))));
    }
}

TEST(hsi_drawn, glideslope_pointers_stand_on_the_dot_of_the_deviation)
{
    struct Case {
        double deviation;
        int    y; // the row of the pointers' tips: 90.5 + 34 x deviation
    };
    for (const Case& c : {Case{0, 90}, Case{1, 124}, Case{-0.5, 73}, Case{0.5, 107}}) {
        SCOPED_TRACE("deviation " + num(c.deviation));
        const Drawing d("HSI", "set glideslope_valid 1\nset nav_glideslope_deviation " + num(c.deviation) + "\n");
        EXPECT_TRUE(green(d.at(20, c.y)));
        EXPECT_TRUE(green(d.at(166, c.y)));
        EXPECT_FALSE(green(d.at(20, c.y + 9)));
        EXPECT_FALSE(green(d.at(20, c.y - 9)));
    }
    const Drawing absent("HSI", "set glideslope_valid 0.49\n");
    EXPECT_FALSE(absent.near(20, 90, green));
    EXPECT_FALSE(absent.near(166, 90, green));
}

TEST(hsi_drawn, nav_flag_shows_until_the_signal_is_valid)
{
    const struct {
        const char* valid;
        bool        shown;
    } cases[] = {{"0.5", true}, {"0.51", false}, {"0", true}};
    for (const auto& c : cases) {
        const Drawing d("HSI", std::string("set nav_valid ") + c.valid + "\n");
        EXPECT_EQ(red(d.at(50, 32)), c.shown) << c.valid;
    }
}

TEST(hsi_drawn, knob_indexes_turn_clockwise_with_course_and_heading_marker)
{
    for (double setting : {0.0, 90.0, 200.0}) {
        SCOPED_TRACE("setting " + num(setting));
        const Drawing d("HSI",
                        quiet_hsi + "set course " + num(setting) + "\nset heading_marker " + num(setting) + "\n");
        const Point   course = polar(21, 145, 7, setting), heading = polar(165, 145, 7, setting);
        const Point   course_back = polar(21, 145, 7, setting + 180), heading_back = polar(165, 145, 7, setting + 180);
        EXPECT_TRUE(d.near(course.x, course.y, yellow));
        EXPECT_FALSE(d.near(course_back.x, course_back.y, yellow));
        EXPECT_TRUE(d.near(heading.x, heading.y, orange));
        EXPECT_FALSE(d.near(heading_back.x, heading_back.y, orange));
    }
}

// ---- values beyond any range ------------------------------------------------------------------------------

TEST(attitude_navigation_drawn, every_gauge_draws_with_values_that_are_not_numbers_or_beyond_any_range)
{
    // Every token the five gauges read, at once; each value in turn.
    const char* tokens[] = {"70", "69",  "753", "83",  "78",  "80",  "612", "22", "39",
                            "84", "849", "850", "851", "852", "853", "854", "855"};
    for (const char* value : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
        SCOPED_TRACE(value);
        test_support::TempFolder folder("attitude_navigation_probe");
        std::string              render;
        for (const char* t : tokens) render += std::string("set ") + t + " " + value + "\n";
        for (const char* g : {"\"Turn Indicator\"", "Compass", "Attitude", "ADF", "HSI"})
            render += std::string("update ") + g + "\nrender " + g + " out.png\n";
        const auto drawn = test_support::run_panelhost({"probe", test_support::module_file("QR410_Instruments")},
                                                       {.from = folder.path(), .script = render});
        EXPECT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_EQ(drawn.err.find("runtime error"), std::string::npos) << drawn.err;
    }
}

} // namespace
