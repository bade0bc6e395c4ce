// panel_editor.cpp - panel.cfg edited line by line, each edit read back
// through the panel reader, and written back atomically.
#include "panelhost/panel/panel_editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <tuple>

#include "panelhost/core/text_file.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;
using Line   = PanelEditor::Line;

// Holds a configuration in two forms: lines_, the text as written, and panel_, what parse_panel
// reads from it; a line number in panel_ counts from 1, so it stands at lines_[line - 1]. load()
// and read() fill both through take(). An edit checks its arguments, builds the panel it wants in
// a copy of panel_, changes a copy of lines_, and hands both to commit(), which adopts the lines
// only if they parse to that panel. save() first compares the file with the bytes last read or
// written, then has replace_file() write text().
constexpr char utf8_byte_order_mark[] = "\xEF\xBB\xBF";
constexpr int  max_window_position    = 8;
constexpr int  max_temporary_tries    = 100; // temporary names tried before giving up

// The cast is needed because isspace is undefined for negative values, which a plain char can hold
// for bytes from 0x80 up.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// ---- a KEY=VALUE line as written ----------------------------------------------------

// Where the parts of a key line stand: its key (trimmed), the value between
// '=' and the comment (spaces included), and the comment.
struct KeyLine {
    bool        is_key    = false;
    // Offsets into the whole line, each end exclusive. They mean something only when is_key is
    // true.
    std::size_t key_begin = 0, key_end = 0;
    std::size_t value_begin = 0, value_end = 0; // value_end: where the comment starts, or the line's end
};

// Splits at the first '=' that stands before the comment. In "Gauge03 = A!b, 1, 2 // x=y" the key
// is "Gauge03" and the value runs from just after the '=' up to the "//"; the second '=' belongs
// to the comment.
KeyLine key_line(const std::string& text)
{
    KeyLine           k;
    const std::size_t comment = std::min(panel_comment_start(text), text.size());
    const std::size_t eq      = text.find('=');
    if (eq == std::string::npos || eq >= comment) return k;
    k.key_begin = 0;
    while (k.key_begin < eq && is_space(text[k.key_begin])) ++k.key_begin;
    k.key_end = eq;
    while (k.key_end > k.key_begin && is_space(text[k.key_end - 1])) --k.key_end;
    k.value_begin = eq + 1;
    k.value_end   = comment;
    // A header such as "[a=b]" holds a '=' too, but it must not pass for a key, nor may a line
    // with nothing before its '='.
    k.is_key      = k.key_end > k.key_begin && text[k.key_begin] != '[';
    return k;
}

// Empty for a line that is no key line, so a caller can test the result instead of is_key. The key
// is in lower case; compare it with lower-case names only.
std::string key_of(const std::string& text)
{
    const KeyLine k = key_line(text);
    return k.is_key ? lower_case(text.substr(k.key_begin, k.key_end - k.key_begin)) : std::string();
}

// The edits take a section to run until the next line for which this is true. The comment is cut
// off first, so a header that is commented out does not end a section.
bool is_section_header(const std::string& text)
{
    const std::string content = trimmed(text.substr(0, panel_comment_start(text)));
    return !content.empty() && content.front() == '[';
}

// One comma-separated field of a value: the spaces before and after it kept.
struct Field {
    // lead + core + trail is the field exactly as written, which lets an edit change one core and
    // leave the rest of the line as it was.
    std::string lead, core, trail;
};

// Gives at least one field, even for an empty value, so back() may be used on the result. "A!b, 10
// " gives the cores "A!b" and "10", the second with a lead and a trail of one space. A field of
// blanks alone has them all in its lead.
std::vector<Field> fields_of(const std::string& value)
{
    std::vector<Field> fields;
    std::size_t        start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string raw   = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::string core  = trimmed(raw);
        Field             f;
        if (core.empty()) {
            f.lead = raw;
        } else {
            const std::size_t at = raw.find(core);
            f.lead               = raw.substr(0, at);
            f.core               = core;
            f.trail              = raw.substr(at + core.size());
        }
        fields.push_back(std::move(f));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// The inverse of fields_of: joining fields that were not changed gives the value back character
// for character.
std::string joined(const std::vector<Field>& fields)
{
    std::string value;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) value += ',';
        value += fields[i].lead + fields[i].core + fields[i].trail;
    }
    return value;
}

// The line with its value replaced. Spaces that stand before a comment grow
// or shrink, down to one, so that the comment keeps its column.
std::string with_value(const std::string& text, const KeyLine& k, std::string value)
{
    const std::size_t old_size  = k.value_end - k.value_begin;
    const bool        commented = k.value_end < text.size();
    std::size_t       pad       = 0;
    while (pad < value.size() && value[value.size() - 1 - pad] == ' ') ++pad;
    // Setting "size_mm=1024   // x" to 512 passes "512   " here: the old value took 7 characters
    // and the new body takes 3, so 4 spaces follow and the comment stays put. A longer body eats
    // the spaces down to one, then pushes the comment right. A value that touches its comment gets
    // no space added.
    if (commented && pad > 0 && value.size() != old_size) {
        const long long body   = static_cast<long long>(value.size() - pad);
        const long long wanted = std::max(1LL, static_cast<long long>(old_size) - body);
        value.resize(static_cast<std::size_t>(body));
        value.append(static_cast<std::size_t>(wanted), ' ');
    }
    return text.substr(0, k.value_begin) + value + text.substr(k.value_end);
}

// `core` in the spaces that stand around the written value `raw`.
std::string respaced(const std::string& raw, const std::string& core)
{
    const std::string old_core = trimmed(raw);
    // An empty value has only the blanks before its comment, if any; the new text goes ahead of
    // them so that it does not run into the comment.
    if (old_core.empty()) return core + raw;
    const std::size_t at = raw.find(old_core);
    return raw.substr(0, at) + core + raw.substr(at + old_core.size());
}

// The line with the value's fields from `first` on set to `cores`: a field
// past the end is added in the spacing of the line's others; one set to ""
// at the end is dropped. Spaces before a comment stay at the end.
std::string with_fields(const std::string& text, std::size_t first, const std::vector<std::string>& cores)
{
    const KeyLine      k         = key_line(text);
    std::vector<Field> fields    = fields_of(text.substr(k.value_begin, k.value_end - k.value_begin));
    const std::size_t  written   = fields.size();
    // The last field's trailing spaces are the ones before the comment. They belong to the end of
    // the line, not to that field, and move to whichever field is last afterwards.
    const std::string  end_space = fields.back().core.empty() ? std::string() : fields.back().trail;
    // Taken from the second field because it is sure to be followed by a comma when there are more
    // than two; the last field's trail says nothing about the spacing before commas.
    const std::string  inner     = written > 2 ? fields[1].trail : std::string(); // the spaces before a ','
    const std::string  lead      = written > 1 ? fields.back().lead : std::string(" ");
    for (std::size_t i = 0; i < cores.size(); ++i) {
        const std::size_t at = first + i;
        // Adds one field at a time, so the line must already hold at least `first` fields. Callers
        // pass 1 or 3, and the line of a gauge that was read has its name, x and y.
        if (at >= fields.size()) fields.push_back(Field{lead, "", inner});
        fields[at].core = cores[i];
    }
    while (fields.size() > first && fields.back().core.empty()) fields.pop_back();
    // Only a changed number of fields moves the end of the value. Adding a width of 120 to "A!b,
    // 10, 20   // x" takes the three spaces from the 20, which now has a comma after it, and gives
    // them to the 120. with_value then cuts them to one, as the value has outgrown its old room.
    if (fields.size() != written) {
        for (std::size_t i = written - 1; i + 1 < fields.size(); ++i) fields[i].trail = inner;
        fields.back().trail = end_space;
    }
    return with_value(text, k, joined(fields));
}

// The line with its key's number changed: "Gauge03" to "Gauge01".
std::string with_number(const std::string& text, int number)
{
    const KeyLine k      = key_line(text);
    // Walks back over the digits at the end of the key, so its spelling stays and only the number
    // is replaced. The blanks before '=' stay as well.
    std::size_t   digits = k.key_end;
    while (digits > k.key_begin && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    return text.substr(0, digits) + two_digits(number) + text.substr(k.key_end);
}

// The gauge line's value for its place and sizes: "x, y[, w[, h]]" fields.
std::vector<std::string> size_fields(int width, int height)
{
    // Empty cores make with_fields drop the fields from the end of the line, which is how a size
    // is taken back to "not given". With a width alone, only the height is dropped.
    if (width == 0) return {"", ""};
    return {std::to_string(width), height == 0 ? std::string() : std::to_string(height)};
}

// ---- the panel as the edits compare it ----------------------------------------------

auto gauge_fields(const PanelGauge& g)
{
    // Leaves out `line`: an edit that adds or removes a line shifts the ones below it, and that is
    // no change of the panel. The tie holds references, so compare it while the gauge still
    // exists.
    return std::tie(g.number, g.module, g.gauge, g.x, g.y, g.width, g.height, g.parameters);
}

// The four-iterator form of std::equal also compares the lengths, so a gauge too many or too few
// counts as a difference.
bool same_gauges(const std::vector<PanelGauge>& a, const std::vector<PanelGauge>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PanelGauge& x, const PanelGauge& y) { return gauge_fields(x) == gauge_fields(y); });
}

// Sorted because the order in the file does not count here: set_background appends to the expected
// list, while set_key may put the new file= line above the file_N= lines.
std::vector<std::pair<int, std::string>> files_of(const PanelWindow& w)
{
    std::vector<std::pair<int, std::string>> files;
    for (const PanelBitmapFile& f : w.files) files.emplace_back(f.resolution, f.name);
    std::sort(files.begin(), files.end());
    return files;
}

// Everything of the windows that a frame shows or the reader keeps, but not
// where in the file it stands.
bool same_panel(const PanelConfig& a, const PanelConfig& b)
{
    // Fields that the panel folder fills in (width, frame_width, bitmap, ...) are left out, since
    // a fresh parse does not have them. Warnings are not compared either, so an edit may change
    // them. A field added to PanelWindow that the reader fills must be added here, or commit()
    // will not notice an edit that disturbs it.
    auto window_fields = [](const PanelWindow& w) {
        return std::make_tuple(w.kind, w.index, w.title, w.size_mm_width, w.size_mm_height, w.pixel_width,
                               w.pixel_height, w.position, w.visible, w.ident, w.background[0], w.background[1],
                               w.background[2], files_of(w));
    };
    return std::equal(a.windows.begin(), a.windows.end(), b.windows.begin(), b.windows.end(),
                      [&](const PanelWindow& x, const PanelWindow& y) {
                          return window_fields(x) == window_fields(y) && same_gauges(x.gauges, y.gauges);
                      });
}

std::string dominant_end(const std::vector<Line>& lines)
{
    std::size_t crlf = 0, lf = 0;
    for (const Line& l : lines) {
        if (l.end == "\r\n") ++crlf;
        if (l.end == "\n") ++lf;
    }
    return lf > crlf ? "\n" : "\r\n"; // panel.cfg is a Windows file: CR LF where nothing says otherwise
}

// Inserts a line after lines[after] (after: an index) with the line end of
// that line; after the last line without an end, that one takes the file's.
void insert_after(std::vector<Line>& lines, std::size_t after, const std::string& text)
{
    // Copying the end of the line above keeps a file with mixed line ends as it is around the
    // insertion.
    Line line{text, lines[after].end};
    if (line.end.empty()) {
        // The line above was the file's last and had no end. It needs one now, and the new line
        // becomes the last without an end. The call comes before the insertion, so it counts only
        // the lines that were there.
        lines[after].end = dominant_end(lines);
        line.end         = "";
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, std::move(line));
}

// Text that may stand in a value as written: no line break, no comment, no
// other control character; a name also no ',' (the fields' separator).
bool plain_value(const std::string& text, bool in_field)
{
    if (panel_comment_start(text) != std::string::npos) return false;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up out of the first test, so names with letters beyond
        // ASCII pass. Tabs and line breaks are below 0x20 and are refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (in_field && c == ',')) return false;
    }
    return true;
}

// Returns false so that a check can set the message and leave in one statement.
bool refuse(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

bool side_in_range(int side) { return side >= 1 && side <= max_panel_side; }

} // namespace

// ---- reading ---------------------------------------------------------------------------

bool PanelEditor::load(const fs::path& path, std::string& error)
{
    std::string text;
    if (!read_text_file(path.string(), "panel configuration", text, error)) return false;
    std::error_code          ec;
    const std::uintmax_t     size = fs::file_size(path, ec);
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return refuse(error, path.string() + ": cannot read the panel configuration: " + ec.message());
    if (!take(text, path.string(), error)) return false;
    // Set only once take() has succeeded: a load that fails leaves the panel, its path and the
    // record of its file as they were.
    path_      = path;
    disk_size_ = size;
    disk_time_ = time;
    return true;
}

bool PanelEditor::read(const std::string& text, const std::string& file_name, std::string& error)
{
    if (!take(text, file_name, error)) return false;
    // Without a path, save() refuses. This also forgets the file of an earlier load().
    path_.clear();
    return true;
}

bool PanelEditor::revert_to(const std::string& text, std::string& error)
{
    // take() records its text as the bytes on disk, which is wrong here: the file was not touched.
    // With the old bytes put back, save() still compares the file with what was last read or
    // written, and sees that the reverted text differs from it.
    const std::string disk = disk_bytes_;
    if (!take(text, file_name_, error)) return false;
    disk_bytes_ = disk;
    return true;
}

// Parses before it assigns any member, so text that makes no window leaves the editor unchanged.
// The byte order mark is kept apart from the first line, where it would hide a header or key, and
// text() puts it back in front.
bool PanelEditor::take(const std::string& text, const std::string& file_name, std::string& error)
{
    PanelConfig panel;
    if (!parse_panel(text, file_name, panel, error)) return false;
    const bool        bom = text.compare(0, 3, utf8_byte_order_mark) == 0;
    std::vector<Line> lines;
    std::size_t       start = bom ? 3 : 0;
    // Each line keeps its own end, so text() gives back the bytes that were read. A text ending in
    // a line break makes no empty line after it; one without makes a last line whose end is empty.
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        Line              line;
        line.text = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (lf != std::string::npos) {
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
        }
        lines.push_back(std::move(line));
        start = lf == std::string::npos ? text.size() : lf + 1;
    }
    file_name_  = file_name;
    bom_        = bom ? utf8_byte_order_mark : "";
    lines_      = std::move(lines);
    panel_      = std::move(panel);
    disk_bytes_ = text;
    return true;
}

std::string PanelEditor::text() const
{
    std::string text = bom_;
    for (const Line& l : lines_) text += l.text + l.end;
    return text;
}

// ---- editing ---------------------------------------------------------------------------

bool PanelEditor::commit(std::vector<Line> lines, const PanelConfig& expected, std::string& error)
{
    std::string text = bom_;
    for (const Line& l : lines) text += l.text + l.end;
    PanelConfig got;
    // An edit can be right by itself and still change more than it means to. With gauge00 and
    // gauge02 in the file only gauge00 shows; adding gauge01 closes the gap and would bring
    // gauge02 in as well, so the comparison fails and nothing is changed.
    if (!parse_panel(text, file_name_, got, error) || !same_panel(got, expected)) {
        return refuse(error, file_name_ +
                                 ": the edit is not made: the file would then read as another panel than the edit "
                                 "makes (a gauge after a gap in the numbering would show, or a key given twice "
                                 "would count)");
    }
    // Both are replaced together, and panel_ with the panel just parsed, not with `expected`,
    // whose line numbers may be out of date. The next edit finds its lines by those numbers.
    // `expected` may be panel_ itself, as it is no longer used here.
    lines_ = std::move(lines);
    panel_ = std::move(got);
    return true;
}

bool PanelEditor::check_window(std::size_t window, std::string& error) const
{
    if (window < panel_.windows.size()) return true;
    return refuse(error, file_name_ + ": there is no window " + std::to_string(window) + "; the panel has " +
                             std::to_string(panel_.windows.size()));
}

// Takes the gauge as an index into the window's list. Passing this means that the gauge has a line
// in lines_, which the edits then use without a further test.
bool PanelEditor::check_gauge(std::size_t window, std::size_t gauge, std::string& error) const
{
    if (!check_window(window, error)) return false;
    const PanelWindow& w = panel_.windows[window];
    if (gauge < w.gauges.size()) return true;
    return refuse(error, file_name_ + ": [" + window_section(w) + "] has no gauge " + std::to_string(gauge) +
                             "; it has " + std::to_string(w.gauges.size()));
}

namespace {

bool check_place(int x, int y, const std::string& where, std::string& error)
{
    if (x >= -max_panel_side && x <= max_panel_side && y >= -max_panel_side && y <= max_panel_side) return true;
    return refuse(error, where + ": a gauge's x and y are -" + std::to_string(max_panel_side) + " to " +
                             std::to_string(max_panel_side));
}

bool check_sizes(int width, int height, const std::string& where, std::string& error)
{
    // 0,0 and 120,0 and 120,60 pass; 0,60 does not, because a height is the field after the width
    // and cannot stand alone.
    const bool ok = (width == 0 && height == 0) || (side_in_range(width) && (height == 0 || side_in_range(height)));
    if (ok) return true;
    return refuse(error, where + ": a gauge's width and height are 1 to " + std::to_string(max_panel_side) +
                             " (0: not given; a height only with a width)");
}

} // namespace

bool PanelEditor::move_gauge(std::size_t window, std::size_t gauge, int x, int y, std::string& error)
{
    if (!check_gauge(window, gauge, error) || !check_place(x, y, file_name_, error)) return false;
    PanelConfig expected    = panel_;
    PanelGauge& g           = expected.windows[window].gauges[gauge];
    g.x                     = x;
    g.y                     = y;
    std::vector<Line> lines = lines_;
    Line&             line  = lines[static_cast<std::size_t>(g.line) - 1];
    // Field 0 is the name, 1 and 2 are x and y. Sizes, parameters and the comment on the line stay
    // as written.
    line.text               = with_fields(line.text, 1, {std::to_string(x), std::to_string(y)});
    return commit(std::move(lines), expected, error);
}

bool PanelEditor::size_gauge(std::size_t window, std::size_t gauge, int width, int height, std::string& error)
{
    if (!check_gauge(window, gauge, error) || !check_sizes(width, height, file_name_, error)) return false;
    PanelConfig expected    = panel_;
    PanelGauge& g           = expected.windows[window].gauges[gauge];
    g.width                 = width;
    g.height                = height;
    std::vector<Line> lines = lines_;
    Line&             line  = lines[static_cast<std::size_t>(g.line) - 1];
    // Fields 3 and 4 are the width and height. Parameters that follow them are not touched; if
    // clearing a size makes the line read differently from `expected`, commit() refuses it.
    line.text               = with_fields(line.text, 3, size_fields(width, height));
    return commit(std::move(lines), expected, error);
}

bool PanelEditor::add_gauge(std::size_t window, const std::string& module, const std::string& gauge, int x, int y,
                            int width, int height, std::string& error)
{
    if (!check_window(window, error) || !check_place(x, y, file_name_, error) ||
        !check_sizes(width, height, file_name_, error))
        return false;
    const std::string name = trimmed(module) + "!" + trimmed(gauge);
    // A '!' in the module would make the line ambiguous: "a!b" with "c" and "a" with "b!c" both
    // give "a!b!c".
    if (trimmed(module).empty() || trimmed(gauge).empty() || module.find('!') != std::string::npos ||
        !plain_value(name, true))
        return refuse(error, file_name_ + ": \"" + name +
                                 "\" cannot stand in a gauge line: a module and a gauge name, neither empty, without "
                                 "',', \"//\", ';' or control characters, the module without '!'");
    const PanelWindow& w        = panel_.windows[window];
    PanelConfig        expected = panel_;
    PanelGauge         added;
    // The gauges read are numbered from 0 without a gap, so their count is the next free number.
    added.number = static_cast<int>(w.gauges.size());
    added.module = trimmed(module);
    added.gauge  = trimmed(gauge);
    added.x      = x;
    added.y      = y;
    added.width  = width;
    added.height = height;
    expected.windows[window].gauges.push_back(added);

    // Spelled and spaced like the window's last gauge line.
    std::vector<Line> lines = lines_;
    std::string       text  = "gauge00=" + name + ", " + std::to_string(x) + ", " + std::to_string(y);
    std::size_t       after = static_cast<std::size_t>(w.line) - 1; // the header
    if (!w.gauges.empty()) {
        // Looks for the lowest line in the file, not the highest number: the two differ once
        // order_gauges() has renumbered lines where they stand.
        const auto last = std::max_element(w.gauges.begin(), w.gauges.end(),
                                           [](const PanelGauge& a, const PanelGauge& b) { return a.line < b.line; });
        after           = static_cast<std::size_t>(last->line) - 1;
        // A shown gauge's line has at least the name, x and y.
        const std::string& model  = lines[after].text;
        const KeyLine      k      = key_line(model);
        std::vector<Field> fields = fields_of(model.substr(k.value_begin, k.value_end - k.value_begin));
        // Drops the model's sizes and parameters, which are not the new gauge's. Modelled on
        // "gauge01=A!b, 270, 20, 297 // wide", a gauge C!d at 10, 60 becomes "gauge01=C!d, 10, 60"
        // here, then gets its number, and its sizes if it has a width. The comment is not copied.
        fields.resize(3);
        fields[0].core  = name;
        fields[1].core  = std::to_string(x);
        fields[2].core  = std::to_string(y);
        fields[2].trail = fields[1].trail; // not the spaces before the model's comment
        text            = model.substr(0, k.value_begin) + joined(fields);
    } else {
        // With no gauge to follow, the line goes after the section's last key, or right after the
        // header if there is none. Blank and comment lines at the section's end stay below it.
        for (std::size_t i = after + 1; i < lines.size() && !is_section_header(lines[i].text); ++i) {
            if (key_line(lines[i].text).is_key) after = i;
        }
    }
    text = with_number(text, added.number);
    if (width > 0) text = with_fields(text, 3, size_fields(width, height));
    insert_after(lines, after, text);
    return commit(std::move(lines), expected, error);
}

bool PanelEditor::remove_gauge(std::size_t window, std::size_t gauge, std::string& error)
{
    if (!check_gauge(window, gauge, error)) return false;
    PanelConfig              expected = panel_;
    std::vector<PanelGauge>& gauges   = expected.windows[window].gauges;
    const std::size_t        removed  = static_cast<std::size_t>(gauges[gauge].line) - 1;
    gauges.erase(gauges.begin() + static_cast<std::ptrdiff_t>(gauge));
    std::vector<Line> lines = lines_;
    // The gauges behind the removed one move down by one, as a gap in the numbers would hide them.
    // The line numbers still fit because the line itself is erased only after this loop.
    for (std::size_t i = gauge; i < gauges.size(); ++i) {
        gauges[i].number = static_cast<int>(i);
        Line& line       = lines[static_cast<std::size_t>(gauges[i].line) - 1];
        line.text        = with_number(line.text, gauges[i].number);
    }
    // The file's last line keeps having no line end where it had none.
    if (removed + 1 == lines.size() && removed > 0 && lines[removed].end.empty()) lines[removed - 1].end.clear();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(removed));
    return commit(std::move(lines), expected, error);
}

bool PanelEditor::order_gauges(std::size_t window, const std::vector<std::size_t>& order, std::string& error)
{
    if (!check_window(window, error)) return false;
    const std::vector<PanelGauge>& present = panel_.windows[window].gauges;
    std::vector<std::size_t>       sorted  = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted.size() != present.size() || sorted[i] != i)
            return refuse(error, file_name_ + ": a drawing order names each of the window's " +
                                     std::to_string(present.size()) + " gauges once");
    }
    PanelConfig       expected = panel_;
    std::vector<Line> lines    = lines_;
    // order[i] is the present index of the gauge that becomes number i. With {2, 0, 1} the line of
    // gauge02 is renamed gauge00, gauge00 becomes gauge01 and gauge01 becomes gauge02. No line
    // moves; only the numbers in the keys change.
    for (std::size_t i = 0; i < order.size(); ++i) {
        PanelGauge g                       = present[order[i]];
        g.number                           = static_cast<int>(i);
        expected.windows[window].gauges[i] = g;
        if (order[i] == i) continue; // its number stays: the line does not change
        Line& line = lines[static_cast<std::size_t>(g.line) - 1];
        line.text  = with_number(line.text, g.number);
    }
    return commit(std::move(lines), expected, error);
}

// `key` must be in lower case, as key_of() returns it. `expected` is the whole panel as it should
// read afterwards, not just the window.
bool PanelEditor::set_key(std::size_t window, const std::string& key, const std::string& value,
                          const PanelConfig& expected, std::string& error)
{
    const PanelWindow& w           = panel_.windows[window];
    std::vector<Line>  lines       = lines_;
    const std::size_t  header      = static_cast<std::size_t>(w.line) - 1;
    std::size_t        after       = header; // the section's last key that is not a gauge's, before its gauges
    bool               past_gauges = false;
    for (std::size_t i = header + 1; i < lines.size() && !is_section_header(lines[i].text); ++i) {
        const std::string k = key_of(lines[i].text);
        // The first line with the key is the one edited, since the reader counts the first. Its
        // spelling, its spacing and its comment are kept.
        if (k == key) {
            const KeyLine parts = key_line(lines[i].text);
            lines[i].text       = with_value(
                      lines[i].text, parts,
                      respaced(lines[i].text.substr(parts.value_begin, parts.value_end - parts.value_begin), value));
            return commit(std::move(lines), expected, error);
        }
        // From the first gauge line on, `after` stays where it is, so a new key joins the window's
        // settings above the gauges even if other keys follow them. In a section of file=,
        // size_mm=, gauge00= it goes below size_mm=.
        if (k.rfind("gauge", 0) == 0) past_gauges = true;
        if (!k.empty() && !past_gauges) after = i;
    }
    insert_after(lines, after, key + "=" + value);
    return commit(std::move(lines), expected, error);
}

bool PanelEditor::size_window(std::size_t window, int width, int height, std::string& error)
{
    if (!check_window(window, error)) return false;
    if (!side_in_range(width) || (height != 0 && !side_in_range(height)))
        return refuse(error,
                      file_name_ + ": size_mm is W or W,H, whole numbers 1 to " + std::to_string(max_panel_side));
    PanelConfig expected                    = panel_;
    expected.windows[window].size_mm_width  = width;
    expected.windows[window].size_mm_height = height;
    // A height of 0 writes the width alone: 1024 with 0 gives "1024", 512 with 512 gives
    // "512,512". The whole old value is replaced, so a height written before is gone.
    const std::string value                 = std::to_string(width) + (height == 0 ? "" : "," + std::to_string(height));
    return set_key(window, "size_mm", value, expected, error);
}

bool PanelEditor::set_pixel_size(std::size_t window, int width, int height, std::string& error)
{
    if (!check_window(window, error)) return false;
    if (!side_in_range(width) || !side_in_range(height))
        return refuse(error, file_name_ + ": pixel_size is W,H, whole numbers 1 to " + std::to_string(max_panel_side));
    PanelConfig expected                  = panel_;
    expected.windows[window].pixel_width  = width;
    expected.windows[window].pixel_height = height;
    return set_key(window, "pixel_size", std::to_string(width) + "," + std::to_string(height), expected, error);
}

bool PanelEditor::set_window_position(std::size_t window, int position, std::string& error)
{
    if (!check_window(window, error)) return false;
    // The -1 that stands for "not given" is refused: this can set a position but not take the key
    // away.
    if (position < 0 || position > max_window_position)
        return refuse(error, file_name_ + ": position is 0 to " + std::to_string(max_window_position));
    PanelConfig expected              = panel_;
    expected.windows[window].position = position;
    return set_key(window, "position", std::to_string(position), expected, error);
}

bool PanelEditor::set_background(std::size_t window, const std::string& file, std::string& error)
{
    if (!check_window(window, error)) return false;
    const std::string name = trimmed(file);
    if (name.empty() || !plain_value(name, false))
        return refuse(error, file_name_ + ": \"" + file +
                                 "\" cannot stand in file=: a name, without \"//\", ';' or control characters");
    PanelConfig                   expected = panel_;
    std::vector<PanelBitmapFile>& files    = expected.windows[window].files;
    // Only the plain file= entry is changed; bitmaps named by file_N= keep their names. A comma is
    // allowed in the name, because file= is not split into fields here.
    const auto                    plain =
        std::find_if(files.begin(), files.end(), [](const PanelBitmapFile& f) { return f.resolution == 0; });
    if (plain == files.end()) {
        // The line number 0 is a placeholder that same_panel() does not look at; commit() brings
        // in the real one from the parse.
        files.push_back(PanelBitmapFile{0, name, 0});
    } else {
        plain->name = name;
    }
    return set_key(window, "file", name, expected, error);
}

bool PanelEditor::set_window_key(std::size_t window, const std::string& key, const std::string& value,
                                 std::string& error)
{
    if (!check_window(window, error)) return false;
    if (!is_accepted_window_key(key))
        return refuse(error, file_name_ + ": \"" + key +
                                 "\" is not a window key that the host takes as written (window_pos, window_size, "
                                 "zorder, ...)");
    if (!plain_value(value, false))
        return refuse(error, file_name_ + ": a value without \"//\", ';' or control characters");
    // The present panel is passed as the expected one: such a key may not change anything that
    // same_panel() compares, and commit() refuses a value that does. A key new to the section is
    // written in lower case.
    return set_key(window, lower_case(key), trimmed(value), panel_, error);
}

// ---- writing ---------------------------------------------------------------------------

SaveOutcome PanelEditor::save(std::string& error)
{
    if (path_.empty()) {
        refuse(error, file_name_ + ": not read from a file; nothing to write to");
        return SaveOutcome::failed;
    }
    const std::string        where = path_.string();
    std::string              on_disk, why;
    std::error_code          ec;
    const bool               readable = read_text_file(where, "panel configuration", on_disk, why);
    const std::uintmax_t     size     = fs::file_size(path_, ec);
    const fs::file_time_type time     = ec ? fs::file_time_type{} : fs::last_write_time(path_, ec);
    // A file that is gone or cannot be read counts as changed too, and so does one with the same
    // bytes but another time. The bytes are compared as well because size and time can both stay
    // the same when the content does not. This comes before the test for unsaved edits, so a
    // change on disk is reported even when there is nothing to write.
    if (!readable || ec || size != disk_size_ || time != disk_time_ || on_disk != disk_bytes_) {
        refuse(error, where +
                          ": changed on disk since it was read; nothing is written. Reload it to see the "
                          "file as it is now (the edits made here are then dropped)");
        return SaveOutcome::changed_on_disk;
    }
    const std::string bytes = text();
    // Nothing to write, so the file and its time are left alone.
    if (bytes == disk_bytes_) return SaveOutcome::saved;
    if (!replace_file(path_, bytes, error)) return SaveOutcome::failed;
    disk_bytes_ = bytes;
    // Records the file just written, or the next save() would take this write for somebody else's.
    // If the size or time cannot be read, what is kept does not match the file and the next save()
    // reports it as changed.
    disk_size_  = fs::file_size(path_, ec);
    disk_time_  = ec ? fs::file_time_type{} : fs::last_write_time(path_, ec);
    return SaveOutcome::saved;
}

// Writes the bytes to a new file and renames it over the old one, so a write that fails halfway
// leaves the old content in place.
bool replace_file(const fs::path& path, const std::string& bytes, std::string& error)
{
    const std::string  where = path.string();
    std::error_code    ec;
    const fs::perms    perms      = fs::status(path, ec).permissions();
    // A path that does not exist yet has no permissions to carry over; the new file then keeps
    // those it was created with.
    const bool         keep_perms = !ec && perms != fs::perms::unknown;
    std::random_device random;
    fs::path           temporary;
    for (int n = 0; n < max_temporary_tries && temporary.empty(); ++n) {
        // In the same folder, because a rename does not work across file systems.
        const fs::path candidate =
            path.parent_path() / ("." + path.filename().string() + "." + std::to_string(random()) + ".tmp");
        if (!fs::exists(candidate, ec) && !ec) temporary = candidate;
    }
    if (temporary.empty()) return refuse(error, "cannot write " + where + ": no free temporary name beside it");
    // For failures once the name is chosen: removes the temporary file. It uses an error code of
    // its own, so a failed removal does not replace the reason given in `why`.
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return refuse(error, "cannot write " + where + ": " + why);
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot make a temporary file beside it");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close(), as the stream buffers its output and a full disk may show only
        // when the rest is flushed.
        if (!out) return fail("the temporary file beside it could not be written (is the disk full?)");
    }
    // Done before the rename, so the file never stands under its real name with other permissions
    // than those set here. The rename overwrites `ec`: only its own failure makes the write fail.
    if (keep_perms) fs::permissions(temporary, perms, ec);
    fs::rename(temporary, path, ec);
    if (ec) return fail(ec.message());
    return true;
}

} // namespace panelhost
