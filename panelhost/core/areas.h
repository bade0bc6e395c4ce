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

// Whether the box holds dial pixel (x, y): x <= px < x + w, y <= py < y + h.
bool box_holds(const PIXBOX& box, int x, int y);

// The child rectangle that a mouse event (mouse.h) at dial pixel (x, y)
// goes to: the first in list order whose box holds the point and whose
// mouse flags answer the event; a rectangle that does not answer lets the
// event through. Event 0 asks for the first that answers any event. Null
// where there is none.
const MOUSERECT* answering_area(const GAUGEHDR& header, int x, int y, uint32_t event);

// Why a mouse event at dial pixel (x, y) does nothing: "" where an area
// answers it; "on no click area"; or "on click area 2, which answers
// left|left_repeat, not right" where areas hold the point but none answers.
std::string missed_click(const GAUGEHDR& header, int x, int y, uint32_t event);

const char* rect_kind_name(int32_t rect_type); // "parent", "child", "end_parent"; "unknown"
std::string cursor_name(int32_t cursor);       // "none", "up_arrow", "down_arrow", "hand"; another by its number

// What a click on the rectangle does: "callback"; "event 0xNNNNN" with the
// knob it stands for and the variable that the host's event handler moves
// ("event 0x1015B altimeter barometric knob, up: barometric_setting +1 mb"),
// or "(no knob the host turns)"; "nothing" for a child without either, and
// for parents, which only carry help ids.
std::string click_action(const MOUSERECT& rect);

} // namespace panelhost
