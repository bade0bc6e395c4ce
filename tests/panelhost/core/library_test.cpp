// The host library directly: what is drawn, gauge instances, the service
// table as a module calls it, knob events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/core/gauge.h"
#include "panelhost/core/platform.h"
#include "panelhost/core/print.h"
#include "tests/panelhost/core/library_fixture.h"
#include "tests/support/probe_runner.h"

using panelhost::DrawItem;
using panelhost::Gauge;
using panelhost::Host;
using panelhost::Json;
using panelhost::Module;
using panelhost_test::Fixture;
using panelhost_test::printed;

namespace {

// The kinds of the items to draw, in drawing order.
std::vector<int> kinds(const std::vector<DrawItem>& items)
{
    std::vector<int> out;
    for (const DrawItem& item : items) out.push_back(item.element->element_type);
    return out;
}

// The module's service table, as the module sees it in its ImportTable.
// The module must be loaded already: the system's loader hands out the same
// module again, and the host's own reference keeps it loaded afterwards.
const PANELS* module_services(const std::string& path)
{
    std::string error;
    // The result is null both when the library does not open and when it has no import table, so
    // the tests assert on it before they call through it.
    void*       handle = panelhost::platform::open_library(path, error);
    if (handle == nullptr) return nullptr;
    const auto* table = static_cast<const GAUGESIMPORT*>(panelhost::platform::find_symbol(handle, IMPORT_TABLE_SYMBOL));
    const PANELS* panels = table != nullptr ? static_cast<const PANELS*>(table->panels.table) : nullptr;
    panelhost::platform::close_library(handle);
    return panels;
}

} // namespace

TEST(drawing, hidden_and_no_draw_elements_are_left_out_and_zeroed_sources_are_drawn_as_their_callbacks_take_them)
{
    Fixture f;
    Gauge   dial(f.host, *f.module, f.header("Dial"));
    f.set("airspeed", 42);
    f.set("barometric_setting", 1013);
    f.set("magnetic_heading", 90);
    // The variables set above reach the draw items through this pass; draw_items() shows what the
    // latest pass left.
    dial.update();

    using K = std::vector<int>;
    // The lamp (icon) is hidden; its next element, the window, is drawn.
    EXPECT_EQ(kinds(dial.draw_items()), (K{ELEMENT_TYPE_STATIC_IMAGE, ELEMENT_TYPE_NEEDLE, ELEMENT_TYPE_SLIDER,
                                           ELEMENT_TYPE_MOVING_IMAGE, ELEMENT_TYPE_SPRITE, ELEMENT_TYPE_STRING}));
    // Items are indexed in the drawing order checked above: 1 is the needle, 2 the slider, 3 the
    // moving image and 5 the text.
    const std::vector<DrawItem> plain = dial.draw_items();
    EXPECT_EQ(plain[1].values[0], 42.0);
    EXPECT_EQ(plain[2].values[0], 1013.0);
    // The slider's second value goes up by 1 with each pass, so after the first update it is 1.
    // Other tests use it to tell how many passes have run.
    EXPECT_EQ(plain[2].values[1], 1.0);
    EXPECT_EQ(plain[3].values[1], 90.0);
    // The text names the callbacks in the order they ran in this pass.
    EXPECT_EQ(plain[5].text, "needle slider_y window_y card_x card_y card_angle");

    // clang-format off
    f.fail("pitot_static", true);      // the window: no draw
    f.fail("panel_electrical", true);  // the slider: zero
    dial.update();
    // With the window gone the items after it move up: the sprite is now 3 and the text 4, while
    // the needle and the slider keep 1 and 2.
    const std::vector<DrawItem> failed = dial.draw_items();
    EXPECT_EQ(kinds(failed), (K{ELEMENT_TYPE_STATIC_IMAGE, ELEMENT_TYPE_NEEDLE, ELEMENT_TYPE_SLIDER, ELEMENT_TYPE_SPRITE,
                                ELEMENT_TYPE_STRING}));
    // clang-format on
    EXPECT_EQ(failed[2].values[0], 0.0); // the barometric setting, read as 0
    EXPECT_EQ(failed[2].values[1], 2.0); // no source: its callback adds 1 to its last result
    // Neither failure touches the airspeed needle, so it still shows the 42 set before the first
    // pass.
    EXPECT_EQ(failed[1].values[0], 42.0);
}

TEST(drawing, a_gauge_with_a_draw_routine_is_drawn_through_it)
{
    Fixture f;
    Gauge   phased(f.host, *f.module, f.header("Phased Gauge"));
    phased.update();
    const std::vector<DrawItem> items = phased.draw_items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].element->resource_id, 50);
    EXPECT_EQ(items[1].text, "pass 1");

    // Element 4 of Knobs shows a text in which the phased gauge's calls appear, update before
    // draw. Knobs has its pass after them, and the search allows for other names around the two.
    Gauge knobs(f.host, *f.module, f.header("Knobs"));
    knobs.update();
    EXPECT_NE(printed(knobs)["elements"][4]["text"].string.find("phased:update phased:draw"), std::string::npos);
}

TEST(drawing, the_dial_is_the_root_bitmap_or_the_reach_of_the_elements)
{
    Fixture f;
    const struct {
        const char* gauge;
        int         width, height;
    } cases[] = {{"Dial", 100, 100}, {"Knobs", 100, 60}, {"Phased Gauge", 40, 40}, {"Bare", 40, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        // No update() runs here: the size has to be known as soon as the instance is made.
        Gauge gauge(f.host, *f.module, f.header(c.gauge));
        EXPECT_EQ(gauge.dial_width(), c.width);
        EXPECT_EQ(gauge.dial_height(), c.height);
    }
}

TEST(gauge_instances, two_instances_of_one_gauge_keep_their_own_values_and_texts)
{
    Fixture f;
    Gauge   first(f.host, *f.module, f.header("Phased Gauge"));
    first.update();
    first.update();
    Gauge second(f.host, *f.module, f.header("Phased Gauge"));
    second.update();
    // Passes of the two instances are interleaved on purpose. By now the first has had three and
    // the second one, so a count kept in the shared records would read 4 for both.
    first.update();
    EXPECT_EQ(printed(first)["elements"][1]["text"].string, "pass 3");
    EXPECT_EQ(printed(second)["elements"][1]["text"].string, "pass 1");
    EXPECT_EQ(second.draw_items()[1].text, "pass 1");
    // The second instance goes on from its own 1 to 2, although this is the fifth pass in all.
    second.update();
    EXPECT_EQ(printed(second)["elements"][1]["values"][0].number, 2.0);
}

TEST(gauge_instances, removing_a_gauge_leaves_no_text_buffer_in_the_records)
{
    Fixture     f;
    GAUGEHDR&   bare = f.header("Bare");
    // The list holds pointers to headers. The cast relies on entry 0 being a string record, whose
    // header is its first member.
    const auto* text = reinterpret_cast<const ELEMENT_STRING*>(bare.elements[0]->next_element[0]);
    {
        // The inner block ends the gauge's life before the last two checks. While it lives, the
        // shared record points to a text buffer of 256 bytes; its destructor must take the pointer
        // and the size out again, or the record would point at freed memory.
        Gauge gauge(f.host, *f.module, bare);
        EXPECT_NE(text->string, nullptr);
        EXPECT_EQ(text->string_size, 256u);
        EXPECT_EQ(text->header.previous_element, bare.elements[0]);
    }
    EXPECT_EQ(text->string, nullptr);
    EXPECT_EQ(text->string_size, 0u);
}

TEST(services, lookup_var_fills_doubles_and_32_bit_patterns_start_values_and_0_for_the_rest)
{
    Fixture       f;
    const PANELS* panels = module_services(test_support::module_file("fixture"));
    ASSERT_NE(panels, nullptr);
    f.set("airspeed", 120.5);
    // 4294967295 is the unsigned reading of 32 set bits, which as a signed number is -1. The flag
    // word below is given as -2, so both ways of writing a pattern are covered.
    f.set("full_failure_word", 4294967295.0);
    f.set("gyro_flag_word", -2);
    struct Case {
        int32_t  token;
        // The raw 64 bits are compared, because the same field holds a double for some tokens and
        // a 32-bit pattern for others.
        uint64_t bits;
    };
    // clang-format off
    const Case cases[] = {
        {61, 0x405E200000000000u},  // 120.5
        {279, 0x00000000FFFFFFFFu}, // the pattern in the low half, the upper half zero
        {278, 0x00000000FFFFFFFEu},
        {75, 0x408FAA0000000000u},  // never set: its start value, 1013.25 mb
        {73, 0},                    // never set, starting at 0
        {12345, 0},                 // not in the catalogue
        {0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        MODULE_VAR var{c.token, 0, {}, {}};
        // The field starts with junk in both halves, so a service that wrote only the low half, or
        // nothing for an unknown token, would leave some of it behind and fail.
        var.var_value.bits = 0x1234567812345678u;
        panels->lookup_var(&var);
        EXPECT_EQ(var.var_value.bits, c.bits);
    }
    panels->lookup_var(nullptr); // ignored
}

TEST(services, register_var_by_name_keeps_storage_by_name_and_refuses_bad_requests)
{
    Fixture       f;
    const PANELS* panels = module_services(test_support::module_file("fixture"));
    ASSERT_NE(panels, nullptr);
    int32_t storage = 0;
    // A result of 0 means refused. This request differs from the accepted one further down only in
    // its second argument, 18 instead of 19, so that argument alone decides here.
    EXPECT_EQ(panels->register_var_by_name(&storage, 18, "setting"), 0);
    EXPECT_EQ(panels->register_var_by_name(nullptr, 19, "setting"), 0);
    EXPECT_EQ(panels->register_var_by_name(&storage, 19, nullptr), 0);
    EXPECT_EQ(panels->register_var_by_name(&storage, 19, ""), 0);
    std::string error;
    // None of the four refused requests may leave the name behind.
    EXPECT_FALSE(f.host.write_named("setting", 1, error));

    EXPECT_NE(panels->register_var_by_name(&storage, 19, "setting"), 0);
    // The storage is a signed 32-bit integer, so 4294967295 is kept as the same bit pattern and
    // reads back as -1, both from the module's variable and by name.
    EXPECT_TRUE(f.host.write_named("setting", 4294967295.0, error)) << error;
    EXPECT_EQ(storage, -1);
    EXPECT_EQ(f.host.read_named("setting"), -1.0);
    panels->unregister_var_by_name("setting");
    EXPECT_FALSE(f.host.write_named("setting", 1, error));
    EXPECT_EQ(error, "unknown named variable 'setting'");
    // An unknown name reads as no value at all, which a caller can tell from a stored 0.
    EXPECT_EQ(f.host.read_named("setting"), std::nullopt);
    panels->unregister_var_by_name("setting"); // released twice: nothing happens
    panels->unregister_var_by_name(nullptr);
}

TEST(services, a_name_that_two_instances_registered_stays_until_both_are_removed)
{
    Fixture     f;
    std::string error;
    // Held by pointer so that each instance can be removed at a chosen moment. The one that
    // registered first goes first, so the name cannot simply belong to its first owner.
    auto        first  = std::make_unique<Gauge>(f.host, *f.module, f.header("Dial"));
    auto        second = std::make_unique<Gauge>(f.host, *f.module, f.header("Dial"));
    first.reset();
    EXPECT_TRUE(f.host.write_named("fixture_setting", 3, error)) << error;
    second.reset();
    EXPECT_FALSE(f.host.write_named("fixture_setting", 3, error));
}

TEST(services, element_list_services_outside_a_gauge_do_nothing)
{
    Fixture       f;
    const PANELS* panels = module_services(test_support::module_file("fixture"));
    ASSERT_NE(panels, nullptr);
    GAUGEHDR& dial = f.header("Dial");
    // No instance exists yet, so this call belongs to no gauge's pass. Had it run the callbacks,
    // the slider's count would stand at 2 after the update below.
    panels->element_list_update(dial.elements[0]);
    panels->element_list_plot(nullptr);
    Gauge gauge(f.host, *f.module, dial);
    gauge.update();
    // One pass ran, this one: its callbacks once, the slot count at 1.
    EXPECT_EQ(printed(gauge)["elements"][6]["text"].string, "needle slider_y window_y card_x card_y card_angle");
    EXPECT_EQ(printed(gauge)["elements"][2]["values"][1].number, 1.0);
}

TEST(events, knob_events_step_their_variable_within_its_range_or_round_it)
{
    // The last two rows step down by 3.048: 30.48 gives 27.432, and 1 would give -2.048 and is
    // held at 0. The card steps up by 1, so 359.5 passes 360 and comes out as 0.5.
    struct Case {
        const char* variable;
        double      before;
        // clang-format off
        int x, y;        // the knob area on Knobs
        // clang-format on
        int32_t token;
        double  after;
    };
    // clang-format off
    const Case cases[] = {
        {"barometric_setting", 1013,  30, 30,  75, 1014},
        {"barometric_setting", 1080,  30, 30,  75, 1080},   // held at the top of its range
        {"adf_card",           90,     5, 45,  22, 91},
        {"adf_card",           359.5,  5, 45,  22, 0.5},    // round past north
        {"decision_height",    30.48, 15, 45, 615, 27.432},
        {"decision_height",    1,     15, 45, 615, 0},      // held at 0
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.before));
        // Each case gets a new host, so no variable or event is carried over from the case before.
        Fixture f;
        f.set(c.variable, c.before);
        Gauge knobs(f.host, *f.module, f.header("Knobs"));
        knobs.click(c.x, c.y);
        // Set by name and read by token, so the two must lead to the same variable. The tolerance
        // allows for steps such as 3.048, which binary doubles cannot hold exactly.
        EXPECT_NEAR(f.host.variable(c.token), c.after, 1e-9);
        // A click gives one event even where the value is held at its limit and does not change.
        EXPECT_EQ(f.host.take_events().size(), 1u);
    }
}

TEST(variables, set_by_name_or_number_and_read_back)
{
    Fixture     f;
    std::string error;
    // Digits are taken as a token number, here the airspeed's.
    EXPECT_TRUE(f.host.set_variable("61", 88.25, error));
    EXPECT_EQ(f.host.variable(61), 88.25);
    EXPECT_TRUE(f.host.set_variable("gs_flag_word", 4294967295.0, error));
    // A flag word reads back as a signed 32-bit number, whichever way it was written.
    EXPECT_EQ(f.host.variable(285), -1.0);
    EXPECT_EQ(f.host.variable(84), 0.0);
    // Being a number is not enough: a token outside the catalogue is refused like an unknown name.
    EXPECT_FALSE(f.host.set_variable("12345", 1, error));
    EXPECT_EQ(error, "unknown variable '12345'");
    EXPECT_TRUE(f.host.set_failure("avionics", true, error));
    // The key avionics stands for failure 21, and switching it on must leave others, such as 5,
    // off.
    EXPECT_TRUE(f.host.failure_active(21));
    EXPECT_FALSE(f.host.failure_active(5));
}

TEST(host, the_newest_host_is_current_until_it_goes)
{
    Host outer;
    EXPECT_EQ(Host::current(), &outer);
    {
        // Hosts nest like a stack: when the inner one is destroyed at the end of the block, the
        // outer one must become current again rather than none.
        Host inner;
        EXPECT_EQ(Host::current(), &inner);
    }
    EXPECT_EQ(Host::current(), &outer);
}
