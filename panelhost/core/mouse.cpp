// mouse.cpp - the mouse events, their words and which rectangles answer them.
#include "panelhost/core/mouse.h"

#include <cstdio>

#include "panelhost/core/nearest.h"
#include "panelhost/core/script.h"

namespace panelhost {

// Built on the first call and shared from then on. The order of the rows is the order in which the
// other functions list the words.
const std::vector<MouseEvent>& mouse_events()
{
    // clang-format off
    static const std::vector<MouseEvent> events = {
        {"left",          MOUSE_LEFTSINGLE,                       "the left button pressed"},
        {"left_repeat",   MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,   "the left button held: the press repeated"},
        {"left_double",   MOUSE_LEFTDOUBLE,                       "the second press of a left double click"},
        {"left_drag",     MOUSE_LEFTDRAG,                         "moved with the left button held"},
        {"right",         MOUSE_RIGHTSINGLE,                      "the right button pressed"},
        {"right_repeat",  MOUSE_RIGHTSINGLE | MOUSE_DOWN_REPEAT,  "the right button held: the press repeated"},
        {"middle",        MOUSE_MIDDLESINGLE,                     "the middle button pressed"},
        {"middle_repeat", MOUSE_MIDDLESINGLE | MOUSE_DOWN_REPEAT, "the middle button held: the press repeated"},
    };
    // clang-format on
    return events;
}

// The words are collected during the search, so by the time none has matched the suggestion can
// draw on all of them. `event` is left as it was on failure.
bool read_mouse_event(std::string_view word, uint32_t& event, std::string& error)
{
    std::vector<std::string> words;
    for (const MouseEvent& e : mouse_events()) {
        if (word == e.word) {
            event = e.flags;
            return true;
        }
        words.push_back(e.word);
    }
    error = "unknown mouse event '" + std::string(word) + "'" + did_you_mean(word, words);
    return false;
}

// Needs the flags to be equal, where answers() accepts a mask with more bits. The hexadecimal form
// takes 10 characters and its end mark, so it fits the buffer.
std::string mouse_event_word(uint32_t event)
{
    for (const MouseEvent& e : mouse_events())
        if (e.flags == event) return e.word;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", event);
    return hex;
}

// One repeat bit serves every button: a mask of MOUSE_LEFTSINGLE, MOUSE_RIGHTSINGLE and
// MOUSE_DOWN_REPEAT gives "left|left_repeat|right|right_repeat".
std::string answered_events(uint32_t mask)
{
    std::string out;
    for (const MouseEvent& e : mouse_events())
        if (answers(mask, e.flags)) out += (out.empty() ? "" : "|") + std::string(e.word);
    return out.empty() ? "nothing" : out;
}

std::string mouse_event_help()
{
    std::string out =
        "A click's EVENT, a left press by default; a click area answers only the events\n"
        "that its mouse flags name, and its callback is handed the event's flags:\n";
    for (const MouseEvent& e : mouse_events()) {
        // The longest row, middle_repeat, comes to 72 characters with its line end. A longer
        // meaning would be cut at 119 and lose the line end.
        char line[120];
        std::snprintf(line, sizeof line, "  %-14s 0x%08X  %s\n", e.word, e.flags, e.meaning);
        out += line;
    }
    return out;
}

std::string click_words(uint32_t event)
{
    return event == left_click ? "the click" : "the " + mouse_event_word(event) + " click";
}

// Anything but a five-word click line returns true with its words untouched and a left press.
// "click GAUGE 10 12 right" becomes four words and the right press. Only an unknown event word
// after a valid point gives false, and the words then stay as they were.
bool take_click_event(std::vector<std::string>& words, uint32_t& event, std::string& error)
{
    event = left_click;
    if (words.size() != 5 || words[0] != "click") return true;
    // Five words whose dial point is not two numbers are a gauge name with a
    // blank written bare (click Delta NG 10 12): the line's usage says so.
    int         x = 0, y = 0;
    std::string not_a_point;
    if (!read_pixel(words[2], x, not_a_point) || !read_pixel(words[3], y, not_a_point)) return true;
    if (!read_mouse_event(words[4], event, error)) return false;
    words.pop_back();
    return true;
}

} // namespace panelhost
