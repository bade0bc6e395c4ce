// areas.h - a gauge's click areas as a panel builder reads them: the mouse
// list's rectangles in dial pixels, and what a click on each does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

// The rectangles of the header's mouse list before its end, in list order,
// at most max_mouse_rects (elements.h); none without a list.
std::vector<const MOUSERECT*> mouse_rects(const GAUGEHDR& header);

const char* rect_kind_name(int32_t rect_type); // "parent", "child", "end_parent"; "unknown"
std::string cursor_name(int32_t cursor);       // "none", "up_arrow", "down_arrow"; another cursor by its number

// What a click on the rectangle does: "callback"; "event 0xNNNNN" with the
// knob it stands for and the variable that the host's event handler moves
// ("event 0x1015B altimeter barometric knob, up: barometric_setting +1 mb"),
// or "(no knob the host turns)"; "nothing" for a child without either, and
// for parents, which only carry help ids.
std::string click_action(const MOUSERECT& rect);

} // namespace panelhost
