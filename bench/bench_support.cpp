// bench_support.cpp - the benchmarks' panels and folders.
#include "bench/bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "panelhost/compose/compositing.h"
#include "panelhost/core/working_directory.h"
#include "panelhost/panel/panel_folder.h"

namespace bench {

namespace fs = std::filesystem;

// Sets up what the benchmarks measure and ends the program on the first failure, so callers never
// check for errors. A FlownPanel loads its configuration and flight, installs and prepares the
// gauges, then flies to time 0; fly_to() moves it on, and draw_frame() draws what the gauges show
// then.
fs::path panel_folder(const std::string& name) { return fs::path(BENCH_SOURCE_DIR) / "panels" / name; }

fs::path gauges_folder() { return BENCH_GAUGES_DIR; }

void fail(const std::string& message)
{
    std::fprintf(stderr, "panel_bench: %s\n", message.c_str());
    std::exit(1);
}

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "panel_bench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("cannot make a temporary folder in " + fs::temp_directory_path().string());
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// playback_ is handed panel_ and flight_ while both are still empty; the body must fill them
// before install() and prepare().
FlownPanel::FlownPanel(panelhost::Host& host, const std::string& name)
    : panel_name_((panel_folder(name) / "panel.cfg").string()),
      flight_name_((panel_folder(name) / "flight.txt").string()),
      playback_(host, panel_, flight_, panel_name_, flight_name_)
{
    std::string     error;
    std::error_code ec;
    // The chain stops at the first step that fails, so error holds that step's message.
    if (!panelhost::load_panel(panel_name_, panel_, error) ||
        !panelhost::place_panel_windows(panel_, panel_folder(name), panel_name_, error) ||
        !panelhost::load_flight(flight_name_, flight_, error))
        fail(error);
    for (panelhost::PanelWindow& w : panel_.windows) {
        if (!panelhost::scale_panel_frame(w, 1.0, error)) fail(error);
    }
    // Stays in scope to the end of the constructor, so install, prepare and the first fly_to all
    // run after the folder is entered.
    panelhost::WorkingDirectory working_directory;
    if (!working_directory.enter(panel_folder(name), ec)) fail(panel_folder(name).string() + ": " + ec.message());
    if (!playback_.install(gauges_folder(), error) || !playback_.prepare(error)) fail(error);
    // A warning is as fatal as an error here; only the first is printed.
    if (!playback_.warnings().empty()) fail(playback_.warnings().front());
    fly_to(0.0);
}

panelhost::Surface FlownPanel::draw_frame() const
{
    if (panel_.windows.empty()) fail(panel_name_ + ": no window");
    panelhost::RenderOptions look;
    look.panel_lights = panelhost::Host::current()->panel_lights();
    // A new cache for each call, so no picture is carried over from an earlier frame.
    panelhost::GaugePictureCache pictures(look);
    std::string                  error;
    panelhost::Surface frame = panelhost::draw_window(panel_.windows.front(), playback_.placements(), pictures, error);
    if (frame == nullptr) fail(error);
    return frame;
}

void FlownPanel::fly_to(double seconds)
{
    std::string error;
    if (!playback_.fly_to(seconds, error)) fail(error);
}

} // namespace bench
