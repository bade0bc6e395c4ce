// panel.cpp - the panel configuration reader: the file's sections and keys
// first, then the windows made from them.
#include "panelhost/panel/panel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <map>

#include "panelhost/core/text_file.h"

namespace panelhost {
namespace {

// Reads panel text into a PanelConfig in two passes. The lines are first gathered into sections of
// keys; then the sections are sorted by kind and number, and unbroken runs of numbers become
// windows and virtual cockpits. A bad line, key or value becomes a warning and reading goes on;
// parsing fails only when no window results. The lookup maps point into the stored sections, so
// nothing may be added to those once the second pass has begun.
constexpr int max_window_number = 99;
constexpr int first_vcockpit    = 1;
constexpr int max_gauge_number  = 9999;

// The result always has at least one field: empty text gives one empty field, "a,,b" gives three
// and "a," gives two. gauge_line relies on this when it looks at the first field before it checks
// the count.
std::vector<std::string> split_fields(const std::string& s, char sep)
{
    std::vector<std::string> fields;
    std::size_t              start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        fields.push_back(trimmed(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

// A whole decimal number, optionally signed, nothing else around it.
bool parse_whole(const std::string& text, long long& out)
{
    const char* begin = text.data();
    const char* end   = text.data() + text.size();
    // from_chars takes a leading minus but no plus, so the plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || (*begin == '-' && begin + 1 == end)) return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // Both tests are needed: "12px" stops at the p without an error code, while a number too large
    // for long long reaches the end but sets one.
    return ec == std::errc() && ptr == end;
}

// Whole numbers low to high, one per field, exactly `count` of them.
bool parse_numbers(const std::string& value, std::size_t count, long long low, long long high, long long* out)
{
    // `out` must have room for `count` numbers. It may be partly written when the result is false:
    // "5,x" leaves 5 in the first place.
    const std::vector<std::string> f = split_fields(value, ',');
    if (f.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!parse_whole(f[i], out[i]) || out[i] < low || out[i] > high) return false;
    }
    return true;
}

// The line without its comment.
std::string strip_comment(const std::string& line) { return line.substr(0, panel_comment_start(line)); }

// The number of PREFIXNN (lower case), written as the simulator writes it
// (at least two digits, no extra leading zero), or -1. Any other text after
// the prefix: -2.
int numbered(const std::string& name, const std::string& prefix, int high)
{
    // The bare prefix counts as no match, so "gauge" alone gives -1, and past this line there is
    // at least one character to judge.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    // Six digits at most keep the number within what std::stoi can return, so it cannot throw
    // here.
    const bool        all_digits =
        digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!all_digits) return -2;
    const int n = std::stoi(digits);
    // Writing the number back and comparing settles the spelling: "07" gives 7, while "7" and
    // "007" both come back as "07" and give -2. Each number therefore has one accepted form.
    return n <= high && two_digits(n) == digits ? n : -2;
}

// ---- the file as sections of keys ----------------------------------------------------

struct Entry {
    std::string key;     // lower case
    std::string written; // as the file writes it
    std::string value;
    int         line = 0;
};

struct Section {
    // clang-format off
    std::string name;    // as written, without the brackets
    // clang-format on
    int                line = 0;
    std::vector<Entry> entries; // the first of each key only
};

enum class SectionKind { window, vcockpit, window_titles, views, color, default_view, fltsim, unknown };

struct SectionName {
    SectionKind kind = SectionKind::unknown;
    // clang-format off
    int index = -1;       // window and virtual cockpit number; -2: misnumbered
    // clang-format on
};

SectionName classify(const std::string& lower_name)
{
    static const struct {
        const char* name;
        SectionKind kind;
    } plain[] = {
        // section            kind
        {"window titles", SectionKind::window_titles}, {"views", SectionKind::views},   {"color", SectionKind::color},
        {"default view", SectionKind::default_view},   {"fltsim", SectionKind::fltsim},
    };
    // The fixed names come first because "window titles" also begins with "window": numbered would
    // answer -2 for it, and it would be taken for a misnumbered window.
    for (const auto& p : plain) {
        if (lower_name == p.name) return {p.kind, -1};
    }
    const int window = numbered(lower_name, "window", max_window_number);
    // A -2 is passed on too, so that [Window5] is reported as a wrongly numbered window and not as
    // an unknown section.
    if (window != -1) return {SectionKind::window, window};
    const int vcockpit = numbered(lower_name, "vcockpit", max_window_number);
    // numbered accepts "vcockpit00" as 0, but virtual cockpits start at 1, so 0 is turned into the
    // misnumbered mark.
    if (vcockpit != -1) return {SectionKind::vcockpit, vcockpit < first_vcockpit ? -2 : vcockpit};
    return {};
}

// The directions of [Views] keys: VIEW_<direction>_WINDOWS and _DIR.
bool is_view_key(const std::string& key)
{
    // clang-format off
    static const char* const directions[] = {
        "forward",    "forward_right",    "right",    "rear_right",    "rear",    "rear_left",    "left",
        "forward_left", "down",
        "forward_up", "forward_right_up", "right_up", "rear_right_up", "rear_up", "rear_left_up", "left_up",
        "forward_left_up", "up",
    };
    // clang-format on
    for (const char* d : directions) {
        for (const char* suffix : {"_windows", "_dir"}) {
            // Compares with names such as "view_rear_left_dir"; the key must already be lower
            // case, as Entry::key is.
            if (key == std::string("view_") + d + suffix) return true;
        }
    }
    return false;
}

// What a key of a window section does.
enum class WindowKey { size, pixels, bitmap, colour, position, visible, ident, accepted };

// Finds what a lower-case key does; `out` is left alone when the key is unknown. Keys marked
// accepted are known, so they raise no warning, but their values are not used.
bool window_key(const std::string& key, WindowKey& out)
{
    static const struct {
        const char* key;
        WindowKey   does;
    } keys[] = {
        // key                 does
        {"size_mm", WindowKey::size},
        {"pixel_size", WindowKey::pixels},
        {"file", WindowKey::bitmap},
        {"background_color", WindowKey::colour},
        {"position", WindowKey::position},
        {"visible", WindowKey::visible},
        {"ident", WindowKey::ident},
        {"window_pos", WindowKey::accepted}, // where the window stands on the screen
        {"window_size", WindowKey::accepted},
        {"window_size_ratio", WindowKey::accepted},
        {"zorder", WindowKey::accepted},
        {"nomenu", WindowKey::accepted},
        {"type", WindowKey::accepted},
        {"render_3d_window", WindowKey::accepted},
        {"child_3d", WindowKey::accepted},
        {"texture", WindowKey::accepted}, // the virtual cockpit's texture name
    };
    for (const auto& k : keys) {
        if (key == k.key) {
            out = k.does;
            return true;
        }
    }
    // The number follows the same spelling rule as windows and gauges, so "file_5" is an unknown
    // key.
    if (numbered(key, "file_", max_panel_side) >= 0) { // file_1024 and the other resolutions
        out = WindowKey::bitmap;
        return true;
    }
    return false;
}

// Serves one text only: sections, titles and warnings pile up in its members and are not cleared
// between runs. It keeps references to the caller's file name and config, which must outlive it.
class Reader : LineParser {
public:
    Reader(const std::string& file_name, PanelConfig& out, std::string& error)
        : LineParser(file_name, error), file_(file_name), out_(out)
    {}

    bool run(const std::string& text)
    {
        // A byte order mark before the first section is not part of it.
        const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        // Each line answers true whatever it holds, because its faults go to warn. The comment is
        // cut before trimming, so a line with nothing but a comment becomes empty and is passed
        // over.
        each_line(text.substr(start), [this](const std::string& raw) {
            read_line(trimmed(strip_comment(raw)));
            return true;
        });
        for (const Section& s : sections_) {
            const SectionName n = classify(lower_case(s.name));
            switch (n.kind) {
            case SectionKind::window:
            case SectionKind::vcockpit: {
                const bool vc = n.kind == SectionKind::vcockpit;
                // [Window5], [Window100] and [Vcockpit00] end here with -2. An index that passes
                // belongs to a single section, since read_line refuses a repeated name and each
                // number has one spelling; nothing in the maps is overwritten.
                if (n.index < 0) {
                    warn(s.line, "[" + s.name + "] is not " +
                                     (vc ? "a virtual cockpit: they are [Vcockpit01] to [Vcockpit99]"
                                         : "a window: windows are [Window00] to [Window99]") +
                                     "; not read");
                } else {
                    (vc ? vcockpits_ : windows_)[n.index] = &s;
                }
                break;
            }
            case SectionKind::window_titles: read_titles(s); break;
            case SectionKind::views: check_keys(s, is_view_key); break;
            case SectionKind::color:
                check_keys(s, [](const std::string& k) { return k == "day" || k == "night" || k == "luminous"; });
                break;
            case SectionKind::default_view:
                check_keys(s,
                           [](const std::string& k) { return k == "x" || k == "y" || k == "size_x" || k == "size_y"; });
                break;
            case SectionKind::fltsim: read_fltsim(s); break;
            case SectionKind::unknown: warn(s.line, "unknown section [" + s.name + "]; not read"); break;
            }
        }
        // Windows are made only after all sections have been sorted, so [Window Titles] may stand
        // after the windows it names. Virtual cockpits follow, which puts them behind the ordinary
        // windows in the config.
        make_windows();
        make_vcockpits();
        std::stable_sort(warnings_.begin(), warnings_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, message] : warnings_)
            out_.warnings.push_back(file_ + ":" + std::to_string(line) + ": " + message);
        // The warnings are already in the config at this point, so a caller can show them along
        // with the failure.
        if (out_.windows.empty())
            return fail_file("no window to draw (windows start at [Window00], virtual cockpits at [Vcockpit01])");
        return true;
    }

private:
    void warn(int line, const std::string& message) { warnings_.emplace_back(line, message); }

    // ---- sections and keys --------------------------------------------------------

    void read_line(const std::string& content)
    {
        if (content.empty()) return;
        if (content.front() == '[') {
            // The previous section is closed before the header is judged, so that the lines under
            // a refused header cannot end up in it.
            section_ = nullptr;
            if (content.back() != ']') {
                warn(line(), "section header without closing ']'; the lines up to the next section are not read");
                skipping_ = true;
                return;
            }
            // Text that begins with '[' and ends with ']' has at least two characters, so the
            // length cannot wrap below zero.
            const std::string name = trimmed(content.substr(1, content.size() - 2));
            const auto        seen = section_lines_.find(lower_case(name));
            // Names are compared in lower case, so [WINDOW00] repeats [Window00]. The later
            // section is dropped whole, not merged into the first.
            if (seen != section_lines_.end()) {
                warn(line(), "[" + name + "] is given again (first on line " + std::to_string(seen->second) +
                                 "); this one is not read");
                skipping_ = true;
                return;
            }
            section_lines_[lower_case(name)] = line();
            sections_.push_back(Section{name, line(), {}});
            section_  = &sections_.back();
            skipping_ = false;
            return;
        }
        // The refused header has already had its warning; its lines are dropped without one each.
        if (skipping_) return;
        // Only lines before the first header get here, since a header either opens a section or
        // sets skipping_.
        if (section_ == nullptr) {
            warn(line(), "line outside a section: \"" + content + "\"; not read");
            return;
        }
        // The first '=' divides the line, so a value may hold more of them: in
        // "gauge00=M!G,0,0,,,k=v" the parameter k=v stays whole.
        const std::size_t eq = content.find('=');
        if (eq == std::string::npos) {
            warn(line(), "expected KEY=VALUE, got \"" + content + "\"; not read");
            return;
        }
        Entry e{lower_case(trimmed(content.substr(0, eq))), trimmed(content.substr(0, eq)),
                trimmed(content.substr(eq + 1)), line()};
        // The first entry of a key wins. Later code counts on this when it stores entries by gauge
        // or title number without looking for an earlier one.
        for (const Entry& first : section_->entries) {
            if (first.key == e.key) {
                warn(line(), e.written + " is given again in [" + section_->name + "] (first on line " +
                                 std::to_string(first.line) + "); this one is not read");
                return;
            }
        }
        section_->entries.push_back(std::move(e));
    }

    // For sections whose values are not used: the keys are only compared with the known ones, in
    // lower case, so that a misspelt key is reported.
    template <typename Known>
    void check_keys(const Section& s, Known known)
    {
        for (const Entry& e : s.entries) {
            if (!known(e.key)) warn(e.line, "unknown key \"" + e.written + "\" in [" + s.name + "]; not read");
        }
    }

    void read_titles(const Section& s)
    {
        // Set even for an empty section, and that matters: with titles present but none for window
        // 0, make_windows makes no ordinary window at all.
        has_titles_ = true;
        for (const Entry& e : s.entries) {
            const int n = numbered(e.key, "window", max_window_number);
            // Covers both a key that is no window at all (-1) and one that is misnumbered (-2).
            if (n < 0) {
                warn(e.line, "unknown key \"" + e.written + "\" in [" + s.name + "]; not read");
            } else {
                titles_[n] = &e;
            }
        }
    }

    // Every key here ends in a warning. A file with nothing but an alias therefore fails in run,
    // for want of a window.
    void read_fltsim(const Section& s)
    {
        for (const Entry& e : s.entries) {
            if (e.key == "alias") {
                warn(e.line, "alias=" + e.value + " makes this panel another folder's; it is not followed");
            } else {
                warn(e.line, "unknown key \"" + e.written + "\" in [" + s.name + "]; not read");
            }
        }
    }

    // ---- windows ------------------------------------------------------------------

    void make_windows()
    {
        int stop = 0; // the first window number not made
        if (has_titles_) {
            // With titles, their numbers decide how far the run goes, and a missing section only
            // warns. Titles 00, 01 and 02 with sections 00, 02 and 03 make windows 0 and 2, warn
            // about 01, and leave `stop` at 3, so that section 03 is reported below.
            while (titles_.count(stop) != 0) {
                const auto section = windows_.find(stop);
                if (section == windows_.end()) {
                    warn(titles_[stop]->line, "[Window Titles] names " + titles_[stop]->written +
                                                  ", but there is no [Window" + two_digits(stop) + "]");
                } else {
                    make_window(PanelWindowKind::window, stop, *section->second, titles_[stop]->value);
                }
                ++stop;
            }
        } else {
            // Without titles the sections themselves must be unbroken: 00, 01 and 03 make windows
            // 0 and 1, and `stop` stays at 2.
            while (windows_.count(stop) != 0) {
                make_window(PanelWindowKind::window, stop, *windows_[stop], "");
                ++stop;
            }
        }
        for (const auto& [index, section] : windows_) {
            // Numbers below `stop` were dealt with above; the rest lie beyond the gap and are
            // reported, not made.
            if (index < stop) continue;
            warn(section->line,
                 "[" + section->name + "] is not made: " +
                     (has_titles_ ? "[Window Titles] stops before Window" + two_digits(stop)
                                  : "the windows stop at [Window" + two_digits(stop) + "], which is missing"));
        }
    }

    void make_vcockpits()
    {
        // The same rule as for untitled windows, but counted from 1; [Window Titles] has no say
        // here.
        int stop = first_vcockpit;
        while (vcockpits_.count(stop) != 0) {
            make_window(PanelWindowKind::vcockpit, stop, *vcockpits_[stop], "");
            ++stop;
        }
        for (const auto& [index, section] : vcockpits_) {
            if (index < stop) continue;
            warn(section->line, "[" + section->name + "] is not made: the virtual cockpits stop at [Vcockpit" +
                                    two_digits(stop) + "], which is missing");
        }
    }

    void make_window(PanelWindowKind kind, int index, const Section& s, const std::string& title)
    {
        PanelWindow w;
        w.kind  = kind;
        w.index = index;
        w.title = title;
        w.line  = s.line;
        // Gauge lines may stand in any order in the section; the map sorts them, so w.gauges runs
        // by gauge number.
        std::map<int, const Entry*> gauges;
        for (const Entry& e : s.entries) {
            // -1 means that the key is not a numbered gauge and may be one of the window's own
            // keys; -2 means a gauge with a wrong number, such as gauge5 or gauge005.
            const int number = numbered(e.key, "gauge", max_gauge_number);
            if (number >= 0) {
                gauges[number] = &e;
                continue;
            }
            if (number == -2) {
                warn(e.line, e.written + " is not read: gauges are numbered gauge00, gauge01, ... up to gauge" +
                                 std::to_string(max_gauge_number));
                continue;
            }
            WindowKey does = WindowKey::accepted;
            if (!window_key(e.key, does)) {
                warn(e.line, "unknown key \"" + e.written + "\" in [" + s.name + "]; not read");
                continue;
            }
            window_value(w, does, e);
        }
        int stop = 0;
        // The run goes by which numbers are present, not by whether their lines are good. With
        // gauge00, a faulty gauge01 and gauge02, both 00 and 02 are added, so a gauge's place in
        // w.gauges can differ from its number. With 01 absent, 02 is not reached.
        for (; gauges.count(stop) != 0; ++stop) gauge_line(w, *gauges[stop]);
        for (const auto& [number, e] : gauges) {
            if (number < stop) continue;
            warn(e->line, e->written + " is not shown: the gauges of [" + s.name + "] stop at gauge" +
                              two_digits(stop) + ", which is missing");
        }
        out_.windows.push_back(std::move(w));
    }

    // Stores one key's value in the window. A value that does not fit is warned about and leaves
    // the window's field as it was.
    void window_value(PanelWindow& w, WindowKey does, const Entry& e)
    {
        const std::string got  = ", got \"" + e.value + "\"; not used";
        // Three places suit the longest value, R,G,B; parse_numbers is never asked for more here.
        long long         n[3] = {0, 0, 0};
        switch (does) {
        case WindowKey::size:
            // A lone width is tried first. "300,200" fails that on its field count and goes on to
            // the pair, while "300" sets the width and leaves the height untouched.
            if (parse_numbers(e.value, 1, 1, max_panel_side, n)) {
                w.size_mm_width = static_cast<int>(n[0]);
            } else if (parse_numbers(e.value, 2, 1, max_panel_side, n)) {
                w.size_mm_width  = static_cast<int>(n[0]);
                w.size_mm_height = static_cast<int>(n[1]);
            } else {
                warn(e.line, "size_mm needs W or W,H, whole numbers 1 to " + std::to_string(max_panel_side) + got);
                return;
            }
            // Reached only with an accepted size; both refusals leave size_line alone.
            w.size_line = e.line;
            break;
        case WindowKey::pixels:
            if (!parse_numbers(e.value, 2, 1, max_panel_side, n)) {
                warn(e.line, "pixel_size needs W,H, whole numbers 1 to " + std::to_string(max_panel_side) + got);
                return;
            }
            w.pixel_width  = static_cast<int>(n[0]);
            w.pixel_height = static_cast<int>(n[1]);
            break;
        // Bitmaps add up instead of replacing one another: `file` is stored with 0 and file_1024
        // with 1024, in the order of their lines.
        case WindowKey::bitmap:
            if (e.value.empty()) {
                warn(e.line, e.written + " names no file; not used");
                return;
            }
            // clang-format off
            w.files.push_back(PanelBitmapFile{e.key == "file" ? 0 : numbered(e.key, "file_", max_panel_side), e.value,
                                              e.line});
            // clang-format on
            break;
        case WindowKey::colour:
            if (!parse_numbers(e.value, 3, 0, 255, n)) {
                warn(e.line, "background_color needs R,G,B, each 0 to 255" + got);
                return;
            }
            // All three parts have passed their range by now, so a bad blue cannot leave a
            // half-changed colour, and each fits a byte.
            for (int i = 0; i < 3; ++i) w.background[i] = static_cast<uint8_t>(n[i]);
            break;
        case WindowKey::position:
            if (!parse_numbers(e.value, 1, 0, 8, n)) {
                warn(e.line, "position must be 0 to 8" + got);
                return;
            }
            w.position = static_cast<int>(n[0]);
            break;
        case WindowKey::visible:
            // Compared as text, so "01" and "+1" are refused here, although position would take
            // them as 1.
            if (e.value != "0" && e.value != "1") {
                warn(e.line, "visible must be 0 or 1" + got);
                return;
            }
            w.visible = e.value == "1";
            break;
        case WindowKey::ident: w.ident = e.value; break;
        case WindowKey::accepted: break;
        }
    }

    // One field of a gauge line; false with the reason.
    static bool coordinate(const std::string& text, const char* what, long long low, int& out, std::string& why)
    {
        long long v = 0;
        // A number too large for long long is refused here as well, with this same message.
        if (!parse_whole(text, v)) {
            why = std::string(what) + " is not a whole number: \"" + text + "\"";
            return false;
        }
        // Only width and height have a `low` above 0, so a 0 there gets this plainer message; x
        // and y may be negative and fall to the range test below.
        if (v < low && low > 0) {
            why = std::string(what) + " must be positive, got " + text;
            return false;
        }
        if (v < low || v > max_panel_side) {
            why = std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(max_panel_side) +
                  ", got " + text;
            return false;
        }
        // The only place where `out` is written, so a refused field keeps the value the gauge
        // started with.
        out = static_cast<int>(v);
        return true;
    }

    // Turns one gauge line into a PanelGauge, or into a warning with the first reason found. The
    // gauge is built aside and moved into the window only when all its fields are good.
    void gauge_line(PanelWindow& w, const Entry& e)
    {
        const std::vector<std::string> f = split_fields(e.value, ',');
        PanelGauge                     g;
        g.line   = e.line;
        g.number = numbered(e.key, "gauge", max_gauge_number);
        std::string       why;
        const std::size_t bang = f[0].find('!');
        if (f.size() < 3) {
            why = "a gauge line needs module!gauge, x, y[, w[, h]], got \"" + e.value + "\"";
        } else if (bang == std::string::npos) {
            why = "expected module!gauge, got \"" + f[0] + "\"";
        } else {
            // The first '!' divides the name and blanks around it go: "Mod ! Alt" gives "Mod" and
            // "Alt". Any later '!' stays in the gauge's name.
            g.module = trimmed(f[0].substr(0, bang));
            g.gauge  = trimmed(f[0].substr(bang + 1));
            // An empty width or height is one not given.
            const bool ok = coordinate(f[1], "x", -max_panel_side, g.x, why) &&
                            coordinate(f[2], "y", -max_panel_side, g.y, why) &&
                            (f.size() < 4 || f[3].empty() || coordinate(f[3], "width", 1, g.width, why)) &&
                            (f.size() < 5 || f[4].empty() || coordinate(f[4], "height", 1, g.height, why));
            if (ok) {
                // Everything from the sixth field on is one parameter text that split_fields took
                // apart, so its commas are put back. "M!G, 10, 20, , , a , b" yields "a,b"; the
                // blanks around each comma are lost.
                for (std::size_t i = 5; i < f.size(); ++i) g.parameters += (i > 5 ? "," : "") + f[i];
                w.gauges.push_back(std::move(g));
                return;
            }
        }
        // `why` holds a single reason, because the chain of tests stops at the first field that
        // fails.
        warn(e.line, e.written + ": " + why + "; the gauge is not shown");
    }

    const std::string&                       file_;
    PanelConfig&                             out_;
    std::vector<std::pair<int, std::string>> warnings_;             // by line
    // The addresses kept in titles_, windows_ and vcockpits_ are taken after the last line has
    // been read, when neither the sections nor their entries grow any more.
    std::deque<Section>                      sections_;             // in file order; entries point into it
    std::map<std::string, int>               section_lines_;        // lower-case name -> header line
    // Null before the first header and under a refused one.
    Section*                                 section_    = nullptr; // the section the lines go to
    bool                                     skipping_   = false;   // in a section that is not read
    bool                                     has_titles_ = false;
    std::map<int, const Entry*>              titles_;
    std::map<int, const Section*>            windows_, vcockpits_;
};

} // namespace

// Blank or empty text gives an empty string, as the two ends meet. The cast to unsigned char is
// needed because std::isspace is undefined for negative values, which bytes from 0x80 up have
// where char is signed.
std::string trimmed(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Pads to two digits but never cuts: 7 gives "07" and 123 gives "123". numbered checks spellings
// against this, so a change of format would also change which sections and gauge keys are read.
std::string two_digits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string lower_case(std::string name)
{
    // Works byte by byte, with the same cast to unsigned char that trimmed needs.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// find gives npos, the largest value, where a mark is absent, so min picks the earlier mark:
// "file=a.bmp ; x // y" gives 11, the semicolon. With neither mark the result is npos, and
// strip_comment keeps the whole line.
std::size_t panel_comment_start(const std::string& line) { return std::min(line.find("//"), line.find(';')); }

bool is_accepted_window_key(const std::string& key)
{
    WindowKey does = WindowKey::accepted;
    // The lookup's own result must be tested first: for an unknown key `does` still holds its
    // starting value, which is accepted.
    return window_key(lower_case(key), does) && does == WindowKey::accepted;
}

// Gives the name in the form that the reader takes between brackets, such as Window00 or
// Vcockpit01.
std::string window_section(const PanelWindow& window)
{
    return (window.kind == PanelWindowKind::vcockpit ? "Vcockpit" : "Window") + two_digits(window.index);
}

bool is_plain_module_name(const std::string& name)
{
    // Any ".." refuses the name, even inside one such as "a..b".
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        // Both kinds of slash are refused on every platform, and so are control characters.
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters; with it, UTF-8 names pass.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool parse_panel(const std::string& text, const std::string& file_name, PanelConfig& out, std::string& error)
{
    // Emptied first, so that nothing of an earlier panel mixes with this one.
    out = PanelConfig{};
    return Reader(file_name, out, error).run(text);
}

bool load_panel(const std::string& path, PanelConfig& out, std::string& error)
{
    std::string text;
    // When the file cannot be read, `out` keeps what it held, since it is emptied only in
    // parse_panel.
    if (!read_text_file(path, "panel configuration", text, error)) return false;
    return parse_panel(text, path, out, error);
}

} // namespace panelhost
