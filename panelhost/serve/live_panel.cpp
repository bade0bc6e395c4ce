// live_panel.cpp - the live panel's frames, actions and answers.
#include "panelhost/serve/live_panel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "panelhost/compose/compositing.h"
#include "panelhost/core/areas.h"
#include "panelhost/core/elements.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/json.h"
#include "panelhost/core/message.h"
#include "panelhost/core/mouse.h"
#include "panelhost/core/print.h"
#include "panelhost/core/supervisor.h"
#include "panelhost/draw/png.h"
#include "panelhost/panel/panel_folder.h"

namespace panelhost {

namespace fs = std::filesystem;

namespace {

constexpr double max_round_frames = 1e15; // a flight longer than this many frames never comes round

std::string gauge_reference(const PanelInstance& instance) { return instance.module_name + "!" + instance.gauge_name; }

// A knob event gives its catalogue name and any other falls back to its number in hex, so 0x10
// reads "event 0x00010". The longest text, with eight hex digits, is 16 characters and fits the
// buffer.
std::string event_name(uint32_t event)
{
    if (const KnobEvent* knob = find_knob_event(event)) return knob->knob;
    char name[32];
    std::snprintf(name, sizeof name, "event 0x%05X", event);
    return name;
}

// The help id shown for dial pixel (x, y): the click area's own; where it
// has none, that of the innermost parent rectangle around the area that
// holds the point; off every area, that of the innermost parent that holds
// it. A parent whose box is empty stands for the whole gauge.
int32_t help_at(const GAUGEHDR& header, const MOUSERECT* area, int x, int y)
{
    // The area's own id wins without a walk of the table. The walk below is only for an area with
    // id 0, or for a point on no area.
    if (area != nullptr && area->help_id != 0) return area->help_id;
    if (header.mouse_rect == nullptr) return 0;
    std::vector<const MOUSERECT*>
                     open; // the parents around the current rectangle; null where one does not hold the point
    // Used only for a point on no area: the most deeply nested parent so far that holds it. The
    // depth counts every open parent, also those that do not hold the point.
    const MOUSERECT* deepest       = nullptr;
    std::size_t      deepest_depth = 0;
    const auto       innermost     = [&open]() -> const MOUSERECT* {
        for (auto p = open.rbegin(); p != open.rend(); ++p)
            if (*p != nullptr) return *p;
        return nullptr;
    };
    for (int i = 0; i < max_mouse_rects && header.mouse_rect[i].rect_type != MOUSE_RECT_EOL; ++i) {
        const MOUSERECT* r = &header.mouse_rect[i];
        // The walk ends at the clicked area, so the parents still open at that moment are exactly
        // those around it. With no area it runs on to the end of the table.
        if (r == area) break;
        if (r->rect_type == MOUSE_RECT_END_PARENT) {
            if (!open.empty()) open.pop_back();
        } else if (r->rect_type == MOUSE_RECT_PARENT) {
            const bool whole  = r->box.w == 0 && r->box.h == 0;
            // The sums are made in 64 bits because a box near the top of the int range would
            // overflow in int. The right and bottom edges are outside: a box at x 10 with w 5
            // holds 10 to 14.
            const bool inside = x >= r->box.x && int64_t(x) < int64_t(r->box.x) + r->box.w && y >= r->box.y &&
                                int64_t(y) < int64_t(r->box.y) + r->box.h;
            // A parent that misses the point is pushed as null rather than skipped, because its
            // end marker pops one entry whatever it was. Without the null, that marker would close
            // the parent outside it and every later rectangle would be given the wrong parents.
            open.push_back(whole || inside ? r : nullptr);
            // The comparison is strict, so of two parents equally deep that both hold the point,
            // the earlier one in the table is kept.
            if ((whole || inside) && open.size() > deepest_depth) {
                deepest       = r;
                deepest_depth = open.size();
            }
        }
    }
    const MOUSERECT* parent = area != nullptr ? innermost() : deepest;
    // The parent found has the last word: if its own help id is 0 the result is 0, and the parents
    // further out are not asked.
    return parent != nullptr ? parent->help_id : 0;
}

// Adds two members to an object that the caller has open. The outer help_id is the resolved one
// from help_at, while the help_id inside the area is the area's own and may be 0. The area must
// point into header.mouse_rect, since its index is taken by pointer difference.
void write_area(JsonWriter& json, const GAUGEHDR& header, const MOUSERECT* area, int x, int y)
{
    json.key("help_id").integer(help_at(header, area, x, y));
    json.key("area");
    if (area == nullptr) {
        json.null();
        return;
    }
    json.begin_object();
    json.key("index").integer(area - header.mouse_rect);
    // A mouse function takes precedence over an event id: an area that has both is reported as a
    // callback, and its event id is left out.
    if (area->mouse_function != nullptr) {
        json.key("action").string("callback");
        json.key("name").string("click area " + std::to_string(area - header.mouse_rect));
    } else if (area->event_id != 0) {
        json.key("action").string("event");
        json.key("event").integer(area->event_id);
        json.key("name").string(event_name(area->event_id));
    } else {
        json.key("action").string("none");
        json.key("name").string("click area " + std::to_string(area - header.mouse_rect));
    }
    json.key("help_id").integer(area->help_id);
    json.key("cursor").integer(area->cursor);
    json.key("cursor_name").string(cursor_name(area->cursor));
    json.key("answers").string(answered_events(area->mouse_flags));
    json.end_object();
}

} // namespace

// Puts windows and virtual cockpits in one range of numbers, so that a single integer names either
// in a request. Virtual cockpit 1 becomes vcockpit_numbers + 1, which served_section turns back
// into "[Vcockpit01]".
int served_number(const PanelWindow& window)
{
    return window.kind == PanelWindowKind::vcockpit ? vcockpit_numbers + window.index : window.index;
}

std::string served_section(int number)
{
    // The number may come straight from a request and name no window, as in the refusals of
    // find_target. The buffer therefore has room for any int, not just for two digits.
    char name[24];
    if (number >= vcockpit_numbers) std::snprintf(name, sizeof name, "[Vcockpit%02d]", number - vcockpit_numbers);
    else std::snprintf(name, sizeof name, "[Window%02d]", number);
    return name;
}

// Wraps the message as {"error": ...} and pairs it with the reason, so every refused action has
// the same shape of body.
Reply refused(Refusal why, const std::string& message)
{
    std::string out;
    JsonWriter(out).begin_object().key("error").string(message).end_object();
    return Reply{why, out};
}

bool fits_in_memory(const PanelConfig& panel, const std::string& name, std::string& error)
{
    uint64_t pixels = 0;
    // Both sides are widened before they are multiplied; the product of two ints could overflow
    // before it reached the sum.
    for (const PanelWindow& w : panel.windows) pixels += uint64_t(w.frame_width) * uint64_t(w.frame_height);
    // Rounded up, so that a panel one byte over a whole MB counts as the next one. A panel that
    // comes to exactly max_held_mb is still accepted.
    const uint64_t mb = (pixels * bytes_held_per_pixel + bytes_per_mb - 1) / bytes_per_mb;
    if (mb <= max_held_mb) return true;
    const std::size_t windows = panel.windows.size();
    error = "serve: " + name + ": " + std::to_string(windows) + " window" + (windows == 1 ? "" : "s") + " of " +
            std::to_string(pixels) + " pixels in all would hold about " + std::to_string(mb) +
            " MB while served; the limit is " + std::to_string(max_held_mb) + " MB";
    return false;
}

LivePanel::LivePanel(const LivePanelSettings& settings) : settings_(settings) { playing_ = !settings.paused; }

LivePanel::~LivePanel() = default;

// Turns the panel, gauges and working folders into absolute paths. It has to run before open()
// enters the working directory, after which a relative path would lead somewhere else.
bool LivePanel::resolve_paths(std::string& error)
{
    std::error_code ec;
    panel_dir_ = fs::absolute(settings_.panel, ec).parent_path();
    // Each step runs only if the ones before it succeeded. fs::absolute clears the error code when
    // it succeeds, so an unguarded later call could wipe out an earlier failure before the check
    // at the end.
    if (!ec && settings_.gauges.empty()) {
        const GaugesFolder found = find_gauges_folder(panel_dir_);
        gauges_path_             = found.folder;
        gauges_looked_           = found.looked;
    } else if (!ec) {
        gauges_path_ = fs::absolute(settings_.gauges, ec);
    }
    if (!ec) cwd_path_ = settings_.cwd.empty() ? panel_dir_ : fs::absolute(settings_.cwd, ec);
    if (ec) {
        error = "serve: " + ec.message();
        return false;
    }
    return true;
}

// The order matters: paths are resolved and the panel and flight are read first, then the working
// directory is entered, and only then are the gauges installed and prepared. The first step that
// fails leaves its message in error and ends the opening.
bool LivePanel::open(std::string& error)
{
    if (!resolve_paths(error)) return false;
    // Read before the working directory changes; messages name the files as given.
    if (settings_.edit) {
        std::error_code ec;
        // Kept absolute because the editor's file must still be found once the working directory
        // has changed.
        panel_path_ = fs::absolute(settings_.panel, ec);
        if (ec || !editor_.load(panel_path_, error)) {
            if (ec) error = settings_.panel + ": " + ec.message();
            return false;
        }
        panel_ = editor_.panel();
    } else if (!load_panel(settings_.panel, panel_, error)) {
        return false;
    }
    if (!place_panel_windows(panel_, panel_dir_, settings_.panel, error)) return false;
    // The virtual cockpits are shown beside the windows, as render draws them.
    if (panel_.windows.empty()) {
        error = settings_.panel + ": no [WindowNN] or [VcockpitNN] to show";
        return false;
    }
    for (const std::string& w : panel_.warnings) say("warning: " + w);
    if (has_flight() && !load_flight(settings_.flight, flight_, error)) return false;
    // The cap is applied while the count is still a double, since converting one beyond the range
    // of long long is undefined. 1e15 is well inside that range and is also held exactly by a
    // double.
    round_frames_ = static_cast<long long>(std::min(frame_count(flight_.end_time, settings_.fps), max_round_frames));
    std::error_code ec;
    if (!working_directory_.enter(cwd_path_, ec)) {
        error = "--cwd " + cwd_path_.string() + ": " + ec.message();
        return false;
    }
    if (!playback_.install(gauges_path_, error, gauges_looked_)) return false;
    // Warnings are said after each stage, so those from the installation are out even if prepare()
    // then fails.
    for (const std::string& w : playback_.warnings()) say("warning: " + w);
    if (!playback_.prepare(error)) return false;
    for (const std::string& w : playback_.flight_warnings()) say("warning: " + w);
    return true;
}

// Gives a picture that draw() may write to, with the same pixels as the one shown, or all zero
// bytes for the first. The picture shown is never handed out itself, because readers of earlier
// frames may still hold it.
std::shared_ptr<WindowPicture> LivePanel::next_picture(const PanelWindow& window, ShownWindow& shown)
{
    if (shown.picture == nullptr) {
        auto first    = std::make_shared<WindowPicture>();
        first->width  = window.frame_width;
        first->height = window.frame_height;
        first->rgba.assign(std::size_t(first->width) * std::size_t(first->height) * 4, '\0');
        return first;
    }
    // Nobody else holds the spare: what they read of it was read before
    // they let it go (the fence pairs with the release of their count).
    // ThreadSanitizer follows no fences, so its build always copies.
#if !defined(__SANITIZE_THREAD__)
    if (shown.spare != nullptr && shown.spare.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        // The spare differs from the picture shown only in the tiles marked stale, so copying
        // those is enough to make the two equal.
        copy_tiles(*shown.picture, *shown.spare, shown.stale);
        // The move empties shown.spare, so the caller becomes the sole owner. Returning the member
        // by name would copy the pointer and leave two.
        return std::move(shown.spare);
    }
#endif
    // A reader still holds this spare, or there is none. Letting go of it leaves the reader's copy
    // alive, and a full copy of the picture shown takes its place.
    shown.spare = nullptr;
    return std::make_shared<WindowPicture>(*shown.picture);
}

// The window in this frame: the picture of the frame before where none of
// its tiles changed, else the next picture with the changed tiles anew.
bool LivePanel::draw(const PanelWindow& window, ShownWindow& shown, std::shared_ptr<const WindowPicture>& picture,
                     TileMarks& changed, std::string& error)
{
    std::vector<FrameBox> redrawn;
    cairo_surface_t*      surface = pictures_.redraw_window(window, playback_.placements(), redrawn, error);
    if (surface == nullptr) return false;
    WindowPicture size;
    size.width           = window.frame_width;
    size.height          = window.frame_height;
    // all_tiles is called for the size of the grid only; the marks are cleared at once and then
    // set just where something was redrawn.
    TileMarks candidates = all_tiles(size);
    std::fill(candidates.begin(), candidates.end(), 0);
    for (const FrameBox& r : redrawn) mark_rectangle(size, candidates, r.left, r.top, r.right, r.bottom);
    const auto none = [](const TileMarks& marks) {
        return std::none_of(marks.begin(), marks.end(), [](uint8_t m) { return m != 0; });
    };
    // The first frame goes on even with nothing marked, because there is no earlier picture to
    // hand out.
    if (shown.picture != nullptr && none(candidates)) {
        changed.assign(candidates.size(), 0);
        picture = shown.picture;
        return true;
    }
    std::shared_ptr<WindowPicture> next = next_picture(window, shown);
    // Cairo may hold back drawing, so the surface must be flushed before its pixels are read
    // directly.
    cairo_surface_flush(surface);
    changed =
        update_tiles(*next, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), candidates);
    // A window drawn again that came out as it was keeps its picture; the
    // one drawn on shows the same and stays the spare.
    if (shown.picture != nullptr && none(changed)) {
        shown.spare = std::move(next);
        shown.stale.assign(changed.size(), 0);
        picture = shown.picture;
        return true;
    }
    // The two pictures change places, and the tiles just changed are where the old one is now
    // behind. Say A is shown and tile 3 changes: B is shown, and A is spare with 3 stale. When
    // tile 5 changes next, tile 3 is copied into A, 5 is drawn there, A is shown again and B is
    // spare with 5 stale.
    shown.spare   = std::move(shown.picture);
    shown.stale   = changed;
    shown.picture = std::move(next);
    picture       = shown.picture;
    return true;
}

// The frame number is negative until the first advance(), and counts as time zero until then.
double LivePanel::flight_time() const { return frame_time(std::max(flight_frame_, 0LL), settings_.fps); }

void LivePanel::advance()
{
    const bool first = flight_frame_ < 0;
    // The first frame is taken even when the flight starts paused, so that there is a position to
    // show. After that a paused flight moves only for a step.
    if (!first && !playing_ && !step_) return;
    // A step is used up by one frame. Asking twice before the next frame still moves only one,
    // since it is a flag and not a count.
    step_ = false;
    // Frames run from 0 to round_frames_ - 1: with three of them the order is 0, 1, 2, 0. The
    // playback is rewound before the number returns to 0, so that fly_to is not asked to go back
    // in time without it. A step on the last frame comes round too.
    if (flight_frame_ + 1 < round_frames_) {
        ++flight_frame_;
    } else if (flight_.end_time > 0.0) {
        // Round again: a flight that takes no time at all plays once.
        playback_.rewind();
        flight_frame_ = 0;
    }
}

// Makes one frame: moves the flight on, flies the gauges to that time, logs what they sent, then
// draws each window. On failure the frame number is not used up.
bool LivePanel::run_frame(LiveFrame& frame, std::string& error)
{
    const auto start = std::chrono::steady_clock::now();
    advance();
    const double t = flight_time();
    if (!playback_.fly_to(t, error)) return false;
    for (PanelInstance& i : playback_.instances()) {
        for (const uint32_t id : i.events) log_event(true, i, id);
        // Emptied once logged, or the same events would be logged again in the next frame.
        i.events.clear();
    }
    RenderOptions look;
    look.panel_lights = host_.panel_lights();
    look.kept         = &kept_;
    pictures_.next_frame(look);
    // What each window showed is kept from frame to frame, since draw() compares with it and
    // reuses its buffers. The lists in the frame are filled anew.
    shown_.resize(panel_.windows.size());
    frame.windows.assign(panel_.windows.size(), nullptr);
    frame.changed.assign(panel_.windows.size(), TileMarks{});
    for (std::size_t w = 0; w < panel_.windows.size(); ++w) {
        if (!draw(panel_.windows[w], shown_[w], frame.windows[w], frame.changed[w], error)) return false;
    }
    // Counted only here, at the end. While a frame is being made, frames_ is its own number, and
    // between frames it is the number of the next, which is why answers to actions give frames_
    // and reports of the present give frames_ - 1.
    frame.number  = frames_++;
    frame.time    = t;
    frame.work_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

// Describes what stays the same from frame to frame: the windows with their gauges, and the
// catalogues of variables and failures. Values that change are in state().
std::string LivePanel::description_json() const
{
    std::string out;
    JsonWriter  json(out);
    json.begin_object();
    json.key("panel").string(settings_.panel);
    json.key("fps").integer(settings_.fps);
    json.key("editable").boolean(settings_.edit);
    json.key("flight");
    if (has_flight()) {
        json.begin_object();
        json.key("file").string(settings_.flight);
        json.key("length").number(flight_.end_time);
        json.key("frames").integer(round_frames_);
        json.end_object();
    } else {
        json.null();
    }
    json.key("windows").begin_array();
    for (const PanelWindow& w : panel_.windows) {
        json.begin_object();
        json.key("index").integer(served_number(w));
        json.key("section").string(window_section(w));
        json.key("vcockpit").boolean(w.kind == PanelWindowKind::vcockpit);
        json.key("title").string(w.title); // from [Window Titles]; "" without one
        json.key("width").integer(w.frame_width);
        json.key("height").integer(w.frame_height);
        json.key("gauges").begin_array();
        for (const Placement& p : playback_.placements()) {
            // Matched by address, so the placements must point into panel_.windows itself, and
            // that vector must not be reallocated while they are in use.
            if (p.window != &w) continue;
            json.begin_object();
            // A placeholder is named by its gauge line, as the panel writes it.
            json.key("gauge").string(p.instance != nullptr ? gauge_reference(*p.instance)
                                                           : p.line->module + "!" + p.line->gauge);
            if (p.instance == nullptr) json.key("placeholder").boolean(true);
            json.key("x").integer(p.x).key("y").integer(p.y).key("w").integer(p.w).key("h").integer(p.h);
            json.end_object();
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
    json.key("variables").begin_array();
    // The catalogue has no count; an entry with token 0 ends it. The failures below end the same
    // way, with key 0.
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v) {
        json.begin_object();
        json.key("token").integer(v->token);
        json.key("name").string(v->name);
        json.key("unit").string(v->unit);
        json.key("type").string(v->type == VarType::int32 ? "int32" : "double");
        json.key("meaning").string(v->meaning);
        json.end_object();
    }
    json.end_array();
    json.key("failures").begin_array();
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f) {
        json.begin_object();
        json.key("key").integer(f->key);
        json.key("name").string(f->name);
        json.key("meaning").string(f->meaning);
        json.end_object();
    }
    json.end_array();
    json.end_object();
    return out;
}

// An answer to an action opens with the first frame that shows it.
JsonWriter& LivePanel::begin_answer(JsonWriter& json) const
{
    return json.begin_object().key("frame").integer(frames_);
}

// ---- actions -------------------------------------------------------------------------

Reply LivePanel::set_variable(const VariableInfo& variable, double value)
{
    std::string why;
    if (!host_.set_variable(variable.name, value, why)) return refused(Refusal::not_accepted, why);
    std::string out;
    JsonWriter  json(out);
    begin_answer(json).key("name").string(variable.name).key("token").integer(variable.token);
    // Read back from the host, so the answer gives the value that is now held rather than the one
    // that was asked for.
    json.key("value").number(host_.variable(variable.token)).end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::write_named(const std::string& name, double value)
{
    // Asked first so that a name that does not exist is refused as unknown, apart from a value
    // that the host does not accept.
    if (!host_.read_named(name)) return refused(Refusal::unknown, "unknown named variable '" + name + "'");
    std::string why;
    if (!host_.write_named(name, value, why)) return refused(Refusal::not_accepted, why);
    std::string out;
    JsonWriter  json(out);
    begin_answer(json).key("name").string(name).key("value").number(host_.read_named(name).value_or(0.0)).end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::set_failure(int32_t key, bool active)
{
    std::string why;
    if (!host_.set_failure(std::to_string(key), active, why)) return refused(Refusal::unknown, why);
    std::string out;
    JsonWriter  json(out);
    begin_answer(json).key("key").integer(key).key("active").boolean(host_.failure_active(key)).end_object();
    return Reply{Refusal::none, out};
}

// Finds the gauge under a window pixel. A reply without a refusal does not mean that there is one:
// a point inside the window but on no gauge succeeds with a null placement, so callers check both.
Reply LivePanel::find_target(int window, int x, int y, Target& target) const
{
    const PanelWindow* w = nullptr;
    for (const PanelWindow& candidate : panel_.windows)
        if (served_number(candidate) == window) w = &candidate;
    if (w == nullptr) return refused(Refusal::unknown, "the panel has no " + served_section(window));
    // The bounds are the window's own size, not the frame size that its picture is drawn at. The
    // last pixel allowed is own_width - 1, own_height - 1.
    if (x < 0 || y < 0 || x >= w->own_width || y >= w->own_height) {
        return refused(Refusal::not_accepted, "window pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                                  ") is outside " + served_section(window) + " (" +
                                                  std::to_string(w->own_width) + " x " + std::to_string(w->own_height) +
                                                  ")");
    }
    // The gauge drawn last is on top; a placeholder takes no clicks.
    const std::vector<Placement>& placements = playback_.placements();
    // Walked from the back because later placements are drawn over earlier ones, so the first hit
    // is the one that is seen.
    for (auto p = placements.rbegin(); p != placements.rend(); ++p) {
        if (p->window != w || p->instance == nullptr || !on_box(*p, x, y)) continue;
        target.placement = &*p;
        dial_point(*p, x, y, target.dial_x, target.dial_y);
        return Reply{};
    }
    target.placement = nullptr;
    return Reply{};
}

Reply LivePanel::click(int window, int x, int y, uint32_t event)
{
    Target target;
    Reply  found = find_target(window, x, y, target);
    if (found.refusal != Refusal::none) return found;
    if (target.placement == nullptr) {
        return refused(Refusal::not_accepted, "window pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                                  ") of " + served_section(window) + " is on no gauge");
    }
    PanelInstance&   instance = *target.placement->instance;
    Gauge&           gauge    = *instance.gauge;
    // Looked up before the click runs, with the same point and event, so the answer is about the
    // area as it stood when the click arrived.
    const MOUSERECT* area     = gauge.area_at(target.dial_x, target.dial_y, event);
    host_.take_events(); // what came before is not this click's
    gauge.click(target.dial_x, target.dial_y, event);
    const std::vector<uint32_t> sent = host_.take_events();
    // Taken straight after the click, these events belong to it and are logged as the page's, not
    // the flight's.
    for (const uint32_t id : sent) log_event(false, instance, id);

    std::string out;
    JsonWriter  json(out);
    begin_answer(json).key("gauge").string(gauge_reference(instance));
    json.key("mouse").string(mouse_event_word(event));
    json.key("dial").begin_array().integer(target.dial_x).integer(target.dial_y).end_array();
    write_area(json, gauge.header(), area, target.dial_x, target.dial_y);
    if (area == nullptr) json.key("missed").string(missed_click(gauge.header(), target.dial_x, target.dial_y, event));
    json.key("events").begin_array();
    for (const uint32_t id : sent) json.integer(id);
    json.end_array().end_object();
    return Reply{Refusal::none, out};
}

// Reports what lies under a pixel without clicking it: no gauge is called on and nothing is
// logged. Off every gauge the answer has a null gauge and no dial or area.
Reply LivePanel::look_at(int window, int x, int y) const
{
    Target target;
    Reply  found = find_target(window, x, y, target);
    if (found.refusal != Refusal::none) return found;
    std::string out;
    JsonWriter  json(out);
    json.begin_object();
    json.key("window").integer(window).key("x").integer(x).key("y").integer(y);
    json.key("gauge");
    if (target.placement == nullptr) {
        json.null();
    } else {
        const Gauge& gauge = *target.placement->instance->gauge;
        json.string(gauge_reference(*target.placement->instance));
        json.key("dial").begin_array().integer(target.dial_x).integer(target.dial_y).end_array();
        write_area(json, gauge.header(), gauge.area_at(target.dial_x, target.dial_y, 0), target.dial_x, target.dial_y);
    }
    json.end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::flight(FlightAction action)
{
    if (!has_flight()) return refused(Refusal::no_flight, "no flight is loaded (serve PANEL_CFG --flight FLIGHT)");
    switch (action) {
    case FlightAction::play: playing_ = true; break;
    case FlightAction::pause: playing_ = false; break;
    // Stepping also pauses. The move itself is made by advance() in the next frame, so the answer
    // gives playing as false before the flight has moved.
    case FlightAction::step:
        playing_ = false;
        step_    = true;
        break;
    }
    std::string out;
    JsonWriter  json(out);
    begin_answer(json).key("playing").boolean(playing_).end_object();
    return Reply{Refusal::none, out};
}

// ---- what the panel shows ----------------------------------------------------------------

Reply LivePanel::state(double fps, double work_ms) const
{
    std::string out;
    JsonWriter  json(out);
    json.begin_object();
    // The last frame that was finished, or -1 if none has been.
    json.key("frame").integer(frames_ - 1);
    json.key("time").number(flight_time());
    json.key("flight");
    if (has_flight()) {
        json.begin_object();
        json.key("playing").boolean(playing_);
        json.key("frame").integer(std::max(flight_frame_, 0LL));
        json.key("length").number(flight_.end_time);
        json.end_object();
    } else {
        json.null();
    }
    json.key("panel_lights").boolean(host_.panel_lights());
    json.key("variables").begin_object();
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v)
        json.key(v->name).number(host_.variable(v->token));
    json.end_object();
    json.key("named").begin_object();
    for (const std::string& name : host_.named_variables()) json.key(name).number(host_.read_named(name).value_or(0.0));
    json.end_object();
    json.key("failures").begin_array();
    // Failure keys start at 1, and failure_key_count is one past the last. Only the active ones
    // are listed.
    for (int32_t key = 1; key < failure_key_count; ++key)
        if (host_.failure_active(key)) json.integer(key);
    json.end_array();
    // The number that the next logged event will get. Passed to events() as from, it brings only
    // what is logged after this answer.
    json.key("next_event").integer(next_seq_);
    json.key("fps").number(fps);
    json.key("frame_ms").number(work_ms);
    // The module failure that made the supervisor start the panel again.
    const EarlierRuns earlier = earlier_runs();
    json.key("failure");
    if (earlier.restarts > 0) json.string(earlier.failure);
    else json.null();
    json.end_object();
    return Reply{Refusal::none, out};
}

void LivePanel::log_event(bool from_flight, const PanelInstance& instance, uint32_t event)
{
    // Numbers go on rising when old entries are dropped, so a reader that asks from 3 and gets 5
    // first can tell that 3 and 4 are gone.
    log_.push_back(LoggedEvent{next_seq_++, frames_, flight_time(), from_flight, gauge_reference(instance), event});
    while (log_.size() > log_size) log_.pop_front();
}

Reply LivePanel::events(long long from) const
{
    std::string out;
    JsonWriter  json(out);
    json.begin_object();
    json.key("next").integer(next_seq_);
    json.key("events").begin_array();
    for (const LoggedEvent& e : log_) {
        // The event numbered from is included. A reader that passes on the last "next" therefore
        // misses none that are still held and sees none twice.
        if (e.seq < from) continue;
        json.begin_object();
        json.key("seq").integer(e.seq);
        json.key("frame").integer(e.frame);
        json.key("time").number(e.time);
        json.key("source").string(e.from_flight ? "flight" : "page");
        json.key("gauge").string(e.gauge);
        json.key("event").integer(e.event);
        json.key("name").string(event_name(e.event));
        json.end_object();
    }
    json.end_array();
    json.end_object();
    return Reply{Refusal::none, out};
}

Reply LivePanel::gauges() const
{
    std::string out;
    JsonWriter  json(out);
    json.begin_object();
    json.key("frame").integer(frames_ - 1);
    json.key("time").number(flight_time());
    json.key("gauges").begin_array();
    // Goes through the loaded instances, not the placements, so placeholders do not appear here.
    for (const PanelInstance& i : playback_.instances()) {
        json.begin_object();
        json.key("module").string(i.module_name);
        write_gauge_members(json, *i.gauge, {});
        json.end_object();
    }
    json.end_array();
    json.end_object();
    return Reply{Refusal::none, out};
}

} // namespace panelhost
