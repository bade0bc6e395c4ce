// heli_records.h - the checks that the helicopter's direct record tests
// share: a gauge header as every gauge of the module has it, a mouse list
// without click areas, a failure list as its records, and the phase
// routines running over the gauge's own root through the tests' fake host.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "host/gauges.h"
#include "tests/heli/heli_flags.h"
#include "tests/support/fake_host.h"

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

// A failure list's records (key, action) before its end record; at most 16.
struct FailureEntry {
    int32_t key, action;
    bool operator==(const FailureEntry&) const = default;
};

inline std::vector<FailureEntry> entries(const FAILURE_RECORD* list)
{
    std::vector<FailureEntry> out;
    for (int i = 0; list != nullptr && i < 16 && list[i].key != 0; ++i) out.push_back({list[i].key, list[i].action});
    return out;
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
        uint32_t argument;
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
