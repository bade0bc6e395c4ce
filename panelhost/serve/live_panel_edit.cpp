// live_panel_edit.cpp - the live panel's layout changed while it runs: the
// edits of `panelhost serve --edit`, their undo and redo, saving panel.cfg,
// and what the page lays the panel out with (the layout and its warnings,
// the gauges of the gauges folder with their thumbnails, the folder's bitmaps).
#include <algorithm>
#include <cmath>
#include <system_error>

#include "panelhost/compose/window_overlay.h"
#include "panelhost/core/encoding.h"
#include "panelhost/draw/png.h"
#include "panelhost/panel/panel_folder.h"
#include "panelhost/serve/live_panel.h"

namespace panelhost {

namespace fs = std::filesystem;

namespace {

// The gauge's default box in units (no width and no height on its line);
// false where its dial has no usable size.
bool default_box(const Module& module, const GAUGEHDR& header, int& width, int& height)
{
    // Both outputs stay untouched when this answers false. A dial side counts as usable from 1 up
    // to and including max_panel_side.
    int dial_width = 0, dial_height = 0;
    Gauge::dial_size(module, header, dial_width, dial_height);
    if (dial_width <= 0 || dial_height <= 0 || dial_width > max_panel_side || dial_height > max_panel_side)
        return false;
    // size_gauge_box also reads the width and height it is given, and zeros ask for the default,
    // so whatever the caller left in them has to be cleared first.
    width = height = 0;
    size_gauge_box(header, dial_width, dial_height, width, height);
    return true;
}

// The text's lines without their ends, the first without a byte order mark.
std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    // On a text shorter than three bytes the comparison simply fails and reading starts at 0.
    std::size_t              start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // A blank line in the middle is kept as an empty string, so lines[n - 1] is line n of the
    // file, which write_layout relies on. A line feed at the very end opens no further line:
    // "a\r\n\r\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        const std::size_t lf   = text.find('\n', start);
        std::string       line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = lf == std::string::npos ? text.size() : lf + 1;
    }
    return lines;
}

void pair_of(JsonWriter& json, int a, int b) { json.begin_array().integer(a).integer(b).end_array(); }

void box_of(JsonWriter& json, const OverlayBox& b)
{
    json.begin_array().integer(b.left).integer(b.top).integer(b.width).integer(b.height).end_array();
}

// Where the gauge lies on the frame and where it takes clicks, in frame
// pixels, as render --overlay outlines them; its dial's size in its own pixels.
void write_overlay(JsonWriter& json, const Placement& p)
{
    // The placement may have no instance (a placeholder). The frame box is still written then,
    // while the dial size becomes null and the list of click areas stays empty.
    const OverlayBox box = overlay_box(p);
    json.key("frame_box");
    box_of(json, box);
    json.key("dial_size");
    if (p.instance != nullptr) pair_of(json, p.instance->gauge->dial_width(), p.instance->gauge->dial_height());
    else json.null();
    json.key("click_areas").begin_array();
    // The click areas are laid out inside the gauge's box, so a box without width or height has
    // none to show.
    if (p.instance != nullptr && box.width > 0 && box.height > 0) {
        for (const OverlayArea& a : click_area_boxes(*p.instance->gauge, box)) {
            json.begin_object().key("box");
            box_of(json, a.box);
            json.key("label").string(utf8_from_cp1252(a.label)).end_object();
        }
    }
    json.end_array();
}

std::string gauge_label(const Placement& p) { return utf8_from_cp1252(p.line->gauge); }

bool overlap(const Placement& a, const Placement& b)
{
    // The edges are half-open, so boxes that only touch do not overlap: with a at x 0, w 100 and b
    // at x 100 the test is 100 < 100, while b at x 99 gives 99 < 100. A box of no width or height
    // overlaps nothing. The sums are made in 64 bits because a large position plus a large size
    // could overflow an int.
    return std::max(a.x, b.x) < std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w) &&
           std::max(a.y, b.y) < std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
}

bool outside(const Placement& p)
{
    // Measured in the window's units, not in frame pixels. A box that ends exactly on the edge is
    // still inside: x 400 and w 100 in a window 500 wide gives 500 > 500, which is false.
    return p.x < 0 || p.y < 0 || int64_t(p.x) + p.w > p.window->width || int64_t(p.y) + p.h > p.window->height;
}

// A picture no larger than `side` on its long side, scaled smoothly, the
// aspect kept; never scaled up.
Surface shrunk(cairo_surface_t* picture, int side)
{
    const int    w     = cairo_image_surface_get_width(picture);
    const int    h     = cairo_image_surface_get_height(picture);
    // With side 96, a 300 x 150 picture gets the scale 0.32 and becomes 96 x 48; a 40 x 20 one
    // keeps the scale 1 and its size.
    const double scale = std::min(1.0, double(side) / std::max(w, h));
    // The lower bound matters for long thin pictures: 1000 x 3 at 0.096 would round to a height of
    // 0, and is made 96 x 1 instead.
    const int    tw    = std::clamp(int(std::lround(w * scale)), 1, side);
    const int    th    = std::clamp(int(std::lround(h * scale)), 1, side);
    Surface      out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th));
    cairo_t*     cr = cairo_create(out.get());
    // The factors come from the rounded size rather than from `scale`, so the picture fills the
    // new surface to its edges even where rounding or the clamp changed a side.
    cairo_scale(cr, double(tw) / w, double(th) / h);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the source pattern, which cairo_set_source_surface has just made anew,
    // so it can only be set after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The pixels are read directly from the surface later on, and cairo asks for a flush before
    // that.
    cairo_surface_flush(out.get());
    return out;
}

} // namespace

bool LivePanel::check_editable(Reply& refusal) const
{
    // `refusal` is written only on the way to false. Callers test this before they touch anything
    // and hand the refusal on as their answer.
    if (settings_.edit) return true;
    refusal = refused(Refusal::forbidden, "the panel was opened without --edit: it cannot be changed");
    return false;
}

std::vector<std::string> LivePanel::bitmap_names() const
{
    std::vector<std::string> names;
    std::error_code          ec;
    // The error code forms are used so that nothing throws: a folder that cannot be read gives an
    // empty list, and an error on the way ends the loop with the names found so far.
    for (fs::directory_iterator it(panel_dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // The extension is compared in lower case, so "BACK.BMP" is listed too, but the name is
        // kept as the disk spells it. An entry whose kind cannot be found out is left out.
        if (lower_case(it->path().extension().string()) == ".bmp" && it->is_regular_file(kind))
            names.push_back(it->path().filename().string());
    }
    // A directory is walked in no particular order; sorting gives the page the same list each
    // time.
    std::sort(names.begin(), names.end());
    return names;
}

// The editor's text on the panel: its windows placed in the panel folder
// and the gauges placed on them, the drawings kept from frame to frame
// started afresh. Where it cannot be, the panel stays as it was.
bool LivePanel::take_layout(std::string& error)
{
    // All checks up to the memory limit work on this copy, so a refusal there leaves panel_ and
    // the gauges untouched. The caller must have put the wanted text in editor_ beforehand, and
    // must put the old one back itself where this fails.
    PanelConfig next = editor_.panel();
    if (!place_panel_windows(next, panel_dir_, settings_.panel, error)) return false;
    if (next.windows.empty()) {
        error = settings_.panel + ": no [WindowNN] or [VcockpitNN] to show";
        return false;
    }
    if (!fits_in_memory(next, settings_.panel, error)) return false;
    // The old frame sizes are noted before panel_ is replaced, since they decide below which
    // windows may keep their pictures.
    std::vector<std::pair<int, int>> frames;
    for (const PanelWindow& w : panel_.windows) frames.emplace_back(w.frame_width, w.frame_height);
    PanelConfig before = std::move(panel_);
    // The new panel must be in place before relayout, because playback_ works on panel_ itself.
    // Placements point at the windows in it, and write_layout matches them by address, so panel_
    // is not to be replaced without a relayout after it.
    panel_             = std::move(next);
    if (!playback_.relayout(gauges_path_, error)) {
        panel_ = std::move(before);
        std::string again;
        // The message of this second relayout goes into a string of its own, so that the caller
        // still gets the reason for the first failure.
        playback_.relayout(gauges_path_, again); // the gauges it had are all there still
        return false;
    }
    // What frames keep refers to the windows and gauges as they were: the
    // gauges' pictures are drawn again and every window with them, so the
    // next frame compares each window whole with what it showed; a window
    // of another size starts afresh and is sent whole.
    pictures_.forget();
    // shown_ is matched to the windows by index. With another number of windows the indexes may no
    // longer mean the same ones, so all of them start afresh.
    if (frames.size() != panel_.windows.size()) shown_.clear();
    // Before the first frame shown_ is empty and there is nothing to go through.
    for (std::size_t w = 0; w < shown_.size(); ++w) {
        // Dropping the entry only lets go of the panel's share of the pictures; a viewer that
        // still holds one keeps it alive.
        if (frames[w] != std::make_pair(panel_.windows[w].frame_width, panel_.windows[w].frame_height))
            shown_[w] = ShownWindow{};
    }
    return true;
}

// The answer to a change of the layout: the new layout and the first frame that shows it.
Reply LivePanel::changed()
{
    // Counted up before the answer is written, so that the answer carries the new number.
    ++revision_;
    return layout();
}

Reply LivePanel::edit(const LayoutEdit& change)
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    // The index is looked up among the editor's windows, since it is the editor's functions that
    // take it. The size of the list stands for "not found". The page's number is not an index: 101
    // means [Vcockpit01], wherever it stands in the list.
    const std::vector<PanelWindow>& windows = editor_.panel().windows;
    std::size_t                     window  = windows.size();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (served_number(windows[i]) == change.window) window = i;
    if (window == windows.size())
        return refused(Refusal::unknown, "the panel has no " + served_section(change.window) + " to change");
    const std::size_t gauges = windows[window].gauges.size();
    const bool        of_a_gauge =
        change.op == LayoutEdit::Op::move || change.op == LayoutEdit::Op::size || change.op == LayoutEdit::Op::remove;
    // Places count from 0, so in a window with 3 gauges the last is 2 and 3 is refused. The order
    // operation is not checked here; its list goes to the editor as it is.
    if (of_a_gauge && change.gauge >= gauges)
        return refused(Refusal::unknown, served_section(change.window) + " has no gauge " +
                                             std::to_string(change.gauge) + " (it has " + std::to_string(gauges) + ")");
    // Looked up before the editor is asked, so that a module or gauge that does not exist is
    // answered as unknown, and not as a value that was not accepted.
    if (change.op == LayoutEdit::Op::add) {
        std::string why;
        Module*     module = playback_.module(gauges_path_, change.module, why);
        if (module == nullptr) return refused(Refusal::unknown, why);
        if (module->find_gauge(change.name) == nullptr)
            return refused(Refusal::unknown, "module " + utf8_from_cp1252(change.module) + " has no gauge \"" +
                                                 utf8_from_cp1252(change.name) + "\"");
    }
    // The name must equal a listed one byte for byte. The list holds bare file names, so a path
    // with a folder in it is not found.
    if (change.op == LayoutEdit::Op::background) {
        const std::vector<std::string> names = bitmap_names();
        if (std::find(names.begin(), names.end(), change.file) == names.end())
            return refused(Refusal::unknown, "the panel folder has no bitmap \"" + change.file + "\"");
    }
    // The whole text is kept for three uses: to notice an edit that changed nothing, to go back
    // where the panel cannot take the edit, and as the undo step.
    const std::string before = editor_.text();
    std::string       error;
    bool              made = false;
    switch (change.op) {
    case LayoutEdit::Op::move: made = editor_.move_gauge(window, change.gauge, change.x, change.y, error); break;
    case LayoutEdit::Op::size: made = editor_.size_gauge(window, change.gauge, change.w, change.h, error); break;
    case LayoutEdit::Op::add:
        made = editor_.add_gauge(window, change.module, change.name, change.x, change.y, change.w, change.h, error);
        break;
    case LayoutEdit::Op::remove: made = editor_.remove_gauge(window, change.gauge, error); break;
    case LayoutEdit::Op::order: made = editor_.order_gauges(window, change.order, error); break;
    case LayoutEdit::Op::window_size: made = editor_.size_window(window, change.w, change.h, error); break;
    case LayoutEdit::Op::pixel_size: made = editor_.set_pixel_size(window, change.w, change.h, error); break;
    case LayoutEdit::Op::window_position: made = editor_.set_window_position(window, change.position, error); break;
    case LayoutEdit::Op::background: {
        std::string file;
        // The name arrives as bitmap_names gives it and is turned into the Windows-1252 bytes that
        // panel.cfg holds. Where that conversion fails the editor is not called.
        made = cp1252_from_utf8(change.file, file, error) && editor_.set_background(window, file, error);
        break;
    }
    }
    // Nothing is reverted here, so this counts on the editor's functions leaving the text alone
    // when they return false.
    if (!made) return refused(Refusal::not_accepted, error);
    // Such an edit neither raises the revision nor adds an undo step, and what can be redone
    // stays.
    if (editor_.text() == before) return layout(); // it is as it was: nothing to undo
    // On failure take_layout has already put the panel back; only the editor still holds the
    // refused text. Its revert reports into another string, so that the answer gives the first
    // reason.
    if (!take_layout(error)) {
        std::string again;
        editor_.revert_to(before, again);
        return refused(Refusal::not_accepted, error);
    }
    // The history changes only once the panel shows the edit. The redo texts follow from the
    // layout that was just replaced, so they are dropped.
    undo_.push_back(before);
    redo_.clear();
    return changed();
}

// One step back (undo) or forward again (redo): the text on top of `from`
// becomes the panel's, and the text it replaces goes on top of `to`.
Reply LivePanel::step_history(std::vector<std::string>& from, std::vector<std::string>& to, const char* none)
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    if (from.empty()) return refused(Refusal::conflict, none);
    // Example: text A was edited to B, so undo_ holds A and redo_ is empty. Undo reads B here,
    // makes A the panel's text and leaves undo_ empty with B in redo_; redo then does the same
    // with the stacks swapped.
    const std::string now = editor_.text();
    std::string       error;
    // The order counts: take_layout reads the editor's text, so the revert comes first. The step
    // stays on its stack until both succeed, so a failure leaves both stacks as they were and the
    // editor goes back to `now`.
    if (!editor_.revert_to(from.back(), error) || !take_layout(error)) {
        std::string again;
        editor_.revert_to(now, again);
        return refused(Refusal::not_accepted, error);
    }
    from.pop_back();
    to.push_back(now);
    return changed();
}

Reply LivePanel::undo() { return step_history(undo_, redo_, "nothing to undo"); }

Reply LivePanel::redo() { return step_history(redo_, undo_, "nothing to redo"); }

Reply LivePanel::save()
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    std::string       error;
    // Neither the revision nor the undo history is touched by saving, so the user can still step
    // back past a save.
    const SaveOutcome outcome = editor_.save(error);
    if (outcome == SaveOutcome::failed) return refused(Refusal::failed, error);
    std::string out;
    JsonWriter  json(out);
    // Written by hand instead of with refused(), because the answer needs the extra member by
    // which the page can tell this conflict from an empty history.
    if (outcome == SaveOutcome::changed_on_disk) {
        json.begin_object();
        json.key("error").string(panel_path_.filename().string() +
                                 " changed on disk since it was read; reload it to see that text");
        json.key("changed_on_disk").boolean(true);
        json.end_object();
        return Reply{Refusal::conflict, out};
    }
    begin_answer(json).key("saved").boolean(true);
    write_layout(json);
    json.end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::reload()
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    // Read into a second editor, so that a file that cannot be loaded costs the user neither the
    // edits nor their history.
    PanelEditor fresh;
    std::string error;
    if (!fresh.load(panel_path_, error)) return refused(Refusal::not_accepted, error);
    // take_layout works on editor_, so the fresh one has to be swapped in before the panel can be
    // tried with it; the old one is kept until that has succeeded.
    PanelEditor before = std::move(editor_);
    editor_            = std::move(fresh);
    if (!take_layout(error)) {
        editor_ = std::move(before);
        return refused(Refusal::not_accepted, error);
    }
    undo_.clear();
    redo_.clear();
    return changed();
}

void LivePanel::write_layout(JsonWriter& json) const
{
    // Split once for all the gauges below, each of which sends its own line of the text.
    const std::vector<std::string> lines = text_lines(editor_.text());
    json.key("revision").integer(revision_);
    json.key("file").string(panel_path_.filename().string());
    json.key("edited").boolean(editor_.edited());
    json.key("can_undo").boolean(!undo_.empty());
    json.key("can_redo").boolean(!redo_.empty());
    json.key("windows").begin_array();
    for (const PanelWindow& w : panel_.windows) {
        json.begin_object();
        json.key("window").integer(served_number(w));
        json.key("section").string(window_section(w));
        json.key("title").string(utf8_from_cp1252(w.title));
        json.key("vcockpit").boolean(w.kind == PanelWindowKind::vcockpit);
        json.key("size_mm");
        // Zero or less means that the window has no such size; the page gets null rather than a
        // size of 0. The same holds for the pixel size, while a position of 0 is a real one and
        // only a negative one becomes null.
        if (w.size_mm_width > 0) pair_of(json, w.size_mm_width, w.size_mm_height);
        else json.null();
        json.key("pixel_size");
        if (w.pixel_width > 0) pair_of(json, w.pixel_width, w.pixel_height);
        else json.null();
        json.key("position");
        if (w.position >= 0) json.integer(w.position);
        else json.null();
        // The first named file with resolution 0 is taken; files for other resolutions are passed
        // over, and without a match the string stays empty.
        std::string background;
        for (const PanelBitmapFile& f : w.files)
            if (f.resolution == 0 && background.empty()) background = f.name;
        json.key("background").string(utf8_from_cp1252(background));
        json.key("width").integer(w.frame_width).key("height").integer(w.frame_height);
        json.key("units_per_pixel").begin_array();
        // The factor from frame pixels to the window's units, for each direction: a window 1000
        // units wide drawn 500 pixels wide gives 2. The page needs it because "frame_box" is in
        // pixels and "box" is in units.
        json.number(double(w.width) / w.frame_width).number(double(w.height) / w.frame_height).end_array();
        json.key("gauges").begin_array();
        // This counter is the gauge number that LayoutEdit takes. It starts at 0 in each window
        // and follows the order of placements(), so that order must agree with the editor's list
        // of gauges.
        std::size_t k = 0;
        for (const Placement& p : playback_.placements()) {
            if (p.window != &w) continue;
            const PanelGauge& g = *p.line;
            json.begin_object();
            json.key("gauge").integer(static_cast<long long>(k++));
            json.key("number").integer(g.number);
            json.key("module").string(utf8_from_cp1252(g.module));
            json.key("name").string(utf8_from_cp1252(g.gauge));
            // These four are the numbers from the gauge's own line, while "box" below is where the
            // gauge was placed, with its size worked out.
            json.key("x").integer(g.x).key("y").integer(g.y).key("w").integer(g.width).key("h").integer(g.height);
            json.key("box").begin_array().integer(p.x).integer(p.y).integer(p.w).integer(p.h).end_array();
            int dw = 0, dh = 0;
            json.key("default_size");
            // A placeholder has no header to ask, so its default size is null, as is that of a
            // dial without a usable size.
            if (p.instance != nullptr && default_box(p.instance->gauge->module(), p.instance->gauge->header(), dw, dh))
                pair_of(json, dw, dh);
            else json.null();
            json.key("placeholder").boolean(p.instance == nullptr);
            write_overlay(json, p);
            const std::size_t line = std::size_t(g.line);
            json.key("line").string(line >= 1 && line <= lines.size() ? utf8_from_cp1252(lines[line - 1]) : "");
            json.end_object();
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
    // Boxes that overlap, and boxes that reach outside their window, window by window.
    json.key("warnings").begin_array();
    const std::vector<Placement>& all = playback_.placements();
    for (const PanelWindow& w : panel_.windows) {
        // Collected in the same order as the gauges above, so an index in `on` is the same number
        // as that gauge's "gauge" member, and a warning can name gauges by it.
        std::vector<const Placement*> on;
        for (const Placement& p : all)
            if (p.window == &w) on.push_back(&p);
        const auto warn = [&](std::vector<std::size_t> gauges, const std::string& text) {
            json.begin_object().key("window").integer(served_number(w)).key("gauges").begin_array();
            for (const std::size_t g : gauges) json.integer(static_cast<long long>(g));
            json.end_array().key("text").string(text).end_object();
        };
        // Starting b after a compares each pair once and no gauge with itself: three gauges give
        // 0-1, 0-2 and 1-2.
        for (std::size_t a = 0; a < on.size(); ++a)
            for (std::size_t b = a + 1; b < on.size(); ++b)
                if (overlap(*on[a], *on[b]))
                    warn({a, b}, gauge_label(*on[a]) + " and " + gauge_label(*on[b]) + " overlap");
        for (std::size_t a = 0; a < on.size(); ++a)
            if (outside(*on[a])) warn({a}, gauge_label(*on[a]) + " reaches outside the window");
    }
    json.end_array();
}

Reply LivePanel::layout() const
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    std::string out;
    JsonWriter  json(out);
    begin_answer(json);
    write_layout(json);
    json.end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::catalogue()
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    std::string out;
    JsonWriter  json(out);
    json.begin_object().key("modules").begin_array();
    // A module that cannot be had still gets its entry, with the reason and an empty list of
    // gauges, so that one bad file does not cost the page the rest of the catalogue.
    for (const std::string& name : module_files_in(gauges_path_)) {
        std::string why;
        Module*     module = playback_.module(gauges_path_, name, why);
        json.begin_object().key("module").string(utf8_from_cp1252(name));
        if (module == nullptr) json.key("error").string(why);
        json.key("gauges").begin_array();
        if (module != nullptr) {
            for (const std::string& gauge : module->gauge_names()) {
                int w = 0, h = 0;
                json.begin_object().key("name").string(utf8_from_cp1252(gauge)).key("default_size");
                // find_gauge is not checked for null here, because the name comes from the
                // module's own list.
                if (default_box(*module, *module->find_gauge(gauge), w, h)) pair_of(json, w, h);
                else json.null();
                json.end_object();
            }
        }
        json.end_array().end_object();
    }
    json.end_array().end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::thumbnail(const std::string& module_name, const std::string& name, std::string& png)
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    // Edits, undo and reload leave these pictures alone, so a thumbnail goes on showing the gauge
    // as it was when first asked for.
    const std::string key  = module_name + "!" + name;
    const auto        kept = thumbnails_.find(key);
    if (kept != thumbnails_.end()) {
        png = kept->second;
        // The answer has no JSON; the caller takes the bytes from `png` when the refusal is none.
        return Reply{};
    }
    std::string why;
    Module*     module = playback_.module(gauges_path_, module_name, why);
    if (module == nullptr) return refused(Refusal::unknown, why);
    GAUGEHDR* header = module->find_gauge(name);
    int       w = 0, h = 0;
    // The default size is asked for only to learn whether the dial has a usable one; the picture
    // is drawn without w and h.
    if (header == nullptr || !default_box(*module, *header, w, h))
        return refused(Refusal::unknown, "module " + utf8_from_cp1252(module_name) + " has no gauge \"" +
                                             utf8_from_cp1252(name) + "\" that can be drawn");
    // A gauge on the panel is drawn as it stands; another is installed for
    // one update pass and removed again. A header is installed once at a time.
    std::string error;
    Surface     picture;
    if (const PanelInstance* on = playback_.installed(*module, *header)) {
        picture = draw_gauge_surface(*on->gauge, RenderOptions{}, error);
    } else {
        // The gauge lives only to the end of this block, where its destructor takes it off the
        // host again; the picture outlives it.
        Gauge gauge(host_, *module, *header);
        // The update pass comes before the drawing, so that the picture shows the host's present
        // variables.
        gauge.update();
        picture = draw_gauge_surface(gauge, RenderOptions{}, error);
        // Takes away the events raised by the update pass and drops them; otherwise they would
        // still be waiting at the host when the next frame runs.
        host_.take_events();
    }
    if (picture == nullptr) return refused(Refusal::failed, error);
    const Surface small = shrunk(picture.get(), thumbnail_side);
    if (!encode_png(small.get(), png, error)) return refused(Refusal::failed, error);
    // Kept only after everything has succeeded, so a gauge that failed to draw is tried again on
    // the next request.
    thumbnails_[key] = png;
    return Reply{};
}

Reply LivePanel::bitmaps() const
{
    Reply refusal;
    if (!check_editable(refusal)) return refusal;
    std::string out;
    JsonWriter  json(out);
    json.begin_object().key("bitmaps").begin_array();
    // Sent without conversion, because edit compares the chosen background with this same list.
    for (const std::string& name : bitmap_names()) json.string(name);
    json.end_array().end_object();
    return Reply{Refusal::none, out};
}

} // namespace panelhost
