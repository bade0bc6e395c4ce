// flight.cpp - the flight script parser and the keyframe interpolation.
#include "panelhost/flight.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "panelhost/text_file.h"

namespace panelhost {
namespace {

// A frame is due for an event at most this much before the event's time, so
// that a time written in decimals meets the frame computed for it.
constexpr double time_tolerance = 1e-9;

// Splits a line into words; a word in double quotes may hold spaces, `#`
// outside quotes ends the line.
bool split_words(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Quotes open a word only at its start, so an empty pair gives an empty word and text right
    // after a closing quote starts a new word. Words already pushed stay in the vector when an
    // unclosed quote fails the line.
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote";
                return false;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '#') ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// A finite decimal number in strtod syntax, nothing after it.
bool parse_number(const std::string& text, double& out) {
    // strtod skips leading spaces, which a quoted word can hold, so they are refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The finite check turns away inf and nan, which strtod accepts, and values that overflow to
    // infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A base 10 int with an optional sign. from_chars takes no leading plus, so it is skipped first; a
// value outside int's range fails through ec, and trailing characters fail the ptr test.
bool parse_whole(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end)) return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// The stream's default format drops trailing zeros, so 12.5 reads "12.5" where std::to_string
// would give "12.500000".
std::string format_seconds(double t) {
    std::ostringstream s;
    s << t;
    return s.str();
}

// Reads the script line by line in one pass, carrying the current keyframe's time from each `at`
// to the commands below it. It keeps references to the caller's file name, flight and error, so
// these must outlive it. The first error stops the parse.
class Parser {
public:
    Parser(const std::string& file_name, Flight& out, std::string& error)
        : file_(file_name), out_(out), error_(error) {}

    bool run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            // Counted before blank and comment lines are skipped, so messages match the line
            // numbers of the script.
            ++line_;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            std::vector<std::string> words;
            std::string message;
            if (!split_words(raw, words, message)) return fail(message);
            if (words.empty()) continue;
            if (!command(words)) return false;
        }
        if (!have_keyframe_) {
            error_ = file_ + ": no keyframe (at SECONDS)";
            return false;
        }
        // The flight ends at its last keyframe, even one that has no commands under it.
        out_.end_time = time_;
        return true;
    }

private:
    bool fail(const std::string& message) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + message;
        return false;
    }

    bool command(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        if (verb == "at") return at(w);
        if (verb != "set" && verb != "named" && verb != "fail" && verb != "click")
            return fail("unknown command \"" + verb + "\"");
        // Checked before dispatch, so the handlers below can rely on time_ coming from a keyframe.
        if (!have_keyframe_) return fail(verb + " before the first keyframe (at SECONDS)");
        if (verb == "set") return set(w);
        if (verb == "named") return named(w);
        if (verb == "fail") return failure(w);
        return click(w);
    }

    bool at(const std::vector<std::string>& w) {
        double t = 0.0;
        if (w.size() != 2 || !parse_number(w[1], t)) return fail("at needs a time in seconds");
        if (t < 0.0) return fail("keyframe time " + w[1] + " is before 0");
        // Equal times pass. This keeps each track's keys and the event list in ascending time,
        // which track_key_at and due_events_end rely on.
        if (have_keyframe_ && t < time_)
            return fail("keyframe at " + w[1] + " comes before the previous one at " + format_seconds(time_));
        have_keyframe_ = true;
        time_ = t;
        // Clearing this for a repeated time too lets a variable jump: `at 5`, `set A 1`, `at 5`,
        // `set A 2` gives two keys at 5.
        set_here_.clear();
        return true;
    }

    bool set(const std::vector<std::string>& w) {
        double v = 0.0;
        if (w.size() != 3) return fail("set needs TOKEN_OR_NAME VALUE");
        if (!parse_number(w[2], v)) return fail("value is not a number: \"" + w[2] + "\"");
        const auto twice = set_here_.find(w[1]);
        if (twice != set_here_.end())
            return fail(w[1] + " is set twice in this keyframe (also on line " + std::to_string(twice->second) + ")");
        set_here_[w[1]] = line_;
        auto track = std::find_if(out_.tracks.begin(), out_.tracks.end(),
                                  [&](const FlightTrack& tr) { return tr.variable == w[1]; });
        if (track == out_.tracks.end()) {
            out_.tracks.push_back(FlightTrack{w[1], {}, false});
            // push_back may reallocate the vector and invalidate the iterator, so it is taken
            // anew.
            track = out_.tracks.end() - 1;
        }
        track->keys.push_back(FlightKey{time_, v, line_});
        return true;
    }

    FlightEvent event(FlightEventKind kind) const {
        FlightEvent e;
        e.kind = kind;
        e.time = time_;
        e.line = line_;
        return e;
    }

    bool named(const std::vector<std::string>& w) {
        FlightEvent e = event(FlightEventKind::named);
        if (w.size() != 3) return fail("named needs NAME VALUE");
        if (!parse_number(w[2], e.value)) return fail("value is not a number: \"" + w[2] + "\"");
        e.name = w[1];
        // Reached only after all checks pass, so a rejected line adds no event.
        out_.events.push_back(std::move(e));
        return true;
    }

    bool failure(const std::vector<std::string>& w) {
        FlightEvent e = event(FlightEventKind::fail);
        if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("fail needs KEY on|off");
        e.name = w[1];
        e.active = w[2] == "on";
        out_.events.push_back(std::move(e));
        return true;
    }

    bool click(const std::vector<std::string>& w) {
        FlightEvent e = event(FlightEventKind::click);
        if (w.size() != 4) return fail("click needs GAUGE X Y");
        // Only a quoted empty word can get here.
        if (w[1].empty()) return fail("click names no gauge");
        if (!parse_whole(w[2], e.x) || !parse_whole(w[3], e.y))
            return fail("click position must be whole window pixels, got \"" + w[2] + " " + w[3] + "\"");
        e.name = w[1];
        out_.events.push_back(std::move(e));
        return true;
    }

    const std::string& file_;
    Flight& out_;
    std::string& error_;
    int line_ = 0;
    bool have_keyframe_ = false;
    double time_ = 0.0;
    std::map<std::string, int> set_here_; // variables set in the current keyframe -> line
};

} // namespace

bool parse_flight(const std::string& text, const std::string& file_name, Flight& out, std::string& error) {
    // Drops whatever the caller's flight held. After a failure it contains the part parsed before
    // the bad line.
    out = Flight{};
    return Parser(file_name, out, error).run(text);
}

bool load_flight(const std::string& path, Flight& out, std::string& error) {
    std::string text;
    // A failed read returns before the parser resets the flight, so out keeps its earlier
    // contents.
    if (!read_text_file(path, "flight script", text, error)) return false;
    return parse_flight(text, path, out, error);
}

// Binary search, so the keys must be in ascending time. With keys at 0, 5, 5 and 10 and t = 5,
// upper_bound stops at 10 and the second 5 is returned. The pointer goes into the track's own
// vector and is valid only while that is unchanged.
const FlightKey* track_key_at(const FlightTrack& track, double t) {
    // The last key at or before t: later keys of the same time win.
    const auto after = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                        [](double time, const FlightKey& k) { return time < k.time; });
    if (after == track.keys.begin()) return nullptr;
    return &*(after - 1);
}

std::optional<double> track_value(const FlightTrack& track, double t) {
    // Linear between keys, held at the last key, untouched before the first.
    const FlightKey* k = track_key_at(track, t);
    // Covers a track without keys as well as a time before the first one.
    if (k == nullptr) return std::nullopt;
    const FlightKey* next = k + 1;
    if (track.steps || next == track.keys.data() + track.keys.size()) return k->value;
    // The divisor is above zero, even with keys of equal time, because next lies after t and k
    // does not. Keys (0 s, 10) and (4 s, 30) at t = 1 give 10 + 20 * 1 / 4 = 15.
    return k->value + (next->value - k->value) * (t - k->time) / (next->time - k->time);
}

// Computed afresh from the frame number, so rounding errors don't add up over a long flight; fps
// must not be 0.
double frame_time(long long frame, int fps) { return static_cast<double>(frame) / fps; }

// Frame 0 counts too, and the last frame falls at or after end_time within the tolerance: 2 s at
// 30 fps gives 61 frames, 0 to 60. The small subtraction stops a product just above a whole number
// from adding a frame.
double frame_count(double end_time, int fps) { return std::ceil(end_time * fps - time_tolerance * fps) + 1.0; }

// The events from next up to the returned index are due at t; passing that index back in for the
// next frame delivers each event once. The scan stops at the first event that is not due, so it
// needs them in time order.
std::size_t due_events_end(const Flight& flight, std::size_t next, double t) {
    while (next < flight.events.size() && flight.events[next].time <= t + time_tolerance) ++next;
    return next;
}

} // namespace panelhost
