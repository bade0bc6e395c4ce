// heli_records.h - the checks that the helicopter's direct record tests
// share: a gauge header as every gauge of the module has it, a mouse list
// without click areas, a failure list as its records, a needle dial's
// chain, and the phase routines running over the gauge's own root through
// the tests' fake host.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "host/gauges.h"
#include "tests/heli/heli_flags.h"
#include "tests/support/fake_host.h"
#include "tests/support/gauge_chain.h"

namespace heli_test {

// Whether the header names all seven phase routines.
inline bool has_phase_routines(const GAUGEHDR& g)
{
    return g.query_routine != nullptr && g.install_routine != nullptr && g.initialize_routine != nullptr &&
           g.update_routine != nullptr && g.generate_routine != nullptr && g.draw_routine != nullptr &&
           g.kill_routine != nullptr;
}

// Version 700, the name and the width, no height (it follows the dial) and
// no gauge callback, one root, and all seven phase routines of its own.
inline void expect_heli_header(const GAUGEHDR& g, const char* name, uint32_t width_mm)
{
    EXPECT_EQ(g.header_version, 700);
    EXPECT_STREQ(g.gauge_name, name);
    EXPECT_EQ(g.size_x_mm, width_mm);
    EXPECT_EQ(g.size_y_mm, 0u);
    EXPECT_EQ(g.gauge_callback, nullptr);
    ASSERT_NE(g.elements, nullptr);
    EXPECT_NE(g.elements[0], nullptr);
    EXPECT_EQ(g.elements[1], nullptr) << "exactly one root";
    EXPECT_TRUE(has_phase_routines(g));
}

// The parent alone: the help id over the whole gauge, no cursor, no callback.
inline void expect_no_clicks(const GAUGEHDR& g, int32_t help_id)
{
    const MOUSERECT* m = g.mouse_rect;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].help_id, help_id);
    EXPECT_EQ(m[0].cursor, -1);
    EXPECT_EQ(m[0].box.w, 0);
    EXPECT_EQ(m[0].box.h, 0);
    EXPECT_EQ(m[0].mouse_function, nullptr);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_EOL);
}

// A mouse list's records as the module's tables write them, through the
// end of the list; every click goes to the simulator as an event, so no
// record has a callback.
constexpr int32_t parent = MOUSE_RECT_PARENT, child = MOUSE_RECT_CHILD, end_parent = MOUSE_RECT_END_PARENT,
                  end = MOUSE_RECT_EOL;

struct MouseRow {
    int32_t  kind;
    PIXBOX   box;
    int32_t  cursor;
    int32_t  help;
    uint32_t flags;
    uint32_t event;
};

inline void expect_mouse(const GAUGEHDR& gauge, const std::vector<MouseRow>& rows)
{
    ASSERT_NE(gauge.mouse_rect, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("mouse record " + std::to_string(i + 1));
        const MOUSERECT& m = gauge.mouse_rect[i];
        const MouseRow&  r = rows[i];
        EXPECT_EQ(m.rect_type, r.kind);
        EXPECT_EQ(m.mouse_function, nullptr);
        if (r.kind == end_parent || r.kind == end) continue;
        EXPECT_EQ(m.box.x, r.box.x);
        EXPECT_EQ(m.box.y, r.box.y);
        EXPECT_EQ(m.box.w, r.box.w);
        EXPECT_EQ(m.box.h, r.box.h);
        EXPECT_EQ(m.cursor, r.cursor);
        EXPECT_EQ(m.help_id, r.help);
        EXPECT_EQ(m.mouse_flags, r.flags);
        EXPECT_EQ(m.event_id, r.event);
    }
}

// A failure list's records (key, action) before its end record; at most 16.
struct FailureEntry {
    int32_t key, action;
    bool    operator==(const FailureEntry&) const = default;
};

inline std::vector<FailureEntry> entries(const FAILURE_RECORD* list)
{
    std::vector<FailureEntry> out;
    for (int i = 0; list != nullptr && i < 16 && list[i].key != 0; ++i) out.push_back({list[i].key, list[i].action});
    return out;
}

// A needle dial's chain as its table gives it.
struct NeedleDialChain {
    int32_t                   dial, needle, cover;
    PIXPOINT                  pivot, offset; // the needle's, on the dial and in its bitmap
    std::vector<FailureEntry> failures;
    int32_t                   token;
};

// The dial (0x4003) at the origin, the needle (0x4083) at its pivot with
// its offset, failure list and token and no nonlinearity table, the cover
// (0x3) at the origin and last, each with one next element. Returns the
// needle, whose callback the caller checks, or null where the chain is short.
inline const ELEMENT_NEEDLE* expect_needle_dial_chain(const GAUGEHDR& g, const NeedleDialChain& r)
{
    const ELEMENT_HEADER* dial   = test_support::chain_element(g, 0);
    const auto*           needle = reinterpret_cast<const ELEMENT_NEEDLE*>(test_support::chain_element(g, 1));
    const ELEMENT_HEADER* cover  = test_support::chain_element(g, 2);
    if (cover == nullptr) {
        ADD_FAILURE() << "the chain is shorter than dial, needle, cover";
        return nullptr;
    }

    const auto expect_picture_at_origin = [](const ELEMENT_HEADER* e, int32_t bitmap, uint32_t flags) {
        EXPECT_EQ(e->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(e->resource_id, bitmap);
        EXPECT_EQ(e->position.x, 0);
        EXPECT_EQ(e->position.y, 0);
        EXPECT_EQ(e->image_flags, flags);
        EXPECT_EQ(e->failures, nullptr);
    };
    expect_picture_at_origin(dial, r.dial, heli_flags::lit_face);
    EXPECT_EQ(dial->next_element[1], nullptr);

    EXPECT_EQ(needle->header.element_type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(needle->header.resource_id, r.needle);
    EXPECT_EQ(needle->header.position.x, r.pivot.x);
    EXPECT_EQ(needle->header.position.y, r.pivot.y);
    EXPECT_EQ(needle->offset.x, r.offset.x);
    EXPECT_EQ(needle->offset.y, r.offset.y);
    EXPECT_EQ(needle->header.image_flags, heli_flags::moving_part);
    EXPECT_EQ(entries(needle->header.failures), r.failures);
    EXPECT_EQ(needle->source_var.id, r.token);
    EXPECT_EQ(needle->nonlinearity, nullptr);
    EXPECT_EQ(needle->max_degrees_per_tick, 0.0);
    EXPECT_EQ(needle->header.next_element[1], nullptr);

    expect_picture_at_origin(cover, r.cover, heli_flags::plain_face);
    EXPECT_EQ(cover->next_element, nullptr);
    return needle;
}

// Each phase routine, run once in order, calls its element-list service
// once with the gauge's own root and the routine's argument.
inline void expect_phases_over_own_root(const GAUGEHDR& g, test_support::FakeHost& host)
{
    ASSERT_TRUE(has_phase_routines(g));
    host.phases.clear();
    g.query_routine();
    g.install_routine(0x1234);
    g.initialize_routine();
    g.update_routine();
    g.generate_routine(7);
    g.draw_routine();
    g.kill_routine();
    const struct {
        const char* service;
        uint32_t    argument;
    } expected[] = {
        {"element_list_query", 0},  {"element_list_install", 0x1234}, {"element_list_initialize", 0},
        {"element_list_update", 0}, {"element_list_generate", 7},     {"element_list_plot", 0},
        {"element_list_kill", 0},
    };
    ASSERT_EQ(host.phases.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(host.phases[i].service, expected[i].service);
        EXPECT_EQ(host.phases[i].root, g.elements[0]) << expected[i].service;
        EXPECT_EQ(host.phases[i].argument, expected[i].argument) << expected[i].service;
    }
}

} // namespace heli_test
