// needle_gauges.cpp - the records and needle callbacks of the eight engine
// and systems needle gauges, made from their rows in engine::needle_gauges.
//
// Every gauge is a needle dial (heli/frame/needle_dial.h): its dial, its
// needle, its cover. needle_gauge_records<row> holds one gauge's needle
// callback and failure list; the gauge headers at the end are made from them.
#include "heli/engine/needle_gauges.h"

#include "heli/frame/needle_dial.h"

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
    double target = clamped_linear_map(reading, m.base, m.slope, m.low, m.high);
    if (gauge.on_failure && first_failure_active(needle.header.failures)) target = *gauge.on_failure;
    return needle_lag(lag, target);
}

namespace {

// One gauge's needle callback and failure list, and its records made from
// its row.
template <std::size_t Row>
struct needle_gauge_records {
    static constexpr const engine::needle_gauge& row = needle_gauges[Row];

    static double GAUGE_CALL needle_cb(ELEMENT_NEEDLE* needle)
    {
        return needle_gauge_angle(row, *needle, needle_gauge_lag[Row]);
    }

    // clang-format off
    // A fuel gauge's own list: its needle drops to zero without panel power;
    // the fuel indicators' failure is listed without an action.
    static constinit inline FAILURE_RECORD own_failures[] = {
        failure(20, FAILURE_ACTION_ZERO), failure(10, FAILURE_ACTION_NONE), failures_end(),
    };
    // clang-format on

    static constexpr FAILURE_RECORD* failure_list()
    {
        if constexpr (row.failure_list == engine::failures::list_a) return fail_list_a;
        else if constexpr (row.failure_list == engine::failures::list_c) return fail_list_c;
        else return own_failures;
    }
};

template <std::size_t Row>
constexpr GAUGEHDR needle_gauge_header()
{
    using gauge = needle_gauge_records<Row>;
    constexpr const engine::needle_gauge& row = gauge::row;
    //                      dial         needle         cover         pivot      needle offset     token      help
    constexpr needle_dial dial{row.dial_id,      row.needle_id, row.cover_id, row.pivot,
                               row.needle_pivot, row.token,     row.help_id};
    return needle_dial_records<dial, gauge::needle_cb, gauge::failure_list()>::header(row.name,
                                                                                      engine::needle_gauge_width_mm);
}

} // namespace

// clang-format off
GAUGEHDR amperemeter_gauge   = needle_gauge_header<engine::amperemeter>();
GAUGEHDR fuel_press_gauge    = needle_gauge_header<engine::fuel_press>();
GAUGEHDR fuel_quantity_gauge = needle_gauge_header<engine::fuel_quantity>();
GAUGEHDR oil_press_gauge     = needle_gauge_header<engine::oil_press>();
GAUGEHDR oil_temp_gauge      = needle_gauge_header<engine::oil_temp>();
GAUGEHDR torque_gauge        = needle_gauge_header<engine::torque>();
GAUGEHDR turb_temp_gauge     = needle_gauge_header<engine::turb_temp>();
GAUGEHDR voltmeter_gauge     = needle_gauge_header<engine::voltmeter>();
// clang-format on

} // namespace heli
