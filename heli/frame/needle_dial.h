// needle_dial.h - the gauge that is one dial, one needle and one cover, its
// records made once from its row (heli/frame/needle_dial_geometry.h). The
// eight engine and systems needle gauges, the airspeed indicator and the
// vertical speed indicator are all this gauge; each names its row and its
// needle callback, and each callback returns needle_dial_angle of its row
// with the lag state it owns.
#pragma once

#include "heli/frame/frame.h"
#include "heli/frame/needle_dial_geometry.h"

namespace heli {

// The needle angle of a row for its needle element, advancing the gauge's
// lag state: the reading scaled, held to the scale, mapped (or the row's
// failure target while its list's first failure is active), then lagged.
double needle_dial_angle(const needle_dial& row, const ELEMENT_NEEDLE& needle, double& lag);

// Whether the first record of a failure list names a failure that the host
// reports active. An empty list, a first key of 0 or a record without a
// state flag count as not failed.
bool first_failure_active(const FAILURE_RECORD* list);

// One gauge's records, made from its row: the chain from the root up (dial,
// needle, cover), the needle's failure list, and a mouse list without click
// areas that carries the help id over the whole gauge.
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
struct needle_dial_records {
    static constexpr PIXPOINT origin{0, 0};

    // clang-format off
    // The gauge's own failure list, where its row has one.
    static constinit inline FAILURE_RECORD own_failures[] = {
    //           key                        action
        failure(Row->failures.own[0].key, Row->failures.own[0].action),
        failure(Row->failures.own[1].key, Row->failures.own[1].action),
        failures_end(),
    };
    // clang-format on

    // The needle's failure list: a shared one or its own.
    static constexpr FAILURE_RECORD* failures = Row->failures.which == needle_failures::list::a   ? fail_list_a
                                                : Row->failures.which == needle_failures::list::c ? fail_list_c
                                                                                                  : own_failures;

    // The chain, defined below from the root up.
    static ELEMENT_STATIC_IMAGE dial;
    static ELEMENT_NEEDLE       needle_element;
    static ELEMENT_STATIC_IMAGE cover;

    static ELEMENT_LIST to_needle[2];
    static ELEMENT_LIST to_cover[2];
    static ELEMENT_LIST elements[2];

    static constexpr GAUGEHDR header()
    {
        return heli_gauge<elements>(Row->name, Row->width_mm, help_only_mouse<Row->help_id>);
    }
};

// clang-format off
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_LIST needle_dial_records<Row, Callback>::to_needle[2] = {&needle_element.header, nullptr};
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_LIST needle_dial_records<Row, Callback>::to_cover[2]  = {&cover.header,          nullptr};

//                                                                                   bitmap          position    image flags       failures        next
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_STATIC_IMAGE needle_dial_records<Row, Callback>::dial           = static_image(Row->dial_id,   origin,     round_dial_flags, nullptr,        to_needle);
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_NEEDLE       needle_dial_records<Row, Callback>::needle_element = needle(      Row->needle_id, Row->pivot, needle_flags,     failures,       to_cover,
//                                                                                   offset             token       callback
                                                                                     Row->needle_pivot, Row->token, Callback);
template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_STATIC_IMAGE needle_dial_records<Row, Callback>::cover          = static_image(Row->cover_id,  origin,     cover_flags,      nullptr,        nullptr);

template <const needle_dial* Row, NEEDLE_CALLBACK Callback>
constinit ELEMENT_LIST needle_dial_records<Row, Callback>::elements[2] = {&dial.header, nullptr};
// clang-format on

} // namespace heli
