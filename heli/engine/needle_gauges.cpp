// needle_gauges.cpp - the records and needle callbacks of the eight engine
// and systems needle gauges, made from their rows in engine::needle_gauges.
//
// Every gauge is the same chain, from the root up: its dial, its needle,
// its cover. needle_gauge_records<row> holds one gauge's records and its
// needle callback; the gauge headers at the end name them.
#include "heli/engine/needle_gauges.h"


namespace heli {

using engine::needle_gauges;

double needle_gauge_lag[engine::needle_gauge_count] = {};

bool first_failure_active(const FAILURE_RECORD* list)
{
    return list != nullptr && list[0].key != 0 && list[0].active != nullptr && *list[0].active != 0;
}

// Scaled by one multiplication, held to the scale, mapped, and smoothed.
double needle_gauge_angle(const engine::needle_gauge& gauge, const ELEMENT_NEEDLE& needle, double& lag)
{
    const double reading = var_double(&needle.source_var) * gauge.scale;
    const engine::angle_map& m = gauge.map;
    double target = clamped_linear_map(reading, m.base, m.slope, m.high, m.low);
    if (gauge.on_failure && first_failure_active(needle.header.failures)) target = *gauge.on_failure;
    return needle_lag(lag, target);
}

namespace {

constexpr PIXPOINT origin{0, 0};

// One gauge's records: its chain, declared from the top down so that each
// next list can name its element, and its mouse list.
template <std::size_t Row>
struct needle_gauge_records {
    static constexpr const engine::needle_gauge& row = needle_gauges[Row];

    static double GAUGE_CALL needle_cb(ELEMENT_NEEDLE* needle) { return needle_gauge_angle(row, *needle, needle_gauge_lag[Row]); }

    // A fuel gauge's own list: its needle drops to zero without panel power;
    // the fuel indicators' failure is listed without an action.
    static constinit inline FAILURE_RECORD own_failures[] = {
        failure(20, FAILURE_ACTION_ZERO), failure(10, FAILURE_ACTION_NONE), failures_end(),
    };

    static constexpr FAILURE_RECORD* failure_list()
    {
        if constexpr (row.failure_list == engine::failures::list_a) return fail_list_a;
        else if constexpr (row.failure_list == engine::failures::list_c) return fail_list_c;
        else return own_failures;
    }

    // clang-format off
    //                                                          bitmap         position       image flags       failures        next
    static constinit inline ELEMENT_STATIC_IMAGE cover          = static_image(row.cover_id,  origin,        cover_flags,      nullptr,        nullptr);
    static constinit inline ELEMENT_LIST         to_cover[]     = {&cover.header, nullptr};
    static constinit inline ELEMENT_NEEDLE       needle_element = needle(      row.needle_id, row.pivot,     needle_flags,     failure_list(), to_cover,
                                                                               row.needle_pivot, row.token, needle_cb);
    static constinit inline ELEMENT_LIST         to_needle[]    = {&needle_element.header, nullptr};
    static constinit inline ELEMENT_STATIC_IMAGE dial           = static_image(row.dial_id,   origin,        round_dial_flags, nullptr,        to_needle);
    static constinit inline ELEMENT_LIST         elements[]     = {&dial.header, nullptr};

    // No click areas: the help id over the whole gauge.
    static constinit inline MOUSERECT mouse[] = {mouse_parent(row.help_id), mouse_end_parent(), mouse_end()};
    // clang-format on

    static constexpr GAUGEHDR header() { return heli_gauge<elements>(row.name, engine::needle_gauge_width_mm, mouse); }
};

} // namespace

GAUGEHDR amperemeter_gauge   = needle_gauge_records<engine::amperemeter>::header();
GAUGEHDR fuel_press_gauge    = needle_gauge_records<engine::fuel_press>::header();
GAUGEHDR fuel_quantity_gauge = needle_gauge_records<engine::fuel_quantity>::header();
GAUGEHDR oil_press_gauge     = needle_gauge_records<engine::oil_press>::header();
GAUGEHDR oil_temp_gauge      = needle_gauge_records<engine::oil_temp>::header();
GAUGEHDR torque_gauge        = needle_gauge_records<engine::torque>::header();
GAUGEHDR turb_temp_gauge     = needle_gauge_records<engine::turb_temp>::header();
GAUGEHDR voltmeter_gauge     = needle_gauge_records<engine::voltmeter>::header();

} // namespace heli
