// The three KVX gauges driven through the built module file by
// `panelhost probe`: texts, the four buttons, the 99 NM limit, the redraw
// toggle and which updates read the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kvx/probe_client.h"

namespace {

using namespace kvx_test;

// Click points inside the four buttons of select1.
const std::string next_airfield = "click select1 70 14\n";
const std::string prev_airfield = "click select1 70 29\n";
// Column 233 holds the point buttons as column 70 holds the airfield ones; row 14 steps forward
// and row 29 back in both. The newline at the end lets a test join clicks with + into one script.
const std::string next_point    = "click select1 233 14\n";
const std::string prev_point    = "click select1 233 29\n";

// Three airfields with three, one and two points.
const std::string three_airfields =
    "A:EDDF\nP1\n50.0\n-8.0\nP2\n50.1\n-8.0\nP3\n50.2\n-8.0\n"
    "A:EDFE\nQ1\n49.9\n-8.6\n"
    "A:EDFM\nR1\n49.5\n-8.5\nR2\n49.4\n-8.5\n";

// Runs the script in a folder holding kvx.dat with the given text (none
// when `file` is null) and returns the prints; the run must succeed.
std::vector<Json> probe(const char* file, const std::string& script)
{
    TempFolder folder("kvx_probe");
    // A null text leaves the folder without kvx.dat, which is how the missing-file cases are set
    // up.
    if (file != nullptr) folder.write("kvx.dat", file);
    const ProbeRun run = run_probe(folder, script);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed run the prints are still returned, perhaps too few, so callers check the
    // count before they index.
    EXPECT_EQ(run.status, 0) << run.err << "\nscript:\n" << script;
    return run.lines;
}

// The texts of select1 after the load and the given clicks.
std::vector<std::string> selector_after(const char* file, const std::string& clicks)
{
    // The first update loads the file, so that the clicks act on filled tables; the second builds
    // the texts from the new selection before they are printed.
    const auto prints = probe(file, "update select1\n" + clicks + "update select1\nprint select1\n");
    // A wrong number of prints becomes a text of its own, so the caller's comparison fails with
    // that number in its message instead of reading past the end.
    if (prints.size() != 1) return {"<" + std::to_string(prints.size()) + " prints>"};
    return texts(prints[0]);
}

using Texts = std::vector<std::string>;

// One row of the stepping table. Each row is run by its own probe, so its clicks count from the
// first airfield and its first point, not from where the row before ended.
struct ClickCase {
    const char* label;
    std::string clicks;
    Texts       shown; // airfield code, point name
};

TEST(kvx_selector, shows_the_first_airfield_and_point_after_loading)
{
    EXPECT_EQ(selector_after(three_airfields.c_str(), ""), (Texts{"EDDF", "P1"}));
}

TEST(kvx_selector, buttons_step_and_wrap_around)
{
    // With airfields 0 to 2, three steps forward go 1, 2, 0 and one step back from 0 gives 2. In
    // the row on changing airfield, the point stands at P3 when EDFE is chosen; coming back to
    // EDDF must show P1, so the old point is not remembered.
    const std::vector<ClickCase> cases = {
        {"next airfield", next_airfield, {"EDFE", "Q1"}},
        {"next airfield on the last gives the first", next_airfield + next_airfield + next_airfield, {"EDDF", "P1"}},
        {"previous airfield on the first gives the last", prev_airfield, {"EDFM", "R1"}},
        {"previous airfield steps back", prev_airfield + prev_airfield, {"EDFE", "Q1"}},
        {"next point", next_point + next_point, {"EDDF", "P3"}},
        {"next point on the last gives the first", next_point + next_point + next_point, {"EDDF", "P1"}},
        {"previous point on the first gives the last", prev_point, {"EDDF", "P3"}},
        {"previous point steps back", prev_point + prev_point, {"EDDF", "P2"}},
        {"a change of airfield returns to its first point", next_point + next_point + next_airfield + prev_airfield, {"EDDF", "P1"}},
        {"the last airfield's points", prev_airfield + next_point, {"EDFM", "R2"}},
        {"a one-point airfield stays on its point", next_airfield + next_point + prev_point, {"EDFE", "Q1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(selector_after(three_airfields.c_str(), c.clicks), c.shown) << c.label;
}

// With one airfield the airfield buttons wrap onto the same entry, yet they still count as a
// change and put the point back to the first.
TEST(kvx_selector, single_airfield_keeps_airfield_and_resets_point)
{
    const char* one = "A:EDDS\nN1\n48.7\n-9.2\nN2\n48.6\n-9.2\n";
    EXPECT_EQ(selector_after(one, next_point + next_airfield), (Texts{"EDDS", "N1"}));
    EXPECT_EQ(selector_after(one, next_point + prev_airfield), (Texts{"EDDS", "N1"}));
    // The counterpart of the two checks above: next_point alone does reach N2, so the N1 there
    // comes from the airfield button.
    EXPECT_EQ(selector_after(one, next_point), (Texts{"EDDS", "N2"}));
}

TEST(kvx_selector, buttons_stay_in_the_tables_without_airfields_or_points)
{
    // Eight clicks in the check below, each button twice, so that a step from an empty table is
    // followed by another from wherever the first one left the index.
    const std::string all_four = next_airfield + prev_airfield + next_point + prev_point;
    // No airfield line at all: the empty code is four spaces.
    EXPECT_EQ(selector_after("P\n50\n-8\n", ""), (Texts{"    ", ""}));
    EXPECT_EQ(selector_after("P\n50\n-8\n", all_four + all_four), (Texts{"    ", ""}));
    // An airfield without points.
    const char* pointless = "A:EDDF\nA:EDFE\nQ1\n1\n2\n";
    EXPECT_EQ(selector_after(pointless, next_point), (Texts{"EDDF", ""}));
    EXPECT_EQ(selector_after(pointless, prev_point + prev_point), (Texts{"EDDF", ""}));
    EXPECT_EQ(selector_after(pointless, next_airfield), (Texts{"EDFE", "Q1"}));
    // Back from airfield 0 wraps to EDFE, whose single point stays put under next_point; back
    // again gives EDDF, whose point name must be empty and not a leftover Q1.
    EXPECT_EQ(selector_after(pointless, prev_airfield + next_point + prev_airfield), (Texts{"EDDF", ""}));
}

struct ClickPoint {
    int   x, y;
    Texts shown;
};

// Pins the edges of the boxes, which are inclusive: x 59 to 80 and 222 to 243, y 8 to 19 for next
// and 23 to 34 for previous. Rows 20 to 22 between the two buttons belong to neither.
TEST(kvx_selector, click_areas_are_the_four_button_boxes)
{
    // The selection after loading, expected where a click misses. Every button leads from it to a
    // different result (EDFE, EDFM, P2, P3), so a hit on the wrong box shows up too.
    const Texts none = {"EDDF", "P1"};
    const std::vector<ClickPoint> cases = {
        {59, 8, {"EDFE", "Q1"}},  {80, 19, {"EDFE", "Q1"}}, {58, 14, none},  {81, 14, none},
        {70, 7, none},            {70, 20, none},           {70, 22, none},
        {59, 23, {"EDFM", "R1"}}, {80, 34, {"EDFM", "R1"}}, {70, 35, none},
        {222, 8, {"EDDF", "P2"}}, {243, 19, {"EDDF", "P2"}}, {221, 14, none}, {244, 14, none},
        {222, 23, {"EDDF", "P3"}}, {243, 34, {"EDDF", "P3"}}, {233, 35, none},
        {30, 20, none},           {150, 20, none},
    };
    for (const auto& c : cases) {
        const std::string click = "click select1 " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        EXPECT_EQ(selector_after(three_airfields.c_str(), click), c.shown) << "click at " << c.x << ", " << c.y;
    }
}

TEST(kvx_selector, long_name_is_shown_whole)
{
    // The expected name is the first 19 characters of the line, what a 20-byte slot holds beside
    // its terminating NUL. The gauge must show those 19 without cutting them further.
    EXPECT_EQ(selector_after("A:EDDF\nWHISKEY 1 VIA LAKES AND MORE\n50\n-8\n", ""), (Texts{"EDDF", "WHISKEY 1 VIA LAKES"}));
}

TEST(kvx_selector, demo_file_loads_six_airfields)
{
    std::ifstream in(source_dir() + "/panels/demo/kvx.dat", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream demo;
    demo << in.rdbuf();
    std::string script = "update select1\nprint select1\n";
    // Six steps through six airfields end on the first again, so the seventh print repeats EDDF
    // and proves that the file holds neither more nor fewer.
    for (int i = 0; i < 6; ++i) script += next_airfield + "update select1\nprint select1\n";
    // The string returned by demo.str() is a temporary; its c_str() stays valid just until this
    // call returns, which is long enough because probe writes the file before then.
    const auto prints = probe(demo.str().c_str(), script);
    ASSERT_EQ(prints.size(), 7u);
    const std::vector<Texts> expected = {{"EDDF", "NOVEMBER"}, {"EDFE", "NOVEMBER"}, {"EDFM", "NOVEMBER"},
                                         {"EDFZ", "NOVEMBER"}, {"EDDS", "NOVEMBER"}, {"EDDH", "NOVEMBER 1"},
                                         {"EDDF", "NOVEMBER"}};
    for (std::size_t i = 0; i < prints.size(); ++i) EXPECT_EQ(texts(prints[i]), expected[i]) << i;
}

TEST(kvx_selector, missing_file_shows_file_not_found)
{
    EXPECT_EQ(selector_after(nullptr, ""), (Texts{"FILE", "NOT FOUND"}));
}

// ---- display1 ----------------------------------------------------------------------

// Point 0 at 50N 8E; point 1 at 0, 0; point 2 without coordinates.
const char* display_points = "A:EDDF\nNORTH\n50.0\n-8.0\nORIGIN\n0\n0\nNOWHERE\n";

struct DisplayCase {
    const char* label;
    std::string setting; // script lines that set the aircraft and variation
    int         point;   // steps of next_point from the first
    std::string text;
};

// Gives the one text of display1, or a bracketed count when the number of prints or texts is not
// 1, so that a failed comparison tells what came instead.
std::string display1_text(const char* file, const std::string& setting, int point)
{
    // select1 is updated before the clicks so that the file is loaded when they step the point;
    // display1 then measures to the point they chose.
    std::string script = setting + "update select1\n";
    for (int i = 0; i < point; ++i) script += next_point;
    script += "update display1\nprint display1\n";
    const auto prints = probe(file, script);
    if (prints.size() != 1) return "<" + std::to_string(prints.size()) + " prints>";
    const Texts t = texts(prints[0]);
    return t.size() == 1 ? t[0] : "<" + std::to_string(t.size()) + " texts>";
}

TEST(kvx_display1, bearing_and_distance_texts)
{
    // The file writes east longitudes as negative, set_position takes them as positive. A tenth of
    // a degree of latitude is 6 NM. In the variation row the true bearing is about 90 and 0.1 rad
    // is 5.7 degrees, giving 084; the distance is 6 x cos 50 = 3.9 NM. For variable 71, 183365.4 /
    // 99 is about 1852.18 units to the mile. The point without coordinates is tested from 0, 0,
    // where taking it as 0, 0 would print 360 and 0.0.
    const std::vector<DisplayCase> cases = {
        {"6 NM due south of the point", set_position(49.9, 8.0), 0, "KVX BRG 360° DIST 6.0NM"},
        {"bearing 5, distance 12.34", set_position(49.795115957092463, 7.9721136020333221), 0, "KVX BRG 005° DIST 12.3NM"},
        {"variation 0.1 rad, point due east", set_position(50.0, 7.9) + "set 830 0.1\n", 0, "KVX BRG 084° DIST 3.9NM"},
        {"120 NM away", set_position(48.0, 8.0), 0, "KVX BRG ---° DIST ----NM"},
        {"a point without coordinates", "set 71 0\nset 72 0\n", 2, "KVX BRG ---° DIST ----NM"},
        {"exactly 99.0 NM shows numbers", "set 71 183365.41666666666\nset 72 0\n", 1, "KVX BRG 180° DIST 99.0NM"},
        {"99.01 NM shows dashes", "set 71 183383.93842592594\nset 72 0\n", 1, "KVX BRG ---° DIST ----NM"},
        {"on the point itself", "set 71 0\nset 72 0\n", 1, "KVX BRG 360° DIST 0.0NM"},
        {"a position that is not a number", "set 71 nan\nset 72 0\n", 1, "KVX BRG ---° DIST ----NM"},
    };
    for (const auto& c : cases) EXPECT_EQ(display1_text(display_points, c.setting, c.point), c.text) << c.label;
}

TEST(kvx_display1, missing_file_measures_to_latitude_0_longitude_0)
{
    // These dashes come from the distance, far beyond 99 NM, not from the missing file. The next
    // check shows numbers: 30 NM south and 30 NM west make 42.4 NM on bearing 225.
    EXPECT_EQ(display1_text(nullptr, set_position(50.0, 8.0), 0), "KVX BRG ---° DIST ----NM");
    EXPECT_EQ(display1_text(nullptr, set_position(0.5, 0.5), 0), "KVX BRG 225° DIST 42.4NM");
}

TEST(kvx_display1, follows_the_selection_of_select1)
{
    // select1 is never updated here: display1's first update loads the file, and the clicks alone
    // move the selection that display1 reads, from NORTH to NOWHERE.
    const auto prints = probe(display_points, set_position(49.9, 8.0) +
                                                  "update display1\nprint display1\n" + next_point + next_point +
                                                  "update display1\nprint display1\n");
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(texts(prints[0]), (Texts{"KVX BRG 360° DIST 6.0NM"}));
    EXPECT_EQ(texts(prints[1]), (Texts{"KVX BRG ---° DIST ----NM"}));
}

// ---- display2 -------------------------------------------------------------------------

TEST(kvx_display2, current_bearing_over_each_clock_second)
{
    struct Step {
        const char* label;
        int         second;
        double      lat, lon;
        const char* text;
    };
    // The rows run in one script and build on each other. In the fourth the second is still 3, so
    // the jump to 50.5, 9.0 must be neither shown nor stored. The last row proves the second part:
    // from 50.01, 8.0 the track is 213, while from the skipped position it would be about 232.
    // Standing still gives 000, due north 360.
    const std::vector<Step> steps = {
        {"the first sample is measured from 0, 0", 1, 50.0, 8.0, "CURRENT BEARING 008°"},
        {"standing still", 2, 50.0, 8.0, "CURRENT BEARING 000°"},
        {"flying due north", 3, 50.01, 8.0, "CURRENT BEARING 360°"},
        {"the same second keeps the track", 3, 50.5, 9.0, "CURRENT BEARING 360°"},
        {"flying south-west", 4, 50.0, 7.99, "CURRENT BEARING 213°"},
    };
    std::string script;
    for (const auto& s : steps)
        script += "set 5 " + std::to_string(s.second) + "\n" + set_position(s.lat, s.lon) + "update display2\nprint display2\n";
    // No kvx.dat is needed, since display2 works from the clock and the aircraft position alone.
    const auto prints = probe(nullptr, script);
    ASSERT_EQ(prints.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(texts(prints[i]), (Texts{steps[i].text})) << steps[i].label;
}

// ---- loading -------------------------------------------------------------------------------

// The load resets the ground track, and it happens once: after the track
// has settled to 000, the track comes back as 008 (measured from 0, 0 again)
// exactly when the file is read at that moment.
TEST(kvx_loading, happens_at_the_first_update_of_the_airfield_code_or_display1)
{
    struct Case {
        const char* label;
        std::string before; // updates before the track is flown
        std::string after;  // updates after it has settled
        const char* track;
    };
    const std::vector<Case> cases = {
        {"display2 alone does not load; select1 later does", "", "update select1\n", "CURRENT BEARING 008°"},
        {"display2 alone does not load; display1 later does", "", "update display1\n", "CURRENT BEARING 008°"},
        {"display2 alone never loads", "", "update display2\n", "CURRENT BEARING 000°"},
        {"loaded by select1 before", "update select1\n", "update select1\nupdate display1\n", "CURRENT BEARING 000°"},
        {"loaded by display1 before", "update display1\n", "update display1\nupdate select1\n", "CURRENT BEARING 000°"},
    };
    for (const auto& c : cases) {
        // Second 1 gives 008 from 0, 0, and second 2 at the same place gives 000. The clock then
        // stays at 2, so without a load the last update keeps 000. With one, the reset makes that
        // update take a new sample within the same second, and 008 returns.
        const std::string script = c.before + "set 5 1\n" + set_position(50.0, 8.0) + "update display2\nset 5 2\nupdate display2\n" +
                                   c.after + "update display2\nprint display2\n";
        const auto prints = probe(three_airfields.c_str(), script);
        ASSERT_EQ(prints.size(), 1u) << c.label;
        EXPECT_EQ(texts(prints[0]), (Texts{c.track})) << c.label;
    }
}

// ---- the redraw toggle ----------------------------------------------------------------------

// The first value slot of each string element, print by print.
std::vector<std::vector<double>> first_slots(const std::vector<Json>& prints)
{
    std::vector<std::vector<double>> out;
    for (const auto& p : prints) {
        std::vector<double> row;
        // Other kinds of element are skipped, so a row has one number per text: two for select1,
        // one for display1 and display2.
        for (const auto& e : p["elements"].array)
            if (e["kind"].string == "string") row.push_back(e["values"][0].number);
        out.push_back(row);
    }
    return out;
}

TEST(kvx_toggle, string_callbacks_return_1_on_0_and_0_otherwise)
{
    using Rows = std::vector<std::vector<double>>;
    const std::string three = "update select1\nprint select1\nupdate select1\nprint select1\nupdate select1\nprint select1\n";
    // The slot goes 0 to 1 to 0 to 1 over the three updates, and both strings of select1 change
    // together. Printing after each update is what makes the 0 in the middle visible.
    EXPECT_EQ(first_slots(probe(three_airfields.c_str(), three)), (Rows{{1, 1}, {0, 0}, {1, 1}}));

    const std::string d1 = "update display1\nprint display1\nupdate display1\nprint display1\nupdate display1\nprint display1\n";
    EXPECT_EQ(first_slots(probe(three_airfields.c_str(), d1)), (Rows{{1}, {0}, {1}}));

    // display2's first slot is read from the clock second before each call.
    const std::string d2 = "set 5 0\nupdate display2\nprint display2\nupdate display2\nprint display2\n"
                           "set 5 7\nupdate display2\nprint display2\nupdate display2\nprint display2\n"
                           "set 5 0\nupdate display2\nprint display2\n";
    // Unlike the rows above, a repeated update gives the same number: the slot is refilled with
    // the clock second first, so second 0 gives 1 both times and second 7 gives 0 both times.
    EXPECT_EQ(first_slots(probe(nullptr, d2)), (Rows{{1}, {1}, {0}, {0}, {1}}));
}

} // namespace
