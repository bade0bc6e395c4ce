// The KVX records as the host finds them, and the string callbacks called
// directly with host buffers of any capacity, against a fake service table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/gauges.h"
#include "kvx/reporting_file.h"

namespace {

// A token that no test has set reads as 0.0, because operator[] inserts a zero for a missing key.
std::map<int32_t, double> simulator;

void GAUGE_CALL fake_lookup_var(MODULE_VAR* var) { var->var_value.n = simulator[var->id]; }

// Just the lookup service is filled in. A callback that reached for another service would call
// through a null pointer and bring the test down.
PANELS fake_panels = {PANELS_VERSION, 0, fake_lookup_var, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// What the module put into ImportTable before any host touched it.
const IMPORT_ENTRY shipped_panels_entry = ImportTable.panels;

GAUGEHDR& gauge(int i) { return *Linkage.gauges[i]; }
ELEMENT_HEADER& root(int i) { return *gauge(i).elements[0]; }
// The cast holds because a string element begins with its ELEMENT_HEADER. The index must stay
// below the gauge's string count, since the entry after the last string is null.
ELEMENT_STRING& text_element(int g, int i) { return *reinterpret_cast<ELEMENT_STRING*>(root(g).next_element[i]); }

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
    EXPECT_EQ(Linkage.gauges[3], nullptr);

    // Checked on the copy taken at start-up, because the kvx_callbacks fixture writes its fake
    // table into ImportTable and leaves it there. Reading ImportTable.panels here would make the
    // result depend on the order of the tests.
    EXPECT_EQ(shipped_panels_entry.id, 0x0Fu);
    EXPECT_EQ(shipped_panels_entry.table, nullptr);
    EXPECT_EQ(ImportTable.end.id, 0u);
    EXPECT_EQ(ImportTable.end.table, nullptr);
}

TEST(kvx_records, gauge_headers_and_backgrounds)
{
    const int32_t bitmaps[] = {0x1000, 0x1003, 0x1003};
    // Each count is also the index of the null that ends the list: select1 has strings at 0 and 1
    // and the null at 2.
    const int string_counts[] = {2, 1, 1};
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
        // Fatal, because the next checks index through this pointer.
        ASSERT_NE(r.next_element, nullptr);
        for (int s = 0; s < string_counts[i]; ++s) EXPECT_EQ(r.next_element[s]->element_type, ELEMENT_TYPE_STRING);
        EXPECT_EQ(r.next_element[string_counts[i]], nullptr);
    }
}

// The gauge and index select the element through text_element; the token is the variable id
// expected in source_var[0], with 0 for none.
struct StringRow {
    int     gauge, index;
    int32_t x, y, w, h, chars, token;
};

TEST(kvx_records, string_elements)
{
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

// The callback is a plain yes or no: the list is checked for having a function at an entry, not
// for which function it is.
struct MouseRow {
    int32_t  kind, x, y, w, h, cursor;
    uint32_t flags;
    bool     callback;
};

// The list carries no length, so the rows decide how far it is read. They include the closing
// entry of kind 0, which pins the end of the list without reading past it.
void expect_mouse_list(const MOUSERECT* list, const std::vector<MouseRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const MOUSERECT& m = list[i];
        const MouseRow& r = rows[i];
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
    // The four click areas are 22 by 12 and stand in two pairs, at x 222 and x 59. In each pair
    // the upper one covers y 8 to 20 and the lower one starts at y 23, so a click at 233, 14 falls
    // into the upper area of the right pair.
    expect_mouse_list(gauge(0).mouse_rect, {
        {1, 0, 0, 0, 0, -1, 0, false},
        {2, 222, 23, 22, 12, 2, 0x20000000u, true},
        {2, 222, 8, 22, 12, 1, 0x20000000u, true},
        {2, 59, 23, 22, 12, 2, 0x20000000u, true},
        {2, 59, 8, 22, 12, 1, 0x20000000u, true},
        {3, 0, 0, 0, 0, -1, 0, false},
        {0, 0, 0, 0, 0, -1, 0, false},
    });
    for (int g = 1; g < 3; ++g)
        expect_mouse_list(gauge(g).mouse_rect, {
            {1, 0, 0, 0, 0, -1, 0, false},
            {3, 0, 0, 0, 0, -1, 0, false},
            {0, 0, 0, 0, 0, -1, 0, false},
        });
}

// ---- callbacks called directly ------------------------------------------------------------

constexpr std::size_t canvas_size = 64;
// Neither NUL nor a character of any expected text, so a byte the callback wrote stands out from
// one it left alone.
constexpr char untouched = '\x7E';

// Runs the element's callback with a host buffer of `capacity` bytes inside
// a larger canvas; returns the text, and checks that nothing past the
// capacity was written.
std::string call_with_capacity(ELEMENT_STRING& e, uint32_t capacity)
{
    char canvas[canvas_size];
    std::memset(canvas, untouched, sizeof canvas);
    e.string = canvas;
    e.string_size = capacity;
    e.update_cb(&e);
    // The element belongs to the module and outlives this call, while the canvas does not; a
    // pointer left behind would dangle.
    e.string = nullptr;
    e.string_size = 0;
    // With a capacity of 0 this covers the whole canvas, so a single written byte fails.
    for (std::size_t i = capacity; i < canvas_size; ++i)
        EXPECT_EQ(canvas[i], untouched) << "byte " << i << " past a capacity of " << capacity;
    if (capacity == 0) return {};
    // The search ends at the capacity, so a missing NUL is reported here and the string below is
    // not built from unterminated bytes.
    const void* nul = std::memchr(canvas, '\0', capacity);
    EXPECT_NE(nul, nullptr) << "no NUL within a capacity of " << capacity;
    return nul == nullptr ? std::string() : std::string(canvas);
}

// Gives each test its own working folder with a one-airfield kvx.dat and a load still pending. The
// working directory matters because the module opens the file by its bare name.
class kvx_callbacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImportTable.panels.table = &fake_panels;
        simulator.clear();
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/kvx_records_XXXXXX";
        // mkdtemp writes the final name into the array it is given, so the pattern has to be a
        // writable array and not a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a callback reads it. The point name is longer than the 19 characters a slot keeps and is
        // stored as WHISKEY 1 VIA LAKES.
        std::ofstream("kvx.dat", std::ios::binary) << "A:EDDF\nWHISKEY 1 VIA LAKES AND MORE\n50.0\n-8.0\n";
        kvx::load_pending = true;
        kvx::last_airfield = -1;
    }
    void TearDown() override
    {
        // The process steps out of the folder before it is deleted.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path previous_, folder_;
};

TEST_F(kvx_callbacks, only_the_airfield_code_and_display1_load_the_file)
{
    struct Case {
        const char* label;
        int         gauge, index;
        bool        loads;
    };
    const std::vector<Case> cases = {
        {"point name", 0, 1, false},
        {"current bearing", 2, 0, false},
        {"airfield code", 0, 0, true},
        {"bearing and distance", 1, 0, true},
    };
    for (const auto& c : cases) {
        kvx::load_pending = true;
        kvx::last_airfield = -1;
        call_with_capacity(text_element(c.gauge, c.index), 32);
        // A load clears the flag and, with one airfield in the file, moves last_airfield from -1
        // to 0; a callback that does not load leaves both as they were set.
        EXPECT_EQ(kvx::load_pending, !c.loads) << c.label;
        EXPECT_EQ(kvx::last_airfield, c.loads ? 0 : -1) << c.label;
    }
    // Once loaded, the file is not read again.
    std::filesystem::remove("kvx.dat");
    // A second read would now find no file and put the fallback code FILE in place of EDDF.
    call_with_capacity(text_element(0, 0), 32);
    EXPECT_EQ(std::string(kvx::airfield_code[0]), "EDDF");
}

TEST_F(kvx_callbacks, texts_are_cut_to_the_host_buffer)
{
    struct Case {
        int         gauge, index;
        uint32_t    capacity;
        const char* text;
    };
    // This is 49.9 degrees north: 49.9 / 360 * 40007000. The point lies at 50.0, and 0.1 degree of
    // latitude is 6.0 NM.
    simulator[71] = 5545414.722222222; // 6 NM south of the point
    simulator[72] = 6254999482459.0225;  // 8 degrees east
    // The capacity includes the NUL, so 11 bytes keep 10 characters, here with the trailing space,
    // and 12 bytes cut the bearing just before its one-byte degree sign. Token 5 is unset and
    // reads 0, so no clock second passes and display2 shows 000.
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
    // The point name does not load the file itself, so loading first keeps the rows independent of
    // their order.
    call_with_capacity(text_element(0, 0), 32); // loads
    for (const auto& c : cases)
        EXPECT_EQ(call_with_capacity(text_element(c.gauge, c.index), c.capacity), c.text)
            << gauge(c.gauge).gauge_name << " element " << c.index << " into " << c.capacity << " bytes";
}

TEST_F(kvx_callbacks, missing_or_empty_buffers_are_left_alone)
{
    for (int g = 0; g < 3; ++g) {
        ELEMENT_STRING& e = text_element(g, 0);
        e.string = nullptr;
        // The size stays at 20 so that the null pointer alone has to stop the write; the call
        // after it tries the reverse, a real buffer of size 0.
        e.string_size = 20;
        e.update_cb(&e);
        call_with_capacity(e, 0);
    }
}

} // namespace
