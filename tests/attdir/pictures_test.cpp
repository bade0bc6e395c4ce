// The attitude director's pictures read true: the pointers that the host
// moves (through `panelhost probe ... render` on the built module) stand on
// the marks of the values that move them. The radio-height tape's marker
// reads the height in feet; the glideslope and lateral pointers stop on the
// outer dot at full-scale deviation and on the inner dot at half of it; the
// inclinometer ball stays inside its tube over its whole travel; the lit DH
// lamp shows nothing of the face around it, by day and by night.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "panelhost/core/dib.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"
#include "tools/artwork/draw.h"

namespace {

using panelhost::Json;
using test_support::Picture;

// Chain positions of the unlit copy's tape and the DH lamp.
constexpr int unlit_height_tape = 5, dh_lamp = 1;

// Powered, by day or by night, with the settings of the case; two passes,
// so that the DH lamp sees the height of the first.
std::string settings(bool night, const std::string& more)
{
    return std::string("set 773 1\nset 10 ") + (night ? "1" : "0") + "\n" + more + "\nupdate attdir\nupdate attdir\n";
}

struct Frame {
    Json    print;
    Picture picture;
};

Frame frame(bool night, const std::string& more)
{
    const test_support::TempFolder folder("attdir_pictures");
    const test_support::Result     run = test_support::run_probe(
            test_support::module_file("qlm_attdir"), settings(night, more) + "print attdir\nrender attdir a.png\n", folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), 1u);
    Picture picture(folder.path() / "a.png");
    EXPECT_TRUE(picture.ok());
    return Frame{run.lines.empty() ? Json{} : run.lines[0], std::move(picture)};
}

int channel(uint32_t rgb, int k) { return int((rgb >> (16 - 8 * k)) & 0xFF); }
int red(uint32_t rgb) { return channel(rgb, 0); }
int green(uint32_t rgb) { return channel(rgb, 1); }
int blue(uint32_t rgb) { return channel(rgb, 2); }
int lowest(uint32_t rgb) { return std::min({red(rgb), green(rgb), blue(rgb)}); }

int difference(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(channel(a, k) - channel(b, k));
    return d;
}

// A deviation far beyond any dial: the host holds the shift where the
// pointer has left the picture, so the scales show bare.
constexpr const char* off_the_dial = "1e6";

// ---- radio-height tape ----------------------------------------------------------------------

// The host shows the 1100-row tape through its 112-row window from row
// fraction x 988; the marker's index lies 21 rows below the window's top.
constexpr double tape_travel = 988, index_row = 21;

// The tape as the module carries it.
panelhost::Image committed_tape()
{
    std::ifstream              in(test_support::source_dir() + "/resources/attdir/12309.bmp", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    panelhost::Image           image;
    std::string                error;
    EXPECT_TRUE(panelhost::decode_dib(bytes.data(), bytes.size(), image, error)) << error;
    return image;
}

double brightness(const panelhost::Image& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return lowest(image.at(x, y) & 0xFFFFFF);
}

// The tape's numerals are 6-pixel stroke figures ending at column 21.5,
// their middle on their mark's row. How far the tape's picture beside row
// `row` is from `label` drawn there: the sum of the differences in
// brightness over the numeral's columns (4 to 21, clear of the marks).
double label_distance(const panelhost::Image& tape, double row, const char* label)
{
    const artwork::Lettering numerals{6, 0.4, 1.0};
    const int                top = int(std::floor(row)) - 6, rows = 13, width = 25;
    cairo_surface_t*         s  = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows);
    cairo_t*                 cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.09, 0.09, 0.10);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 236 / 255.0);
    artwork::stroke_text(cr, label, 21.5 - artwork::text_width(label, numerals), row - top - numerals.height / 2,
                         numerals);
    cairo_surface_flush(s);
    const unsigned char* data   = cairo_image_surface_get_data(s);
    const int            stride = cairo_image_surface_get_stride(s);
    double               sum    = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 4; x < 22; ++x) {
            const uint32_t drawn = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            sum += std::abs(lowest(drawn) - brightness(tape, x, top + y));
        }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return sum;
}

// The middle of the long marks (column 2, which the short ones do not
// reach) within 2.5 rows of `row`; NaN where there is none.
double long_mark_near(const panelhost::Image& tape, double row)
{
    double sum = 0, total = 0;
    for (int y = int(std::floor(row - 2.5)); y <= int(std::ceil(row + 2.5)); ++y) {
        const double w = std::max(0.0, brightness(tape, 2, y) - 100);
        sum += w * (y + 0.5);
        total += w;
    }
    return total > 0 ? sum / total : std::numeric_limits<double>::quiet_NaN();
}

// For a few heights, the whole metres nearest them (the callback counts
// whole metres): the row that the host shows at the marker's index holds a
// long mark, and the numeral beside it reads the height in feet, not the
// tape's raw value (9 at 100 ft) nor any other mark's number.
TEST(attdir_pictures, tape_marker_reads_the_height_in_feet)
{
    struct Case {
        const char* label;
        const char* metres; // above the ground at elevation 0
    };
    const Case cases[] = {
        {"10", "3"},   // 9.8 ft
        {"50", "15"},  // 49.2 ft
        {"100", "30"}, // 98.4 ft
        {"200", "61"}, // 200.1 ft
    };
    const char* readings[]      = {"9", "10", "18", "20", "40", "50", "90", "100", "150", "180", "200", "300", "1000"};
    const panelhost::Image tape = committed_tape();
    ASSERT_EQ(tape.height, 1100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " ft");
        const Frame f        = frame(false, std::string("set 2 0\nset 73 ") + c.metres);
        const Json& fraction = test_support::element(f.print, unlit_height_tape)["fraction"];
        ASSERT_EQ(fraction.array.size(), 2u);
        const double row = index_row + fraction[1].number * tape_travel;
        EXPECT_NEAR(long_mark_near(tape, row), row, 1.0) << "the mark under the index, at row " << row;
        const char* best          = nullptr;
        double      best_distance = 0;
        for (const char* reading : readings) {
            const double d = label_distance(tape, row, reading);
            if (best == nullptr || d < best_distance) best = reading, best_distance = d;
        }
        EXPECT_STREQ(best, c.label);
    }
}

// ---- deviation scales -------------------------------------------------------------------------

// The weighted middles of the white marks along a line of the picture: down
// the glideslope column (x = 26 to 33) or across the lateral plate's row of
// dots (y = 216 to 223), each run of white one mark.
std::vector<double> marks_along(const Picture& p, bool column)
{
    std::vector<double> middles;
    double              sum = 0, total = 0;
    const int           from = column ? 85 : 80, to = column ? 205 : 215;
    for (int along = from; along < to; ++along) {
        double w = 0;
        for (int across = column ? 26 : 216; across <= (column ? 33 : 223); ++across) {
            const uint32_t rgb = column ? p.rgb(across, along) : p.rgb(along, across);
            w += std::max(0, lowest(rgb) - 120);
        }
        if (w > 0) {
            sum += w * (along + 0.5);
            total += w;
        } else if (total > 0) {
            middles.push_back(sum / total);
            sum = total = 0;
        }
    }
    return middles;
}

// The middle of the green pointer: its rows down the glideslope column, or
// its columns across the lateral pointer's track (y = 192 to 210).
double pointer_middle(const Picture& p, bool column)
{
    double    sum = 0, total = 0;
    const int x0 = column ? 20 : 60, x1 = column ? 40 : 240, y0 = column ? 80 : 192, y1 = column ? 215 : 211;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t rgb = p.rgb(x, y);
            const double   w   = std::max(0, green(rgb) - std::max(red(rgb), blue(rgb)) - 60);
            sum += w * ((column ? y : x) + 0.5);
            total += w;
        }
    return total > 0 ? sum / total : std::numeric_limits<double>::quiet_NaN();
}

// One dot is half of full scale (127) on both scales: 25.4 px on the
// glideslope scale (0.4 px a unit) about its centre bar at 145.5, 24.13 px
// on the lateral plate (0.38 px a unit) about its centre mark at 147.
TEST(attdir_pictures, deviation_pointers_stop_on_the_dots_of_their_deviation)
{
    const Frame               bare = frame(false, std::string("set 41 ") + off_the_dial + "\nset 40 " + off_the_dial);
    const std::vector<double> gs_marks         = marks_along(bare.picture, true);
    const std::vector<double> lateral_marks    = marks_along(bare.picture, false);
    const std::vector<double> gs_expected      = {94.7, 120.1, 145.5, 170.9, 196.3};
    const std::vector<double> lateral_expected = {98.74, 122.87, 147.0, 171.13, 195.26};
    ASSERT_EQ(gs_marks.size(), gs_expected.size());
    ASSERT_EQ(lateral_marks.size(), lateral_expected.size());
    for (std::size_t k = 0; k < gs_expected.size(); ++k) {
        EXPECT_NEAR(gs_marks[k], gs_expected[k], 0.35) << "glideslope mark " << k;
        EXPECT_NEAR(lateral_marks[k], lateral_expected[k], 0.35) << "lateral mark " << k;
    }

    struct Case {
        const char* deviation;
        std::size_t mark; // the one the pointers stand on
    };
    const Case cases[] = {{"-127", 0}, {"-63.5", 1}, {"0", 2}, {"63.5", 3}, {"127", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("deviation ") + c.deviation);
        const Frame f = frame(false, std::string("set 41 ") + c.deviation + "\nset 40 " + c.deviation);
        EXPECT_NEAR(pointer_middle(f.picture, true), gs_expected[c.mark], 0.5) << "glideslope";
        EXPECT_NEAR(pointer_middle(f.picture, false), lateral_expected[c.mark], 0.5) << "lateral";
    }
}

// ---- inclinometer -----------------------------------------------------------------------------

// At full deflection either way, by day (the tube on the face) and by night
// (the lit glass over it), every pixel that the ball changes is inside the
// tube as the picture without the ball shows it (its light inside; the wall
// is near-black and the face around it dark), and the ball's middle stands
// 127 x 0.47 = 59.69 px from its rest at 149.5.
TEST(attdir_pictures, ball_at_full_deflection_stays_inside_the_tube)
{
    struct Case {
        const char* deflection;
        double      middle;
    };
    const Case cases[] = {{"127", 209.19}, {"-127", 89.81}, {"0", 149.5}};
    for (bool night : {false, true}) {
        const Frame bare = frame(night, std::string("set 69 ") + off_the_dial);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(night ? "night, " : "day, ") + "deflection " + c.deflection);
            const Frame f    = frame(night, std::string("set 69 ") + c.deflection);
            int         ball = 0, outside = 0;
            double      sum = 0;
            for (int y = 240; y < 290; ++y)
                for (int x = 60; x < 240; ++x) {
                    if (difference(f.picture.rgb(x, y), bare.picture.rgb(x, y)) <= 60) continue;
                    ++ball;
                    sum += x + 0.5;
                    if (red(bare.picture.rgb(x, y)) < 120) ++outside;
                }
            EXPECT_GT(ball, 120);
            EXPECT_EQ(outside, 0) << "ball pixels over the wall or the face";
            EXPECT_NEAR(sum / std::max(ball, 1), c.middle, 0.5);
        }
    }
}

// ---- DH lamp ------------------------------------------------------------------------------------

// The lamp's 17 x 17 square at (256, 24), lit (10 m above the ground with
// no decision height set) and out (100 m): lit, every pixel of the square is
// the lamp's warm light, none a grey of the face, and nothing outside the
// square changes; by day and under the night look, which dims the face but
// not the lamp.
TEST(attdir_pictures, dh_lamp_blends_with_the_face_by_day_and_by_night)
{
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        const Frame lit = frame(night, "set 2 0\nset 73 10");
        const Frame out = frame(night, "set 2 0\nset 73 100");
        ASSERT_FALSE(test_support::element(lit.print, dh_lamp)["hidden"].boolean);
        ASSERT_TRUE(test_support::element(out.print, dh_lamp)["hidden"].boolean);
        int grey = 0, changed_outside = 0;
        for (int y = 20; y < 45; ++y)
            for (int x = 252; x < 277; ++x) {
                const bool     inside = x >= 256 && x < 273 && y >= 24 && y < 41;
                const uint32_t shown  = lit.picture.rgb(x, y);
                if (inside) grey += red(shown) - blue(shown) < 60;
                else changed_outside += shown != out.picture.rgb(x, y);
            }
        EXPECT_EQ(grey, 0) << "pixels of the lit square that are not lamp light";
        EXPECT_EQ(changed_outside, 0);
    }
}

} // namespace
