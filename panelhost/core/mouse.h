// mouse.h - the mouse events that the host delivers to click areas: the
// words that scripts and the live page name them by, the bits of a
// rectangle's mouse flags that stand for them, and which rectangles answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

// One mouse event the host can deliver: its word, the flags it carries (those
// a rectangle must name to answer it, and that its callback is handed) and
// what the pilot does.
struct MouseEvent {
    const char* word;
    uint32_t    flags;
    const char* meaning;
};

// Every event, a left press first; a click that names none is a left press.
const std::vector<MouseEvent>& mouse_events();
constexpr uint32_t             left_click = MOUSE_LEFTSINGLE;

// Whether a rectangle whose mouse flags are `mask` answers the event: it
// names every bit the event carries. A mask of 0 answers nothing.
constexpr bool answers(uint32_t mask, uint32_t event) { return event != 0 && (mask & event) == event; }

// The event a word names; false with "unknown mouse event 'WORD'" and the
// nearest words.
bool read_mouse_event(std::string_view word, uint32_t& event, std::string& error);

// The word of an event's flags ("left", "right_repeat"), or its flags in
// hexadecimal where no word names them.
std::string mouse_event_word(uint32_t event);

// The words of the events that a mask answers, joined by '|' ("left|left_repeat"),
// or "nothing".
std::string answered_events(uint32_t mask);

// The events as help texts list them: one line each, "  left  the left
// button pressed", after a line that says how a click area answers.
std::string mouse_event_help();

// "the click", or "the right click" for any event but a left press, as a
// message names a click.
std::string click_words(uint32_t event);

// A click line's words: GAUGE X Y and an optional event word after them. An
// event word is read and taken off the line's words, so that the line has the
// click command's four words; the event is a left press without one.
bool take_click_event(std::vector<std::string>& words, uint32_t& event, std::string& error);

} // namespace panelhost
