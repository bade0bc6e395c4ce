// playback.cpp - the panel's gauges installed, and the flight flown
// against them frame by frame.
#include "panelhost/panel/playback.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "panelhost/core/areas.h"
#include "panelhost/core/message.h"
#include "panelhost/core/module_usage.h"
#include "panelhost/core/mouse.h"
#include "panelhost/core/names.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/platform.h"
#include "panelhost/core/variables.h"
#include "panelhost/panel/panel_folder.h"

namespace panelhost {

namespace fs = std::filesystem;

Playback::~Playback()
{
    // Removed in the reverse order of installation, before the host unloads the modules.
    while (!instances_.empty()) {
        // The Gauge is destroyed while its list entry still stands; the entry itself goes
        // afterwards. Popping from the back gives the reverse order, since place() appends each
        // new gauge at the end.
        instances_.back().gauge.reset();
        instances_.pop_back();
    }
}

// Returns the names without their suffix, as panel lines write them, and sorts them because a
// directory is listed in no fixed order. The error_code overloads keep a missing or unreadable
// folder from throwing: the loop stops and the names read so far, perhaps none, are returned.
std::vector<std::string> module_files_in(const fs::path& gauges_dir)
{
    std::vector<std::string> names;
    std::error_code          ec;
    for (fs::directory_iterator it(gauges_dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == platform::module_suffix) names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Looks a module up by the name as written and loads it on first request. Failures are remembered
// as well, so a second line naming the same missing module gets the same reason without another
// search. The key is the name alone; gauges_dir plays no part in it.
Module* Playback::find_module(const fs::path& gauges_dir, const std::string& name, std::string& why)
{
    const auto known = modules_.find(name);
    if (known != modules_.end()) {
        why = known->second.why;
        return known->second.module;
    }
    // The entry is made before loading so that every outcome below is recorded in it. A std::map
    // reference stays valid when other entries are added.
    LoadedModule&     loaded    = modules_[name];
    const std::string file_name = name + platform::module_suffix;
    fs::path          file;
    if (!is_plain_module_name(name)) {
        loaded.why = "module name \"" + name + "\" is not a plain file name in the gauges folder";
    } else if (std::string not_found; !find_in_folder(gauges_dir, file_name, file, not_found)) {
        // The folder is listed only here, on the failure path, to offer a near spelling in the
        // message.
        const std::string nearest = suggestion(name, module_files_in(gauges_dir));
        loaded.why = "no module file " + file_name + " in the gauges folder " + gauges_dir.string() + " (" +
                     (nearest.empty() ? "" : nearest + " ") + "--gauges DIR names another folder)";
    } else {
        // Two spellings of one module file are one module.
        for (const auto& [other, m] : modules_) {
            // find_in_folder takes letters in either case, so two names can lead to one file; the
            // path found, not the name, decides whether it is loaded already. The entry just added
            // is in this loop too, but its module is still null and is skipped.
            if (m.module != nullptr && m.module->path() == file.string()) loaded.module = m.module;
        }
        if (loaded.module == nullptr) loaded.module = host_.load_module(file.string(), loaded.why);
    }
    why = loaded.why;
    return loaded.module;
}

// Fills in only the sides that are 0. dial_width must be positive, because the aspect calculation
// divides by it; place() checks that before a gauge gets an instance.
void size_gauge_box(const GAUGEHDR& header, int dial_width, int dial_height, int& width, int& height)
{
    const auto held = [](long long side) { return static_cast<int>(std::clamp<long long>(side, 1, max_panel_side)); };
    // The header's height is taken only together with the header's width. Where the line gives a
    // width of its own, the height comes from the dial's aspect instead, so the gauge is not
    // distorted.
    if (width == 0) {
        width = header.size_x_mm > 0 ? held(header.size_x_mm) : dial_width;
        if (height == 0 && header.size_x_mm > 0 && header.size_y_mm > 0) height = held(header.size_y_mm);
    }
    // Adding half the divisor rounds to the nearest unit: a width of 101 with a dial of 200 x 150
    // gives (30300 + 200) / 400 = 76, for an exact 75.75. The products are long long so that they
    // do not overflow an int.
    if (height == 0)
        height = held((2LL * width * dial_height + dial_width) / (2LL * dial_width)); // rounded, in the dial's aspect
}

// Needs p.instance settled first, since a null instance selects the placeholder rule.
void Playback::size_box(Placement& p, const PanelGauge& g) const
{
    p.w = g.width;
    p.h = g.height;
    if (p.instance == nullptr) {
        // The division drops the remainder, so a window 100 units wide gives 12, and one narrower
        // than 8 units would give 0; the clamp keeps the box at least one unit wide.
        if (p.w == 0) p.w = std::clamp(p.window->width / placeholder_share, 1, max_panel_side);
        if (p.h == 0) p.h = p.w;
        return;
    }
    size_gauge_box(p.instance->gauge->header(), p.instance->gauge->dial_width(), p.instance->gauge->dial_height(), p.w,
                   p.h);
}

// Appends to placements_, whereas relayout() replaces them. It returns true whatever is missing,
// and the caller learns of placeholders through warnings().
bool Playback::install(const fs::path& gauges_dir, std::string& error, const std::string& looked)
{
    std::error_code ec;
    // With an error_code, is_directory answers false on failure, so a folder that cannot be
    // examined counts as missing.
    const bool      no_folder = !fs::is_directory(gauges_dir, ec);
    if (no_folder)
        warnings_.push_back(panel_name_ + ": no gauges folder: looked in " +
                            (looked.empty() ? gauges_dir.string() : looked) +
                            " (--gauges DIR names another); every gauge is drawn as a placeholder");
    // Each placement keeps pointers to its window and gauge line inside panel_, so those vectors
    // must not change without a relayout() before the placements are used again.
    for (const PanelWindow& w : panel_.windows)
        for (const PanelGauge& g : w.gauges) placements_.push_back(place(w, g, gauges_dir, no_folder));
    (void)error; // nothing here stops the panel: what is missing becomes a placeholder
    return true;
}

// One gauge line on its window: its gauge (installed the first time it is
// placed) or a placeholder, with its box; the reasons go to warnings().
Placement Playback::place(const PanelWindow& w, const PanelGauge& g, const fs::path& gauges_dir, bool no_folder)
{
    const std::string at          = panel_at(g.line) + ": " + g.module + "!" + g.gauge + ": ";
    const std::string placeholder = "; it is drawn as a placeholder";
    // Starts as a placeholder with an empty box; the instance is set only if module, gauge and
    // dial size all turn out usable, and size_box() fills in the box.
    Placement         p{&w, nullptr, g.x, g.y, 0, 0, &g};
    std::string       why;
    Module*           module = find_module(gauges_dir, g.module, why);
    GAUGEHDR*         header = module != nullptr ? module->find_gauge(g.gauge) : nullptr;
    if (module == nullptr) {
        // With no folder every line would fail for the same reason, so the single warning from
        // install() stands for them all.
        if (!no_folder) warnings_.push_back(at + why + placeholder);
    } else if (header == nullptr) {
        const std::string nearest = suggestion(g.gauge, module->gauge_names());
        warnings_.push_back(at + "module " + g.module + " has no gauge \"" + g.gauge + "\"" +
                            (nearest.empty() ? "" : " (" + nearest + ")") + placeholder);
    } else {
        int dw = 0, dh = 0;
        Gauge::dial_size(*module, *header, dw, dh);
        // Checked before the gauge is constructed, so a gauge without a usable dial is not
        // installed at all. The later box and click calculations divide by the dial width or take
        // the dial's width unclamped, and rely on these limits.
        if (dw <= 0 || dh <= 0 || dw > max_panel_side || dh > max_panel_side) {
            warnings_.push_back(at + "no usable dial size (" + std::to_string(dw) + " x " + std::to_string(dh) + ")" +
                                placeholder);
        } else {
            // A line naming a gauge that is already installed shares its instance, and with it the
            // gauge's state; only the box differs.
            p.instance = find_instance(*module, *header);
            if (p.instance == nullptr) {
                auto gauge = std::make_unique<Gauge>(host_, *module, *header); // installs it
                // The name kept is the header's spelling, not the panel line's. Taking the address
                // of the new element is sound because a std::list does not move its elements.
                instances_.push_back(PanelInstance{g.module, header->gauge_name, std::move(gauge), {}});
                p.instance = &instances_.back();
            }
        }
    }
    size_box(p, g);
    // The sums are made in 64 bits because x and the width can together exceed an int. The box is
    // only reported here; the placement is kept as it is.
    if (p.x < 0 || p.y < 0 || int64_t(p.x) + p.w > w.width || int64_t(p.y) + p.h > w.height)
        warnings_.push_back(at + "its box (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                            std::to_string(p.w) + " x " + std::to_string(p.h) + " units) reaches outside [" +
                            window_section(w) + "] (" + std::to_string(w.width) + " x " + std::to_string(w.height) +
                            " units); what is outside is not drawn");
    return p;
}

// Works out the whole new layout before giving anything up. Gauges new to the panel are installed
// during that step, so after a false return they are still in instances_, while placements_ is the
// old list; placing the restored panel again removes those that it does not use.
bool Playback::relayout(const fs::path& gauges_dir, std::string& error)
{
    std::error_code ec;
    const bool      no_folder = !fs::is_directory(gauges_dir, ec);
    warnings_.clear();
    std::vector<Placement> next;
    for (const PanelWindow& w : panel_.windows)
        for (const PanelGauge& g : w.gauges) next.push_back(place(w, g, gauges_dir, no_folder));
    const auto placed = [&next](const PanelInstance* i) {
        return std::any_of(next.begin(), next.end(), [i](const Placement& p) { return p.instance == i; });
    };
    // clicks_ runs parallel to flight_.events, with a null instance for events that are not
    // clicks. A click holds a bare pointer to its instance, so erasing a clicked gauge would leave
    // that pointer dangling when the event comes due.
    for (std::size_t k = 0; k < clicks_.size(); ++k) {
        const Click& c = clicks_[k];
        if (c.instance == nullptr || placed(c.instance)) continue;
        error = c.instance->module_name + "!" + c.instance->gauge_name + " cannot go: the flight clicks it (" +
                flight_at(flight_.events[k].line) + ")";
        return false;
    }
    for (auto i = instances_.begin(); i != instances_.end();) {
        if (placed(&*i)) {
            ++i;
            continue;
        }
        // Only gauges that no new placement points to reach this step. Erasing one leaves the
        // addresses of the others unchanged, so the pointers in the new placements and in clicks_
        // still hold.
        i->gauge.reset(); // removed before the next is looked at
        i = instances_.erase(i);
    }
    // The old placements may point to instances erased just above, so they must be replaced before
    // anything reads them.
    placements_ = std::move(next);
    return true;
}

// Compares addresses, not names. Two spellings of a module share one Module from find_module(), so
// they lead to the same instance here.
PanelInstance* Playback::find_instance(const Module& module, const GAUGEHDR& header)
{
    for (PanelInstance& i : instances_) {
        if (&i.gauge->module() == &module && &i.gauge->header() == &header) return &i;
    }
    return nullptr;
}

namespace {

// Where a click lands on a box, on one axis: the click at own pixel c of a
// window with `own` pixels across `units` units. The centre of the own
// pixel, (2c + 1) / 2, in units is (2c + 1) units / (2 own); all in whole
// numbers, so the same pixel lands on the same dial pixel at any scale.
struct Axis {
    long long own, units;
    long long twice_own_units(long long c) const { return (2 * c + 1) * units; } // 2 own × the click in units
    // Half open: the near edge belongs to the box, the far edge does not, so boxes that touch do
    // not both claim a pixel. With 1024 own pixels across 512 units, a box at 100 of size 50 spans
    // 204800 up to 307200; pixel 199 gives 204288 and is outside, 200 gives 205312 and is inside,
    // 299 is the last one inside.
    bool      inside(long long c, int at, int size) const
    {
        const long long u = twice_own_units(c);
        return u >= 2 * own * at && u < 2 * own * (static_cast<long long>(at) + size);
    }
    // The dial pixel of a box `size` units long whose dial is `dial` pixels.
    int dial(long long c, int at, int size, int dial_pixels) const
    {
        // Expects a click for which inside() holds; the result is then from 0 to dial_pixels - 1.
        // In the same example with a dial of 100 pixels, own pixel 200 gives 512 * 100 / 102400 =
        // 0, and 299 gives 101888 * 100 / 102400 = 99.
        return static_cast<int>((twice_own_units(c) - 2 * own * at) * dial_pixels / (2 * own * size));
    }
};

} // namespace

bool on_box(const Placement& p, int wx, int wy)
{
    const Axis across{p.window->own_width, p.window->width};
    const Axis down{p.window->own_height, p.window->height};
    return across.inside(wx, p.x, p.w) && down.inside(wy, p.y, p.h);
}

void dial_point(const Placement& p, int wx, int wy, int& dial_x, int& dial_y)
{
    const Axis across{p.window->own_width, p.window->width};
    const Axis down{p.window->own_height, p.window->height};
    dial_x = across.dial(wx, p.x, p.w, p.instance->gauge->dial_width());
    dial_y = down.dial(wy, p.y, p.h, p.instance->gauge->dial_height());
}

// Finds the gauge a click names, and where on its dial the window pixel lies.
bool Playback::resolve_click(const FlightEvent& e, Click& click, std::string& error)
{
    const std::string at = flight_at(e.line);
    // Module and gauge names match as names.h has it, in either case.
    const bool           with_module = e.name.find('!') != std::string::npos;
    const GaugeReference ref         = split_gauge_reference(e.name);
    // Without a '!' in the click's name the module is left out of the comparison, so a bare gauge
    // name matches that gauge in any module.
    const auto           names       = [&](const std::string& module, const std::string& gauge) {
        return same_name(gauge, ref.gauge) && (!with_module || same_name(module, ref.module));
    };
    std::vector<PanelInstance*> named;
    for (PanelInstance& i : instances_) {
        if (names(i.module_name, i.gauge_name)) named.push_back(&i);
    }
    // A placeholder has no instance, so a click on one ends up here too; it gets a message of its
    // own, pointing at the panel line, before the name is treated as unknown.
    if (named.empty()) {
        for (const Placement& p : placements_) {
            if (p.instance != nullptr || !names(p.line->module, p.line->gauge)) continue;
            error = at + ": " + p.line->module + "!" + p.line->gauge + " is a placeholder (" + panel_at(p.line->line) +
                    "), which takes no clicks";
            return false;
        }
        // Both forms a flight may write are offered, so that either kind of misspelling can find
        // its neighbour.
        std::vector<std::string> known;
        for (const PanelInstance& i : instances_) {
            known.push_back(i.gauge_name);
            known.push_back(i.module_name + "!" + i.gauge_name);
        }
        error = at + ": no gauge \"" + e.name + "\" on the panel" + did_you_mean(e.name, known);
        return false;
    }
    // Typically a bare gauge name that two modules share; writing the name as MODULE!GAUGE tells
    // them apart.
    if (named.size() > 1) {
        error = at + ": gauge \"" + e.name + "\" is ambiguous: " + named[0]->module_name + "!" + named[0]->gauge_name +
                " and " + named[1]->module_name + "!" + named[1]->gauge_name;
        return false;
    }
    // A gauge placed more than once has several boxes. Each is tested with the sizes of its own
    // window, and the first in panel order that holds the pixel wins; the first box of all is kept
    // for the error message.
    const Placement* first = nullptr;
    for (const Placement& p : placements_) {
        if (p.instance != named[0]) continue;
        if (first == nullptr) first = &p;
        if (!on_box(p, e.x, e.y)) continue;
        click.instance = p.instance;
        dial_point(p, e.x, e.y, click.dial_x, click.dial_y);
        click.mouse            = e.mouse;
        // Landing on the dial but on nothing clickable is a warning, not a mistake: the click
        // stays resolved and is still sent when its time comes.
        const std::string miss = missed_click(p.instance->gauge->header(), click.dial_x, click.dial_y, e.mouse);
        if (!miss.empty())
            flight_warnings_.push_back(at + ": " + click_words(e.mouse) + " at window pixel (" + std::to_string(e.x) +
                                       ", " + std::to_string(e.y) + ") lands on " + p.instance->module_name + "!" +
                                       p.instance->gauge_name + " at dial pixel (" + std::to_string(click.dial_x) +
                                       ", " + std::to_string(click.dial_y) + "), " + miss + "; it does nothing");
        return true;
    }
    char box[160];
    // snprintf cuts the text to the buffer, so a long section name shortens the message instead of
    // overrunning it.
    std::snprintf(box, sizeof box, " (its box: %d, %d, %d x %d units in [%s])", first->x, first->y, first->w, first->h,
                  window_section(*first->window).c_str());
    error = at + ": window pixel (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") is not on " +
            named[0]->module_name + "!" + named[0]->gauge_name + box;
    return false;
}

// Needs the gauges installed, because clicks, named variables and failure keys are checked against
// them. Besides checking, it writes start values to the host, sets each track's stepping flag and
// fills clicks_, which apply_flight() depends on.
bool Playback::prepare(std::string& error)
{
    // Every mistake of the flight is said at once, in the order of its lines.
    std::vector<std::pair<int, std::string>> found;
    const auto                               mistake = [&](int line, const std::string& why) {
        found.emplace_back(line, flight_at(line) + ": " + why);
    };
    std::map<int32_t, const FlightTrack*> by_token;
    host_.hold_to_ranges(); // a flight passes the gauges what the simulator would
    for (FlightTrack& track : flight_.tracks) {
        // Takes for granted that a track has at least one key.
        const int first = track.keys.front().line;
        // The host knows the name; its start value leaves it as it is before the flight.
        std::string why;
        if (!host_.set_variable(track.variable, start_value(track.variable), why)) {
            mistake(first, why);
            continue;
        }
        const VariableInfo* info = find_variable(track.variable);
        if (info == nullptr) continue;
        // One warning a track is enough, so the loop stops at the first key out of range.
        for (const FlightKey& k : track.keys)
            if (const std::string beyond = beyond_range_warning(*info, k.value); !beyond.empty()) {
                flight_warnings_.push_back(flight_at(k.line) + ": " + beyond);
                break;
            }
        // Tokens, not spellings, identify a variable. Two tracks with one token would overwrite
        // each other at every pass, so the second is refused.
        const auto [same, fresh] = by_token.emplace(info->token, &track);
        if (!fresh) {
            mistake(first,
                    track.variable + " is " + same->second->variable + " again; write one variable one way throughout");
            continue;
        }
        track.steps = info->type == VarType::int32;
        if (!track.steps) continue;
        // Each value an integer variable steps to must be one it takes.
        for (const FlightKey& k : track.keys) {
            if (!host_.set_variable(track.variable, k.value, why)) mistake(k.line, why);
        }
        // The trial values above have left the variable at the last one accepted, so the start
        // value is put back.
        host_.set_variable(track.variable, start_value(track.variable), why);
    }
    // Empty entries mean that nothing has been set yet, so the first pass writes each track that
    // has a value.
    last_set_.assign(flight_.tracks.size(), std::nullopt);
    clicks_.assign(flight_.events.size(), Click{});
    for (std::size_t i = 0; i < flight_.events.size(); ++i) {
        const FlightEvent& e = flight_.events[i];
        std::string        why;
        // resolve_click() puts the file and line into its messages itself, so they are added
        // directly and not through mistake(), which would put them in twice.
        if (e.kind == FlightEventKind::click && !resolve_click(e, clicks_[i], why)) {
            found.emplace_back(e.line, why);
            continue;
        }
        // The gauges register their named variables when they are installed.
        const bool ok = e.kind == FlightEventKind::fail    ? host_.set_failure(e.name, false, why)
                        : e.kind == FlightEventKind::named ? host_.check_named(e.name, e.value, why)
                                                           : true;
        if (!ok) {
            mistake(e.line, why);
            continue;
        }
        // A key can be valid for the host and still matter to no installed gauge, which is only
        // worth a warning.
        if (e.kind == FlightEventKind::fail && !listed_key(resolve_failure_key(e.name)))
            flight_warnings_.push_back(flight_at(e.line) + ": failure key '" + e.name +
                                       "' is listed by no element of the panel's gauges; it changes nothing");
    }
    if (found.empty()) return true;
    // Tracks are checked before events, so the findings are not in line order yet. The stable sort
    // keeps messages about the same line in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Mistakes mistakes;
    for (auto& [line, message] : found) mistakes.add(std::move(message));
    error = mistakes.text();
    return false;
}

bool Playback::listed_key(int32_t key) const
{
    for (const PanelInstance& i : instances_)
        if (failure_keys(i.gauge->header()).count(key) != 0) return true;
    return false;
}

// Sets variables first and then performs events, so a click due at t is handled by a gauge with
// the variables already at their values for t.
bool Playback::apply_flight(double t, std::string& error)
{
    for (std::size_t i = 0; i < flight_.tracks.size(); ++i) {
        const FlightTrack&          track = flight_.tracks[i];
        const std::optional<double> v     = track_value(track, t);
        // A value equal to the last one written is not written again. last_set_ changes only after
        // the host accepts the value.
        if (!v || (last_set_[i] && *last_set_[i] == *v)) continue;
        std::string why;
        if (!host_.set_variable(track.variable, *v, why)) {
            error = flight_at(track_key_at(track, t)->line) + ": " + why;
            return false;
        }
        last_set_[i] = v;
    }
    // next_event_ only moves forward here, so an event is performed once until rewind(). After a
    // failure it stays on the event that failed.
    const std::size_t due = due_events_end(flight_, next_event_, t);
    for (; next_event_ < due; ++next_event_) {
        const FlightEvent& e = flight_.events[next_event_];
        std::string        why;
        bool               ok = true;
        switch (e.kind) {
        case FlightEventKind::named: ok = host_.write_named(e.name, e.value, why); break;
        case FlightEventKind::fail: ok = host_.set_failure(e.name, e.active, why); break;
        case FlightEventKind::click: {
            const Click& c = clicks_[next_event_];
            // Uses the instance without a null check: prepare() must have succeeded, since only
            // then is each click resolved.
            c.instance->gauge->click(c.dial_x, c.dial_y, c.mouse);
            // The click has just run, so what the host holds now is credited to the clicked gauge.
            // This relies on fly_to() emptying the host's events after each update.
            for (const uint32_t id : host_.take_events()) c.instance->events.push_back(id);
            break;
        }
        }
        if (!ok) {
            error = flight_at(e.line) + ": " + why;
            return false;
        }
    }
    return true;
}

// Forgetting the last values makes the next pass write the variables again, even where a track's
// value at 0 equals the last one set.
void Playback::rewind()
{
    last_set_.assign(flight_.tracks.size(), std::nullopt);
    next_event_  = 0;
    passes_done_ = 0;
}

// The count of passes done carries over between calls, so a time with no new pass due runs
// nothing. A pass that fails is not counted.
bool Playback::run_passes_to(double t, int rate, std::string& error)
{
    for (const long long due = passes_by(t, rate); passes_done_ < due; ++passes_done_) {
        if (!fly_to(pass_time(passes_done_, rate), error)) return false;
    }
    return true;
}

// Leaves passes_done_ alone, so the clock still begins at pass 0. Events due at 0 s are performed
// in the first of these passes and not repeated by the later ones.
bool Playback::settle(long long passes, std::string& error)
{
    for (long long k = 0; k < passes; ++k) {
        if (!fly_to(0.0, error)) return false;
    }
    return true;
}

bool Playback::fly_to(double t, std::string& error)
{
    if (!apply_flight(t, error)) return false;
    for (PanelInstance& i : instances_) i.gauge->update();
    // Left in the host, events sent during the updates would be credited to the next gauge
    // clicked.
    host_.take_events(); // the host has acted on them; the flight keeps no log
    return true;
}

} // namespace panelhost
