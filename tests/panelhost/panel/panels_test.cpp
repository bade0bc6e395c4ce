// The panels in panels/ as a user's panel folder: each reads without a
// warning, its gauges stand in the seats its background was drawn with
// (tools/artwork/panels_art.cpp), and its flight's clicks press the buttons
// they say, at the panel's own size and scaled.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "panelhost/panel/panel.h"
#include "panelhost/panel/panel_folder.h"
#include "tests/support/probe_runner.h"
#include "tools/artwork/panel_seats.h"

namespace {

namespace fs = std::filesystem;

using namespace panelhost;
using test_support::Result;
using Folder = test_support::TempFolder;

const fs::path source = test_support::source_dir();

// Ties each panel.cfg to the seat table its artwork is drawn from: moving a gauge in one without
// the other fails here. The panel is loaded afresh for each window in the table.
TEST(panels, each_reads_without_a_warning_and_seats_its_gauges_where_its_background_has_room)
{
    // Without this an empty table would let the loop below run zero times and the test pass having
    // checked nothing.
    ASSERT_FALSE(artwork::all_window_seats().empty());
    for (const artwork::WindowSeats& window : artwork::all_window_seats()) {
        SCOPED_TRACE(std::string(window.panel) + " " + window.window);
        const fs::path folder = source / window.panel;
        PanelConfig    panel;
        std::string    error;
        ASSERT_TRUE(load_panel((folder / "panel.cfg").string(), panel, error)) << error;
        ASSERT_TRUE(place_panel_windows(panel, folder, "panel.cfg", error)) << error;
        EXPECT_EQ(panel.warnings, std::vector<std::string>{});
        const PanelWindow* w = nullptr;
        for (const PanelWindow& candidate : panel.windows) {
            // Looks the window up by its section name, as the table does not give its index. The
            // pointer refers into panel.windows, so panel must not be changed after this.
            if (window_section(candidate) == window.window) w = &candidate;
        }
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->bitmap, nullptr);
        // clang-format off
        EXPECT_EQ(w->width, w->bitmap->width);   // one bitmap pixel a unit
        // clang-format on
        EXPECT_EQ(w->height, w->bitmap->height);
        // Seats and gauges are compared by index, so the table has to list them in the order the
        // window holds them. The sizes must match before the loop, or w->gauges[i] could run past
        // the end.
        ASSERT_EQ(w->gauges.size(), window.seats.size());
        for (std::size_t i = 0; i < window.seats.size(); ++i) {
            const artwork::GaugeSeat& seat = window.seats[i];
            const PanelGauge&         g    = w->gauges[i];
            SCOPED_TRACE(seat.gauge);
            EXPECT_EQ(g.module + "!" + g.gauge, seat.gauge);
            EXPECT_EQ(g.x, seat.x);
            EXPECT_EQ(g.y, seat.y);
            EXPECT_EQ(g.width, seat.w);
            EXPECT_EQ(g.height, seat.h);
        }
    }
}

// select1's airfield code and point name after each frame, at one frame a
// second.
std::map<int, std::pair<std::string, std::string>> selections(const Result& run)
{
    std::map<int, std::pair<std::string, std::string>> shown;
    for (const panelhost::Json& line : run.lines) {
        if (line["gauge"].string != "select1") continue;
        const std::vector<std::string> t = test_support::texts(line);
        // A line without exactly two texts is left out instead of being stored half filled; its
        // frame is then missing from the map, which the caller checks for.
        if (t.size() == 2) shown[static_cast<int>(line["frame"].number)] = {t[0], t[1]};
    }
    return shown;
}

TEST(panels, demo_flight_presses_the_buttons_it_names_at_any_width)
{
    const fs::path demo = source / "panels" / "demo";
    // What select1 must show at that second, after the press named. Each row builds on the ones
    // before: at 12 s the point is NOVEMBER again, not the SIERRA of 8 s, and from WHISKEY at 14 s
    // three presses go through NOVEMBER and NOVEMBER 1 to SIERRA, since the list wraps round.
    struct Step {
        int         second;
        const char* airfield;
        const char* point;
        const char* press; // as the flight says
    };
    // clang-format off
    const Step steps[] = {
        { 3, "EDDF", "NOVEMBER",   "nothing yet"},
        { 4, "EDDF", "NOVEMBER 1", "next point"},
        { 8, "EDDF", "SIERRA",     "next point"},
        {10, "EDFE", "NOVEMBER",   "next airfield"},
        {12, "EDDF", "NOVEMBER",   "previous airfield"},
        {14, "EDDF", "WHISKEY",    "previous point"},
        {16, "EDDF", "SIERRA",     "next point three times"},
    };
    // clang-format on
    for (const std::vector<std::string>& scale : {std::vector<std::string>{}, {"--width", "320"}}) {
        SCOPED_TRACE(scale.empty() ? "its own size" : "320 wide");
        Folder out;
        // clang-format off
        std::vector<std::string> words = {"render", (demo / "panel.cfg").string(), "--flight",
                                          (demo / "flight.txt").string(), "--out", out.path().string(), "--gauges",
                                          test_support::gauges_dir(), "--fps", "1", "--print"};
        // clang-format on
        words.insert(words.end(), scale.begin(), scale.end());
        const Result run = test_support::run_panelhost(words);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
        const auto shown = selections(run);
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(s.second) + " s: " + s.press);
            // Stops here if the frame printed no selection, because at() on a missing key would
            // throw. At --fps 1 the frame number is the second, which is why s.second serves as
            // the key.
            ASSERT_EQ(shown.count(s.second), 1u);
            EXPECT_EQ(shown.at(s.second).first, s.airfield);
            EXPECT_EQ(shown.at(s.second).second, s.point);
        }
    }
}

} // namespace
