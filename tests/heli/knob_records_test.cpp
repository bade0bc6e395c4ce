// The records of Airspeed, Altimeter, Vertical_Speed, Clock and Radio_Alt
// that only the simulator reads, and the module's Linkage: the knobs' mouse
// lists, cursors and help ids, the needles' maximum speed, the DH lamp icon,
// the Clock readout's selection list, colours and font, Radio_Alt's height
// scale to its last entry, read directly as the gauges' tables give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "heli/flight/radio_alt_geometry.h"
#include "heli/frame/frame.h"
#include "tests/heli/heli_records.h"
#include "tests/support/gauge_chain.h"

namespace {

using heli_test::child;
using heli_test::end;
using heli_test::end_parent;
using heli_test::MouseRow;
using heli_test::parent;
using test_support::chain;

// expect_mouse compares as many records as the case has rows, so a case must run through its end
// row or a missing terminator would go unseen. The comparison is by index and so fixes the order
// of the records too. For end_parent and end rows only the kind and the null callback are
// compared; their zeros are filler.
TEST(knob_records, mouse_lists_name_the_knobs_boxes_cursors_help_ids_flags_and_events)
{
    // The Altimeter and Radio_Alt knobs carry 0x20200000 and the Clock's 0x20000000. This goes
    // with knob_events_test.cpp, where the first two gauges answer the repeats of a held button
    // and the Clock does not.
    struct Case {
        const GAUGEHDR*       gauge;
        // A box is x, y, width, height. The Altimeter's two cover x 27 to 50 and 13 to 36 and so
        // share 27 to 36; knob_events_test.cpp clicks at 40 and 20, outside that strip.
        std::vector<MouseRow> rows; // through the end of the list
    };
    // clang-format off
    const Case cases[] = {
        {&heli::airspeed_gauge,       {{parent,     {0, 0, 0, 0},       -1, 43778, 0,          0},
                                       {end_parent, {},                  0, 0,     0,          0},
                                       {end,        {},                  0, 0,     0,          0}}},
        {&heli::altimeter_gauge,      {{parent,     {0, 0, 0, 0},       -1, 43783, 0,          0},
                                       {child,      {27, 250, 24, 48},   1, 43834, 0x20200000, 0x1015B},
                                       {child,      {13, 250, 24, 48},   2, 43834, 0x20200000, 0x1015C},
                                       {end_parent, {},                  0, 0,     0,          0},
                                       {end,        {},                  0, 0,     0,          0}}},
        {&heli::vertical_speed_gauge, {{parent,     {0, 0, 0, 0},       -1, 43894, 0,          0},
                                       {end_parent, {},                  0, 0,     0,          0},
                                       {end,        {},                  0, 0,     0,          0}}},
        {&heli::clock_gauge,          {{parent,     {0, 0, 0, 0},       -1, 43798, 0,          0},
                                       {child,      {13, 85, 12, 24},    1, 0,     0x20000000, 0x1007A},
                                       {child,      {1, 85, 12, 24},     2, 0,     0x20000000, 0x10079},
                                       {child,      {57, 59, 26, 16},    1, 43872, 0x20000000, 0x100FD},
                                       {child,      {31, 59, 26, 16},    2, 43872, 0x20000000, 0x100FE},
                                       {end_parent, {},                  0, 0,     0,          0},
                                       {end,        {},                  0, 0,     0,          0}}},
        {&heli::radio_alt_gauge,      {{parent,     {0, 0, 0, 0},       -1, 43540, 0,          0},
                                       {child,      {15, 236, 24, 48},   2, 0,     0x20200000, 0x10312},
                                       {child,      {39, 236, 24, 48},   1, 0,     0x20200000, 0x10311},
                                       {end_parent, {},                  0, 0,     0,          0},
                                       {end,        {},                  0, 0,     0,          0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A null mouse list ends only expect_mouse, since its ASSERT returns from the helper. The
        // loop goes on to the next gauge, and this trace tells which one failed.
        SCOPED_TRACE(c.gauge->gauge_name);
        heli_test::expect_mouse(*c.gauge, c.rows);
    }
}

// A maximum of 0.0 is what every needle record here must hold, compared exactly because it is a
// constant from the table and not a computed value.
TEST(knob_records, no_needle_of_the_five_gauges_has_a_maximum_speed)
{
    struct Case {
        const GAUGEHDR* gauge;
        int             needles;
    };
    // The expected counts keep the test from passing on nothing: a chain whose needles were lost
    // or had another type would otherwise skip every check in the loop.
    const Case cases[] = {{&heli::airspeed_gauge, 1},
                          {&heli::altimeter_gauge, 3},
                          {&heli::vertical_speed_gauge, 1},
                          {&heli::clock_gauge, 3},
                          {&heli::radio_alt_gauge, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge->gauge_name);
        int needles = 0;
        for (const ELEMENT_HEADER* e : chain(*c.gauge)) {
            // The type must be checked before the cast below, as only a needle element has the
            // longer needle record behind its header.
            if (e->element_type != ELEMENT_TYPE_NEEDLE) continue;
            ++needles;
            // The number in the message counts needles from 1, not places in the chain.
            EXPECT_EQ(reinterpret_cast<const ELEMENT_NEEDLE*>(e)->max_degrees_per_tick, 0.0) << "element " << needles;
        }
        EXPECT_EQ(needles, c.needles);
    }
}

// The lamp is the fourth of Radio_Alt's five elements. Size and type are asserted first, because
// the index and the cast that follow rely on both.
TEST(knob_records, radio_alt_dh_lamp_is_a_two_picture_icon_picked_by_its_value)
{
    const std::vector<ELEMENT_HEADER*> elements = chain(heli::radio_alt_gauge);
    ASSERT_EQ(elements.size(), 5u);
    ASSERT_EQ(elements[3]->element_type, ELEMENT_TYPE_ICON);
    const auto& lamp = *reinterpret_cast<const ELEMENT_ICON*>(elements[3]);
    EXPECT_EQ(lamp.header.resource_id, 1480);
    EXPECT_EQ(lamp.picture_count, 2);
    EXPECT_EQ(lamp.switch_type, 0);
    // Scale 1, offset 0 and no callback mean that nothing in the record changes the variable's
    // value before it picks one of the two pictures.
    EXPECT_EQ(lamp.scale, 1.0);
    EXPECT_EQ(lamp.offset, 0.0);
    EXPECT_EQ(lamp.source_var.id, 616);
    EXPECT_EQ(lamp.update_cb, nullptr);
}

// The readout is the element after the first one in a chain of six. As with the lamp, the asserts
// on size and type guard the index and the cast.
TEST(knob_records, clock_readout_selects_its_six_characters_in_green_in_quartz)
{
    const std::vector<ELEMENT_HEADER*> elements = chain(heli::clock_gauge);
    ASSERT_EQ(elements.size(), 6u);
    ASSERT_EQ(elements[1]->element_type, ELEMENT_TYPE_STRING);
    const auto& readout = *reinterpret_cast<const ELEMENT_STRING*>(elements[1]);
    ASSERT_NE(readout.selections, nullptr);
    // Both bounds are inclusive: characters 0 to 5 are six, the whole of the char_count checked at
    // the end.
    EXPECT_EQ(readout.selections[0].id, 23);
    EXPECT_EQ(readout.selections[0].first, 0);
    EXPECT_EQ(readout.selections[0].last, 5);
    EXPECT_EQ(readout.selections[1].id, 0); // the end record, all zero
    EXPECT_EQ(readout.selections[1].first, 0);
    EXPECT_EQ(readout.selections[1].last, 0);
    // The selection covers the whole readout, so this is the colour the test's name speaks of; the
    // foreground colour below is a different one.
    EXPECT_EQ(readout.hilite_color, 0x00FF00u);
    EXPECT_EQ(readout.fg_color, 0x0000FFu);
    EXPECT_EQ(readout.bg_color, 0x000000u);
    EXPECT_STREQ(readout.font_name, "Quartz");
    EXPECT_EQ(readout.font_weight, 400);
    EXPECT_EQ(readout.font_charset, 1);
    EXPECT_EQ(readout.draw_text_flags, 0x25u);
    // The line above pins the number, this one its meaning: 0x01 centres the text, 0x04 centres it
    // vertically and 0x20 keeps it on one line, together 0x25.
    EXPECT_EQ(readout.draw_text_flags, uint32_t(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(readout.char_count, 6);
}

// Every entry's value is its height in feet in metres, to the hundredth
// that the table keeps, out to 99 999 ft on the last entry, which only a
// height above 2500 ft reaches.
TEST(knob_records, radio_altimeter_scale_holds_each_height_in_metres_at_its_dial_point)
{
    struct Entry {
        PIXPOINT point;
        double   feet;
    };
    // clang-format off
    const Entry entries[] = {
        {{151,  38},     0}, {{182,  42},    50}, {{210,  55},   100}, {{250,  99},   200},
        {{265, 158},   300}, {{243, 214},   400}, {{194, 253},   500}, {{155, 261},  1000},
        {{117, 254},  1500}, {{ 82, 236},  2000}, {{ 56, 208},  2500}, {{ 48, 185}, 99999},
    };
    // clang-format on
    ASSERT_EQ(heli::radio_alt_scale_entries, int32_t(std::size(entries)));
    // The entry counts were asserted equal just before, so the index stays inside both tables.
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(testing::Message() << entries[i].feet << " ft");
        const NONLINEARITY& n = heli::radio_alt_scale[i];
        EXPECT_EQ(n.point.x, entries[i].point.x);
        EXPECT_EQ(n.point.y, entries[i].point.y);
        // Half a hundredth is the most that rounding to two decimals can move a value. For example
        // 1000 ft is 304.7999 m and may be stored as 304.80.
        EXPECT_NEAR(n.value, entries[i].feet / 3.28084, 0.005);
    }
    // The last entry is also compared exactly: 99999 / 3.28084 is 30479.694, which the table keeps
    // as 30479.69.
    EXPECT_EQ(heli::radio_alt_scale[11].value, 30479.69);
}

// The order of the names is part of the check, since they are compared by index. A gauge added to
// the module or moved in its list needs the same change here.
TEST(knob_records, linkage_lists_the_22_gauges_in_panel_order_with_version_flags_and_priority_0)
{
    // clang-format off
    const char* const names[] = {
        "Delta NG", "Amperemeter", "Airspeed", "Altimeter", "Fuel_Press", "Fuel_Quantity", "Oil_Press",
        "Oil_Temp", "Torque", "Turb_Temp", "Voltmeter", "Vertical_Speed", "Rotor", "IOAT", "OMI Lights",
        "Clock", "Turn Indicator", "Compass", "Attitude", "Radio_Alt", "ADF", "HSI",
    };
    // clang-format on
    EXPECT_EQ(Linkage.module_id, 0x13u);
    EXPECT_EQ(Linkage.module_version, 0u);
    EXPECT_EQ(Linkage.flags, 0u);
    EXPECT_EQ(Linkage.priority, 0u);
    ASSERT_NE(Linkage.gauges, nullptr);
    // The loop stops at a null entry so that a short list fails the count below instead of being
    // read through a null pointer. Afterwards i is the number of gauges found, up to 22.
    std::size_t i = 0;
    for (; i < std::size(names) && Linkage.gauges[i] != nullptr; ++i)
        EXPECT_STREQ(Linkage.gauges[i]->gauge_name, names[i]);
    EXPECT_EQ(i, std::size(names));
    EXPECT_EQ(Linkage.gauges[std::size(names)], nullptr) << "the list ends after the 22";
}

} // namespace
