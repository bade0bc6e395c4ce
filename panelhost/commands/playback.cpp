// playback.cpp - the panel's gauges installed, and the flight flown
// against them frame by frame.
#include "panelhost/commands/playback.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "panelhost/core/platform.h"
#include "panelhost/core/variables.h"

namespace panelhost {

namespace fs = std::filesystem;

Playback::~Playback() {
    // Removed in the reverse order of installation, before the host unloads the modules.
    while (!instances_.empty()) {
        // A standard container's own destructor promises no order for its elements, so the gauges
        // are taken off the back one at a time.
        instances_.back().gauge.reset();
        instances_.pop_back();
    }
}

// Walks the panel's gauge lines in order, loading each module once and installing each module and
// gauge pair once; a line that repeats a pair only adds a placement. It stops at the first error,
// and what was installed until then stays in instances_ for the destructor.
bool Playback::install(const fs::path& gauges_dir, std::string& error) {
    std::map<std::string, Module*> modules;
    for (const PanelWindow& w : panel_.windows) {
        for (const PanelGauge& g : w.gauges) {
            const std::string at = panel_at(g.line);
            // A reference into the map: a name met for the first time gets a null entry here, and
            // the load below fills it, so later lines find the module loaded.
            Module*& module = modules[g.module];
            if (module == nullptr) {
                const fs::path file = gauges_dir / (g.module + platform::module_suffix);
                std::error_code ec;
                if (!fs::is_regular_file(file, ec)) {
                    error = at + ": no module file " + file.string();
                    return false;
                }
                std::string why;
                module = host_.load_module(file.string(), why);
                if (module == nullptr) {
                    error = at + ": " + why;
                    return false;
                }
            }
            GAUGEHDR* header = module->find_gauge(g.gauge);
            if (header == nullptr) {
                error = at + ": module " + g.module + " has no gauge \"" + g.gauge + "\"";
                return false;
            }
            // A gauge placed twice shares one instance, so it is updated once a pass and a click
            // on either placement reaches the same gauge.
            PanelInstance* instance = find_instance(g.module, g.gauge);
            if (instance == nullptr) {
                auto gauge = std::make_unique<Gauge>(host_, *module, *header); // installs it
                instances_.push_back(PanelInstance{g.module, g.gauge, std::move(gauge), {}});
                // Placements and clicks keep this pointer, so instances_ must leave its elements
                // where they are for as long as those are used.
                instance = &instances_.back();
            }
            Placement p{&w, instance, g.x, g.y, g.width, g.height};
            const int dw = instance->gauge->dial_width();
            const int dh = instance->gauge->dial_height();
            // The lower bound keeps zero out of the division below. The upper one, with a width
            // within max_panel_side too, keeps the product in int: 2 * 8192 * 8192 is 134217728.
            if (dw <= 0 || dh <= 0 || dw > max_panel_side || dh > max_panel_side) {
                error = at + ": " + g.module + "!" + g.gauge + " has no usable dial size (" + std::to_string(dw) +
                        " x " + std::to_string(dh) + ")";
                return false;
            }
            if (p.w == 0) {
                p.w = dw;
                p.h = dh;
            } else if (p.h == 0) {
                // A dial of 200 x 100 placed 297 wide gives (59400 + 200) / 400 = 149, from 148.5.
                // A very flat dial could round to 0, which dial_point would divide by, hence at
                // least 1.
                p.h = std::max(1, (2 * p.w * dh + dw) / (2 * dw)); // rounded, in the dial's aspect
            }
            placements_.push_back(p);
        }
    }
    return true;
}

// Maps the centre of a window pixel, not its corner, to the dial. With a dial 200 wide placed 100
// wide, pixel 0 of the box gives 1 and pixel 99 gives 199. A pixel inside the box thus lands
// within the dial; callers check the box first.
void dial_point(const Placement& p, int wx, int wy, int& dial_x, int& dial_y) {
    const int dw = p.instance->gauge->dial_width();
    const int dh = p.instance->gauge->dial_height();
    dial_x = static_cast<int>((2LL * (wx - p.x) + 1) * dw / (2LL * p.w));
    dial_y = static_cast<int>((2LL * (wy - p.y) + 1) * dh / (2LL * p.h));
}

PanelInstance* Playback::find_instance(const std::string& module, const std::string& gauge) {
    for (PanelInstance& i : instances_) {
        if (i.module_name == module && i.gauge_name == gauge) return &i;
    }
    return nullptr;
}

// Finds the gauge a click names, and where on its dial the window pixel lies.
bool Playback::resolve_click(const FlightEvent& e, Click& click, std::string& error) {
    const std::string at = flight_at(e.line);
    // "KVX!select1" must match both module and gauge; a bare "select1" matches that gauge in
    // whichever module has it. Case counts in both forms.
    const std::size_t bang = e.name.find('!');
    std::vector<PanelInstance*> named;
    for (PanelInstance& i : instances_) {
        const bool match = bang == std::string::npos
                               ? i.gauge_name == e.name
                               : i.module_name == e.name.substr(0, bang) && i.gauge_name == e.name.substr(bang + 1);
        if (match) named.push_back(&i);
    }
    if (named.empty()) {
        error = at + ": no gauge \"" + e.name + "\" on the panel";
        return false;
    }
    // Only a bare name gets here, as install keeps one instance for a module and gauge pair; that
    // is why e.name can follow each module name in the message.
    if (named.size() > 1) {
        error = at + ": gauge \"" + e.name + "\" is ambiguous: " + named[0]->module_name + "!" + e.name + " and " +
                named[1]->module_name + "!" + e.name;
        return false;
    }
    // Kept for the error message. It is set by the time the loop ends, because a successful
    // install gives every instance at least one placement.
    const Placement* first = nullptr;
    for (const Placement& p : placements_) {
        if (p.instance != named[0]) continue;
        if (first == nullptr) first = &p;
        // The right and bottom edges lie outside: a gauge at x 10, 120 wide, takes pixels 10 to
        // 129.
        if (e.x < p.x || e.y < p.y || e.x >= p.x + p.w || e.y >= p.y + p.h) continue;
        click.instance = p.instance;
        dial_point(p, e.x, e.y, click.dial_x, click.dial_y);
        return true;
    }
    char box[160];
    std::snprintf(box, sizeof box, " (its box: %d, %d, %d x %d in [Window%02d])", first->x, first->y, first->w,
                  first->h, first->window->index);
    error = at + ": window pixel (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") is not on " +
            named[0]->module_name + "!" + named[0]->gauge_name + box;
    return false;
}

// Tries every track and event on the host before time starts, so that a bad line is reported with
// its place in the flight. It needs install to have run: clicks are resolved against the installed
// gauges and their placements.
bool Playback::prepare(std::string& error) {
    std::map<int32_t, const FlightTrack*> by_token;
    for (FlightTrack& track : flight_.tracks) {
        const std::string at = flight_at(track.keys.front().line);
        // The host knows the name; setting 0 leaves it as it is before the flight.
        std::string why;
        if (!host_.set_variable(track.variable, 0.0, why)) {
            error = at + ": " + why;
            return false;
        }
        const VariableInfo* info = find_variable(track.variable);
        if (info == nullptr) continue;
        // Keyed by token, so two spellings of one variable collide. emplace keeps the earlier
        // track, which the message then names.
        const auto [same, fresh] = by_token.emplace(info->token, &track);
        if (!fresh) {
            error = at + ": " + track.variable + " is " + same->second->variable +
                    " again; write one variable one way throughout";
            return false;
        }
        track.steps = info->type == VarType::int32;
        if (!track.steps) continue;
        // Each value an integer variable steps to must be one it takes.
        for (const FlightKey& k : track.keys) {
            if (!host_.set_variable(track.variable, k.value, why)) {
                error = flight_at(k.line) + ": " + why;
                return false;
            }
        }
        // The check really set each key's value, so the last one has to be cleared again.
        if (!host_.set_variable(track.variable, 0.0, why)) {
            error = at + ": " + why;
            return false;
        }
    }
    // An empty entry means not set yet, so a track's first value is sent whatever it is. clicks_
    // runs parallel to the events; entries of other kinds stay unused.
    last_set_.assign(flight_.tracks.size(), std::nullopt);
    clicks_.assign(flight_.events.size(), Click{});
    for (std::size_t i = 0; i < flight_.events.size(); ++i) {
        const FlightEvent& e = flight_.events[i];
        std::string why;
        if (e.kind == FlightEventKind::click && !resolve_click(e, clicks_[i], error)) return false;
        // The gauges register their named variables when they are installed.
        const bool ok = e.kind == FlightEventKind::fail    ? host_.set_failure(e.name, false, why)
                        : e.kind == FlightEventKind::named ? host_.check_named(e.name, e.value, why)
                                                           : true;
        if (!ok) {
            error = flight_at(e.line) + ": " + why;
            return false;
        }
    }
    return true;
}

// Sets the variables for time t, then fires the events due by it. Events are passed once and
// next_event_ only moves on, so t must not go back without rewind.
bool Playback::apply_flight(double t, std::string& error) {
    for (std::size_t i = 0; i < flight_.tracks.size(); ++i) {
        const FlightTrack& track = flight_.tracks[i];
        const std::optional<double> v = track_value(track, t);
        // A track with no value at t leaves its variable alone, and a value that holds is sent
        // once, not on every pass.
        if (!v || (last_set_[i] && *last_set_[i] == *v)) continue;
        std::string why;
        if (!host_.set_variable(track.variable, *v, why)) {
            error = flight_at(track_key_at(track, t)->line) + ": " + why;
            return false;
        }
        last_set_[i] = v;
    }
    const std::size_t due = due_events_end(flight_, next_event_, t);
    for (; next_event_ < due; ++next_event_) {
        const FlightEvent& e = flight_.events[next_event_];
        std::string why;
        bool ok = true;
        switch (e.kind) {
        case FlightEventKind::named: ok = host_.write_named(e.name, e.value, why); break;
        case FlightEventKind::fail: ok = host_.set_failure(e.name, e.active, why); break;
        case FlightEventKind::click: {
            const Click& c = clicks_[next_event_];
            c.instance->gauge->click(c.dial_x, c.dial_y);
            // Collected right after the click, to be kept with the gauge clicked before fly_to
            // discards what the host holds.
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

// The resolved clicks stay valid; variables, failures and gauges keep the state they have reached
// until the flight sets them again.
void Playback::rewind() {
    last_set_.assign(flight_.tracks.size(), std::nullopt);
    next_event_ = 0;
}

// The flight goes first so that the gauges update on the values of time t; if it fails, no gauge
// is updated.
bool Playback::fly_to(double t, std::string& error) {
    if (!apply_flight(t, error)) return false;
    for (PanelInstance& i : instances_) i.gauge->update();
    host_.take_events(); // the host has acted on them; the flight keeps no log
    return true;
}

} // namespace panelhost
