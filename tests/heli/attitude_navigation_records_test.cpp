// The records of the Turn Indicator, Compass, Attitude, ADF and HSI, read
// directly: gauge headers and their phase routines, each element chain as
// built, failure lists, variables, scales and callbacks, and the mouse lists
// with the Turn Indicator's nested help areas.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "heli/flight/attitude.h"
#include "heli/flight/compass.h"
#include "heli/flight/hsi.h"
#include "heli/flight/turn_indicator.h"
#include "tests/heli/heli_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/gauge_chain.h"

namespace {

using namespace heli_test;
using test_support::chain;
using Failures = std::vector<std::pair<int32_t, int32_t>>; // (key, action)

// One-letter names for the element kinds keep each chain table at one line per element, so a table
// can be read top to bottom in chain order.
constexpr GAUGE_ELEMENT_TYPE S = ELEMENT_TYPE_STATIC_IMAGE, N = ELEMENT_TYPE_NEEDLE, L = ELEMENT_TYPE_SLIDER,
                             I = ELEMENT_TYPE_ICON, M = ELEMENT_TYPE_MOVING_IMAGE, P = ELEMENT_TYPE_SPRITE;

// One expected element of a chain. The row holds only what every kind shares through its header;
// sources, scales and callbacks differ by kind and are checked separately after a cast through
// element().
struct ElementRow {
    GAUGE_ELEMENT_TYPE kind;
    int32_t            bitmap;
    int32_t            x, y;
    uint32_t           flags;
    uint32_t           special;
    // Compared as an ordered list, so the same pairs in another order count as a mismatch. Leave
    // it empty for an element without failures.
    Failures           failures;
};

// Turns a zero-terminated failure array into a vector that can be compared whole. A null pointer
// and an array that starts with key 0 both give an empty vector, so a row's {} accepts either
// form.
Failures failures_of(const ELEMENT_HEADER* e)
{
    Failures out;
    if (e->failures == nullptr) return out;
    // Key 0 ends the list and is not copied, while an action of 0 is ordinary data, as in {4, 0}.
    // The limit of 16 stops the loop if a list has lost its terminator; the longest list expected
    // here has three entries.
    for (int i = 0; i < 16 && e->failures[i].key != 0; ++i) out.push_back({e->failures[i].key, e->failures[i].action});
    return out;
}

// Compares a gauge's whole chain with the rows, in order. A failed ASSERT leaves only this
// function, so the calling test goes on to its element() lookups. The rows must not be empty,
// because the last check reads elements.back().
void expect_chain(const GAUGEHDR& gauge, const std::vector<ElementRow>& rows)
{
    const std::vector<ELEMENT_HEADER*> elements = chain(gauge);
    // Has to be fatal: the loop below indexes elements by the row count, so a shorter chain would
    // be read past its end.
    ASSERT_EQ(elements.size(), rows.size());
    ASSERT_EQ(gauge.elements[1], nullptr); // one root
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Counts from 1, so the number in a failure message is the same number that element()
        // takes.
        SCOPED_TRACE("element " + std::to_string(i + 1));
        const ELEMENT_HEADER* e = elements[i];
        const ElementRow&     r = rows[i];
        EXPECT_EQ(e->element_type, r.kind);
        EXPECT_EQ(e->resource_id, r.bitmap);
        EXPECT_EQ(e->position.x, r.x);
        EXPECT_EQ(e->position.y, r.y);
        EXPECT_EQ(e->image_flags, r.flags);
        EXPECT_EQ(e->special_instrumentation, r.special);
        EXPECT_EQ(failures_of(e), r.failures);
        // The link is an array of element pointers. Slot 0 leads on to the next element and slot 1
        // must be null, since a second entry would be a branch that the flat table of rows cannot
        // express.
        if (e->next_element != nullptr) {
            EXPECT_EQ(e->next_element[1], nullptr); // a single chain
        }
    }
    // The end of the chain is a null link itself, not an array whose first slot is null.
    EXPECT_EQ(elements.back()->next_element, nullptr);
}

// Fetches an element by its place in the chain, counted from 1, as its full record type. The cast
// is unchecked: T must match the kind listed in that row, and it relies on the header standing at
// the start of each record. A number beyond the chain makes at() throw, which fails the test. The
// reference stays valid after the temporary vector is gone, because it refers to the gauge's own
// record.
template <typename T>
T& element(const GAUGEHDR& gauge, std::size_t number)
{
    return *reinterpret_cast<T*>(chain(gauge).at(number - 1));
}

// ---- gauge headers --------------------------------------------------------------------------------

TEST(attitude_navigation_records, headers_name_the_gauges_and_run_every_phase_over_their_own_root)
{
    struct Case {
        const GAUGEHDR* gauge;
        const char*     name;
        uint32_t        width_mm;
    };
    // clang-format off
    const Case cases[] = {
        {&heli::turn_indicator_gauge, "Turn Indicator", 111},
        {&heli::compass_gauge,        "Compass",        118},
        {&heli::attitude_gauge,       "Attitude",       111},
        {&heli::adf_gauge,            "ADF",            90},
        {&heli::hsi_gauge,            "HSI",            90},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the gauge in each failure message, as all five run through the same two checks.
        SCOPED_TRACE(c.name);
        expect_heli_header(*c.gauge, c.name, c.width_mm);
        // Declared inside the loop so that each gauge starts with a new host and sees nothing left
        // by the phases of the one before.
        test_support::FakeHost host;
        expect_phases_over_own_root(*c.gauge, host);
    }
}

// ---- Turn Indicator -------------------------------------------------------------------------------

TEST(turn_indicator_records, chain_needle_ball_and_flag_are_as_the_instrument_needs)
{
    const GAUGEHDR& g = heli::turn_indicator_gauge;
    // clang-format off
    //              kind bitmap  x   y   flags   special failures
    expect_chain(g, {{S, 1260,  0,  0, heli_flags::lit_face, 0, {}},
                     {L, 1280, 49, 64, heli_flags::moving_part, 0, {}},
                     {S, 1290,  0,  0, 0x3,    0, {}},
                     {N, 1270, 55, 54, heli_flags::moving_part, 0, {{18, 1}, {4, 0}}},
                     {I, 1300,  0,  0, heli_flags::lit_face, 0, {}},
                     {S, 1310,  0,  0, 0x3,    0, {}}});
    // clang-format on

    const auto& ball = element<ELEMENT_SLIDER>(g, 2);
    // Both axes of the ball read variable 69. The horizontal one uses it through the scale alone,
    // while the vertical one also goes through turn_ball_cb, so a change of this variable affects
    // both.
    EXPECT_EQ(ball.source_x.id, 69);
    EXPECT_EQ(ball.update_x_cb, nullptr);
    // This is 15/64, and the vertical scale is -1/4096. Both are exact in binary, so EXPECT_EQ can
    // compare them without a tolerance.
    EXPECT_EQ(ball.scale_x, 0.234375);
    EXPECT_EQ(ball.source_y.id, 69);
    EXPECT_EQ(ball.update_y_cb, &heli::turn_ball_cb);
    EXPECT_EQ(ball.scale_y, -0.000244140625);

    // The needle is number 4, not 3, because the static image 1290 sits between the ball and the
    // needle in the chain.
    const auto& needle = element<ELEMENT_NEEDLE>(g, 4);
    EXPECT_EQ(needle.offset.x, 6);
    EXPECT_EQ(needle.offset.y, 6);
    EXPECT_EQ(needle.source_var.id, 70);
    EXPECT_EQ(needle.update_cb, &heli::turn_needle_cb);
    EXPECT_EQ(needle.nonlinearity, nullptr);
    EXPECT_EQ(needle.max_degrees_per_tick, 0.0);

    const auto& flag = element<ELEMENT_ICON>(g, 5);
    EXPECT_EQ(flag.source_var.id, 753);
    EXPECT_EQ(flag.update_cb, &heli::turn_flag_cb);
    EXPECT_EQ(flag.picture_count, 1);
    EXPECT_EQ(flag.switch_type, 0);
    EXPECT_EQ(flag.scale, 1.0);
    EXPECT_EQ(flag.offset, 0.0);
}

// Order carries the nesting. The first parent stays open until the last end_parent, while each of
// the two help areas is closed before the next begins, which makes them siblings. Losing one
// end_parent would put the second area inside the first, whose box does not overlap it.
TEST(turn_indicator_records, help_areas_nest_inside_a_parent_without_help)
{
    // clang-format off
    expect_mouse(heli::turn_indicator_gauge, {{parent,     {0,  0,   0,  0}, -1, 0,     0, 0},
                                              {parent,     {0,  0, 111, 52}, -1, 43889, 0, 0},
                                              {end_parent, {},                0, 0,     0, 0},
                                              {parent,     {0, 59, 111, 59}, -1, 43873, 0, 0},
                                              {end_parent, {},                0, 0,     0, 0},
                                              {end_parent, {},                0, 0,     0, 0},
                                              {end,        {},                0, 0,     0, 0}});
    // clang-format on
}

// The help id a pointer at (x, y) shows: that of the innermost parent whose
// box holds the point (an empty box holds every point), by the host's rule
// for boxes, or 0 outside every help area.
int32_t help_at(const MOUSERECT* list, int x, int y)
{
    std::vector<int32_t> open; // help ids of the parents that hold the point, innermost last; -1: does not hold it
    int32_t              help = 0;
    // Stops at the end marker, or after 64 entries if the marker is missing.
    for (int i = 0; i < 64 && list[i].rect_type != MOUSE_RECT_EOL; ++i) {
        const MOUSERECT& m = list[i];
        if (m.rect_type == MOUSE_RECT_PARENT) {
            // Only a width and height that are both zero mean the whole gauge; a box with one zero
            // side holds no point at all.
            const bool whole = m.box.w == 0 && m.box.h == 0;
            // The right and bottom edges are exclusive. The box {0, 59, 111, 59} therefore holds y
            // from 59 to 117, and 118 is already outside.
            const bool inside =
                whole || (x >= m.box.x && x < m.box.x + m.box.w && y >= m.box.y && y < m.box.y + m.box.h);
            // Looking at the innermost open parent is enough, because a parent that misses the
            // point passes -1 on to everything nested in it. A parent without help pushes 0, which
            // still counts as holding the point.
            const bool outer_holds = open.empty() || open.back() >= 0;
            open.push_back(inside && outer_holds ? m.help_id : -1);
            // A nested area overwrites the outer help, while an area with id 0 leaves it as it
            // was. For (55, 80) the outer parent pushes 0, the first area pushes -1 and is popped,
            // and the second sets 43873.
            if (inside && outer_holds && m.help_id != 0) help = m.help_id;
        } else if (m.rect_type == MOUSE_RECT_END_PARENT && !open.empty()) {
            // Only the nesting is undone here. The help already found is kept, so it survives the
            // closing of its area.
            open.pop_back();
        }
    }
    return help;
}

// The points sit on both sides of each edge. With heights of 52 and 59 starting at y 0 and 59, the
// first area ends at y 51 and the second at 117, leaving 52 to 58 as a gap; x 110 is the last
// column and 111 is outside.
TEST(turn_indicator_records, a_point_shows_the_help_of_the_area_it_lies_in)
{
    struct Case {
        int     x, y;
        int32_t help;
    };
    // clang-format off
    const Case cases[] = {
        {55, 20, 43889}, {0, 0, 43889},   {110, 51, 43889}, // over the turn needle
        {55, 52, 0},     {55, 58, 0},                       // between the two areas: the outer parent's none
        {55, 59, 43873}, {55, 80, 43873}, {110, 117, 43873}, // over the ball, down to the area's end
        {111, 20, 0},    {55, 118, 0},                      // beyond the areas
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(help_at(heli::turn_indicator_gauge.mouse_rect, c.x, c.y), c.help) << c.x << ", " << c.y;
}

// ---- Compass ---------------------------------------------------------------------------------------

TEST(compass_records, chain_and_strip_as_the_instrument_needs)
{
    const GAUGEHDR& g = heli::compass_gauge;
    // clang-format off
    //              kind bitmap  x   y   flags   special failures
    expect_chain(g, {{S, 1360,  0,  0, heli_flags::lit_face, 0, {}},
                     {M, 1370, 22, 41, heli_flags::moving_part, 0, {{12, 0}}},
                     {S, 1380,  0,  0, 0x3,    0, {}}});
    // clang-format on
    const auto& strip = element<ELEMENT_MOVING_IMAGE>(g, 2);
    // The strip's horizontal axis has a variable and a range of 0 to 360. The vertical axis has
    // variable id 0 and an empty range, yet still carries its own callback.
    EXPECT_EQ(strip.source_x.id, 83);
    EXPECT_EQ(strip.min_x, 0.0);
    EXPECT_EQ(strip.max_x, 360.0);
    EXPECT_EQ(strip.update_x_cb, &heli::compass_strip_x_cb);
    EXPECT_EQ(strip.source_y.id, 0);
    EXPECT_EQ(strip.min_y, 0.0);
    EXPECT_EQ(strip.max_y, 0.0);
    EXPECT_EQ(strip.update_y_cb, &heli::compass_strip_y_cb);
    // One parent with an empty box and no child entries: the list offers a help id but no click
    // area.
    expect_mouse(g, {{parent, {0, 0, 0, 0}, -1, 43895, 0, 0}, {end_parent, {}, 0, 0, 0, 0}, {end, {}, 0, 0, 0, 0}});
}

// ---- Attitude --------------------------------------------------------------------------------------

TEST(attitude_records, chain_sprites_aircraft_and_knobs_as_the_instrument_needs)
{
    const GAUGEHDR& g      = heli::attitude_gauge;
    // Expected for both sprites. The order of the three pairs matters, because the lists are
    // compared element by element.
    const Failures  sphere = {{8, 0}, {2, 0}, {4, 0}};
    // clang-format off
    //              kind bitmap  x    y   flags   special failures
    expect_chain(g, {{S, 1410,  0,   0, heli_flags::lit_face, 0, {}},
                     {P, 1420, 50,  52, heli_flags::moving_part, 0, sphere},
                     {P, 1430, 23,  23, heli_flags::moving_part, 0, sphere},
                     {L, 1441, 83, 154, 0x3,    0, {}},
                     {S, 1410,  0,   0, 0x3,    0, {}}});
    // clang-format on
    const auto& horizon = element<ELEMENT_SPRITE>(g, 2);
    const auto& ring    = element<ELEMENT_SPRITE>(g, 3);
    // Compares addresses, not contents: two equal copies would pass the chain check above but fail
    // here. An edit to the shared array changes both sprites at once.
    EXPECT_EQ(horizon.header.failures, ring.header.failures); // one list for both

    // Holds only what may differ between the two sprites. The horizontal and angle callbacks have
    // no column because the loop expects null for both.
    struct Sprite {
        const ELEMENT_SPRITE* sprite;
        int32_t               offset_x, offset_y;
        double                texture_x, texture_y;
        int32_t               token_x, token_y, token_angle;
        SPRITE_CALLBACK       cb_y;
        double                scale_x, scale_y, scale_angle;
    };
    // clang-format off
    const Sprite sprites[] = {
        {&horizon, 150, 152, 0.45, 0.45, 0, 78, 80, &heli::attitude_pitch_cb, 0.0, 2.0, -1.0},
        {&ring,    150, 158, 0.984, 0.93, 0, 0, 80, nullptr,                  0.0, 1.0, -1.0},
    };
    // clang-format on
    for (const Sprite& s : sprites) {
        SCOPED_TRACE(s.sprite == &horizon ? "horizon" : "bank ring");
        EXPECT_EQ(s.sprite->offset.x, s.offset_x);
        EXPECT_EQ(s.sprite->offset.y, s.offset_y);
        // An exact comparison of doubles. It holds for values such as 0.45 only when the record
        // keeps the same decimal at full double precision.
        EXPECT_EQ(s.sprite->texture_scale_x, s.texture_x);
        EXPECT_EQ(s.sprite->texture_scale_y, s.texture_y);
        EXPECT_EQ(s.sprite->source_x.id, s.token_x);
        EXPECT_EQ(s.sprite->source_y.id, s.token_y);
        // Both rows expect variable 80 with scale -1.0, so the horizon and the ring take their
        // angle from one source. Only the horizon also has a vertical source, variable 78 through
        // attitude_pitch_cb.
        EXPECT_EQ(s.sprite->source_angle.id, s.token_angle);
        EXPECT_EQ(s.sprite->update_x_cb, nullptr);
        EXPECT_EQ(s.sprite->update_y_cb, s.cb_y);
        EXPECT_EQ(s.sprite->update_angle_cb, nullptr);
        EXPECT_EQ(s.sprite->scale_x, s.scale_x);
        EXPECT_EQ(s.sprite->scale_y, s.scale_y);
        EXPECT_EQ(s.sprite->scale_angle, s.scale_angle);
    }
    // Moves on one axis only: the horizontal source and scale are both zero, and the vertical one
    // is variable 612 times -0.18 with no callback. A reading of 50 gives -9.
    const auto& aircraft = element<ELEMENT_SLIDER>(g, 4);
    EXPECT_EQ(aircraft.source_x.id, 0);
    EXPECT_EQ(aircraft.scale_x, 0.0);
    EXPECT_EQ(aircraft.source_y.id, 612);
    EXPECT_EQ(aircraft.scale_y, -0.18);
    EXPECT_EQ(aircraft.update_x_cb, nullptr);
    EXPECT_EQ(aircraft.update_y_cb, nullptr);

    // clang-format off
    expect_mouse(g, {{parent,     {0,     0,  0,  0}, -1, 43789, 0,          0},
                     {child,      {242, 258, 66, 66},  5, 0,     0x20000000, 0x10345},
                     {child,      {127, 241, 26, 52},  2, 0,     heli_flags::knob_mouse, 0x1030F},
                     {child,      {153, 241, 26, 52},  1, 0,     heli_flags::knob_mouse, 0x1030E},
                     {end_parent, {},                  0, 0,     0,          0},
                     {end,        {},                  0, 0,     0,          0}});
    // clang-format on
}

// ---- ADF ---------------------------------------------------------------------------------------------

TEST(adf_records, chain_card_pointer_and_knob_follow_the_simulator_alone)
{
    const GAUGEHDR& g = heli::adf_gauge;
    // clang-format off
    //              kind bitmap  x    y   flags   special failures
    expect_chain(g, {{S, 2010,  0,   0, 0x3,    0, {}},
                     {P, 2030,  0,   0, heli_flags::moving_part, 0, {}},
                     {N, 2020, 73,  73, heli_flags::moving_part, 0, {{5, 2}, {21, 2}}},
                     {S, 2050,  0,   0, 0x3,    0, {}},
                     {N, 2060, 17, 126, heli_flags::knob_picture,   0, {}}});
    // clang-format on
    const auto& card = element<ELEMENT_SPRITE>(g, 2);
    EXPECT_EQ(card.offset.x, 73);
    EXPECT_EQ(card.offset.y, 73);
    EXPECT_EQ(card.texture_scale_x, 0.98);
    EXPECT_EQ(card.texture_scale_y, 0.98);
    // Both position sources have id 0 although their scales are 1.0; the angle is the card's one
    // axis with a variable.
    EXPECT_EQ(card.source_x.id, 0);
    EXPECT_EQ(card.source_y.id, 0);
    EXPECT_EQ(card.scale_x, 1.0);
    EXPECT_EQ(card.scale_y, 1.0);
    // The same variable as the knob needle, element 5 in the table below, so card and knob take
    // their angle from one value.
    EXPECT_EQ(card.source_angle.id, 22);
    EXPECT_EQ(card.scale_angle, 1.0);
    EXPECT_EQ(card.update_x_cb, nullptr);
    EXPECT_EQ(card.update_y_cb, nullptr);
    EXPECT_EQ(card.update_angle_cb, nullptr);

    struct Needle {
        std::size_t number;
        int32_t     offset_x, offset_y, token;
    };
    // There is no callback column, since both needles must have none: their variables reach them
    // without any code of the gauge in between.
    for (const Needle& n : {Needle{3, 5, 45, 39}, Needle{5, 15, 15, 22}}) {
        const auto& needle = element<ELEMENT_NEEDLE>(g, n.number);
        EXPECT_EQ(needle.offset.x, n.offset_x);
        EXPECT_EQ(needle.offset.y, n.offset_y);
        EXPECT_EQ(needle.source_var.id, n.token);
        EXPECT_EQ(needle.update_cb, nullptr);
        EXPECT_EQ(needle.nonlinearity, nullptr);
        EXPECT_EQ(needle.max_degrees_per_tick, 0.0);
    }

    // clang-format off
    expect_mouse(g, {{parent,     {0,    0,  0,  0}, -1, 43776, 0,          0},
                     {child,      {4,  113, 13, 27},  2, 0,     heli_flags::knob_mouse, 0x1015A},
                     {child,      {17, 113, 13, 27},  1, 0,     heli_flags::knob_mouse, 0x10159},
                     {end_parent, {},                 0, 0,     0,          0},
                     {end,        {},                 0, 0,     0,          0}});
    // clang-format on
}

// ---- HSI -----------------------------------------------------------------------------------------------

TEST(hsi_records, chain_needles_bar_flag_and_pointers_as_the_instrument_needs)
{
    const GAUGEHDR& g   = heli::hsi_gauge;
    // Both lists use keys 21 and 14 and differ only in the action, 2 here and 3 for gs. They are
    // therefore easy to swap by mistake: nav belongs to elements 5 and 6, gs to 8 and 9.
    const Failures  nav = {{21, 2}, {14, 2}};
    const Failures  gs  = {{21, 3}, {14, 3}};
    // clang-format off
    //              kind bitmap  x    y   flags   special failures
    expect_chain(g, {{S, 2110,   0,   0, 0x3,    0,   {}},
                     {N, 2120,  93,  90, heli_flags::moving_part, 0,   {{11, 0}}},
                     {N, 2140,  93,  90, heli_flags::moving_part, 0,   {}},
                     {N, 2150,  93,  90, heli_flags::moving_part, 0,   {}},
                     {N, 2130,  93,  90, heli_flags::moving_part, 0,   nav},
                     {P, 2160,   0,   0, heli_flags::moving_part, 0,   nav},
                     {I, 2190,  47,  29, heli_flags::lit_face, 0,   {}},
                     {L, 2180,  17,  85, heli_flags::moving_part, 0,   gs},
                     {L, 2170, 163,  85, heli_flags::moving_part, 0,   gs},
                     {N, 2210,  21, 145, heli_flags::knob_picture,   0,   {}},
                     {N, 2200, 165, 145, heli_flags::knob_picture,   0x2, {}}});
    // clang-format on
    EXPECT_EQ(element<ELEMENT_NEEDLE>(g, 5).header.failures, element<ELEMENT_SPRITE>(g, 6).header.failures);
    // As with the pair before it, this tests for one shared array rather than two equal ones.
    EXPECT_EQ(element<ELEMENT_SLIDER>(g, 8).header.failures, element<ELEMENT_SLIDER>(g, 9).header.failures);

    // The callback column tells apart needles that read the same variable. Elements 4 and 10 both
    // read 854, and 3 and 11 both read 855, but only 3 and 4 go through hsi_heading_relative_cb;
    // 10 and 11 have no callback.
    struct Needle {
        std::size_t     number;
        int32_t         offset_x, offset_y, token;
        NEEDLE_CALLBACK callback;
    };
    // clang-format off
    const Needle needles[] = {
        {2,  67, 67, 84,  &heli::hsi_card_cb},
        {3,  10, 66, 855, &heli::hsi_heading_relative_cb},
        {4,  50, 58, 854, &heli::hsi_heading_relative_cb},
        {5,  12, 21, 853, &heli::hsi_to_from_cb},
        {10, 15, 15, 854, nullptr},
        {11, 15, 15, 855, nullptr},
    };
    // clang-format on
    for (const Needle& n : needles) {
        SCOPED_TRACE("element " + std::to_string(n.number));
        const auto& needle = element<ELEMENT_NEEDLE>(g, n.number);
        EXPECT_EQ(needle.offset.x, n.offset_x);
        EXPECT_EQ(needle.offset.y, n.offset_y);
        EXPECT_EQ(needle.source_var.id, n.token);
        EXPECT_EQ(needle.update_cb, n.callback);
        EXPECT_EQ(needle.nonlinearity, nullptr);
        EXPECT_EQ(needle.max_degrees_per_tick, 0.0);
    }

    const auto& bar = element<ELEMENT_SPRITE>(g, 6);
    EXPECT_EQ(bar.offset.x, 93);
    EXPECT_EQ(bar.offset.y, 90);
    EXPECT_EQ(bar.texture_scale_x, 1.0);
    EXPECT_EQ(bar.texture_scale_y, 1.0);
    // The sideways shift comes from the variable and scale alone: 0.5 times -36 gives -18, so a
    // positive reading gives a negative shift.
    EXPECT_EQ(bar.source_x.id, 849);
    EXPECT_EQ(bar.scale_x, -36.0);
    EXPECT_EQ(bar.update_x_cb, nullptr);
    EXPECT_EQ(bar.source_y.id, 0);
    EXPECT_EQ(bar.scale_y, 1.0);
    EXPECT_EQ(bar.update_y_cb, nullptr);
    // Variable 854 also feeds needles 4 and 10. The bar reads it with scale -1.0 and through its
    // own callback, so a change to that variable has to be checked in all three places.
    EXPECT_EQ(bar.source_angle.id, 854);
    EXPECT_EQ(bar.scale_angle, -1.0);
    EXPECT_EQ(bar.update_angle_cb, &heli::hsi_deviation_bar_cb);

    const auto& flag = element<ELEMENT_ICON>(g, 7);
    EXPECT_EQ(flag.source_var.id, 851);
    EXPECT_EQ(flag.update_cb, &heli::hsi_nav_flag_cb);
    EXPECT_EQ(flag.picture_count, 1);
    EXPECT_EQ(flag.switch_type, 0);
    EXPECT_EQ(flag.scale, 1.0);
    EXPECT_EQ(flag.offset, 0.0);

    // Both pointers have the same sources, scales and callback, so one set of checks serves for
    // the two. They differ in bitmap and in x position, 17 and 163, which the chain table has
    // already covered.
    for (std::size_t number : {8u, 9u}) {
        SCOPED_TRACE("element " + std::to_string(number));
        const auto& pointer = element<ELEMENT_SLIDER>(g, number);
        EXPECT_EQ(pointer.source_x.id, 852);
        EXPECT_EQ(pointer.scale_x, 1.0);
        EXPECT_EQ(pointer.update_x_cb, nullptr);
        // Only the vertical axis passes through a callback; the horizontal one takes variable 852
        // unscaled.
        EXPECT_EQ(pointer.source_y.id, 850);
        EXPECT_EQ(pointer.scale_y, 34.0);
        EXPECT_EQ(pointer.update_y_cb, &heli::hsi_glideslope_cb);
    }

    // clang-format off
    expect_mouse(g, {{parent,     {0,     0,  0,  0}, -1, 43830, 0,          0},
                     {child,      {150, 130, 15, 30},  2, 43827, heli_flags::knob_mouse, 0x10158},
                     {child,      {165, 130, 15, 30},  1, 43827, heli_flags::knob_mouse, 0x10157},
                     {child,      {6,   130, 15, 30},  2, 43832, heli_flags::knob_mouse, 0x1007E},
                     {child,      {21,  130, 15, 30},  1, 43832, heli_flags::knob_mouse, 0x1007F},
                     {end_parent, {},                  0, 0,     0,          0},
                     {end,        {},                  0, 0,     0,          0}});
    // clang-format on
}

} // namespace
