// The KVX gauges driven directly through the module's objects with the
// tests' own service table: the records as the host finds them, the four
// buttons, the texts of the three gauges (also into host buffers of any
// capacity), when the file is read, and the redraw toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/gauges.h"
#include "kvx/navigation.h"
#include "kvx/reporting_file.h"
#include "tests/kvx/working_folder.h"
#include "tests/support/fake_host.h"

namespace {

// What the module put into ImportTable before any host touched it.
const IMPORT_ENTRY shipped_panels_entry = ImportTable.panels;

// The index must be 0 to 2. Linkage.gauges[3] is the null that ends the list, so gauge(3) would
// dereference a null pointer.
GAUGEHDR&       gauge(int i) { return *Linkage.gauges[i]; }
ELEMENT_HEADER& root(int i) { return *gauge(i).elements[0]; }
// The cast relies on ELEMENT_STRING beginning with its ELEMENT_HEADER and on the element really
// being a string. The gauge_headers_and_backgrounds test checks the element type for every index
// used here.
ELEMENT_STRING& text_element(int g, int i) { return *reinterpret_cast<ELEMENT_STRING*>(root(g).next_element[i]); }

// The pointers are asserted rather than expected, so that a null entry ends the test before
// gauge(i) dereferences it.
TEST(kvx_records, descriptor_lists_the_three_gauges)
{
    EXPECT_EQ(Linkage.module_id, 0x13u);
    EXPECT_EQ(Linkage.flags, 0u);
    EXPECT_EQ(Linkage.priority, 0u);
    EXPECT_EQ(Linkage.module_version, 0x800u);
    ASSERT_NE(Linkage.module_init, nullptr);
    ASSERT_NE(Linkage.module_deinit, nullptr);
    const char* names[] = {"select1", "display1", "display2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Linkage.gauges[i], nullptr);
        EXPECT_STREQ(gauge(i).gauge_name, names[i]);
    }
    // The list is closed by a null entry right after the third gauge. A gauge added to the module
    // has to move this terminator and the loops of this file that stop at 3.
    EXPECT_EQ(Linkage.gauges[3], nullptr);

    EXPECT_EQ(shipped_panels_entry.id, 0x0Fu);
    EXPECT_EQ(shipped_panels_entry.table, nullptr);
    EXPECT_EQ(ImportTable.end.id, 0u);
    EXPECT_EQ(ImportTable.end.table, nullptr);
}

// Each gauge is one static image as its only top-level element, with the strings hanging below it.
// Both lists end with a null, so elements[1] and the entry after the last string are checked as
// well as the real entries.
TEST(kvx_records, gauge_headers_and_backgrounds)
{
    const int32_t bitmaps[]       = {0x1000, 0x1003, 0x1003};
    // Select1 has two strings, the airfield code and the point name, and each display has one. The
    // count is also the index at which the null terminator must stand.
    const int     string_counts[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(gauge(i).gauge_name);
        const GAUGEHDR& h = gauge(i);
        EXPECT_EQ(h.header_version, 0x320);
        EXPECT_EQ(h.size_x_mm, 250u);
        EXPECT_EQ(h.gauge_callback, nullptr);
        EXPECT_EQ(h.query_routine, nullptr);
        EXPECT_EQ(h.install_routine, nullptr);
        EXPECT_EQ(h.update_routine, nullptr);
        EXPECT_EQ(h.draw_routine, nullptr);
        EXPECT_EQ(h.kill_routine, nullptr);
        EXPECT_EQ(h.elements[1], nullptr);
        const ELEMENT_HEADER& r = root(i);
        EXPECT_EQ(r.element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(r.resource_id, bitmaps[i]);
        EXPECT_EQ(r.position.x, 0);
        EXPECT_EQ(r.position.y, 0);
        EXPECT_EQ(r.image_flags, 3u);
        EXPECT_EQ(r.failures, nullptr);
        // Asserted because the next lines index into the list.
        ASSERT_NE(r.next_element, nullptr);
        for (int s = 0; s < string_counts[i]; ++s) EXPECT_EQ(r.next_element[s]->element_type, ELEMENT_TYPE_STRING);
        EXPECT_EQ(r.next_element[string_counts[i]], nullptr);
    }
}

// One expected string element. The gauge and index are the arguments of text_element, and token is
// the id expected in the first source variable.
struct StringRow {
    int     gauge, index;
    int32_t x, y, w, h, chars, token;
};

TEST(kvx_records, string_elements)
{
    // The boxes fit between the click areas of select1 on its 250 wide background: the code covers
    // x 10 to 50, its buttons 59 to 81, the point name 107 to 207 and its buttons 222 to 244. Only
    // display2 names a token, 5, the id under which the display2 tests set the clock second.
    const std::vector<StringRow> rows = {
        {0, 0, 10, 12, 40, 21, 4, 0},
        {0, 1, 107, 12, 100, 21, 10, 0},
        {1, 0, 10, 12, 230, 21, 25, 0},
        {2, 0, 10, 12, 230, 21, 25, 5},
    };
    for (const auto& row : rows) {
        const ELEMENT_STRING& e = text_element(row.gauge, row.index);
        SCOPED_TRACE(std::string(gauge(row.gauge).gauge_name) + " element " + std::to_string(row.index));
        EXPECT_EQ(e.header.resource_id, -1);
        EXPECT_EQ(e.header.position.x, row.x);
        EXPECT_EQ(e.header.position.y, row.y);
        EXPECT_EQ(e.header.image_flags, 7u);
        EXPECT_EQ(e.header.failures, nullptr);
        EXPECT_EQ(e.header.next_element, nullptr);
        EXPECT_EQ(e.box.w, row.w);
        EXPECT_EQ(e.box.h, row.h);
        EXPECT_EQ(e.char_count, row.chars);
        // Only the first source variable may name a token; the two after it must stay 0. The
        // callbacks use the value slot of this same first entry for their redraw toggle.
        EXPECT_EQ(e.source_var[0].id, row.token);
        EXPECT_EQ(e.source_var[1].id, 0);
        EXPECT_EQ(e.source_var[2].id, 0);
        EXPECT_NE(e.update_cb, nullptr);
        EXPECT_STREQ(e.font_name, "Quartz");
        EXPECT_EQ(e.font_weight, 400);
        EXPECT_EQ(e.font_charset, 1);
        EXPECT_EQ(e.fg_color, 0x0060D0u);
        EXPECT_EQ(e.bg_color, 0x020202u);
        EXPECT_EQ(e.hilite_color, 0x5C5C5Cu);
        EXPECT_EQ(e.draw_text_flags, 0x25u);
    }
}

// One expected mouse entry. The callback column only says whether a function is present, since the
// button tests show what each function does.
struct MouseRow {
    int32_t  kind, x, y, w, h, cursor;
    uint32_t flags;
    bool     callback;
};

// As many entries are compared as there are rows, so the rows must include the closing entry of
// kind 0. Without that row, extra entries at the end of the list would go unnoticed.
void expect_mouse_list(const MOUSERECT* list, const std::vector<MouseRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Entries are numbered from 1 in the trace, so "entry 2" is the first click area of
        // select1.
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const MOUSERECT& m = list[i];
        const MouseRow&  r = rows[i];
        EXPECT_EQ(m.rect_type, r.kind);
        EXPECT_EQ(m.box.x, r.x);
        EXPECT_EQ(m.box.y, r.y);
        EXPECT_EQ(m.box.w, r.w);
        EXPECT_EQ(m.box.h, r.h);
        EXPECT_EQ(m.cursor, r.cursor);
        EXPECT_EQ(m.mouse_flags, r.flags);
        EXPECT_EQ(m.help_id, 0);
        EXPECT_EQ(m.event_id, 0u);
        EXPECT_EQ(m.mouse_function != nullptr, r.callback);
    }
}

TEST(kvx_records, mouse_lists)
{
    // The four areas of kind 2 are the buttons that press() looks up by their boxes. In each pair
    // the one at y 8 steps forward and the one at y 23 steps back, and they differ in cursor too.
    // Moving an area here means changing the PIXBOX constants of the fixture as well.
    expect_mouse_list(gauge(0).mouse_rect, {
                                               {1, 0, 0, 0, 0, -1, 0, false},
                                               {2, 222, 23, 22, 12, 2, 0x20000000u, true},
                                               {2, 222, 8, 22, 12, 1, 0x20000000u, true},
                                               {2, 59, 23, 22, 12, 2, 0x20000000u, true},
                                               {2, 59, 8, 22, 12, 1, 0x20000000u, true},
                                               {3, 0, 0, 0, 0, -1, 0, false},
                                               {0, 0, 0, 0, 0, -1, 0, false},
                                           });
    // The displays have the enclosing entries but no click area, so nothing on them reacts to the
    // mouse.
    for (int g = 1; g < 3; ++g)
        expect_mouse_list(gauge(g).mouse_rect, {
                                                   {1, 0, 0, 0, 0, -1, 0, false},
                                                   {3, 0, 0, 0, 0, -1, 0, false},
                                                   {0, 0, 0, 0, 0, -1, 0, false},
                                               });
}

// ---- callbacks called directly ------------------------------------------------------------

constexpr std::size_t canvas_size = 64;
// The filler must be neither NUL nor a character of an expected text. Otherwise a missing
// terminator or a write past the capacity could go unseen.
constexpr char        untouched   = '\x7E';

// Runs the element's callback with a host buffer of `capacity` bytes inside
// a larger canvas; returns the text, and checks that nothing past the
// capacity was written.
std::string call_with_capacity(ELEMENT_STRING& e, uint32_t capacity)
{
    // The capacity may be at most canvas_size, because the callback is told it owns that many
    // bytes of this array.
    char canvas[canvas_size];
    std::memset(canvas, untouched, sizeof canvas);
    e.string      = canvas;
    e.string_size = capacity;
    e.update_cb(&e);
    // The elements are objects of the module and outlive this call, while the canvas does not, so
    // the pointer is taken back before returning.
    e.string      = nullptr;
    e.string_size = 0;
    for (std::size_t i = capacity; i < canvas_size; ++i)
        EXPECT_EQ(canvas[i], untouched) << "byte " << i << " past a capacity of " << capacity;
    // With a capacity of 0 the loop above has already checked the whole canvas from byte 0, and
    // there is no terminator to look for.
    if (capacity == 0) return {};
    const void* nul = std::memchr(canvas, '\0', capacity);
    EXPECT_NE(nul, nullptr) << "no NUL within a capacity of " << capacity;
    // Without a NUL inside the capacity the canvas must not be read as a C string, so the failure
    // is reported and an empty text is returned.
    return nul == nullptr ? std::string() : std::string(canvas);
}

// The module in a working folder of the test's own, as after its load: the
// selection on the first airfield's first point, the ground track clear,
// the file still to be read, no simulator variable set.
class kvx_gauges : public kvx_test::working_folder {
protected:
    void SetUp() override
    {
        // The base class comes first because reset() and write_file() name kvx.dat by a relative
        // path and so act on the current folder.
        working_folder::SetUp();
        reset();
    }

    // Back to the state after the module's load, for the next case.
    void reset()
    {
        // This forgets every simulator variable, so a case must set its position, variation and
        // clock after reset(), never before.
        host_.values.clear();
        // One airfield: its forward button brings the selection to 0, 0.
        kvx::load_missing_file_entry();
        // The selection is kept by the module and not by the fixture, so it is brought back by a
        // real click. With a single airfield in the table the forward step wraps from any airfield
        // to 0 and returns to the first point.
        press(airfield_up);
        kvx::reset_ground_track();
        std::filesystem::remove("kvx.dat");
        // Whatever the case before did, the next update of the airfield code or of display1 reads
        // the file again.
        kvx::load_pending = true;
    }

    // The file as kvx.dat (none for null), read at the next update of the
    // airfield code or of display1.
    void write_file(const char* text)
    {
        std::filesystem::remove("kvx.dat");
        // The stream is a temporary, closed at the end of this statement, so the text is
        // completely written before an update reads it. Binary mode keeps the line ends exactly as
        // given.
        if (text != nullptr) std::ofstream("kvx.dat", std::ios::binary) << text;
        kvx::load_pending = true;
    }

    // The file, read by an update of the airfield code.
    void load(const char* text)
    {
        write_file(text);
        // The returned text is dropped: the update is made for its side effect, reading the
        // pending file. Writing the file alone would leave the old tables in place.
        update(0, 0);
    }

    // The text of one element after its update; all texts fit 64 bytes.
    std::string update(int gauge, int index) { return call_with_capacity(text_element(gauge, index), canvas_size); }

    // A braced list is evaluated from left to right, so the code is updated first. That matters
    // while a file is pending, because the code's update reads it and the point name's does not.
    std::vector<std::string> selector() { return {update(0, 0), update(0, 1)}; }

    // A click on the select1 button whose click area is `box`.
    static void press(const PIXBOX& box)
    {
        // The search goes through the gauge's own mouse list, so a click reaches the function that
        // the module attached to that area. All four box values must match, and the walk ends at
        // the closing entry.
        for (MOUSERECT* m = gauge(0).mouse_rect; m->rect_type != MOUSE_RECT_EOL; ++m) {
            if (m->rect_type == MOUSE_RECT_CHILD && m->box.x == box.x && m->box.y == box.y && m->box.w == box.w &&
                m->box.h == box.h) {
                // The click is placed on the upper left corner of the area, with x and y in the
                // coordinates of the gauge.
                PIXPOINT point{box.x, box.y};
                m->mouse_function(&point, MOUSE_LEFTSINGLE);
                return;
            }
        }
        // Reached only when no area matched. The test is failed here, since a silent return would
        // make a lost button look like one that does nothing.
        ADD_FAILURE() << "no click area at " << box.x << ", " << box.y;
    }

    static void press(const std::vector<PIXBOX>& boxes)
    {
        // The clicks are made in list order, which matters because a change of airfield also
        // resets the point.
        for (const PIXBOX& b : boxes) press(b);
    }

    // The aircraft at a position in degrees, longitude positive east as the
    // simulator gives it.
    void place_aircraft(double lat_deg, double lon_east_deg)
    {
        // A full circle of 360 degrees corresponds to 40007000 units of latitude, so 90 degrees
        // north gives 10001750.
        host_.set(71, lat_deg / 360.0 * 40007000.0);
        // Longitude counts 2 to the power of 48 units for 360 degrees, so 8 degrees east gives
        // about 6254999482459. The file counts longitude the other way, positive west: a point at
        // 8 degrees east is written there as -8.0.
        host_.set(72, lon_east_deg / 360.0 * 281474976710656.0);
    }

    // The four buttons, by the click areas they stand on.
    static constexpr PIXBOX airfield_up{59, 8, 22, 12};
    // The boxes repeat the rows of the mouse_lists test and must equal them exactly, or press()
    // finds no area.
    static constexpr PIXBOX airfield_down{59, 23, 22, 12};
    static constexpr PIXBOX point_up{222, 8, 22, 12};
    static constexpr PIXBOX point_down{222, 23, 22, 12};

    test_support::FakeHost host_;
};

using Texts = std::vector<std::string>;

// Three airfields with three, one and two points.
const char* const three_airfields =
    "A:EDDF\nP1\n50.0\n-8.0\nP2\n50.1\n-8.0\nP3\n50.2\n-8.0\n"
    "A:EDFE\nQ1\n49.9\n-8.6\n"
    "A:EDFM\nR1\n49.5\n-8.5\nR2\n49.4\n-8.5\n";

// ---- select1 -----------------------------------------------------------------------------

TEST_F(kvx_gauges, selector_shows_the_first_airfield_and_point_after_loading)
{
    load(three_airfields);
    EXPECT_EQ(selector(), (Texts{"EDDF", "P1"}));
}

// Each case starts from EDDF and P1. Three airfield steps go through indices 1 and 2 back to 0,
// and two steps back go through 2 to 1, which is EDFE.
TEST_F(kvx_gauges, buttons_step_and_wrap_around)
{
    // clang-format off
    struct Case {
        const char*                   label;
        std::vector<PIXBOX>           presses;
        Texts                         shown; // airfield code, point name
    };
    const Case cases[] = {
        {"next airfield", {airfield_up}, {"EDFE", "Q1"}},
        {"next airfield on the last gives the first", {airfield_up, airfield_up, airfield_up}, {"EDDF", "P1"}},
        {"previous airfield on the first gives the last", {airfield_down}, {"EDFM", "R1"}},
        {"previous airfield steps back", {airfield_down, airfield_down}, {"EDFE", "Q1"}},
        {"next point", {point_up, point_up}, {"EDDF", "P3"}},
        {"next point on the last gives the first", {point_up, point_up, point_up}, {"EDDF", "P1"}},
        {"previous point on the first gives the last", {point_down}, {"EDDF", "P3"}},
        {"previous point steps back", {point_down, point_down}, {"EDDF", "P2"}},
        {"a change of airfield returns to its first point", {point_up, point_up, airfield_up, airfield_down}, {"EDDF", "P1"}},
        {"the last airfield's points", {airfield_down, point_up}, {"EDFM", "R2"}},
        {"a one-point airfield stays on its point", {airfield_up, point_up, point_down}, {"EDFE", "Q1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The selection outlives a load, so without this each case would start where the previous
        // one stopped.
        reset();
        load(three_airfields);
        press(c.presses);
        EXPECT_EQ(selector(), c.shown);
    }
}

// Stepping the airfield with only one in the table wraps to the same airfield but still returns to
// its first point: N2 is selected by the point button and N1 is shown after the airfield button.
TEST_F(kvx_gauges, single_airfield_keeps_airfield_and_resets_point)
{
    struct Case {
        // clang-format off
        std::vector<PIXBOX>           presses;
        Texts                         shown;
        // clang-format on
    };
    const Case cases[] = {
        {{point_up, airfield_up}, {"EDDS", "N1"}},
        {{point_up, airfield_down}, {"EDDS", "N1"}},
        {{point_up}, {"EDDS", "N2"}},
    };
    for (const Case& c : cases) {
        load("A:EDDS\nN1\n48.7\n-9.2\nN2\n48.6\n-9.2\n");
        press(c.presses);
        EXPECT_EQ(selector(), c.shown);
        // This loop does not call reset(), so the click keeps the cases independent of their
        // order. The third case would otherwise leave N2 selected.
        press(airfield_up); // back to the first point
    }
}

TEST_F(kvx_gauges, buttons_stay_in_the_tables_without_airfields_or_points)
{
    struct Case {
        // clang-format off
        const char*                 file;
        std::vector<PIXBOX>           presses;
        Texts                         shown;
        // clang-format on
    };
    // The file has no line starting with "A:", so its lines belong to no airfield and no button
    // may move the selection.
    const char* no_airfield = "P\n50\n-8\n"; // the empty code is four spaces
    // EDDF has no points and EDFE has one. In the last case the selection goes back from 0 to 1,
    // stays on Q1 at the point click, and goes back to 0, whose point name is empty.
    const char* pointless   = "A:EDDF\nA:EDFE\nQ1\n1\n2\n";
    // clang-format off
    const Case cases[] = {
        {no_airfield, {}, {"    ", ""}},
        {no_airfield, {airfield_up, airfield_down, point_up, point_down, airfield_up, airfield_down, point_up, point_down},
         {"    ", ""}},
        {pointless, {point_up}, {"EDDF", ""}},
        {pointless, {point_down, point_down}, {"EDDF", ""}},
        {pointless, {airfield_up}, {"EDFE", "Q1"}},
        {pointless, {airfield_down, point_up, airfield_down}, {"EDDF", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        reset();
        load(c.file);
        press(c.presses);
        EXPECT_EQ(selector(), c.shown);
    }
}

TEST_F(kvx_gauges, demo_file_loads_six_airfields)
{
    std::ifstream in(KVX_DEMO_FILE, std::ios::binary);
    // Without this stop a wrong path would load an empty text and fail later with misleading
    // names.
    ASSERT_TRUE(in.good()) << KVX_DEMO_FILE;
    std::stringstream demo;
    demo << in.rdbuf();
    // The string made by str() lives until the end of the statement, which is long enough for
    // load() to write and read the file.
    load(demo.str().c_str());
    // Seven entries for six airfields: the seventh is EDDF again and shows that the step after the
    // last airfield wraps.
    const std::vector<Texts> expected = {{"EDDF", "NOVEMBER"}, {"EDFE", "NOVEMBER"}, {"EDFM", "NOVEMBER"},
                                         {"EDFZ", "NOVEMBER"}, {"EDDS", "NOVEMBER"}, {"EDDH", "NOVEMBER 1"},
                                         {"EDDF", "NOVEMBER"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(selector(), expected[i]) << "after " << i << " steps";
        press(airfield_up);
    }
}

TEST_F(kvx_gauges, missing_file_shows_file_not_found)
{
    load(nullptr);
    EXPECT_EQ(selector(), (Texts{"FILE", "NOT FOUND"}));
}

// ---- display1 ---------------------------------------------------------------------------

TEST_F(kvx_gauges, display1_shows_bearing_and_distance_within_99_nm)
{
    // Point 0 at 50N 8E; point 1 at 0, 0; point 2 without coordinates.
    const char* points = "A:EDDF\nNORTH\n50.0\n-8.0\nORIGIN\n0\n0\nNOWHERE\n";
    // One degree of latitude is 60 NM, so 0.1 degree south of the point gives 6.0. At 50 degrees
    // north 0.1 degree of longitude is about 3.86 NM, shown as 3.9, and the variation of 0.1 rad,
    // 5.73 degrees, is taken from 90 to give 084. The limit includes 99.0 itself:
    // 183365.41666666666 is 1.65 degrees. NOWHERE gives dashes even with the aircraft at 0, 0, so
    // missing coordinates are not taken for the origin.
    struct Case {
        const char* label;
        // clang-format off
        double      lat, lon; // token values
        double      variation;
        int         point;    // steps of the point button from the first
        // clang-format on
        const char* text;
    };
    // The scale of place_aircraft() for one degree. The cases use token values directly so that
    // the 99 NM limit can be met exactly and a NaN passed in.
    const double lat_per_degree = 40007000.0 / 360.0, lon_per_degree = 281474976710656.0 / 360.0;
    // clang-format off
    const Case cases[] = {
        {"6 NM due south of the point", 49.9 * lat_per_degree, 8.0 * lon_per_degree, 0, 0, "KVX BRG 360\xB0 DIST 6.0NM"},
        {"bearing 5, distance 12.34", 49.795115957092463 * lat_per_degree, 7.9721136020333221 * lon_per_degree, 0, 0,
         "KVX BRG 005\xB0 DIST 12.3NM"},
        {"variation 0.1 rad, point due east", 50.0 * lat_per_degree, 7.9 * lon_per_degree, 0.1, 0,
         "KVX BRG 084\xB0 DIST 3.9NM"},
        {"120 NM away", 48.0 * lat_per_degree, 8.0 * lon_per_degree, 0, 0, "KVX BRG ---\xB0 DIST ----NM"},
        {"a point without coordinates", 0, 0, 0, 2, "KVX BRG ---\xB0 DIST ----NM"},
        {"exactly 99.0 NM shows numbers", 183365.41666666666, 0, 0, 1, "KVX BRG 180\xB0 DIST 99.0NM"},
        {"99.01 NM shows dashes", 183383.93842592594, 0, 0, 1, "KVX BRG ---\xB0 DIST ----NM"},
        {"on the point itself", 0, 0, 0, 1, "KVX BRG 360\xB0 DIST 0.0NM"},
        {"a position that is not a number", std::nan(""), 0, 0, 1, "KVX BRG ---\xB0 DIST ----NM"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The order is fixed: reset() clears the variables, load() fills the tables, and only then
        // are the position set and the point buttons pressed.
        reset();
        load(points);
        host_.set(71, c.lat);
        host_.set(72, c.lon);
        host_.set(830, c.variation);
        for (int i = 0; i < c.point; ++i) press(point_up);
        EXPECT_EQ(update(1, 0), c.text);
    }
}

TEST_F(kvx_gauges, display1_without_the_file_measures_to_latitude_0_longitude_0)
{
    // The file is left pending here, so the first update of display1 itself meets its absence.
    write_file(nullptr);
    place_aircraft(50.0, 8.0);
    EXPECT_EQ(update(1, 0), "KVX BRG ---\xB0 DIST ----NM");
    place_aircraft(0.5, 0.5);
    // Half a degree each way is 30 NM north and 30 NM east, so the distance is the root of 1800,
    // 42.4 NM, and the way back to 0, 0 is south-west, 225.
    EXPECT_EQ(update(1, 0), "KVX BRG 225\xB0 DIST 42.4NM");
}

TEST_F(kvx_gauges, display1_follows_the_selection_of_select1)
{
    load("A:EDDF\nNORTH\n50.0\n-8.0\nORIGIN\n0\n0\nNOWHERE\n");
    place_aircraft(49.9, 8.0);
    EXPECT_EQ(update(1, 0), "KVX BRG 360\xB0 DIST 6.0NM");
    // Two steps go past ORIGIN to NOWHERE, which has no coordinates, so the numbers turn to dashes
    // although the aircraft has not moved.
    press(std::vector<PIXBOX>{point_up, point_up});
    EXPECT_EQ(update(1, 0), "KVX BRG ---\xB0 DIST ----NM");
}

// ---- display2 ---------------------------------------------------------------------------

TEST_F(kvx_gauges, display2_shows_the_track_over_each_clock_second)
{
    struct Step {
        const char* label;
        int         second;
        double      lat, lon;
        const char* text;
    };
    // The steps build on each other, so their order matters. No movement reads 000 and due north
    // reads 360. The fourth step falls in the same second and is not sampled: the last track is
    // measured from 50.01, 8.0 and gives 213, where a start at 50.5, 9.0 would give about 232.
    const Step steps[] = {
        {"the first sample is measured from 0, 0", 1, 50.0, 8.0, "CURRENT BEARING 008\xB0"},
        {"standing still", 2, 50.0, 8.0, "CURRENT BEARING 000\xB0"},
        {"flying due north", 3, 50.01, 8.0, "CURRENT BEARING 360\xB0"},
        {"the same second keeps the track", 3, 50.5, 9.0, "CURRENT BEARING 360\xB0"},
        {"flying south-west", 4, 50.0, 7.99, "CURRENT BEARING 213\xB0"},
    };
    for (const Step& s : steps) {
        host_.set(5, s.second);
        place_aircraft(s.lat, s.lon);
        EXPECT_EQ(update(2, 0), s.text) << s.label;
    }
}

// ---- loading --------------------------------------------------------------------------------

// The load reads the file once and resets the ground track: after the track
// has settled to 000, it comes back as 008 (measured from 0, 0 again)
// exactly when the file is read at that moment.
TEST_F(kvx_gauges, file_is_read_at_the_first_update_of_the_airfield_code_or_display1)
{
    struct Update {
        int gauge, index;
    };
    constexpr Update airfield_code{0, 0}, point_name{0, 1}, bearing{1, 0}, track{2, 0};
    // clang-format off
    struct Case {
        const char*         label;
        std::vector<Update> before; // updates before the track is flown
        std::vector<Update> after;  // updates after it has settled
        bool                read_after;
        const char*         track;
    };
    const Case cases[] = {
        {"display2 alone does not read it; select1's code later does", {}, {point_name, airfield_code}, true,
         "CURRENT BEARING 008\xB0"},
        {"display2 alone does not read it; display1 later does", {}, {bearing}, true, "CURRENT BEARING 008\xB0"},
        {"display2 and the point name never read it", {}, {track, point_name}, false, "CURRENT BEARING 000\xB0"},
        {"read by select1 before", {airfield_code}, {airfield_code, bearing}, false, "CURRENT BEARING 000\xB0"},
        {"read by display1 before", {bearing}, {bearing, airfield_code}, false, "CURRENT BEARING 000\xB0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reset();
        // Written but not loaded: which update reads it is the question of the test.
        write_file(three_airfields);
        for (const Update& u : c.before) update(u.gauge, u.index);
        host_.set(5, 1);
        place_aircraft(50.0, 8.0);
        // The first sample runs from 0, 0 and gives 008. The second, one second later at the same
        // place, settles the track to 000.
        update(track.gauge, track.index);
        host_.set(5, 2);
        update(track.gauge, track.index);
        // The last index is 2 only once the three airfields of this file are in the tables, which
        // tells them apart from the single entry that reset() leaves.
        const bool read_before = kvx::last_airfield == 2;
        for (const Update& u : c.after) update(u.gauge, u.index);
        EXPECT_EQ(kvx::load_pending, !(read_before || c.read_after));
        EXPECT_EQ(kvx::last_airfield == 2, read_before || c.read_after); // the file's three airfields
        // The clock still stands at 2. A track that was not reset therefore keeps its 000, while a
        // read in between makes this update sample again from 0, 0 and show 008.
        EXPECT_EQ(update(track.gauge, track.index), c.track);
    }
    // Once read, the file is not read again.
    std::filesystem::remove("kvx.dat");
    // This relies on the last case having read the file. With kvx.dat gone, a second read would
    // show FILE instead of EDDF.
    EXPECT_EQ(update(airfield_code.gauge, airfield_code.index), "EDDF");
    EXPECT_EQ(kvx::last_airfield, 2);
}

// ---- the redraw toggle ----------------------------------------------------------------------

TEST_F(kvx_gauges, string_callbacks_return_1_on_0_and_0_otherwise)
{
    struct Case {
        double first_slot;
        double result;
    };
    // The comparison is by value, so -0.0 counts as 0 and gives 1, while a NaN equals nothing and
    // gives 0. If each result is fed back into the slot, the values alternate between 1 and 0, so
    // two successive updates never look the same.
    const Case cases[] = {{0.0, 1.0}, {1.0, 0.0}, {7.0, 0.0}, {-0.0, 1.0}, {std::nan(""), 0.0}};
    for (const auto& [g, i] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 0}}) {
        ELEMENT_STRING& e = text_element(g, i);
        char            buffer[canvas_size];
        e.string      = buffer;
        e.string_size = sizeof buffer;
        for (const Case& c : cases) {
            e.source_var[0].var_value.n = c.first_slot;
            EXPECT_EQ(e.update_cb(&e), c.result)
                << gauge(g).gauge_name << " element " << i << ", slot " << c.first_slot;
        }
        e.source_var[0].var_value.n = 0.0;
        // The buffer belongs to this loop pass, so the element must not keep a pointer to it.
        e.string                    = nullptr;
        e.string_size               = 0;
    }
}

// ---- host buffers ---------------------------------------------------------------------------

TEST_F(kvx_gauges, texts_are_cut_to_the_host_buffer)
{
    struct Case {
        int         gauge, index;
        uint32_t    capacity;
        const char* text;
    };
    // The point name is longer than its 20 byte slot, so the table holds only its first 19
    // characters. That is why a capacity of 32 shows no more of it than a capacity of 20.
    load("A:EDDF\nWHISKEY 1 VIA LAKES AND MORE\n50.0\n-8.0\n");
    // clang-format off
    host_.set(71, 5545414.722222222);    // 6 NM south of the point
    host_.set(72, 6254999482459.0225);   // 8 degrees east
    // clang-format on
    const std::vector<Case> cases = {
        {0, 0, 32, "EDDF"},
        {0, 0, 3, "ED"},
        {0, 1, 32, "WHISKEY 1 VIA LAKES"},
        {0, 1, 20, "WHISKEY 1 VIA LAKES"},
        {0, 1, 11, "WHISKEY 1 "},
        {0, 1, 1, ""},
        {1, 0, 25, "KVX BRG 360\xB0 DIST 6.0NM"},
        {1, 0, 12, "KVX BRG 360"},
        {2, 0, 21, "CURRENT BEARING 000\xB0"},
        {2, 0, 8, "CURRENT"},
    };
    // The capacity counts the terminating NUL: 3 bytes hold "ED", 1 byte holds the empty text, and
    // 21 bytes just hold the 20 characters of display2.
    for (const auto& c : cases)
        EXPECT_EQ(call_with_capacity(text_element(c.gauge, c.index), c.capacity), c.text)
            << gauge(c.gauge).gauge_name << " element " << c.index << " into " << c.capacity << " bytes";
}

TEST_F(kvx_gauges, missing_or_empty_buffers_are_left_alone)
{
    for (int g = 0; g < 3; ++g) {
        ELEMENT_STRING& e = text_element(g, 0);
        e.string          = nullptr;
        // A null pointer with a size above 0: the callback must test the pointer and not the size
        // alone. There is nothing to compare afterwards, as a write would crash the test.
        e.string_size     = 20;
        e.update_cb(&e);
        // The opposite case, a real buffer of size 0, in which every byte of the canvas must stay
        // as it was.
        call_with_capacity(e, 0);
    }
}

} // namespace
