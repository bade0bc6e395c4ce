// Flight scripts: parsing, the exact message for each bad line, keyframe
// interpolation, frame times and when events fall due.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/gauges.h"
#include "panelhost/panel/flight.h"
#include "tests/panelhost/panel/text_reader.h"

namespace panelhost {
namespace {

// Both helpers parse the text under the name f.txt, which is why the messages expected below begin
// with it. One hands back the parsed flight, the other the message of a script that must be
// refused.
Flight      flight_from(const std::string& text) { return panel_test::taken<Flight, parse_flight>(text, "f.txt"); }
std::string flight_refusal(const std::string& text) { return panel_test::refused<Flight, parse_flight>(text, "f.txt"); }

TEST(flight_script, keyframes_give_tracks_and_events)
{
    const Flight f = flight_from(
        "# a short flight\r\n"
        "at 0\r\n"
        "  set altitude 300     # by name\r\n"
        "  set 80 0\r\n"
        "at 2.5\r\n"
        "  set 80 -20\r\n"
        "  click \"QR410_Instruments!Delta NG\" 12 -3 left_double\r\n"
        "  named radalt_adi 200\r\n"
        "\r\n"
        "at 2.5\r\n"
        "  set 80 -25\r\n"
        "  fail 20 on\r\n"
        "at 10\r\n"
        "  set altitude 0x10\r\n"
        "  fail pitot off\r\n"
        "  click select1 232 14#comment\r\n");
    // The flight ends at its last keyframe, here 10 s, and that time decides how many frames are
    // drawn (see frames_reach_the_last_keyframe).
    EXPECT_DOUBLE_EQ(f.end_time, 10.0);

    ASSERT_EQ(f.tracks.size(), 2u);
    EXPECT_EQ(f.tracks[0].variable, "altitude");
    ASSERT_EQ(f.tracks[0].keys.size(), 2u);
    EXPECT_DOUBLE_EQ(f.tracks[0].keys[0].time, 0.0);
    EXPECT_DOUBLE_EQ(f.tracks[0].keys[0].value, 300.0);
    EXPECT_EQ(f.tracks[0].keys[0].line, 3);
    EXPECT_DOUBLE_EQ(f.tracks[0].keys[1].time, 10.0);
    // Hexadecimal is read as a number too: 0x10 is 16.
    EXPECT_DOUBLE_EQ(f.tracks[0].keys[1].value, 16.0);
    EXPECT_EQ(f.tracks[1].variable, "80");
    // The two keyframes at 2.5 s each keep their own key, -20 before -25, in script order. That
    // order is what makes the variable jump at 2.5 s.
    ASSERT_EQ(f.tracks[1].keys.size(), 3u);
    EXPECT_DOUBLE_EQ(f.tracks[1].keys[1].time, 2.5);
    EXPECT_DOUBLE_EQ(f.tracks[1].keys[1].value, -20.0);
    EXPECT_DOUBLE_EQ(f.tracks[1].keys[2].time, 2.5);
    EXPECT_DOUBLE_EQ(f.tracks[1].keys[2].value, -25.0);
    // This flag is for the track as a whole and is separate from the step mark of a single key.
    // Parsing these lines leaves it off; the interpolation tests set it by hand.
    EXPECT_FALSE(f.tracks[1].steps);

    // Fields that a kind of event has no use for are expected to stay zero or false: a fail has no
    // value, a click no active state, and neither a named nor a fail has a position or mouse flag.
    struct Expected {
        FlightEventKind kind;
        double          time;
        int             line;
        const char*     name;
        double          value;
        bool            active;
        int             x, y;
        uint32_t        mouse; // a click without its event word is a left press
    };
    // Events of different kinds share one list in script order, so the click, named and fail of
    // 2.5 s stand as written even though they come from two keyframes. A set makes no event.
    const Expected events[] = {
        {FlightEventKind::click, 2.5, 7, "QR410_Instruments!Delta NG", 0, false, 12, -3, MOUSE_LEFTDOUBLE},
        {FlightEventKind::named, 2.5, 8, "radalt_adi", 200, false, 0, 0, 0},
        {FlightEventKind::fail, 2.5, 12, "20", 0, true, 0, 0, 0},
        {FlightEventKind::fail, 10, 15, "pitot", 0, false, 0, 0, 0},
        {FlightEventKind::click, 10, 16, "select1", 0, false, 232, 14, MOUSE_LEFTSINGLE},
    };
    // The loop reads f.events with the indexes of this table, so a wrong count has to end the test
    // here.
    ASSERT_EQ(f.events.size(), std::size(events));
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const FlightEvent& e = f.events[i];
        SCOPED_TRACE(events[i].line);
        EXPECT_EQ(e.kind, events[i].kind);
        EXPECT_DOUBLE_EQ(e.time, events[i].time);
        EXPECT_EQ(e.line, events[i].line);
        EXPECT_EQ(e.name, events[i].name);
        EXPECT_DOUBLE_EQ(e.value, events[i].value);
        EXPECT_EQ(e.active, events[i].active);
        EXPECT_EQ(e.x, events[i].x);
        EXPECT_EQ(e.y, events[i].y);
        EXPECT_EQ(e.mouse, events[i].mouse);
    }
}

TEST(flight_script, bad_lines_give_file_line_and_reason)
{
    // The message is compared in full, so its wording, its line number and any suggestion are
    // fixed by this table. Some rows also settle which fault is told: an unknown command before
    // the first keyframe is reported as unknown, while a known one there is told that it comes too
    // early. A script without any keyframe has no line to blame, so its message gives only the
    // file.
    struct Case {
        const char* text;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"set 73 1\n",                           "f.txt:1: set before the first keyframe (at SECONDS)"},
        {"# c\nclick select1 1 1\nat 0\n",       "f.txt:2: click before the first keyframe (at SECONDS)"},
        {"at -1\n",                              "f.txt:1: keyframe time -1 is before 0"},
        {"at 5\nat 4.5\n",                       "f.txt:2: keyframe at 4.5 comes before the previous one at 5"},
        {"at soon\n",                            "f.txt:1: bad number 'soon'"},
        {"at 1 2\n",                             "f.txt:1: usage: at SECONDS"},
        {"at inf\n",                             "f.txt:1: not a finite number 'inf'"},
        {"at\n",                                 "f.txt:1: usage: at SECONDS"},
        {"at 0\nset 73\n",                       "f.txt:2: usage: set TOKEN_OR_NAME VALUE [step]"},
        {"at 0\nset 73 1 2\n",                   "f.txt:2: usage: set TOKEN_OR_NAME VALUE [step]"},
        {"at 0\nset 73 1 jump\n",                "f.txt:2: usage: set TOKEN_OR_NAME VALUE [step]"},
        {"at 0\nset 73 1 step step\n",           "f.txt:2: usage: set TOKEN_OR_NAME VALUE [step]"},
        {"at 0\nnamed radalt_adi 1 step\n",      "f.txt:2: usage: named NAME VALUE"},
        {"at 0\nset 73 high\n",                  "f.txt:2: bad number 'high'"},
        {"at 0\nset 73 12m\n",                   "f.txt:2: bad number '12m'"},
        {"at 0\nset 73 1\nset 73 2\n",           "f.txt:3: 73 is set twice in this keyframe (also on line 2)"},
        {"at 0\nnamed radalt_adi\n",             "f.txt:2: usage: named NAME VALUE"},
        {"at 0\nnamed radalt_adi x\n",           "f.txt:2: bad number 'x'"},
        {"at 0\nfail 20 maybe\n",                "f.txt:2: fail takes on or off, not 'maybe'"},
        {"at 0\nfail 20\n",                      "f.txt:2: usage: fail KEY on|off"},
        {"at 0\nclick select1 1.5 2\n",          "f.txt:2: bad pixel coordinate '1.5'"},
        {"at 0\nclick select1 3 y\n",            "f.txt:2: bad number 'y'"},
        {"at 0\nclick select1 1\n",              "f.txt:2: usage: click GAUGE X Y [EVENT]"},
        {"at 0\nclick select1 1 2 right left\n", "f.txt:2: usage: click GAUGE X Y [EVENT]"},
        {"at 0\nclick select1 1 2 rihgt\n",      "f.txt:2: unknown mouse event 'rihgt'; did you mean 'right'?"},
        {"at 0\nclick select1 1 2 3\n",          "f.txt:2: unknown mouse event '3'"},
        {"at 0\nclick \"\" 1 2\n",               "f.txt:2: click names no gauge"},
        {"at 0\nclick \"Delta NG 1 2\n",         "f.txt:2: unterminated quote"},
        {"at 0\njump 1\n",                       "f.txt:2: unknown command 'jump'"},
        {"jump 1\nat 0\n",                       "f.txt:1: unknown command 'jump'"},
        {"",                                     "f.txt: no keyframe (at SECONDS)"},
        {"# nothing but words\n\n",              "f.txt: no keyframe (at SECONDS)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(flight_refusal(c.text), c.error);
    }
}

TEST(flight_script, values_are_any_number_that_a_probe_takes_and_times_are_finite)
{
    // Values given to set and named may be nan or infinite, but a keyframe's time may not, since
    // times must be put in order and frames counted up to the last one.
    const Flight f = flight_from("at 0\nset 73 nan\nset 80 -inf\nnamed radalt_adi inf\nat 1e3\nset 73 1e308\n");
    ASSERT_EQ(f.tracks.size(), 2u);
    // NaN is not equal even to itself, so it takes isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(f.tracks[0].keys[0].value));
    EXPECT_EQ(f.tracks[0].keys[1].value, 1e308);
    EXPECT_EQ(f.tracks[1].keys[0].value, -HUGE_VAL);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].value, HUGE_VAL); // the host refuses it for a named variable, as a probe's line
    EXPECT_EQ(flight_refusal("at nan\n"), "f.txt:1: not a finite number 'nan'");
    // 1e999 is beyond the largest double, about 1.8e308, so it is refused as not finite although
    // it is spelled as a plain number.
    EXPECT_EQ(flight_refusal("at 0\nat 1e999\n"), "f.txt:2: not a finite number '1e999'");
}

TEST(flight_script, same_variable_in_two_keyframes_of_one_time_is_a_jump)
{
    // Setting a variable twice under one at line is refused, but a second at line with the same
    // time opens a new keyframe. Equal times are allowed; only an earlier one is an error.
    EXPECT_EQ(flight_from("at 1\nset 10 0\nat 1\nset 10 1\n").tracks[0].keys.size(), 2u);
}

TEST(flight_script, step_marks_only_its_own_key)
{
    // The step mark belongs to the key that is arrived at: adi_power holds 1 until 5 s and drops
    // to 0 there. The key at 6 s is plain, so the value slides from 0 back to 1 in between.
    const Flight f = flight_from("at 0\nset adi_power 1\nat 5\nset adi_power 0 step\nat 6\nset adi_power 1\n");
    ASSERT_EQ(f.tracks.size(), 1u);
    ASSERT_EQ(f.tracks[0].keys.size(), 3u);
    EXPECT_FALSE(f.tracks[0].keys[0].step);
    EXPECT_TRUE(f.tracks[0].keys[1].step);
    EXPECT_EQ(f.tracks[0].keys[1].value, 0.0);
    EXPECT_FALSE(f.tracks[0].keys[2].step);
}

// Builds a track without the parser. Each key is {time, value, line} with an optional fourth step
// mark, and keys are listed in time order, as the parser demands of keyframes.
FlightTrack track(std::vector<FlightKey> keys, bool steps)
{
    FlightTrack t;
    t.variable = "v";
    t.keys     = std::move(keys);
    t.steps    = steps;
    return t;
}

TEST(flight_interpolation, values_between_and_around_keyframes)
{
    struct Case {
        const char*           what;
        FlightTrack           track;
        double                t;
        // Empty means that the script does not touch the variable yet, which is different from
        // setting it to 0.
        std::optional<double> value;
    };
    // Rises by 5 a second: at 3 s a quarter of the 4 s has passed, so the value is 10 + 20 × 0.25
    // = 15.
    const FlightTrack ramp      = track({{2, 10, 1}, {6, 30, 2}}, false);
    // Each segment has its own slope. At 7 s, three quarters into the second, it is 100 - 200 ×
    // 0.75 = -50.
    const FlightTrack vee       = track({{0, 0, 1}, {4, 100, 2}, {8, -100, 3}}, false);
    // The two keys at 5 s enclose a segment of no length. At 5 s the value has to come from the
    // later key, not from a division by that zero length.
    const FlightTrack jump      = track({{0, 0, 1}, {5, 0, 2}, {5, 1, 3}, {10, 1, 4}}, false);
    // With steps on, no key is moved towards: the value stays 8 right up to 8 s, where plain keys
    // would have brought it close to 2.
    const FlightTrack flags     = track({{0, 0, 1}, {4, 8, 2}, {8, 2, 3}}, true);
    // Angles get no special treatment: halfway from 350 to 10 is 180, not 0 through north.
    const FlightTrack heading   = track({{0, 350, 1}, {10, 10, 2}}, false);
    const FlightTrack once      = track({{3, 7, 1}}, false);
    // Only the way to the marked key is held. From 4 s on it slides to the plain key at 8 s, so 6
    // s gives 8 + (2 - 8) × 0.5 = 5.
    const FlightTrack step      = track({{0, 0, 1}, {4, 8, 2, true}, {8, 2, 3}}, false);
    // Thirteen digits before the point: arithmetic in float, with about seven digits, would miss
    // the expected value by far.
    const FlightTrack longitude = track({{0, 6724124443643.0, 1}, {10, 6724124443643.0 + 1e9, 2}}, false);
    // clang-format off
    const Case cases[] = {
        {"untouched before the first key",    ramp,      0.0,   std::nullopt},
        {"untouched just before it",          ramp,      1.999, std::nullopt},
        {"first key",                         ramp,      2.0,   10.0},
        {"a quarter of the way",              ramp,      3.0,   15.0},
        {"three quarters",                    ramp,      5.0,   25.0},
        {"last key",                          ramp,      6.0,   30.0},
        {"held after the last key",           ramp,      100.0, 30.0},
        {"first segment",                     vee,       2.0,   50.0},
        {"second segment midway",             vee,       6.0,   0.0},
        {"second segment",                    vee,       7.0,   -50.0},
        {"middle key",                        vee,       4.0,   100.0},
        {"before a jump",                     jump,      4.99,  0.0},
        {"at a jump the later key counts",    jump,      5.0,   1.0},
        {"after a jump",                      jump,      7.5,   1.0},
        {"integer: first value",              flags,     3.99,  0.0},
        {"integer: changes at its key",       flags,     4.0,   8.0},
        {"integer: holds between keys",       flags,     7.99,  8.0},
        {"integer: last value",               flags,     9.0,   2.0},
        {"step: holds the value before it",   step,      3.99,  0.0},
        {"step: jumps at its key",            step,      4.0,   8.0},
        {"step: slides on to a plain key",    step,      6.0,   5.0},
        {"heading runs the plain way",        heading,   5.0,   180.0},
        {"one key: untouched before",         once,      2.0,   std::nullopt},
        {"one key: from then on",             once,      3.0,   7.0},
        {"one key: long after",               once,      50.0,  7.0},
        {"large values keep their digits",    longitude, 5.0,   6724124443643.0 + 5e8},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> v = track_value(c.track, c.t);
        // Both must be set or both empty; otherwise the comparison below would read an empty
        // optional.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
    }
}

TEST(flight_interpolation, between_two_finite_keys_every_value_is_finite_and_between_them)
{
    // Keys 0 s and 4 s apart: the values at 0, 1, 2, 3 and 3.999 s.
    struct Case {
        const char* what;
        double      from, to;
        double      at[5];
    };
    // From -big to big the difference of the keys is itself infinite, so blending by from + (to -
    // from) × fraction would overflow although each value between them is finite.
    const double big  = std::numeric_limits<double>::max();
    // Half of the smallest positive double cannot be stored and rounds to 0 or to tiny.
    // EXPECT_DOUBLE_EQ allows four units in the last place, so either rounding passes.
    const double tiny = std::numeric_limits<double>::denorm_min();
    // clang-format off
    const Case cases[] = {
        {"plain",                     0.0,    100.0,   {0.0, 25.0, 50.0, 75.0, 99.975}},
        {"from 1e308 to -1e308",      1e308,  -1e308,  {1e308, 5e307, 0.0, -5e307, -9.995e307}},
        {"across the whole range",    -big,   big,     {-big, -big / 2, 0.0, big / 2, big * 0.99950000000000006}},
        {"at the top of the range",   big,    big,     {big, big, big, big, big}},
        {"near the top, rising",      big / 2, big,    {big / 2, big * 0.625, big * 0.75, big * 0.875, big * 0.99987500000000001}},
        {"the smallest numbers",      tiny,   -tiny,   {tiny, tiny, 0.0, -tiny, -tiny}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FlightTrack t        = track({{0, c.from, 1}, {4, c.to, 2}}, false);
        // 3.999 s is a fraction of 0.99975, close enough to the second key to show rounding that
        // runs past it.
        const double      times[5] = {0.0, 1.0, 2.0, 3.0, 3.999};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(times[i]);
            const std::optional<double> v = track_value(t, times[i]);
            ASSERT_TRUE(v.has_value());
            ASSERT_TRUE(std::isfinite(*v)) << *v;
            // These two bounds have no tolerance, unlike the comparison after them: even the last
            // bit may not carry a value beyond its keys.
            EXPECT_GE(*v, std::min(c.from, c.to));
            EXPECT_LE(*v, std::max(c.from, c.to));
            EXPECT_DOUBLE_EQ(*v, c.at[i]);
        }
    }
}

// Blending would spoil such values: any part of the way to infinity is already infinite, and
// infinity minus infinity is NaN. So the first key's value holds until the second key's time.
TEST(flight_interpolation, a_key_that_is_not_a_finite_number_is_stepped_to_not_moved_towards)
{
    const double inf = HUGE_VAL, nan = std::nan("");
    struct Case {
        const char* what;
        double      from, to;
        double      at_2, at_4; // halfway, and at the second key
    };
    // clang-format off
    const Case cases[] = {
        {"to infinity",          0.0,  inf,  0.0,  inf},
        {"from minus infinity",  -inf, 8.0,  -inf, 8.0},
        {"across the infinities", -inf, inf, -inf, inf},
        {"to nan",               3.0,  nan,  3.0,  nan},
        {"from nan",             nan,  8.0,  nan,  8.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FlightTrack t = track({{0, c.from, 1}, {4, c.to, 2}}, false);
        for (const auto& [time, expected] : {std::pair{2.0, c.at_2}, std::pair{4.0, c.at_4}}) {
            SCOPED_TRACE(time);
            const std::optional<double> v = track_value(t, time);
            ASSERT_TRUE(v.has_value());
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(*v)) << *v;
            } else {
                EXPECT_EQ(*v, expected);
            }
        }
    }
}

TEST(flight_interpolation, key_in_effect_names_the_line_of_the_value)
{
    // The line numbers 11 to 14 differ from the keys' indexes, so returning an index by mistake
    // would show.
    const FlightTrack jump = track({{0, 0, 11}, {5, 0, 12}, {5, 1, 13}, {10, 1, 14}}, false);
    // Before the first key no key is in effect and the result is null, matching track_value's
    // empty result. The calls after it may follow the pointer because their times are at or after
    // the first key.
    EXPECT_EQ(track_key_at(jump, -1.0), nullptr);
    EXPECT_EQ(track_key_at(jump, 0.0)->line, 11);
    EXPECT_EQ(track_key_at(jump, 4.9)->line, 11);
    // Of two keys at one time the later is named, the same choice that track_value makes for the
    // value.
    EXPECT_EQ(track_key_at(jump, 5.0)->line, 13);
    EXPECT_EQ(track_key_at(jump, 99.0)->line, 14);
}

// The count is the end time in frames, rounded up, plus one for the frame at 0: 0.3 s at 4 fps is
// 1.2, so 2 + 1 = 3. Rounding up must forgive floating-point noise, or 0.28 s at 25 fps would get
// a ninth frame.
TEST(flight_frames, frames_reach_the_last_keyframe)
{
    struct Case {
        double end;
        int    fps;
        double frames;
    };
    // clang-format off
    const Case cases[] = {
        {0.0, 4, 1},     // a single frame at 0
        {60.0, 4, 241},  // 0, 0.25, ..., 60
        {0.25, 4, 2},
        {0.3, 4, 3},     // 0, 0.25, 0.5: the last frame is the first after the end
        {1.0, 1, 2},
        {0.28, 25, 8},   // 0.28 * 25 comes out a hair above 7; frame 7 is 0.28 all the same
        {59.5, 30, 1786},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.end) + " s at " + std::to_string(c.fps));
        EXPECT_EQ(frame_count(c.end, c.fps), c.frames);
    }
    EXPECT_DOUBLE_EQ(frame_time(0, 4), 0.0);
    EXPECT_DOUBLE_EQ(frame_time(10, 4), 2.5);
    // Exact on purpose: 7 divided by 25 rounds to the same double as the literal 0.28, while
    // adding up or multiplying a rounded 0.04 need not.
    EXPECT_EQ(frame_time(7, 25), 0.28);
}

// passes_by gives a count, not the number of the last pass. Passes start at 0 s, so at 18 a second
// a frame at 0.25 s is 4.5 passes in and shows passes 0 to 4, five of them. Before 0 s there are
// none.
TEST(flight_frames, a_frame_shows_every_pass_at_or_before_its_time)
{
    struct Case {
        double    t;
        int       rate;
        long long passes;
    };
    // clang-format off
    const Case cases[] = {
        {0.0,          18, 1},   // pass 0 at 0 s
        {0.25,         18, 5},   // 0 to 4: pass 5 is at 0.2778 s
        {1.0,          18, 19},
        {0.25,         4,  2},   // a pass that falls on the frame counts
        {0.2499999999, 4,  2},   // within a nanosecond of it too
        {0.2499,       4,  1},
        {0.1 * 7,      10, 8},   // 0.7000000000000001 s meets pass 7
        {1.0 / 60,     18, 1},   // frames between passes show the one before
        {-1.0,         18, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " s at " + std::to_string(c.rate));
        EXPECT_EQ(passes_by(c.t, c.rate), c.passes);
    }
    EXPECT_DOUBLE_EQ(pass_time(9, 18), 0.5);
}

TEST(flight_frames, events_fall_due_once_in_order)
{
    // Six events, numbered 0 to 5: two at 0 s, one at 0.7 s, two at 2.5 s and one at 7 s.
    const Flight f = flight_from(
        "at 0\nfail 20 on\nfail 3 on\n"
        "at 0.7\nnamed radalt_adi 100\n"
        "at 2.5\nclick attdir 1 1\nnamed radalt_adi 200\n"
        "at 7\nfail 20 off\n");
    // next is the first event not yet taken and end is one past the last that is due, so the
    // events from next up to end - 1 fall due at t. When end equals next there are none. Passing
    // end as the following next is what keeps an event from firing twice.
    struct Case {
        std::size_t next;
        double      t;
        std::size_t end;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0.0, 2},              // both events of the first keyframe
        {2, 0.6, 2},              // none due yet
        {2, frame_time(7, 10), 3},
        {3, 2.25, 3},
        {3, 2.5, 5},
        {5, 6.99, 5},
        {5, 100.0, 6},
        {6, 200.0, 6},            // nothing twice
        {0, 100.0, 6},            // a late first frame takes them all, in order
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.next) + " at " + std::to_string(c.t));
        EXPECT_EQ(due_events_end(f, c.next, c.t), c.end);
    }
}

// With no line to point at, the message holds the path, what failed and the system's own reason.
TEST(flight_script, missing_file_is_named)
{
    Flight      flight;
    std::string error;
    EXPECT_FALSE(load_flight("/nonexistent/flight.txt", flight, error));
    EXPECT_EQ(error, "/nonexistent/flight.txt: cannot open the flight script: No such file or directory");
}

} // namespace
} // namespace panelhost
