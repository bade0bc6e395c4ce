// render_job.cpp - `panelhost render`: flies a flight script against a panel
// configuration and writes one PNG per window and frame.
//
// The panel is read with its folder first (panel.h, panel_folder.h): what it
// holds that the host does not take, and the gauges drawn as placeholders
// (playback.h), are warnings, printed once before the first frame; with
// --strict the first of them stops the job before anything is written.
//
// Frame n is at n / fps seconds, from 0 to the first frame at or after the
// flight's last keyframe. The gauges are updated as the simulator updates
// them, in passes at --rate a second: pass k at k / rate seconds, with the
// flight's values and events as of that time (playback.h). Before frame n
// every pass due by its time has run, then --print prints every gauge, and
// every window is drawn (compositing.h) where it changed since its previous
// frame, its previous frame's bytes written again where it did not
// (window_frame_files.h), and handed to the frame writer, whose workers encode
// it while the next frame is flown and drawn (frame_encoder_pool.h); on a terminal
// a progress line follows the frames written (progress_line.h). --settle
// runs its passes at time 0 before the first frame. Frames go to
// OUT/window<NN>_<frame>.png and
// OUT/vcockpit<NN>_<frame>.png, names made from numbers only, so nothing is
// written outside OUT; they are made in a hidden folder in OUT and take the
// place of an earlier run's only once the run is whole (run_folder.h).
#include "panelhost/commands/render_job.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "panelhost/commands/render_options.h"
#include "panelhost/compose/compositing.h"
#include "panelhost/compose/contact_sheet.h"
#include "panelhost/compose/window_mosaic.h"
#include "panelhost/compose/window_overlay.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/message.h"
#include "panelhost/core/print.h"
#include "panelhost/core/script.h"
#include "panelhost/core/working_directory.h"
#include "panelhost/draw/png.h"
#include "panelhost/output/animation.h"
#include "panelhost/output/earlier_frames.h"
#include "panelhost/output/frame_encoder_pool.h"
#include "panelhost/output/progress_line.h"
#include "panelhost/output/run_folder.h"
#include "panelhost/output/window_frame_files.h"
#include "panelhost/panel/panel_folder.h"
#include "panelhost/panel/playback.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;

constexpr double      max_frames          = 10000; // frame numbers keep their four digits
constexpr uint64_t    bytes_per_mb        = 1000000;
constexpr char        sheet_name[]        = "contact_sheet.png";
constexpr std::size_t frame_digits_end    = 8; // "0000.png" after a frame file's window
constexpr int         max_drawing_threads = 8; // a frame redraws a dozen gauges or so

std::string window_file_name(const PanelWindow& window, long long frame)
{
    char name[48];
    std::snprintf(name, sizeof name, "%s%02d_%04lld.png",
                  window.kind == PanelWindowKind::vcockpit ? "vcockpit" : "window", window.index, frame);
    return name;
}

class RenderJob {
public:
    explicit RenderJob(const RenderCommandOptions& o) : options_(o) {}

    bool run(std::string& error)
    {
        const bool done = run_steps(error);
        if (!done) error = run_.as_placed(error); // a file made aside is named by its place
        return done;
    }

private:
    bool run_steps(std::string& error)
    {
        // Everything that can refuse the run is checked before anything is
        // written: the files, the frames, the output's size, the gauges and
        // every line of the flight against them. Only then is the folder made.
        if (!resolve_paths(error)) return false;
        // Read before the working directory changes; messages name the files as given.
        if (!load_panel(options_.panel, panel_, error)) return false;
        if (!place_panel_windows(panel_, panel_dir_, options_.panel, error)) return false;
        if (!report(panel_.warnings, error)) return false;
        if (!load_flight(options_.flight, flight_, error)) return false;
        if (!choose_windows(error)) return false;
        if (!scale_frames(error)) return false;
        const double frames = frame_count(flight_.end_time, options_.fps);
        if (frames > max_frames) {
            const long long shown = static_cast<long long>(std::min(frames, 1e15));
            error                 = options_.flight + ": the flight takes " + std::to_string(shown) + " frames at " +
                    std::to_string(options_.fps) + " fps; at most " +
                    std::to_string(static_cast<long long>(max_frames));
            return false;
        }
        frames_ = static_cast<long long>(frames);
        if (!plan_shared_output(error)) return false;
        if (!check_output_size(error)) return false;
        if (!run_.check(
                out_path_, animation_path_, [this](const std::string& name) { return writes(name); }, error))
            return false;
        std::error_code ec;
        if (!working_directory_.enter(cwd_path_, ec)) {
            error = "--cwd " + cwd_path_.string() + ": " + ec.message();
            return false;
        }
        if (!playback_.install(gauges_path_, error, gauges_looked_)) return false;
        if (!report(playback_.warnings(), error)) return false;
        if (!playback_.prepare(error) || !report(playback_.flight_warnings(), error)) return false;
        if (!sheet_.begin(error)) return false;
        if (!playback_.settle(std::llround(options_.settle * options_.rate), error)) return false;
        if (!run_.begin(error)) return false;
        if (!options_.animation.empty()) {
            animation_ = AnimationWriter::open(run_.animation_file().string(), animation_kind_, mosaic_.width(),
                                               mosaic_.height(), options_.fps, error);
            if (animation_ == nullptr) return false;
        }
        ProgressLine progress(stderr, stream_is_terminal(stderr), frames_);
        const auto   start         = std::chrono::steady_clock::now();
        const auto   show_progress = [&] {
            const long long done = writer_.frames_written() / static_cast<long long>(drawn_.size());
            progress.show(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        for (long long frame = 0; frame < frames_; ++frame) {
            const bool flown = fly_frame(frame, error);
            show_progress();
            if (!flown) {
                progress.clear();
                return false;
            }
        }
        const bool written = writer_.finish(error);
        show_progress();
        progress.clear();
        if (!written) return false;
        if (!sheet_.write(run_.file(sheet_name), error)) return false;
        if (animation_ != nullptr && !animation_->finish(error)) return false;
        if (!put_run_in_place(error)) return false;
        // With --print the standard output carries only JSON lines.
        // It names every other file it wrote too.
        std::string others;
        if (sheet_.planned())
            others += ", the contact sheet " + (fs::path(options_.out) / "contact_sheet.png").string();
        if (animation_ != nullptr) others += ", the animation " + options_.animation;
        std::fprintf(options_.print ? stderr : stdout,
                     "wrote %lld frame%s of %zu window%s (0 to %g s at %d fps) to %s%s\n", frames_,
                     frames_ == 1 ? "" : "s", drawn_.size(), drawn_.size() == 1 ? "" : "s",
                     frame_time(frames_ - 1, options_.fps), options_.fps, escaped(options_.out).c_str(),
                     escaped(others).c_str());
        return true;
    }

    bool resolve_paths(std::string& error)
    {
        std::error_code ec;
        const fs::path  panel_path = fs::absolute(options_.panel, ec);
        if (!ec) out_path_ = fs::absolute(options_.out, ec);
        panel_dir_ = panel_path.parent_path();
        if (!ec && options_.gauges.empty()) {
            const GaugesFolder found = find_gauges_folder(panel_dir_);
            gauges_path_             = found.folder;
            gauges_looked_           = found.looked;
        } else if (!ec) {
            gauges_path_ = fs::absolute(options_.gauges, ec);
        }
        if (!ec) cwd_path_ = options_.cwd.empty() ? panel_dir_ : fs::absolute(options_.cwd, ec);
        if (!ec && !options_.animation.empty()) animation_path_ = fs::absolute(options_.animation, ec);
        if (ec) {
            error = "render: " + ec.message();
            return false;
        }
        return true;
    }

    // Prints the warnings once; under --strict the first is the error.
    bool report(const std::vector<std::string>& warnings, std::string& error)
    {
        if (options_.strict && !warnings.empty()) {
            error = warnings.front();
            return false;
        }
        for (const std::string& w : warnings) say("warning: " + w);
        return true;
    }

    // --window and --vcockpit pick; with neither, every window is drawn.
    bool choose_windows(std::string& error)
    {
        const bool all = options_.window < 0 && options_.vcockpit < 0;
        for (PanelWindow& w : panel_.windows) {
            const int picked = w.kind == PanelWindowKind::vcockpit ? options_.vcockpit : options_.window;
            if (all || w.index == picked) drawn_.push_back(&w);
        }
        return picked_is_drawn(PanelWindowKind::window, options_.window, error) &&
               picked_is_drawn(PanelWindowKind::vcockpit, options_.vcockpit, error);
    }

    bool picked_is_drawn(PanelWindowKind kind, int index, std::string& error) const
    {
        if (index < 0) return true;
        for (const PanelWindow* w : drawn_) {
            if (w->kind == kind && w->index == index) return true;
        }
        PanelWindow named;
        named.kind  = kind;
        named.index = index;
        error       = options_.panel + ": no [" + window_section(named) + "] to draw";
        return false;
    }

    // One scale for every window: --scale, or --width over the first window
    // drawn; virtual cockpits keep their pixel_size.
    bool scale_frames(std::string& error)
    {
        double scale = options_.scale > 0 ? options_.scale : 1.0;
        if (options_.width > 0) {
            const auto first = std::find_if(drawn_.begin(), drawn_.end(),
                                            [](const PanelWindow* w) { return w->kind == PanelWindowKind::window; });
            if (first == drawn_.end()) {
                error =
                    "render: --width sizes windows, and only virtual cockpits are drawn; they keep their pixel_size";
                return false;
            }
            scale = static_cast<double>(options_.width) / (*first)->own_width;
        }
        for (PanelWindow* w : drawn_) {
            if (!scale_panel_frame(*w, scale, error)) return false;
        }
        return true;
    }

    // The contact sheet and the animation show every window drawn, the
    // animation side by side, the sheet's cells flowing on to the next row
    // where they are wide; both are checked before anything is written.
    bool plan_shared_output(std::string& error)
    {
        const bool animated = !options_.animation.empty();
        if (animated && !choose_animation_kind(options_.animation, animation_kind_, error)) return false;
        if (animated && !mosaic_.plan({drawn_.begin(), drawn_.end()}, max_animation_side, error)) return false;
        return options_.sheet == 0 || sheet_.plan({drawn_.begin(), drawn_.end()}, frames_, options_.sheet, error);
    }

    // Whether this run writes a file of that name into --out.
    bool writes(const std::string& name) const
    {
        if (name == sheet_name) return sheet_.planned();
        if (!is_render_output_name(name)) return false;
        for (const PanelWindow* w : drawn_) {
            const std::string first  = window_file_name(*w, 0); // "window00_0000.png"
            const std::size_t digits = first.size() - frame_digits_end;
            if (name.compare(0, digits, first, 0, digits) == 0 && std::stoll(name.substr(digits, 4)) < frames_)
                return true;
        }
        return false;
    }

    // The run, written whole, takes the place of what an earlier run left
    // in --out and of the animation file.
    bool put_run_in_place(std::string& error)
    {
        const long long removed = run_.put_in_place(error);
        if (removed < 0) return false;
        if (removed > 0) {
            std::fprintf(options_.print ? stderr : stdout, "removed %lld file%s of an earlier run\n", removed,
                         removed == 1 ? "" : "s");
        }
        return true;
    }

    // The most that the frames and the contact sheet can take, against the
    // limit that --max-output sets.
    bool check_output_size(std::string& error) const
    {
        uint64_t frame_bytes = 0; // one frame of every window drawn
        for (const PanelWindow* w : drawn_) frame_bytes += png_size_bound(w->frame_width, w->frame_height, 3);
        const uint64_t    sheet_bytes = sheet_.file_size_bound();
        const long double total       = static_cast<long double>(frame_bytes) * frames_ + sheet_bytes;
        const uint64_t    limit       = uint64_t(options_.max_output_mb) * bytes_per_mb;
        if (total <= limit) return true;
        const auto mb = [](long double bytes) { return format_number(std::ceil(double(bytes) / 1e5) / 10.0); };
        error         = "render: " + std::to_string(frames_) + " frame" + (frames_ == 1 ? "" : "s") + " of " +
                std::to_string(drawn_.size()) + " window" + (drawn_.size() == 1 ? "" : "s") + " may take up to " +
                mb(total) + " MB (" + mb(frame_bytes) + " MB a frame" +
                (sheet_bytes != 0 ? ", " + mb(sheet_bytes) + " MB the contact sheet" : std::string()) +
                "); the limit is " + std::to_string(options_.max_output_mb) + " MB (--max-output MB raises it)";
        return false;
    }

    bool fly_frame(long long frame, std::string& error)
    {
        const double t = frame_time(frame, options_.fps);
        if (!playback_.run_passes_to(t, options_.rate, error)) return false;
        if (options_.print) print_frame(frame, t);
        RenderOptions look;
        look.panel_lights = host_.panel_lights();
        look.kept         = &kept_;
        pictures_.next_frame(look);
        std::vector<cairo_surface_t*> windows;
        for (const PanelWindow* w : drawn_) {
            const std::string path = run_.file(window_file_name(*w, frame)).string();
            if (!frames_written_.write(*w, playback_.placements(), pictures_, path, options_.overlay, error))
                return false;
            windows.push_back(frames_written_.latest(*w));
        }
        sheet_.add(windows, frame, t);
        if (animation_ == nullptr) return true;
        // One window is its own mosaic.
        Surface mosaic;
        if (windows.size() > 1) {
            mosaic = mosaic_.compose(windows, error);
            if (mosaic == nullptr) return false;
        }
        return animation_->add(mosaic != nullptr ? mosaic.get() : windows.front(), error);
    }

    // Each gauge as the probe prints it, with the frame, its time and the
    // module in front; its events are those its clicks sent since the last frame.
    void print_frame(long long frame, double t)
    {
        for (PanelInstance& i : playback_.instances()) {
            std::string line;
            JsonWriter  json(line);
            json.begin_object().key("frame").integer(frame).key("time").number(t);
            json.key("module").string(utf8_from_cp1252(i.module_name)); // named as the gauges name themselves
            write_gauge_members(json, *i.gauge, i.events);
            json.end_object();
            i.events.clear();
            std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
    }

    PngCompression compression() const { return options_.small_files ? PngCompression::small : PngCompression::quick; }

    const RenderCommandOptions& options_;
    RunFolder                   run_; // goes last: the writers stop before it removes what a failed run made
    const int        jobs_ = options_.jobs > 0 ? options_.jobs : std::min(available_cpus(), max_frame_workers);
    FrameEncoderPool writer_{jobs_, compression()};
    // The gauges of a frame drawn on as many threads as there are encoders,
    // at most max_drawing_threads; with one job every gauge is drawn here.
    TaskCrew                         drawing_crew_{std::min(jobs_, max_drawing_threads)};
    fs::path                         out_path_, gauges_path_, cwd_path_, panel_dir_;
    std::string                      gauges_looked_; // where the gauges folder was sought, without --gauges
    PanelConfig                      panel_;
    Flight                           flight_;
    std::vector<PanelWindow*>        drawn_;
    long long                        frames_ = 0;
    WindowMosaic                     mosaic_;
    ContactSheet                     sheet_;
    fs::path                         animation_path_;
    AnimationKind                    animation_kind_ = AnimationKind::webp;
    std::unique_ptr<AnimationWriter> animation_;

    // Declared in this order so that the gauges go before the host and the
    // host before the working directory returns; what is kept of the
    // modules' bitmaps and the gauges' drawings goes before the host unloads
    // the modules.
    WorkingDirectory  working_directory_;
    Host              host_;
    KeptSurfaces      kept_;
    GaugePictureCache pictures_{RenderOptions{}, &drawing_crew_};
    WindowFrameFiles  frames_written_{writer_, options_.sheet != 0 || !options_.animation.empty()};
    Playback          playback_{host_, panel_, flight_, options_.panel, flight_script_name(options_.flight)};
};

} // namespace

int render_command(const std::vector<std::string>& args)
{
    RenderCommandOptions options;
    std::string          error;
    const Parsed         parsed = parse_render_options(args, options, error);
    if (parsed == Parsed::usage_error) return usage_failed(error);
    if (parsed == Parsed::help) {
        std::fputs(render_help().c_str(), stdout);
        return 0;
    }
    RenderJob job(options);
    if (!job.run(error)) return command_failed(error);
    return 0;
}

} // namespace panelhost
