// flight.cpp - the flight script parser, on the script grammar that probe
// scripts use too, and the keyframe interpolation.
#include "panelhost/panel/flight.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>

#include "panelhost/core/mouse.h"
#include "panelhost/core/script.h"
#include "panelhost/core/text_file.h"

namespace panelhost {
namespace {

// A frame is due for an event at most this much before the event's time, so
// that a time written in decimals meets the frame computed for it.
constexpr double time_tolerance = 1e-9;

constexpr char step_word[] = "step"; // set NAME VALUE step: the variable jumps at the key

// clang-format off
const ScriptCommand commands[] = {
    {"at",    2, "at SECONDS"},
    {"set",   3, "set TOKEN_OR_NAME VALUE [step]"},
    {"named", 3, "named NAME VALUE"},
    {"fail",  3, "fail KEY on|off"},
    {"click", 4, "click GAUGE X Y [EVENT]"},
    {nullptr, 0, nullptr},
};
// clang-format on

std::string format_seconds(double t)
{
    std::ostringstream s;
    s << t;
    return s.str();
}

class Parser : LineParser {
public:
    // Reads the whole script and says every mistake in it.
    Parser(const std::string& file_name, Flight& out, std::string& error)
        : LineParser(file_name, error, true), out_(out)
    {}

    bool run(const std::string& text)
    {
        const bool read = each_line(text, [this](const std::string& raw) {
            std::vector<std::string> words;
            std::string              message;
            if (!split_words(raw, words, message)) return fail(message);
            // A trailing `step` marks the key, it is not one of the line's words.
            const bool step = words.size() == 4 && words[0] == "set" && words[3] == step_word;
            if (step) words.pop_back();
            uint32_t mouse = 0; // so does a click's mouse event
            if (!take_click_event(words, mouse, message)) return fail(message);
            return words.empty() || command(words, step, mouse);
        });
        if (!read) return false;
        if (!have_keyframe_) return fail_file("no keyframe (at SECONDS)");
        out_.end_time = time_;
        return true;
    }

private:
    bool command(const std::vector<std::string>& w, bool step, uint32_t mouse)
    {
        std::string          message;
        const ScriptCommand* command = match_command(commands, w, message);
        if (command == nullptr) return fail(message);
        const std::string verb = command->name;
        if (verb == "at") return at(w);
        if (!have_keyframe_) return fail(verb + " before the first keyframe (at SECONDS)");
        if (verb == "set") return set(w, step);
        if (verb == "named") return event(FlightEventKind::named, w);
        if (verb == "fail") return event(FlightEventKind::fail, w);
        return event(FlightEventKind::click, w, mouse);
    }

    bool at(const std::vector<std::string>& w)
    {
        // A keyframe that is refused still starts one, so that its lines
        // are read and not each refused as coming before the first.
        const bool first = !have_keyframe_;
        have_keyframe_   = true;
        double      t    = 0.0;
        std::string message;
        if (!read_finite(w[1], t, message)) return fail(message);
        if (t < 0.0) return fail("keyframe time " + w[1] + " is before 0");
        if (!first && t < time_)
            return fail("keyframe at " + w[1] + " comes before the previous one at " + format_seconds(time_));
        time_ = t;
        set_here_.clear();
        return true;
    }

    bool set(const std::vector<std::string>& w, bool step)
    {
        double      v = 0.0;
        std::string message;
        if (!read_number(w[2], v, message)) return fail(message);
        const auto twice = set_here_.find(w[1]);
        if (twice != set_here_.end())
            return fail(w[1] + " is set twice in this keyframe (also on line " + std::to_string(twice->second) + ")");
        set_here_[w[1]] = line();
        auto track      = std::find_if(out_.tracks.begin(), out_.tracks.end(),
                                       [&](const FlightTrack& tr) { return tr.variable == w[1]; });
        if (track == out_.tracks.end()) {
            out_.tracks.push_back(FlightTrack{w[1], {}, false});
            track = out_.tracks.end() - 1;
        }
        track->keys.push_back(FlightKey{time_, v, line(), step});
        return true;
    }

    // A line that happens once, at this keyframe's time.
    bool event(FlightEventKind kind, const std::vector<std::string>& w, uint32_t mouse = 0)
    {
        FlightEvent e;
        e.mouse = mouse;
        e.kind  = kind;
        e.time  = time_;
        e.line  = line();
        e.name  = w[1];
        std::string message;
        bool        ok = true;
        switch (kind) {
        case FlightEventKind::named: ok = read_number(w[2], e.value, message); break;
        case FlightEventKind::fail: ok = read_on_off(w[2], e.active, message); break;
        case FlightEventKind::click:
            if (w[1].empty()) message = "click names no gauge";
            ok = !w[1].empty() && read_pixel(w[2], e.x, message) && read_pixel(w[3], e.y, message);
            break;
        }
        if (!ok) return fail(message);
        out_.events.push_back(std::move(e));
        return true;
    }

    Flight&                    out_;
    bool                       have_keyframe_ = false;
    double                     time_          = 0.0;
    std::map<std::string, int> set_here_; // variables set in the current keyframe -> line
};

} // namespace

bool parse_flight(const std::string& text, const std::string& file_name, Flight& out, std::string& error)
{
    out = Flight{};
    return Parser(file_name, out, error).run(text);
}

bool load_flight(const std::string& path, Flight& out, std::string& error)
{
    std::string text;
    if (path == standard_input_name) {
        // As a probe script is read: the lines of standard input, named "stdin".
        std::ostringstream in;
        in << std::cin.rdbuf();
        if (std::cin.bad()) {
            error = "stdin: cannot read the flight script";
            return false;
        }
        return parse_flight(in.str(), flight_script_name(path), out, error);
    }
    if (!read_text_file(path, "flight script", text, error)) return false;
    return parse_flight(text, path, out, error);
}

const FlightKey* track_key_at(const FlightTrack& track, double t)
{
    // The last key at or before t: later keys of the same time win.
    const auto after = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                        [](double time, const FlightKey& k) { return time < k.time; });
    if (after == track.keys.begin()) return nullptr;
    return &*(after - 1);
}

std::optional<double> track_value(const FlightTrack& track, double t)
{
    // Linear between two finite keys and never beyond them; a segment with
    // an end that is no finite number, or that ends in a step, holds its
    // first value. Held at the last key, untouched before the first.
    const FlightKey* k = track_key_at(track, t);
    if (k == nullptr) return std::nullopt;
    const FlightKey* next = k + 1;
    if (track.steps || next == track.keys.data() + track.keys.size() || next->step) return k->value;
    if (!std::isfinite(k->value) || !std::isfinite(next->value)) return k->value;
    // The next key lies after t, so the fraction is in [0, 1). lerp takes
    // the two values apart rather than their difference, which can overflow
    // (1e308 to -1e308).
    const double fraction = (t - k->time) / (next->time - k->time);
    const double v        = std::lerp(k->value, next->value, fraction);
    return std::clamp(v, std::min(k->value, next->value), std::max(k->value, next->value));
}

double frame_time(long long frame, int fps) { return static_cast<double>(frame) / fps; }

double pass_time(long long pass, int rate) { return static_cast<double>(pass) / rate; }

long long passes_by(double t, int rate)
{
    if (t < 0.0) return 0;
    return static_cast<long long>(std::floor(t * rate + time_tolerance * rate)) + 1;
}

double frame_count(double end_time, int fps) { return std::ceil(end_time * fps - time_tolerance * fps) + 1.0; }

std::size_t due_events_end(const Flight& flight, std::size_t next, double t)
{
    while (next < flight.events.size() && flight.events[next].time <= t + time_tolerance) ++next;
    return next;
}

} // namespace panelhost
