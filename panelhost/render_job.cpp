// render_job.cpp - `panelhost render`: flies a flight script against a panel
// configuration and writes one PNG per window and frame.
//
// Each module of the panel is loaded once and each gauge installed once, in
// panel order (a gauge placed twice is one gauge drawn twice). Frame n is at
// n / fps seconds, from 0 to the first frame at or after the flight's last
// keyframe. At each frame the flight's variables take their values for that
// time, the events due by then happen in script order, every gauge gets its
// update, and every window is drawn: its background colour, then each gauge
// drawn at its dial size and scaled bilinearly into its box, later gauges on
// top. Frames go to OUT/window<NN>_<frame>.png, names made from numbers
// only, so nothing is written outside OUT.
#include "panelhost/render_job.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "panelhost/flight.h"
#include "panelhost/host.h"
#include "panelhost/panel.h"
#include "panelhost/render.h"
#include "panelhost/text.h"
#include "panelhost/variables.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;

// Parses the options, then hands them to a job that does its checks before the first frame: paths,
// panel, flight, windows, frame count and contact sheet come before any module is loaded; gauges
// and click targets come after. The frame loop then pushes the flight's state into one shared
// host, updates the gauges and draws the windows. A gauge is drawn once per frame into a picture
// of its own, which its placements scale into their boxes. Errors travel up as false plus a
// message, and the job's destructor undoes whatever was set up so far.
constexpr int panel_lights_token = 10;
constexpr int default_fps = 4;
constexpr int max_fps = 60;
constexpr double max_frames = 10000;   // frame numbers keep their four digits
// With four columns this is at most 25 rows.
constexpr int max_sheet_cells = 100;
constexpr int sheet_columns = 4;

#if defined(_WIN32)
// The panel configuration names modules without a suffix; install appends this one.
const char module_suffix[] = ".gau";
#else
const char module_suffix[] = ".so";
#endif

const char usage_text[] =
    "usage: panelhost render PANEL_CFG --flight FLIGHT --out DIR [options]\n"
    "\n"
    "Flies FLIGHT against the panel configuration PANEL_CFG and writes one PNG\n"
    "per window and frame: DIR/window00_0000.png, DIR/window00_0001.png, ...\n"
    "\n"
    "  --flight FLIGHT  the flight script (keyframes; see below)\n"
    "  --out DIR        where the frames go (made if missing)\n"
    "  --gauges DIR     the folder of the module files, MODULE.so (default: the\n"
    "                   folder gauges beside PANEL_CFG)\n"
    "  --cwd DIR        the modules' working directory (default: the folder of\n"
    "                   PANEL_CFG; KVX reads kvx.dat from it)\n"
    "  --fps N          frames per second, 1 to 60 (default 4)\n"
    "  --window NN      draw only [WindowNN]\n"
    "  --sheet N        also write DIR/contact_sheet.png: every Nth frame of the\n"
    "                   first window drawn, at half size, four to a row\n"
    "  --print          after each frame print every gauge as the probe's print\n"
    "                   does, one JSON line each with \"frame\", \"time\" and\n"
    "                   \"module\" added; \"events\" are those its clicks sent\n"
    "  --help           this text\n"
    "\n"
    "Panel configuration (panel.cfg form):\n"
    "  [Window00]\n"
    "  size_mm=560,340                  window size (pixels here)\n"
    "  background_color=16,16,16\n"
    "  gauge00=KVX!select1, 10, 10      module!gauge, x, y[, w[, h]]\n"
    "\n"
    "Flight script:\n"
    "  at SECONDS                       starts a keyframe (times never go back)\n"
    "  set TOKEN_OR_NAME VALUE          variables move linearly between keyframes;\n"
    "                                   32-bit integer ones step at each keyframe\n"
    "  named NAME VALUE                 write a named variable, once\n"
    "  fail KEY on|off                  set or clear a failure, once\n"
    "  click GAUGE X Y                  click window pixel (X, Y) on GAUGE\n"
    "                                   (module!gauge, or gauge; \"quoted\" with spaces)\n"
    "  # comment\n";

struct Options {
    std::string panel;
    std::string flight;
    std::string out;
    std::string gauges;
    std::string cwd;
    int fps = default_fps;
    // -1 draws all windows. The option itself takes 0 to 99, so -1 can only mean that it was not
    // given.
    int window = -1;
    // 0 means no contact sheet; the option accepts nothing below 1.
    int sheet = 0;
    bool print = false;
    bool help = false;
};

// Takes plain digits only, so signs and blanks are refused while "07" gives 7. On failure out
// keeps its value.
bool parse_int_option(const std::string& text, int low, int high, int& out) {
    // Six digits make at most 999999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        // For "24" v goes from 0 to 2, then to 2 * 10 + 4 = 24.
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

// With --help it returns true at once, before the required options are checked, so the caller must
// look at help before it uses the rest. When an option is repeated, the last one counts.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        if (a == "--print") {
            o.print = true;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            // The chain below treats whatever it does not name as --sheet. An option added to this
            // list therefore needs its own branch, or its value would be read as the sheet step.
            static const char* const with_value[] = {"--flight", "--out",    "--gauges", "--cwd",
                                                     "--fps",    "--window", "--sheet"};
            if (std::find(std::begin(with_value), std::end(with_value), a) == std::end(with_value)) {
                error = "render: unknown option " + a + " (see panelhost render --help)";
                return false;
            }
            if (i + 1 >= args.size()) {
                error = "render: " + a + " needs a value";
                return false;
            }
            // The next word is the value even if it begins with '-'; the loop index moves past it.
            const std::string& v = args[++i];
            if (a == "--flight") {
                o.flight = v;
            } else if (a == "--out") {
                o.out = v;
            } else if (a == "--gauges") {
                o.gauges = v;
            } else if (a == "--cwd") {
                o.cwd = v;
            } else if (a == "--fps") {
                if (!parse_int_option(v, 1, max_fps, o.fps)) {
                    error = "render: --fps must be a whole number 1 to " + std::to_string(max_fps) + ", got \"" + v +
                            "\"";
                    return false;
                }
            } else if (a == "--window") {
                if (!parse_int_option(v, 0, 99, o.window)) {
                    error = "render: --window must be a window number 00 to 99, got \"" + v + "\"";
                    return false;
                }
            } else if (!parse_int_option(v, 1, 100000, o.sheet)) { // --sheet
                error = "render: --sheet must be a whole number from 1, got \"" + v + "\"";
                return false;
            }
        } else if (o.panel.empty()) {
            o.panel = a;
        } else {
            error = "render: more than one panel configuration: " + o.panel + ", " + a;
            return false;
        }
    }
    // Checked after the loop so that the arguments may come in any order.
    if (o.panel.empty() || o.flight.empty() || o.out.empty()) {
        error = "render: needs PANEL_CFG, --flight FLIGHT and --out DIR (see panelhost render --help)";
        return false;
    }
    return true;
}

// Goes back to the directory it was made in.
class WorkingDirectory {
public:
    WorkingDirectory() : saved_(fs::current_path(ec_)) {}
    ~WorkingDirectory() {
        // Without a successful enter there is nothing to go back to.
        if (entered_) {
            std::error_code ec;
            // The form with an error code does not throw on a failed change, which matters in a
            // destructor.
            fs::current_path(saved_, ec);
        }
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    bool enter(const fs::path& dir, std::string& error) {
        std::error_code ec;
        fs::current_path(dir, ec);
        if (ec) {
            error = "--cwd " + dir.string() + ": " + ec.message();
            return false;
        }
        entered_ = true;
        return true;
    }

private:
    // Must stay ahead of saved_: members are initialised in the order of declaration, and the
    // initialiser of saved_ writes to it.
    std::error_code ec_;
    fs::path saved_;
    bool entered_ = false;
};

// One installed gauge, and where its picture of the current frame is.
struct Instance {
    // The module and gauge names together identify an instance; find_instance searches by the
    // pair, so a gauge placed twice shares one entry.
    std::string module_name;
    std::string gauge_name;
    std::unique_ptr<Gauge> gauge;
    // Owned here and released through drop_picture.
    cairo_surface_t* picture = nullptr; // this frame's drawing, made on first use
    std::vector<uint32_t> events;       // sent by its clicks since the last print
};

// One gaugeNN line with its box on the window.
struct Placement {
    const PanelWindow* window = nullptr;
    Instance* instance = nullptr;
    // In window pixels. install fills in a width or height the panel left at zero.
    int x = 0, y = 0, w = 0, h = 0;
};

// A click already translated to dial pixels. Events of other kinds keep the default entry, with a
// null instance.
struct Click {
    Instance* instance = nullptr;
    int dial_x = 0;
    int dial_y = 0;
};

// Makes the FILE:LINE start of a message.
std::string place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// Window 3, frame 12 gives window03_0012.png. The limit on frames keeps the highest number at
// 9999.
std::string window_file_name(int index, long long frame) {
    char name[48];
    std::snprintf(name, sizeof name, "window%02d_%04lld.png", index, frame);
    return name;
}

// Carries one render from start to end; run is meant to be called once, since it appends to the
// lists and advances through the events. It keeps a reference to the options, which must outlive
// it.
class RenderJob {
public:
    explicit RenderJob(const Options& o) : options_(o) {}

    ~RenderJob() {
        // Still set only when run stopped before write_sheet, which clears the pointer.
        if (sheet_ != nullptr) cairo_surface_destroy(sheet_);
        for (Instance& i : instances_) drop_picture(i);
        // Removed in the reverse order of installation, before the host unloads the modules.
        while (!instances_.empty()) {
            // Emptied by hand from the back because a container does not promise the order in
            // which it destroys its elements.
            instances_.back().gauge.reset();
            instances_.pop_back();
        }
    }

    bool run(std::string& error) {
        if (!resolve_paths(error)) return false;
        // Read before the working directory changes; messages name the files as given.
        if (!load_panel(options_.panel, panel_, error)) return false;
        if (!load_flight(options_.flight, flight_, error)) return false;
        if (!choose_windows(error)) return false;
        // Kept as a double until it has passed the limit, since the count for a very long flight
        // might not fit an integer. A 10 s flight at 4 fps has 41 frames, 0 to 40, because both
        // ends are drawn.
        const double frames = frame_count(flight_.end_time, options_.fps);
        if (frames > max_frames) {
            // Capped at 1e15 so that the conversion for the message stays within long long.
            const long long shown = static_cast<long long>(std::min(frames, 1e15));
            error = options_.flight + ": the flight takes " + std::to_string(shown) +
                    " frames at " + std::to_string(options_.fps) + " fps; at most " +
                    std::to_string(static_cast<long long>(max_frames));
            return false;
        }
        frames_ = static_cast<long long>(frames);
        if (!plan_sheet(error)) return false;
        // The paths are absolute by now, so they still hold after the change. It comes before
        // install so that the modules load in their working directory.
        if (!cwd_.enter(cwd_path_, error)) return false;
        if (!install(error)) return false;
        // Needs the installed gauges: clicks are resolved against their boxes and dial sizes.
        if (!prepare_flight(error)) return false;
        std::error_code ec;
        // Made only once the checks have passed, so a mistake in the panel or the flight leaves no
        // new folder behind.
        fs::create_directories(out_path_, ec);
        // The second test also catches a path that exists but is not a folder.
        if (ec || !fs::is_directory(out_path_)) {
            error = options_.out + ": cannot make the folder" + (ec ? ": " + ec.message() : std::string());
            return false;
        }
        for (long long frame = 0; frame < frames_; ++frame) {
            if (!fly_frame(frame, error)) return false;
        }
        if (!write_sheet(error)) return false;
        // With --print the standard output carries only JSON lines.
        std::fprintf(options_.print ? stderr : stdout,
                     "wrote %lld frame%s of %zu window%s (0 to %g s at %d fps) to %s\n", frames_, frames_ == 1 ? "" : "s", drawn_.size(), drawn_.size() == 1 ? "" : "s",
                     frame_time(frames_ - 1, options_.fps), options_.fps, options_.out.c_str());
        return true;
    }

private:
    // Each step runs only while ec is clear, because a later call that succeeds would reset it and
    // hide the earlier failure.
    bool resolve_paths(std::string& error) {
        std::error_code ec;
        panel_path_ = fs::absolute(options_.panel, ec);
        if (!ec) out_path_ = fs::absolute(options_.out, ec);
        // Taken from the absolute path, so a bare panel.cfg in /work gives /work, not an empty
        // parent, and the default module folder becomes /work/gauges.
        const fs::path panel_dir = panel_path_.parent_path();
        if (!ec) gauges_path_ = options_.gauges.empty() ? panel_dir / "gauges" : fs::absolute(options_.gauges, ec);
        if (!ec) cwd_path_ = options_.cwd.empty() ? panel_dir : fs::absolute(options_.cwd, ec);
        if (ec) {
            error = "render: " + ec.message();
            return false;
        }
        return true;
    }

    // Collects pointers into panel_.windows, so the panel must not change after this.
    bool choose_windows(std::string& error) {
        for (const PanelWindow& w : panel_.windows) {
            if (options_.window < 0 || w.index == options_.window) drawn_.push_back(&w);
        }
        // Refusing an empty choice is what lets plan_sheet and fly_frame use drawn_.front().
        if (drawn_.empty()) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d", options_.window);
            error = options_.panel + ": no [Window" + name + "]";
            return false;
        }
        return true;
    }

    // Goes through all windows, not just the drawn ones, so with --window the gauges of the other
    // windows still run and still take clicks. Placements are added in panel order, which is also
    // the drawing order.
    bool install(std::string& error) {
        std::map<std::string, Module*> modules;
        for (const PanelWindow& w : panel_.windows) {
            for (const PanelGauge& g : w.gauges) {
                const std::string at = place(options_.panel, g.line);
                // A reference to the map's slot: it is null the first time a module is named, and
                // the load below fills it for later lines.
                Module*& module = modules[g.module];
                if (module == nullptr) {
                    const fs::path file = gauges_path_ / (g.module + module_suffix);
                    std::error_code ec;
                    // Tested before loading so that a missing file is reported with its path and
                    // the panel line that asked for it.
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
                Instance* instance = find_instance(g.module, g.gauge);
                if (instance == nullptr) {
                    auto gauge = std::make_unique<Gauge>(host_, *module, *header); // installs it
                    instances_.push_back(Instance{g.module, g.gauge, std::move(gauge), nullptr, {}});
                    // The address stays valid while more instances are added at the back, which a
                    // vector would not guarantee.
                    instance = &instances_.back();
                }
                Placement p{&w, instance, g.x, g.y, g.width, g.height};
                const int dw = instance->gauge->dial_width();
                const int dh = instance->gauge->dial_height();
                // The dial sizes are used as divisors for the box height and the drawing scale, so
                // zero must not get through.
                if (dw <= 0 || dh <= 0 || dw > max_panel_side || dh > max_panel_side) {
                    error = at + ": " + g.module + "!" + g.gauge + " has no usable dial size (" + std::to_string(dw) +
                            " x " + std::to_string(dh) + ")";
                    return false;
                }
                // A width of zero means that the gauge is shown at its dial size, whatever height
                // was given.
                if (p.w == 0) {
                    p.w = dw;
                    p.h = dh;
                } else if (p.h == 0) {
                    // Adding dw before dividing by 2 * dw rounds to the nearest pixel: a 100 x 50
                    // dial in a box 33 wide gives (2 * 33 * 50 + 100) / 200 = 17, where the exact
                    // height is 16.5. The maximum keeps a very flat dial at least one pixel high.
                    p.h = std::max(1, (2 * p.w * dh + dw) / (2 * dw)); // rounded, in the dial's aspect
                }
                placements_.push_back(p);
            }
        }
        return true;
    }

    // Both names must match exactly, including case. Returns null when the gauge is not installed
    // yet.
    Instance* find_instance(const std::string& module, const std::string& gauge) {
        for (Instance& i : instances_) {
            if (i.module_name == module && i.gauge_name == gauge) return &i;
        }
        return nullptr;
    }

    // Finds the gauge a click names, and where on its dial the window pixel lies.
    bool resolve_click(const FlightEvent& e, Click& click, std::string& error) {
        const std::string at = place(options_.flight, e.line);
        // With a '!' the part before the first one must match the module; without it the gauge
        // name alone is compared, across all modules.
        const std::size_t bang = e.name.find('!');
        std::vector<Instance*> named;
        for (Instance& i : instances_) {
            const bool match = bang == std::string::npos
                                   ? i.gauge_name == e.name
                                   : i.module_name == e.name.substr(0, bang) && i.gauge_name == e.name.substr(bang + 1);
            if (match) named.push_back(&i);
        }
        if (named.empty()) {
            error = at + ": no gauge \"" + e.name + "\" on the panel";
            return false;
        }
        // Only a bare gauge name can get here, as a pair of module and gauge is installed once.
        // The message can therefore put each module in front of the name.
        if (named.size() > 1) {
            error = at + ": gauge \"" + e.name + "\" is ambiguous: " + named[0]->module_name + "!" + e.name + " and " +
                    named[1]->module_name + "!" + e.name;
            return false;
        }
        // Remembers the first box for the error message. It is set by the time it is used, because
        // install gives each instance a placement or fails.
        const Placement* first = nullptr;
        for (const Placement& p : placements_) {
            if (p.instance != named[0]) continue;
            if (first == nullptr) first = &p;
            // The right and bottom edges lie outside the box. When a gauge is placed more than
            // once, the first box in panel order that holds the pixel takes the click.
            if (e.x < p.x || e.y < p.y || e.x >= p.x + p.w || e.y >= p.y + p.h) continue;
            const int dw = p.instance->gauge->dial_width();
            const int dh = p.instance->gauge->dial_height();
            // The dial pixel under the window pixel's centre.
            click.instance = p.instance;
            // With the box at x = 10, 100 wide, and a dial 200 wide, window pixel 15 gives (2 * 5
            // + 1) * 200 / 200 = 11. The last pixel, 109, gives 199, so the result stays on the
            // dial. The 2LL makes the products 64-bit.
            click.dial_x = static_cast<int>((2LL * (e.x - p.x) + 1) * dw / (2LL * p.w));
            click.dial_y = static_cast<int>((2LL * (e.y - p.y) + 1) * dh / (2LL * p.h));
            return true;
        }
        char box[160];
        std::snprintf(box, sizeof box, " (its box: %d, %d, %d x %d in [Window%02d])", first->x, first->y, first->w,
                      first->h, first->window->index);
        error = at + ": window pixel (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") is not on " +
                named[0]->module_name + "!" + named[0]->gauge_name + box;
        return false;
    }

    // Checks the flight against the panel and the host before any frame:
    // variable names, failure keys, click targets.
    bool prepare_flight(std::string& error) {
        // Keyed by the variable's token, so two names for the same variable collide here instead
        // of overwriting each other in flight.
        std::map<int32_t, const FlightTrack*> by_token;
        for (FlightTrack& track : flight_.tracks) {
            // Relies on a track having at least one key.
            const std::string at = place(options_.flight, track.keys.front().line);
            // The host knows the name; setting 0 leaves it as it is before the flight.
            std::string why;
            if (!host_.set_variable(track.variable, 0.0, why)) {
                error = at + ": " + why;
                return false;
            }
            const VariableInfo* info = find_variable(track.variable);
            // A name the host accepts but the variable table does not list has no token or type to
            // check.
            if (info == nullptr) continue;
            // When the token is already taken, same leads to the earlier track, which the message
            // names.
            const auto [same, fresh] = by_token.emplace(info->token, &track);
            if (!fresh) {
                error = at + ": " + track.variable + " is " + same->second->variable +
                        " again; write one variable one way throughout";
                return false;
            }
            // The type comes from the variable table, so the flight is completed here, before
            // apply_flight asks the track for values.
            track.steps = info->type == VarType::int32;
            if (!track.steps) continue;
            // Each value an integer variable steps to must be one it takes.
            for (const FlightKey& k : track.keys) {
                if (!host_.set_variable(track.variable, k.value, why)) {
                    error = place(options_.flight, k.line) + ": " + why;
                    return false;
                }
            }
            // The trial left the last key's value in the host; back to 0 so that it does not leak
            // into the first frame.
            if (!host_.set_variable(track.variable, 0.0, why)) {
                error = at + ": " + why;
                return false;
            }
        }
        // Starting without a value makes the first one go to the host even when it is 0.
        last_set_.assign(flight_.tracks.size(), std::nullopt);
        // Runs parallel to flight_.events, so one index serves both.
        clicks_.assign(flight_.events.size(), Click{});
        for (std::size_t i = 0; i < flight_.events.size(); ++i) {
            const FlightEvent& e = flight_.events[i];
            std::string why;
            if (e.kind == FlightEventKind::click && !resolve_click(e, clicks_[i], error)) return false;
            // Clearing the failure tests the key and leaves the failure off. Named writes are not
            // tried out here, so an error in one appears at its frame.
            if (e.kind == FlightEventKind::fail && !host_.set_failure(e.name, false, why)) {
                error = place(options_.flight, e.line) + ": " + why;
                return false;
            }
        }
        return true;
    }

    // Brings the host to time t. Must be called with rising times, since events are consumed as
    // they fall due.
    bool apply_flight(double t, std::string& error) {
        for (std::size_t i = 0; i < flight_.tracks.size(); ++i) {
            const FlightTrack& track = flight_.tracks[i];
            const std::optional<double> v = track_value(track, t);
            // Skips a track that has no value at t, and one whose value is what the flight sent
            // last. While a track holds still, a change made to the variable by something else is
            // thus not overwritten.
            if (!v || (last_set_[i] && *last_set_[i] == *v)) continue;
            std::string why;
            if (!host_.set_variable(track.variable, *v, why)) {
                // Names the line of the key that applies at t, not the start of the track.
                error = place(options_.flight, track_key_at(track, t)->line) + ": " + why;
                return false;
            }
            last_set_[i] = v;
        }
        // Marks the end of the events due by t. An event between two frames waits for the later
        // one: at 4 fps, one at 0.3 s happens in frame 2, at 0.5 s.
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
                // Taken after each click, so the events are credited to the gauge that was
                // clicked; appended, because several clicks may come before one print.
                for (const uint32_t id : host_.take_events()) c.instance->events.push_back(id);
                break;
            }
            }
            if (!ok) {
                error = place(options_.flight, e.line) + ": " + why;
                return false;
            }
        }
        return true;
    }

    // Accepts an instance without a picture and clears the pointer, so it can be called again for
    // the same one.
    static void drop_picture(Instance& i) {
        if (i.picture != nullptr) cairo_surface_destroy(i.picture);
        i.picture = nullptr;
    }

    // The first placement drawn in a frame makes the picture and later ones reuse it. The instance
    // keeps it, so callers must not destroy it.
    cairo_surface_t* picture(Instance& i, const RenderOptions& look) {
        if (i.picture != nullptr) return i.picture;
        const Gauge& g = *i.gauge;
        // A new ARGB32 surface starts fully transparent, so the window's background shows wherever
        // the gauge draws nothing.
        i.picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.dial_width(), g.dial_height());
        cairo_t* cr = cairo_create(i.picture);
        const Module& module = g.module();
        draw_gauge(cr, g.draw_items(), [&module](uint32_t id) { return module.bitmap(id); }, look);
        cairo_destroy(cr);
        return i.picture;
    }

    // Draws one window onto a new surface; the caller destroys it.
    cairo_surface_t* draw_window(const PanelWindow& w, const RenderOptions& look) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w.width, w.height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, w.background[0] / 255.0, w.background[1] / 255.0, w.background[2] / 255.0);
        cairo_paint(cr);
        for (const Placement& p : placements_) {
            // Windows are compared by address, so w must be the element of panel_.windows itself
            // and not a copy.
            if (p.window != &w) continue;
            cairo_surface_t* dial = picture(*p.instance, look);
            const int dw = cairo_image_surface_get_width(dial);
            const int dh = cairo_image_surface_get_height(dial);
            // Confines the transform and the clip to this placement; without it they would add up
            // from gauge to gauge.
            cairo_save(cr);
            // Moving before scaling keeps the position in window pixels. A 200 x 150 dial in a 100
            // x 75 box at (10, 10) is scaled by 0.5, and its far corner lands at (110, 85).
            cairo_translate(cr, p.x, p.y);
            cairo_scale(cr, static_cast<double>(p.w) / dw, static_cast<double>(p.h) / dh);
            cairo_rectangle(cr, 0, 0, dw, dh);
            cairo_clip(cr);
            cairo_set_source_surface(cr, dial, 0, 0);
            // Filter and extend belong to the source pattern, so they are set after the source;
            // setting a new source would drop them.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            // Repeating the edge pixels stops the bilinear filter from fading the dial's border
            // into transparency. The clip above keeps that repetition inside the box.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        return surface;
    }

    // Order matters: the flight's state goes in first, then the gauges update, and printing and
    // drawing show the result of that update.
    bool fly_frame(long long frame, std::string& error) {
        const double t = frame_time(frame, options_.fps);
        if (!apply_flight(t, error)) return false;
        for (Instance& i : instances_) i.gauge->update();
        // Without this, events raised during the update could be credited to the first click of
        // the next frame.
        host_.take_events(); // the host has acted on them; the render keeps no log
        if (options_.print) print_frame(frame, t);
        RenderOptions look;
        look.panel_lights = host_.variable(panel_lights_token) != 0.0;
        // The pictures still show the previous frame; dropping them makes picture draw each gauge
        // afresh when a window needs it.
        for (Instance& i : instances_) drop_picture(i);
        for (const PanelWindow* w : drawn_) {
            cairo_surface_t* surface = draw_window(*w, look);
            const fs::path file = out_path_ / window_file_name(w->index, frame);
            const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
            // Only the first drawn window feeds the contact sheet, and only when its own file was
            // written.
            if (status == CAIRO_STATUS_SUCCESS && w == drawn_.front()) add_to_sheet(surface, frame, t);
            // Released before the status is examined, so that the failing path does not leak it.
            cairo_surface_destroy(surface);
            if (status != CAIRO_STATUS_SUCCESS) {
                error = file.string() + ": " + cairo_status_to_string(status);
                return false;
            }
        }
        return true;
    }

    // Hands over the events gathered since the last print and clears them, so each appears in one
    // line.
    void print_frame(long long frame, double t) {
        for (Instance& i : instances_) {
            const std::string line = i.gauge->print_json(i.events);
            i.events.clear();
            std::string module;
            for (const char c : i.module_name) { // a plain file name; quotes and backslashes escaped
                if (c == '"' || c == '\\') module += '\\';
                module += c;
            }
            // Splices the extra fields into the gauge's own object by skipping its opening brace:
            // {"a": 1} at frame 3 and 4 fps becomes {"frame": 3, "time": 0.75, "module": "KVX",
            // "a": 1}. Seventeen digits are enough to read the same double back.
            std::printf("{\"frame\": %lld, \"time\": %.17g, \"module\": \"%s\", %s\n", frame, t, module.c_str(),
                        line.size() > 1 ? line.c_str() + 1 : "}");
        }
        std::fflush(stdout);
    }

    // The contact sheet: every Nth frame of the first window drawn.
    bool plan_sheet(std::string& error) {
        // Runs after choose_windows and the frame count, because it uses both results.
        if (options_.sheet == 0) return true;
        // Rounds up, since frame 0 is always picked: 41 frames with N = 10 give (41 + 9) / 10 = 5
        // cells, for frames 0, 10, 20, 30 and 40.
        const long long cells = (frames_ + options_.sheet - 1) / options_.sheet;
        if (cells > max_sheet_cells) {
            error = "render: --sheet " + std::to_string(options_.sheet) + " picks " + std::to_string(cells) +
                    " frames; at most " + std::to_string(max_sheet_cells) + " (take a larger N)";
            return false;
        }
        sheet_cells_ = static_cast<int>(cells);
        const int columns = std::min(sheet_columns, sheet_cells_);
        // Also rounded up: 5 cells in 4 columns need (5 + 3) / 4 = 2 rows. With fewer than four
        // cells the sheet is only as wide as they need.
        const int rows = (sheet_cells_ + columns - 1) / columns;
        cell_w_ = std::max(1, drawn_.front()->width / 2);
        cell_h_ = std::max(1, drawn_.front()->height / 2);
        // Kept in the member right away, so the destructor releases it if a later step fails.
        sheet_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cell_w_, rows * cell_h_);
        if (cairo_surface_status(sheet_) != CAIRO_STATUS_SUCCESS) {
            error = "render: contact sheet: " + std::string(cairo_status_to_string(cairo_surface_status(sheet_)));
            return false;
        }
        // Painted in the window's background colour, so cells left over in the last row do not
        // stay black.
        cairo_t* cr = cairo_create(sheet_);
        const uint8_t* bg = drawn_.front()->background;
        cairo_set_source_rgb(cr, bg[0] / 255.0, bg[1] / 255.0, bg[2] / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return true;
    }

    void add_to_sheet(cairo_surface_t* frame_picture, long long frame, double t) {
        // The null test must come first: without --sheet the step is 0 and the remainder would
        // divide by zero.
        if (sheet_ == nullptr || frame % options_.sheet != 0) return;
        // Cells fill row by row: with N = 10, frame 50 is cell 5, which in four columns is the
        // second column of the second row.
        const long long cell = frame / options_.sheet;
        // Must be the same number of columns as in plan_sheet, or cells would land outside the
        // surface.
        const int columns = std::min(sheet_columns, sheet_cells_);
        cairo_t* cr = cairo_create(sheet_);
        cairo_translate(cr, static_cast<double>(cell % columns) * cell_w_,
                        static_cast<double>(cell / columns) * cell_h_);
        // The scale is for the picture alone; after the restore the label is drawn at sheet size
        // from the cell's corner.
        cairo_save(cr);
        // Uses the real sizes instead of 0.5 because the cell was rounded down: a window 561 wide
        // has a cell of 280, and the picture must fill exactly that.
        cairo_scale(cr, static_cast<double>(cell_w_) / cairo_image_surface_get_width(frame_picture),
                    static_cast<double>(cell_h_) / cairo_image_surface_get_height(frame_picture));
        cairo_set_source_surface(cr, frame_picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        char label[32];
        std::snprintf(label, sizeof label, "%.2f s", t);
        // If the font cannot be had, the cell goes without its time label and the render
        // continues.
        if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
            cairo_set_source_rgb(cr, 1.0, 1.0, 0.4);
            font->draw(cr, decode_cp1252(label), TextBox{3.0, 1.0, 60.0, 12.0}, DT_SINGLELINE | DT_VCENTER);
        }
        cairo_destroy(cr);
    }

    bool write_sheet(std::string& error) {
        if (sheet_ == nullptr) return true;
        const fs::path file = out_path_ / "contact_sheet.png";
        const cairo_status_t status = cairo_surface_write_to_png(sheet_, file.string().c_str());
        cairo_surface_destroy(sheet_);
        // Cleared so that the destructor does not destroy the surface a second time.
        sheet_ = nullptr;
        if (status != CAIRO_STATUS_SUCCESS) {
            error = file.string() + ": " + cairo_status_to_string(status);
            return false;
        }
        return true;
    }

    const Options& options_;
    fs::path panel_path_, out_path_, gauges_path_, cwd_path_;
    PanelConfig panel_;
    Flight flight_;
    std::vector<const PanelWindow*> drawn_;
    long long frames_ = 0;

    // Declared in this order so that the gauges go before the host and the
    // host before the working directory returns.
    WorkingDirectory cwd_;
    Host host_;
    std::deque<Instance> instances_; // stays in place as it grows: placements point into it
    std::vector<Placement> placements_;

    std::vector<std::optional<double>> last_set_; // per track, what the flight set last
    std::vector<Click> clicks_;                   // per event, where its click lands
    // The first event that has not happened yet. It lives across frames and only moves forward, so
    // each event happens once.
    std::size_t next_event_ = 0;

    cairo_surface_t* sheet_ = nullptr;
    int sheet_cells_ = 0;
    int cell_w_ = 0, cell_h_ = 0;
};

} // namespace

// Returns 2 for a mistake on the command line, 1 for a render that failed and 0 otherwise, so that
// a calling script can tell them apart.
int render_command(const std::vector<std::string>& args) {
    Options options;
    std::string error;
    if (!parse_options(args, options, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return 2;
    }
    // Must come before the job is made, because after --help the required options may be empty.
    if (options.help) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    RenderJob job(options);
    if (!job.run(error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace panelhost
