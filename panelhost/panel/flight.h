// flight.h - flight scripts: keyframes of simulator variables and events.
//
//     # climb out and turn
//     at 0
//     set altitude 300            # token 73 by name, or: set 73 300
//     set 80 0
//     at 10
//     set altitude 600
//     set 80 -20                  # banks to the right over the ten seconds
//     set adi_power 0 step        # a switch: holds 1 until 10 s, then 0
//     click KVX!select1 232 14    # once, at 10 s, in window pixels
//     named radalt_adi 200        # once
//     fail 20 on                  # once
//
// `at SECONDS` starts a keyframe; times start at or after 0 and never go
// back. Under it:
//   set TOKEN_OR_NAME VALUE   the variable passes through VALUE at this time
//   set TOKEN_OR_NAME VALUE step
//                             the variable holds its earlier value up to this
//                             time and jumps to VALUE here (a switch)
//   named NAME VALUE          writes a named variable, once
//   fail KEY on|off           sets or clears a failure, once
//   click GAUGE X Y [EVENT]   a click at window pixel (X, Y) on the gauge GAUGE,
//                             once; GAUGE is module!gauge, or the gauge name
//                             alone where that is unambiguous on the panel;
//                             "quoted" when it holds spaces; EVENT is the
//                             mouse event (panelhost/core/mouse.h: left,
//                             right, left_repeat, ...), a left press without one
// Words, quotes, '#' comments and numbers follow the grammar of probe
// scripts (panelhost/core/script.h): a value is any number that a probe
// script takes, nan and inf included; a time is a finite number.
// Errors name the file and line ("flight.txt:4: ...").
//
// Between two keyframes a floating-point variable moves linearly, never
// beyond the two values; where either of them is not a finite number it
// holds the earlier one until the later keyframe. Before its
// first keyframe the flight leaves it alone (it holds what it held, 0 at the
// start), after its last keyframe it stays at the last value. Angles are
// interpolated as plain numbers: a heading from 350 to 10 turns the long way
// through 180; write 370 to turn through north. A 32-bit integer variable
// (flag words, switches) moves in steps: it takes each keyframe's value at
// the keyframe's time and holds it until the next. A key written with
// `step`, and two keyframes at the same time, make any variable jump.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace panelhost {

struct FlightKey {
    double time  = 0.0;
    double value = 0.0;
    int    line  = 0;
    bool   step  = false; // reached by a jump at its time, not by a slide from the key before
};

// Every keyframe of one variable, in time order.
struct FlightTrack {
    // clang-format off
    std::string variable;        // as written: a catalogue name or a token number
    std::vector<FlightKey> keys;
    bool steps = false;          // a 32-bit integer variable: holds each value until the next key
    // clang-format on
};

enum class FlightEventKind { named, fail, click };

// Something that happens once, at its keyframe's time.
struct FlightEvent {
    FlightEventKind kind = FlightEventKind::named;
    double          time = 0.0;
    int             line = 0;
    std::string     name;           // named: the variable; fail: the key; click: the gauge reference
    double          value  = 0.0;   // named
    bool            active = false; // fail: on
    int             x      = 0;     // click: window pixels
    int             y      = 0;
    uint32_t        mouse  = 0; // click: the mouse event (mouse.h)
};

struct Flight {
    std::vector<FlightTrack> tracks;         // in order of first appearance
    std::vector<FlightEvent> events;         // in file order, so by time
    double                   end_time = 0.0; // the last keyframe's time
};

// Parses the text of a flight script; file_name is used in messages only.
// On error returns false with error = "FILE:LINE: message".
bool parse_flight(const std::string& text, const std::string& file_name, Flight& out, std::string& error);

// Reads and parses a flight script file; "-" reads standard input.
constexpr char standard_input_name[] = "-";
// The name that messages give the flight at `path`: "stdin" for "-".
inline std::string flight_script_name(const std::string& path) { return path == standard_input_name ? "stdin" : path; }
bool               load_flight(const std::string& path, Flight& out, std::string& error);

// The track's value at time t: nothing before its first key; linear between
// keys and within their values (a stepped track, a segment that ends in a
// `step` key, or a segment with a value that is not finite: the last key at
// or before t); the last value after the last key. Of keys with the same time the later one counts from then on.
std::optional<double> track_value(const FlightTrack& track, double t);

// The key whose value holds (steps) or starts the segment (linear) at t;
// null before the first key. For messages about the value set.
const FlightKey* track_key_at(const FlightTrack& track, double t);

// Time of frame n at fps frames per second.
double frame_time(long long frame, int fps);

// Time of update pass k at `rate` passes a second.
double pass_time(long long pass, int rate);

// How many passes, from pass 0, fall at or before time t (within a
// nanosecond): the passes that a frame at t shows.
long long passes_by(double t, int rate);

// Frames from 0 until the first frame at or after end_time, both included.
// Returns a double so that a caller can refuse an absurd count before
// converting it.
double frame_count(double end_time, int fps);

// Events due at time t are those from `next` up to the returned index: their
// time is at or before t (within a nanosecond).
std::size_t due_events_end(const Flight& flight, std::size_t next, double t);

} // namespace panelhost
