// live_panel.h - a panel run live, frame after frame, for `panelhost serve`.
//
// The panel is loaded as render loads it (playback.h) and each frame is
// drawn by render's compositing (compositing.h), so a frame shows exactly
// what render writes for the same state. Between frames the user acts on
// the panel: sets variables, writes named variables, fails systems, clicks
// on gauges, plays, pauses and steps the flight.
//
// A frame: the flight moves one step on if it plays (1/fps s, as render's
// frames do; after its last frame it starts again from 0), the flight's
// variables and events due by then are applied, every gauge has its update
// pass, and every window is kept as pixels. As render does, the gauges'
// pictures are kept from frame to frame and a gauge is drawn again only
// where what it shows changed; a window is drawn again, on its kept
// surface, only in the boxes where one of its gauges changed (the whole of
// it when the panel lights change), and only the tiles under those are
// converted and compared, so a frame in which nothing changed draws and
// compares nothing and hands on the same pictures. A paused flight, or
// none, still has every gauge updated each frame, so what the user sets
// shows on the next frame.
//
// A window's picture, once handed on, is never written again: viewers read
// it on other threads. Each window keeps a spare, the picture of an earlier
// frame, and draws the next frame on it once nobody else holds it, after
// bringing over the tiles that it lacks; only where a viewer still holds
// the spare is the latest picture copied whole.
//
// Answers are JSON objects; a refused action answers {"error": MESSAGE}
// with the kind of refusal beside it. One thread only: the server calls
// every member from its panel thread.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/compose/compositing.h"
#include "panelhost/core/host.h"
#include "panelhost/core/json.h"
#include "panelhost/core/variables.h"
#include "panelhost/core/working_directory.h"
#include "panelhost/draw/render.h"
#include "panelhost/panel/flight.h"
#include "panelhost/panel/panel.h"
#include "panelhost/panel/panel_editor.h"
#include "panelhost/panel/playback.h"
#include "panelhost/serve/frame_tiles.h"
#include "panelhost/serve/live_panel_settings.h"
#include "panelhost/serve/window_picture.h"

namespace panelhost {

enum class Refusal {
    none,         // done
    malformed,    // the request is not what the call takes (not JSON, a member missing or of the wrong type)
    unknown,      // it names a variable, named variable, failure key or window that the panel does not have
    not_accepted, // a value out of range, a window pixel on no gauge
    no_flight,    // a flight action while no flight is loaded
    busy,         // the panel has more waiting than it takes in a frame
    forbidden,    // an edit of a panel opened without --edit
    conflict,     // nothing to undo or redo; panel.cfg changed on disk since it was read
    failed,       // panel.cfg could not be written
};

struct Reply {
    Refusal     refusal = Refusal::none;
    std::string json; // the answer, or {"error": MESSAGE}
};

// {"error": message} with the refusal.
Reply refused(Refusal why, const std::string& message);

// What serving a panel holds, a policy of round figures: each window's
// pixels as drawn, as the page is sent them and as the frame before left
// them, with room for the PNG and the tiles of the requests in flight.
constexpr uint64_t bytes_held_per_pixel = 16;
constexpr uint64_t max_held_mb          = 2048;
constexpr uint64_t bytes_per_mb         = 1000000;

// The panel's windows must fit in what serving may hold: false with a
// message naming the panel where they would not (at the start, or after
// an edit that would make a window larger).
bool fits_in_memory(const PanelConfig& panel, const std::string& name, std::string& error);

// The number by which serve names a window in its frames and calls: NN of
// [WindowNN], and vcockpit_numbers + NN of [VcockpitNN], so that a window
// and a virtual cockpit of the same NN are told apart.
constexpr int vcockpit_numbers  = 100;
constexpr int max_served_number = vcockpit_numbers + 99;
int           served_number(const PanelWindow& window);
std::string   served_section(int number); // "[Window01]", "[Vcockpit01]"

enum class FlightAction { play, pause, step };

// One change of the layout, as the page asks for it (see LivePanel::edit).
// Windows by their number, gauges by their place in the window's drawing
// order; names as Windows-1252 bytes, as panel.cfg holds them.
struct LayoutEdit {
    enum class Op { move, size, add, remove, order, window_size, pixel_size, window_position, background };
    // clang-format off
    Op op = Op::move;
    int window = 0;                    // its served number
    std::size_t gauge = 0;             // move, size, remove
    int x = 0, y = 0;                  // move, add
    int w = 0, h = 0;                  // size, add (0: the header's), window_size, pixel_size
    std::string module, name;          // add
    std::vector<std::size_t> order;    // order: order[i] is the gauge drawn i-th
    int position = 0;                  // window_position, 0..8
    std::string file;                  // background: one of bitmaps()
    // clang-format on
};

struct LiveFrame {
    // clang-format off
    long long number = -1;               // the panel's frames, counted from 0
    double time = 0.0;                   // the flight time that the frame shows
    std::vector<std::shared_ptr<const WindowPicture>> windows; // in the order of the panel's windows; the
                                         // frame before's own where a window did not change
    std::vector<TileMarks> changed;      // of each window, the tiles that differ from the frame before
    double work_ms = 0.0;                // what the frame took: flight, update passes, drawing
    // clang-format on
};

class LivePanel {
public:
    explicit LivePanel(const LivePanelSettings& settings);
    ~LivePanel();
    LivePanel(const LivePanel&)            = delete;
    LivePanel& operator=(const LivePanel&) = delete;

    // Reads the panel and the flight, moves into the modules' working
    // directory, loads the modules, installs the gauges and checks the
    // flight against them. False with a message naming the file.
    bool open(std::string& error);

    // The next frame (see above); false with a message where the flight
    // cannot be applied or a window cannot be drawn.
    bool run_frame(LiveFrame& frame, std::string& error);

    const PanelConfig& config() const { return panel_; }
    bool               has_flight() const { return !settings_.flight.empty(); }

    // What does not change while the panel runs: the windows with their
    // gauges, the catalogue of variables and failure keys, the flight.
    std::string description_json() const;

    // The user's actions; each answer's "frame" is the first frame that shows it.
    Reply                    set_variable(const VariableInfo& variable, double value);
    Reply                    write_named(const std::string& name, double value);
    std::vector<std::string> named_variables() const { return host_.named_variables(); } // those registered
    Reply                    set_failure(int32_t key, bool active);
    Reply click(int window, int x, int y, uint32_t event = MOUSE_LEFTSINGLE); // a mouse event (mouse.h)
    Reply flight(FlightAction action);

    // What is under window pixel (x, y): the gauge, the dial pixel, the
    // click area that a click would go to and its help id. A pixel on no
    // gauge answers "gauge": null; a pixel outside the window is refused.
    Reply look_at(int window, int x, int y) const;

    // Every variable's value, the named variables, the active failures, the
    // flight's state and the measured frame rate (given by the caller).
    Reply state(double fps, double work_ms) const;

    // The event log from sequence number `from` on (at most log_size entries are kept).
    Reply events(long long from) const;

    // Every gauge as the probe prints it.
    Reply gauges() const;

    static constexpr std::size_t log_size = 1000;

    // ---- the layout, with --edit (live_panel_edit.cpp) --------------------------------
    //
    // Every change goes through a PanelEditor that holds panel.cfg as its
    // author wrote it; the panel then takes the text's windows and gauges in
    // place: the gauges still on it keep their state, the host its
    // variables, the flight its place. Each change is kept for undo (a
    // stack of texts: an edit is made whole or not at all). Without --edit
    // each of these is refused.
    bool      editable() const { return settings_.edit; }
    long long revision() const { return revision_; } // +1 on every change of the layout
    Reply     layout() const;                        // the windows, gauges and warnings now
    Reply     edit(const LayoutEdit& change);
    Reply     undo();
    Reply     redo();
    Reply     save();   // refused as a conflict where panel.cfg changed on disk since it was read
    Reply     reload(); // panel.cfg read again: the edits and their history dropped
    Reply     catalogue();
    // A PNG of the gauge as drawn after one update pass, at most
    // thumbnail_side pixels on its long side; kept once made.
    Reply thumbnail(const std::string& module, const std::string& name, std::string& png);
    Reply bitmaps() const;
    // The .bmp files directly in the panel folder, by name, sorted.
    std::vector<std::string> bitmap_names() const;

    static constexpr int thumbnail_side = 96;

private:
    struct Target {
        const Placement* placement = nullptr; // null: on no gauge
        int              dial_x    = 0;
        int              dial_y    = 0;
    };
    struct LoggedEvent {
        long long   seq         = 0;
        long long   frame       = 0;
        double      time        = 0.0;
        bool        from_flight = false;
        std::string gauge; // MODULE!GAUGE: it may have been removed since
        uint32_t    event = 0;
    };

    // A window as the latest frame shows it, and the picture it draws the next frame on.
    struct ShownWindow {
        std::shared_ptr<WindowPicture> picture; // handed on, no longer written; null before the first frame
        std::shared_ptr<WindowPicture> spare;   // an earlier frame's, or null
        TileMarks                      stale;   // the tiles in which the spare differs from the picture
    };

    bool resolve_paths(std::string& error);
    // The picture that the window's next frame is drawn on, showing what its latest shows.
    std::shared_ptr<WindowPicture> next_picture(const PanelWindow& window, ShownWindow& shown);
    bool        draw(const PanelWindow& window, ShownWindow& shown, std::shared_ptr<const WindowPicture>& picture,
                     TileMarks& changed, std::string& error);
    void        advance();
    double      flight_time() const;
    Reply       find_target(int window, int x, int y, Target& target) const;
    void        log_event(bool from_flight, const PanelInstance& instance, uint32_t event);
    JsonWriter& begin_answer(JsonWriter& json) const;
    bool        check_editable(Reply& refusal) const;
    // One step of undo or redo (live_panel_edit.cpp).
    Reply step_history(std::vector<std::string>& from, std::vector<std::string>& to, const char* none);
    bool  take_layout(std::string& error); // the editor's text now on the panel
    Reply changed();
    void  write_layout(JsonWriter& json) const; // the layout's members

    LivePanelSettings     settings_;
    std::filesystem::path gauges_path_, cwd_path_, panel_dir_;
    std::string           gauges_looked_; // where the gauges folder was sought, without --gauges
    PanelConfig           panel_;
    Flight                flight_;
    long long             round_frames_ = 1;  // the frames of one round of the flight, its last at or after its end
    long long             flight_frame_ = -1; // the flight's frame that the panel shows; -1 before the first
    bool                  playing_      = true;
    bool                  step_         = false;
    // clang-format off
    long long frames_ = 0;       // frames drawn so far
    // clang-format on
    std::deque<LoggedEvent> log_;
    long long               next_seq_ = 0;

    std::filesystem::path              panel_path_; // panel.cfg, absolute (the working directory changes)
    PanelEditor                        editor_;
    std::vector<std::string>           undo_, redo_; // the texts before each change, and after each undone one
    long long                          revision_ = 0;
    std::map<std::string, std::string> thumbnails_; // PNGs by MODULE!GAUGE

    // Declared in this order so that the gauges go before the host and the
    // host before the working directory returns.
    WorkingDirectory         working_directory_;
    Host                     host_;
    Playback                 playback_{host_, panel_, flight_, settings_.panel, flight_script_name(settings_.flight)};
    KeptSurfaces             kept_; // the modules' bitmaps as drawn; goes before the host unloads them
    GaugePictureCache        pictures_{RenderOptions{}}; // the gauges' pictures, kept across frames; goes first
    std::vector<ShownWindow> shown_;                     // in the order of the panel's windows
};

} // namespace panelhost
