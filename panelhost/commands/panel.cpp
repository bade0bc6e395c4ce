// panel.cpp - the panel configuration parser.
#include "panelhost/commands/panel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "panelhost/core/text_file.h"

namespace panelhost {
namespace {

// The casts to unsigned char matter because isspace is undefined for negative values, which bytes
// above 0x7F can be. Text of nothing but spaces leaves b equal to e and gives an empty string.
std::string trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Used for section names and keys only, so "[Window00]" and "[WINDOW00]" match alike while values
// keep their case.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives one field more than there are separators and keeps empty ones: "1,,2" yields "1", "" and
// "2", and an empty string yields one empty field. Callers rely on this to count fields and to
// reject a stray comma.
std::vector<std::string> split_fields(const std::string& s, char sep) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        fields.push_back(trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

// A whole decimal number, optionally signed, nothing else around it.
bool parse_whole(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a minus sign but not a plus, so the plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end)) return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // Both tests are needed: ec catches numbers too large for long long, and ptr catches trailing
    // text such as "12px". In the latter case `out` has already been written, so callers parse
    // into locals and store them only on success.
    return ec == std::errc() && ptr == end;
}

// The line without its comment: "//" or ";" to the end.
std::string strip_comment(const std::string& line) {
    std::size_t cut = line.find("//");
    // npos is the largest size_t, so min picks the earlier marker, or the only one present, and
    // stays npos when there is neither.
    cut = std::min(cut, line.find(';'));
    return cut == std::string::npos ? line : line.substr(0, cut);
}

// The NN of "windowNN" (already lower case), or -1 if the name is not a
// window section. -2: "window" and digits, but beyond 99.
int window_index(const std::string& section) {
    const std::string prefix = "window";
    if (section.size() <= prefix.size() || section.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = section.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    // Counts digits rather than testing the value, so "window007" is refused as well. With two
    // digits at most, stoi cannot overflow; "window7" and "window07" both give 7.
    if (digits.size() > 2) return -2;
    return std::stoi(digits);
}

// The NN of "gaugeNN", or -1.
int gauge_number(const std::string& key) {
    const std::string prefix = "gauge";
    // Up to four digits count, so numbers run from 0 to 9999. A longer key is simply not a gauge
    // key, and key_line then passes over it like other unknown keys.
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 4 || key.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = key.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(digits);
}

// Reads the file line by line, gathering one window at a time in window_ and moving it to the
// result when the next section header or the end of the text closes it. The first failure ends the
// parse.
class Parser : LineParser {
public:
    Parser(const std::string& file_name, PanelConfig& out, std::string& error)
        : LineParser(file_name, error), out_(out) {}

    bool run(const std::string& text) {
        const bool read = each_line(text, [this](const std::string& raw) {
            // The comment goes first and the spaces after, so "size_mm=640,480 ; main" becomes
            // "size_mm=640,480", and a line holding only a comment becomes empty and is accepted.
            const std::string content = trim(strip_comment(raw));
            return content.empty() || (content.front() == '[' ? section_line(content) : key_line(content));
        });
        // No header follows the last window, so it has to be closed here or it would be lost.
        if (!read || !close_window()) return false;
        if (out_.windows.empty()) return fail_file("no [WindowNN] section");
        // Windows come out by index, whatever their order in the file. Indices are unique, since
        // section_line refuses repeats, so an unstable sort is enough.
        std::sort(out_.windows.begin(), out_.windows.end(),
                  [](const PanelWindow& a, const PanelWindow& b) { return a.index < b.index; });
        return true;
    }

private:
    bool section_line(const std::string& content) {
        if (content.back() != ']') return fail("section header without closing ']'");
        // Must come before window_ is reset below. It also clears in_window_, so when this section
        // turns out to be one the host skips, key_line ignores its contents.
        if (!close_window()) return false;
        const std::string name = trim(content.substr(1, content.size() - 2));
        const int index = window_index(lower(name));
        in_section_ = true;
        if (index == -2) return fail("window number of [" + name + "] must be 00 to 99");
        if (index < 0) return true; // a section this host does not use
        // The lookup is by index, not by name, so [Window1] and [Window01] clash. This map lasts
        // for the whole file, while gauge_lines_ is emptied for each window.
        const auto seen = window_lines_.find(index);
        if (seen != window_lines_.end())
            return fail("[" + name + "] is given twice (also on line " + std::to_string(seen->second) + ")");
        window_lines_[index] = line();
        window_ = PanelWindow{};
        window_.index = index;
        window_.line = line();
        in_window_ = true;
        window_name_ = name;
        gauge_lines_.clear();
        return true;
    }

    // Does nothing when no window is open, so it can be called at every header and once at the
    // end.
    bool close_window() {
        if (!in_window_) return true;
        in_window_ = false;
        // size_line accepts only sides of 1 or more, so a width of 0 means that no size_mm line
        // was read. The error points at the section header, because there is no offending line to
        // name.
        if (window_.width == 0) return fail_at(window_.line, "[" + window_name_ + "] has no size_mm");
        // The gauge number, not the place in the file, sets the order: gauge02 comes before
        // gauge10 even when written after it.
        std::stable_sort(window_.gauges.begin(), window_.gauges.end(),
                         [](const PanelGauge& a, const PanelGauge& b) { return a.number < b.number; });
        out_.windows.push_back(std::move(window_));
        return true;
    }

    // Handles one KEY=VALUE line of the open window. Only the first '=' splits it, so a value may
    // contain more. Apart from gauge lines, a repeated key overrides the earlier one.
    bool key_line(const std::string& content) {
        if (!in_section_) return fail("line outside a section: \"" + content + "\"");
        if (!in_window_) return true; // contents of a skipped section
        const std::size_t eq = content.find('=');
        if (eq == std::string::npos) return fail("expected KEY=VALUE, got \"" + content + "\"");
        const std::string key = lower(trim(content.substr(0, eq)));
        const std::string value = trim(content.substr(eq + 1));
        const int number = gauge_number(key);
        // Gauge keys are tested first because they form a family of names; the fixed keys are then
        // compared whole.
        if (number >= 0) return gauge_line(number, key, value);
        if (key == "size_mm") return size_line(value);
        if (key == "position") return position_line(value);
        if (key == "background_color") return color_line(value);
        if (key == "visible") return visible_line(value);
        if (key == "ident") {
            window_.ident = value;
            return true;
        }
        return true; // file=, window_size_ratio= and the like: not used by this host
    }

    bool size_line(const std::string& value) {
        const std::vector<std::string> f = split_fields(value, ',');
        long long w = 0;
        long long h = 0;
        if (f.size() != 2 || !parse_whole(f[0], w) || !parse_whole(f[1], h))
            return fail("size_mm needs W,H as whole numbers, got \"" + value + "\"");
        // The range is checked while the values are still long long, so that a huge number is
        // reported rather than cut short by the casts to int.
        if (w < 1 || h < 1 || w > max_panel_side || h > max_panel_side)
            return fail("size_mm must be 1 to " + std::to_string(max_panel_side) + " on each side, got \"" + value +
                        "\"");
        window_.width = static_cast<int>(w);
        window_.height = static_cast<int>(h);
        return true;
    }

    bool position_line(const std::string& value) {
        long long p = 0;
        if (!parse_whole(value, p) || p < 0 || p > 8) return fail("position must be 0 to 8, got \"" + value + "\"");
        window_.position = static_cast<int>(p);
        return true;
    }

    bool color_line(const std::string& value) {
        const std::vector<std::string> f = split_fields(value, ',');
        long long c[3] = {0, 0, 0};
        bool ok = f.size() == 3;
        // With a field count other than 3 the loop never starts, so f is not read past its end.
        // The window's colour is set only after all three parts pass, never in part.
        for (std::size_t i = 0; ok && i < 3; ++i) ok = parse_whole(f[i], c[i]) && c[i] >= 0 && c[i] <= 255;
        if (!ok) return fail("background_color needs R,G,B, each 0 to 255, got \"" + value + "\"");
        for (int i = 0; i < 3; ++i) window_.background[i] = static_cast<uint8_t>(c[i]);
        return true;
    }

    bool visible_line(const std::string& value) {
        if (value != "0" && value != "1") return fail("visible must be 0 or 1, got \"" + value + "\"");
        window_.visible = value == "1";
        return true;
    }

    // Shared by position and size fields; `low` tells them apart. `out` is written only on
    // success, and a failure has already been reported when this returns false.
    bool coordinate(const std::string& text, const char* what, long long low, int& out) {
        long long v = 0;
        if (!parse_whole(text, v)) return fail(std::string(what) + " is not a whole number: \"" + text + "\"");
        // Only sizes pass a positive `low`, so a width of 0 is told it "must be positive", while
        // an x that is too far left falls through to the message that gives the range.
        if (v < low && low > 0) return fail(std::string(what) + " must be positive, got " + text);
        if (v < low || v > max_panel_side)
            return fail(std::string(what) + " must be " + std::to_string(low) + " to " +
                        std::to_string(max_panel_side) + ", got " + text);
        out = static_cast<int>(v);
        return true;
    }

    // Builds the gauge in a local and adds it to the window only once every field has passed.
    // "gauge00=m!g, 10, 20, 100" gives x 10, y 20 and width 100, and leaves the height at
    // PanelGauge's default.
    bool gauge_line(int number, const std::string& key, const std::string& value) {
        const auto seen = gauge_lines_.find(number);
        if (seen != gauge_lines_.end())
            return fail(key + " is given twice (also on line " + std::to_string(seen->second) + ")");
        const std::vector<std::string> f = split_fields(value, ',');
        // A trailing comma counts as a further empty field: "m!g, 1, 2," has four, and the empty
        // width is then refused as not being a whole number.
        if (f.size() < 3 || f.size() > 5)
            return fail("gauge line needs module!gauge, x, y[, w[, h]], got \"" + value + "\"");
        const std::size_t bang = f[0].find('!');
        if (bang == std::string::npos) return fail("expected module!gauge, got \"" + f[0] + "\"");
        PanelGauge g;
        g.number = number;
        g.line = line();
        g.module = trim(f[0].substr(0, bang));
        g.gauge = trim(f[0].substr(bang + 1));
        if (!is_plain_module_name(g.module))
            return fail("module name \"" + g.module + "\" is not a plain file name in the gauges folder");
        if (g.gauge.empty()) return fail("gauge name after '!' is empty");
        // Negative positions are allowed, so a gauge may start left of or above its window.
        if (!coordinate(f[1], "x", -max_panel_side, g.x) || !coordinate(f[2], "y", -max_panel_side, g.y)) return false;
        if (f.size() > 3 && !coordinate(f[3], "width", 1, g.width)) return false;
        if (f.size() > 4 && !coordinate(f[4], "height", 1, g.height)) return false;
        // Duplicates are found by number, so gauge1 and gauge01 in one window clash, while two
        // windows may each have a gauge00.
        gauge_lines_[number] = line();
        window_.gauges.push_back(std::move(g));
        return true;
    }

    PanelConfig& out_;
    bool in_section_ = false;
    bool in_window_ = false;
    PanelWindow window_;
    std::string window_name_;
    std::map<int, int> window_lines_; // window index -> header line
    std::map<int, int> gauge_lines_;  // gauge number -> line, in the current window
};

} // namespace

// Refuses ".." anywhere, even inside a longer name such as "a..b", and both kinds of slash, so the
// name cannot lead to another folder.
bool is_plain_module_name(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        // The cast keeps bytes from 0x80 up out of the control character test, so names with
        // accented letters pass.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The result is cleared first, so nothing remains from an earlier parse. After a failure it may
// hold the windows closed before the bad line, so use it only when this returns true.
bool parse_panel(const std::string& text, const std::string& file_name, PanelConfig& out, std::string& error) {
    out = PanelConfig{};
    return Parser(file_name, out, error).run(text);
}

// When the file cannot be read, `out` is left as it was. The path also serves as the file name in
// parse errors.
bool load_panel(const std::string& path, PanelConfig& out, std::string& error) {
    std::string text;
    if (!read_text_file(path, "panel configuration", text, error)) return false;
    return parse_panel(text, path, out, error);
}

} // namespace panelhost
