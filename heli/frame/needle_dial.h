// needle_dial.h - the gauge that is one dial, one needle and one cover, its
// records made once from a row of numbers. The eight engine and systems
// needle gauges, the airspeed indicator and the vertical speed indicator are
// all this gauge; each names its row, its needle callback and the failure
// list of its needle.
#pragma once

#include "heli/frame/frame.h"

namespace heli {

// Where a needle dial's parts are and which variable moves its needle.
struct needle_dial {
    // clang-format off
    int32_t  dial_bitmap;
    int32_t  needle_bitmap;
    int32_t  cover_bitmap;  // the cover has the dial's size
    PIXPOINT pivot;         // on the dial
    PIXPOINT needle_offset; // the pivot in the needle bitmap
    int32_t  token;
    int32_t  help_id;
    // clang-format on
};

// One gauge's records: the chain from the root up (dial, needle, cover),
// declared from the top down so that each next list can name its element,
// and a mouse list without click areas that carries the help id over the
// whole gauge.
template <needle_dial Dial, NEEDLE_CALLBACK Callback, FAILURE_RECORD* Failures>
struct needle_dial_records {
    static constexpr PIXPOINT origin{0, 0};

    // clang-format off
    //                                                          bitmap              position   image flags       failures  next
    static constinit inline ELEMENT_STATIC_IMAGE cover          = static_image(Dial.cover_bitmap,  origin,    cover_flags,      nullptr,  nullptr);
    static constinit inline ELEMENT_LIST         to_cover[]     = {&cover.header, nullptr};
    static constinit inline ELEMENT_NEEDLE       needle_element = needle(      Dial.needle_bitmap, Dial.pivot, needle_flags,    Failures, to_cover,
    //                                                          offset              token       callback
                                                                Dial.needle_offset, Dial.token, Callback);
    static constinit inline ELEMENT_LIST         to_needle[]    = {&needle_element.header, nullptr};
    static constinit inline ELEMENT_STATIC_IMAGE dial           = static_image(Dial.dial_bitmap,   origin,    round_dial_flags, nullptr,  to_needle);
    static constinit inline ELEMENT_LIST         elements[]     = {&dial.header, nullptr};

    // clang-format on

    static constexpr GAUGEHDR header(const char* name, uint32_t width_mm)
    {
        return heli_gauge<elements>(name, width_mm, help_only_mouse<Dial.help_id>);
    }
};

} // namespace heli
