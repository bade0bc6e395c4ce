// draw_list.h - what a gauge hands to the painter: its elements to draw, in
// drawing order, each as this gauge's latest pass left it.
#pragma once

#include <cstdint>
#include <string>

#include "panelhost/core/boundary.h"

namespace panelhost {

// One element to draw. The gauge leaves out what is not drawn (hidden
// elements, the no-draw failure action) and gives the slot values to draw
// with (after the freeze and zero failure actions). The element records are
// shared by every instance of a gauge, so what changes from pass to pass,
// the image flags, comes with the item: the painter reads only the record's
// fixed fields (kind, bitmap, position, offsets, scales, colours, font).
struct DrawItem {
    const ELEMENT_HEADER* element = nullptr; // the module's record
    uint32_t              flags   = 0;       // the image flags this gauge's latest pass left
    double      values[3] = {0.0, 0.0, 0.0}; // needle/icon [v]; slider, moving image [x, y]; sprite [x, y, angle]
    std::string text;                        // string elements: the buffer's text, Windows-1252 bytes
    double      angle = 0.0;                 // needles: degrees clockwise as drawn
};

} // namespace panelhost
