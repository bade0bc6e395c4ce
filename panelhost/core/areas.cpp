// areas.cpp - a gauge's click areas and what a click on each does.
#include "panelhost/core/areas.h"

#include <cstdio>

#include "panelhost/core/elements.h"
#include "panelhost/core/json.h"
#include "panelhost/core/mouse.h"
#include "panelhost/core/variables.h"

namespace panelhost {

// Reads a gauge's mouse list to tell which rectangle a click reaches and what comes of it.
// answering_area and missed_click both walk the pointers from mouse_rects, which lead into the
// header's own list and hold only as long as it does. missed_click asks answering_area first, so
// the two agree on what is a hit. click_action goes from a rectangle's event id to the knob, and
// from the knob's token to the variable.
std::vector<const MOUSERECT*> mouse_rects(const GAUGEHDR& header)
{
    std::vector<const MOUSERECT*> rects;
    if (header.mouse_rect == nullptr) return rects;
    for (int i = 0; i < max_mouse_rects && header.mouse_rect[i].rect_type != MOUSE_RECT_EOL; ++i)
        rects.push_back(&header.mouse_rect[i]);
    return rects;
}

bool box_holds(const PIXBOX& box, int x, int y)
{
    // The sums are made in 64 bits because x + w can pass the range of an int. A box at x 10 with
    // w 5 holds 10 to 14; one with w 0 holds nothing.
    return x >= box.x && int64_t(x) < int64_t(box.x) + box.w && y >= box.y && int64_t(y) < int64_t(box.y) + box.h;
}

const MOUSERECT* answering_area(const GAUGEHDR& header, int x, int y, uint32_t event)
{
    for (const MOUSERECT* r : mouse_rects(header)) {
        if (r->rect_type != MOUSE_RECT_CHILD) continue; // parents only carry help ids
        const bool answered = event == 0 ? r->mouse_flags != 0 : answers(r->mouse_flags, event);
        if (answered && box_holds(r->box, x, y)) return r;
    }
    return nullptr;
}

std::string missed_click(const GAUGEHDR& header, int x, int y, uint32_t event)
{
    if (answering_area(header, x, y, event) != nullptr) return "";
    for (const MOUSERECT* r : mouse_rects(header)) {
        if (r->rect_type != MOUSE_RECT_CHILD || !box_holds(r->box, x, y)) continue;
        // The number is the rectangle's place in the header's list with parents counted, so a
        // child right after one leading parent is area 1.
        return "on click area " + std::to_string(r - header.mouse_rect) + ", which answers " +
               answered_events(r->mouse_flags) + ", not " + mouse_event_word(event);
    }
    return "on no click area";
}

const char* rect_kind_name(int32_t rect_type)
{
    switch (rect_type) {
    case MOUSE_RECT_PARENT: return "parent";
    case MOUSE_RECT_CHILD: return "child";
    case MOUSE_RECT_END_PARENT: return "end_parent";
    default: return "unknown";
    }
}

std::string cursor_name(int32_t cursor)
{
    switch (cursor) {
    case CURSOR_NONE: return "none";
    case CURSOR_UPARROW: return "up_arrow";
    case CURSOR_DOWNARROW: return "down_arrow";
    case CURSOR_HAND: return "hand";
    default: return std::to_string(cursor);
    }
}

std::string click_action(const MOUSERECT& rect)
{
    if (rect.rect_type != MOUSE_RECT_CHILD) return "nothing";
    // The callback is tested first, so a rectangle with both a callback and an event id is
    // reported as a callback.
    if (rect.mouse_function != nullptr) return "callback";
    if (rect.event_id == 0) return "nothing";
    char id[24];
    std::snprintf(id, sizeof id, "event 0x%X", rect.event_id);
    const KnobEvent* knob = find_knob_event(rect.event_id);
    if (knob == nullptr) return std::string(id) + " (no knob the host turns)";
    const VariableInfo* v     = find_variable(knob->token);
    const std::string   moved = v != nullptr ? v->name : std::to_string(knob->token);
    const std::string   unit  = v != nullptr ? std::string(" ") + v->unit : "";
    return std::string(id) + " " + knob->knob + ": " + moved + " " + (knob->step > 0 ? "+" : "") +
           format_number(knob->step) + unit;
}

} // namespace panelhost
