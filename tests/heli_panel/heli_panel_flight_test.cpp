// The helicopter panel flown end to end: `panelhost render` of
// panels/heli/panel.cfg with panels/heli/flight.txt, through the real
// program and the built QR410_Instruments module, once for all the checks.
//
// What is checked is what the pilot relies on: a frame for every moment of
// the flight with every gauge of the module on it; every click of the flight
// landing on a knob, and every knob turned both ways; the rotor up to speed
// after the start; the DH lamp red exactly while the height pointer stands
// at or below the decision-height marker, with a descent through it; and
// the loss of the panels' electrical supply showing on the instruments it
// feeds, and only while it lasts.
//
// Times come from the flight file itself (its last keyframe, its clicks, its
// failure lines), the gauge names from `panelhost info` and the knob events
// from `panelhost vars`, so that the checks follow the flight as it is edited.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using panelhost::Json;
using test_support::Result;

// Two frames a second: enough to meet every keyframe of the flight (they lie
// on whole or quarter seconds, and an event is due at the first frame at or
// after it), and half the drawing of the panel's usual four.
constexpr int fps = 2;

fs::path panel_dir() { return fs::path(test_support::source_dir()) / "panels" / "heli"; }

// The words of a flight line before its comment; "quoted words" kept whole.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::string              word;
    bool                     quoted = false, in_word = false;
    for (const char c : line) {
        if (!quoted && c == '#') break;
        if (c == '"') {
            quoted  = !quoted;
            in_word = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        word += c;
        in_word = true;
    }
    if (in_word) words.push_back(word);
    return words;
}

struct FlightClick {
    double      time;
    std::string gauge; // as the flight names it: the gauge name alone
    int         x, y;
};

// What the cases need from the flight file.
struct FlightFacts {
    double                   end_time = -1.0;
    std::vector<FlightClick> clicks;
    std::vector<double>      failure_on, failure_off; // of key 20
};

FlightFacts read_flight(const fs::path& file)
{
    FlightFacts        facts;
    std::istringstream lines(file_bytes(file));
    std::string        line;
    double             t = -1.0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> w = words_of(line);
        if (w.empty()) continue;
        if (w[0] == "at" && w.size() == 2) t = facts.end_time = std::stod(w[1]);
        if (w[0] == "click" && w.size() == 4) facts.clicks.push_back({t, w[1], std::stoi(w[2]), std::stoi(w[3])});
        if (w[0] == "fail" && w.size() == 3 && w[1] == "20")
            (w[2] == "on" ? facts.failure_on : facts.failure_off).push_back(t);
    }
    return facts;
}

// The frame at which an event of time t happens: the first at or after it.
int frame_of(double t) { return static_cast<int>(std::ceil(t * fps - 1e-9)); }

// The gauge names that `panelhost info` lists for the module.
std::set<std::string> module_gauges()
{
    const Result          info = test_support::run_panelhost({"info", test_support::module_file("QR410_Instruments")});
    std::set<std::string> names;
    std::istringstream    lines(info.out);
    std::string           line;
    bool                  in_gauges = false;
    while (std::getline(lines, line)) {
        if (line == "gauges") in_gauges = true;
        else if (!line.empty() && line[0] != ' ') in_gauges = false;
        const std::size_t open = line.find('"'), close = line.find('"', open + 1);
        if (in_gauges && open != std::string::npos && close != std::string::npos)
            names.insert(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// The event ids of the knobs that `panelhost vars` lists.
std::set<uint32_t> knob_events()
{
    const Result       vars = test_support::run_panelhost({"vars"});
    std::set<uint32_t> ids;
    std::istringstream lines(vars.out);
    std::string        line;
    bool               in_knobs = false;
    while (std::getline(lines, line)) {
        if (line == "knob events") {
            in_knobs = true;
            continue;
        }
        if (!line.empty() && line[0] != ' ') in_knobs = false;
        std::istringstream words(line);
        std::string        id;
        if (in_knobs && words >> id && id.rfind("0x", 0) == 0)
            ids.insert(static_cast<uint32_t>(std::stoul(id, nullptr, 16)));
    }
    return ids;
}

// A gauge's elements of one kind, in drawing order.
std::vector<const Json*> elements_of(const Json& print, const std::string& kind)
{
    std::vector<const Json*> found;
    for (const Json& e : print["elements"].array) {
        if (e["kind"].string == kind) found.push_back(&e);
    }
    return found;
}

// The flight flown once: frames written to a folder, every printed gauge by
// frame and name.
struct Flown {
    test_support::TempFolder                    folder{"heli_panel"};
    FlightFacts                                 facts;
    Result                                      run;
    std::map<std::pair<int, std::string>, Json> printed;
    int                                         last_frame = -1;

    fs::path frame_file(int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "window00_%04d.png", frame);
        return folder.path() / "frames" / name;
    }

    // The print of a gauge at a frame; fails the check where there is none.
    const Json& at(int frame, const std::string& gauge) const
    {
        static const Json none;
        const auto        found = printed.find({frame, gauge});
        if (found == printed.end()) {
            ADD_FAILURE() << "no print of " << gauge << " at frame " << frame;
            return none;
        }
        return found->second;
    }
};

void fly(Flown& f)
{
    f.facts = read_flight(panel_dir() / "flight.txt");
    f.run   = test_support::run_panelhost({"render", (panel_dir() / "panel.cfg").string(), "--gauges",
                                           test_support::gauges_dir(), "--flight", (panel_dir() / "flight.txt").string(),
                                           "--out", (f.folder.path() / "frames").string(), "--fps", std::to_string(fps),
                                           "--print"});
    for (const Json& j : f.run.lines) {
        f.printed[{static_cast<int>(j["frame"].number), j["gauge"].string}] = j;
        f.last_frame = std::max(f.last_frame, static_cast<int>(j["frame"].number));
    }
}

void check_every_frame_shows_every_gauge(const Flown& f)
{
    const std::set<std::string> gauges = module_gauges();
    ASSERT_EQ(gauges.size(), 22u) << "panelhost info lists the module's gauges";

    // The frames cover the flight to its last keyframe, and no further.
    EXPECT_EQ(f.last_frame, frame_of(f.facts.end_time));
    for (int frame = 0; frame <= f.last_frame; ++frame) {
        EXPECT_TRUE(fs::is_regular_file(f.frame_file(frame))) << f.frame_file(frame);
        std::set<std::string> shown;
        for (const auto& [key, print] : f.printed) {
            if (key.first != frame) continue;
            shown.insert(key.second);
            EXPECT_EQ(print["module"].string, "QR410_Instruments") << key.second;
        }
        EXPECT_EQ(shown, gauges) << "at frame " << frame;
    }
    // The first, a middle and the last frame are whole pictures of one size.
    const test_support::Picture first(f.frame_file(0));
    ASSERT_TRUE(first.ok());
    for (const int frame : {f.last_frame / 2, f.last_frame}) {
        const test_support::Picture p(f.frame_file(frame));
        ASSERT_TRUE(p.ok()) << f.frame_file(frame);
        EXPECT_EQ(p.width(), first.width());
        EXPECT_EQ(p.height(), first.height());
    }
}

void check_every_click_turns_a_knob(const Flown& f)
{
    // Clicks of one time on one gauge, and the events that the gauge sent then.
    std::map<std::pair<int, std::string>, int> clicks;
    for (const FlightClick& c : f.facts.clicks) ++clicks[{frame_of(c.time), c.gauge}];
    ASSERT_FALSE(clicks.empty());

    std::set<uint32_t> sent;
    for (const auto& [key, count] : clicks) {
        const auto [frame, gauge] = key;
        const Json& print         = f.at(frame, gauge);
        if (gauge == "Delta NG") {
            // Its button has a callback, not an event: the readout shows the
            // NG limit, which always lies between 100.7 and 101.8 %, where it
            // showed NG on the frame before.
            const std::vector<std::string> now    = test_support::texts(print);
            const std::vector<std::string> before = test_support::texts(f.at(frame - 1, gauge));
            ASSERT_EQ(now.size(), 1u);
            ASSERT_EQ(before.size(), 1u);
            const double shown = std::atof(now[0].c_str());
            EXPECT_GE(shown, 100.7) << "the limit at frame " << frame;
            EXPECT_LE(shown, 101.8) << "the limit at frame " << frame;
            EXPECT_NE(now[0], before[0]);
            EXPECT_TRUE(print["events"].array.empty());
            continue;
        }
        EXPECT_EQ(print["events"].size(), static_cast<std::size_t>(count))
            << count << " clicks on " << gauge << " at frame " << frame << " should each send an event";
        for (const Json& id : print["events"].array) sent.insert(static_cast<uint32_t>(id.number));
    }
    for (const uint32_t id : knob_events()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", id);
        EXPECT_TRUE(sent.count(id)) << "no click of the flight sends the knob event " << hex;
    }
}

void check_rotor_up_to_speed(const Flown& f)
{
    // 100 % is 393 rpm on the dial, whose calibration puts 100 at -7 degrees
    // and 450 at 203 degrees, straight between them.
    const double                   full_speed_deg = -7.0 + (393.0 - 100.0) * (203.0 - -7.0) / (450.0 - 100.0);
    const std::vector<const Json*> cold           = elements_of(f.at(0, "Rotor"), "needle");
    const std::vector<const Json*> hover = elements_of(f.at(frame_of(44.0), "Rotor"), "needle"); // the hover check
    ASSERT_EQ(cold.size(), 2u);
    ASSERT_EQ(hover.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT((*cold[i])["angle"].number, 0.0) << "needle " << i << " before the start";
        EXPECT_NEAR((*hover[i])["angle"].number, full_speed_deg, 1.0) << "needle " << i << " in the hover";
    }
}

void check_dh_lamp(const Flown& f)
{
    // Both needles take the same scale, so the height pointer stands at or
    // behind the marker exactly when the height is at or below the decision
    // height. Frames of a failure on the gauge draw zeros, not the heights.
    bool   amber_then_red_going_down = false;
    double previous_height           = 0.0;
    int    previous_picture          = -1;
    int    compared                  = 0;
    for (int frame = 0; frame <= f.last_frame; ++frame) {
        const Json&                    ra      = f.at(frame, "Radio_Alt");
        const std::vector<const Json*> needles = elements_of(ra, "needle");
        const std::vector<const Json*> lamp    = elements_of(ra, "icon");
        ASSERT_EQ(needles.size(), 2u);
        ASSERT_EQ(lamp.size(), 1u);
        if ((*needles[0])["failure"].string != "none" || (*lamp[0])["failure"].string != "none") {
            previous_picture = -1;
            continue;
        }
        const double height = (*needles[0])["angle"].number, decision = (*needles[1])["angle"].number;
        const int    picture = static_cast<int>((*lamp[0])["picture"].number);
        EXPECT_EQ(picture, height <= decision ? 1 : 0)
            << "frame " << frame << ": height pointer at " << height << ", marker at " << decision;
        if (previous_picture == 0 && picture == 1 && height < previous_height) amber_then_red_going_down = true;
        previous_picture = picture;
        previous_height  = height;
        ++compared;
    }
    EXPECT_GT(compared, f.last_frame / 2);
    EXPECT_TRUE(amber_then_red_going_down) << "the flight never descends through the decision height";
}

void check_panel_supply_failure(const Flown& f)
{
    ASSERT_EQ(f.facts.failure_on.size(), 1u);
    ASSERT_EQ(f.facts.failure_off.size(), 1u);
    const int on = frame_of(f.facts.failure_on[0]), off = frame_of(f.facts.failure_off[0]);
    ASSERT_LT(on + 1, off);

    // While it lasts: the needles it zeroes head for where their scales put
    // a reading of 0 and have settled there before it ends (the radio
    // altimeter's scale puts 0 ft straight up, -90 degrees from the needle
    // bitmap's 3 o'clock; the failure table of tests/failures pins every
    // needle's place), the readouts and lamps it darkens are not drawn, and
    // the clock's hands stand still.
    const std::set<std::string> zeroed{"Delta NG",  "Amperemeter", "Fuel_Press", "Fuel_Quantity",
                                       "Oil_Press", "Oil_Temp",    "Torque",     "Turb_Temp",
                                       "Voltmeter", "Rotor",       "Radio_Alt"};
    const std::set<std::string> darkened{"Delta NG", "IOAT", "Clock", "OMI Lights", "Radio_Alt"};
    const Json&                 clock_at_start = f.at(on, "Clock");
    for (int frame = on; frame < off; ++frame) {
        for (const std::string& gauge : zeroed) {
            int count = 0;
            for (const Json* n : elements_of(f.at(frame, gauge), "needle")) {
                if ((*n)["failure"].string != "zero") continue;
                if (gauge == "Radio_Alt") {
                    EXPECT_EQ((*n)["angle"].number, -90.0) << gauge << " at frame " << frame;
                }
                ++count;
            }
            EXPECT_GT(count, 0) << gauge << "'s needles are not zeroed at frame " << frame;
            if (frame == off - 1) {
                const std::vector<const Json*> now    = elements_of(f.at(frame, gauge), "needle");
                const std::vector<const Json*> before = elements_of(f.at(frame - 1, gauge), "needle");
                for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
                    EXPECT_NEAR((*now[i])["angle"].number, (*before[i])["angle"].number, 0.05)
                        << gauge << "'s needle " << i << " has not settled by the end of the failure";
            }
        }
        for (const std::string& gauge : darkened) {
            int count = 0;
            for (const Json& e : f.at(frame, gauge)["elements"].array) {
                if (e["kind"].string == "string" || e["kind"].string == "icon") {
                    EXPECT_EQ(e["failure"].string, "no_draw") << gauge << " at frame " << frame;
                    ++count;
                }
            }
            EXPECT_GT(count, 0) << gauge;
        }
        const std::vector<const Json*> hands          = elements_of(f.at(frame, "Clock"), "needle");
        const std::vector<const Json*> hands_at_start = elements_of(clock_at_start, "needle");
        ASSERT_EQ(hands.size(), 3u);
        ASSERT_EQ(hands_at_start.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*hands[i])["failure"].string, "freeze");
            EXPECT_EQ((*hands[i])["angle"].number, (*hands_at_start[i])["angle"].number)
                << "clock hand " << i << " at frame " << frame;
        }
    }
    // Before and after it, no element of any gauge carries a failure, and
    // the clock runs.
    for (const int frame : {on - 1, off}) {
        for (const auto& [key, print] : f.printed) {
            if (key.first != frame) continue;
            for (const Json& e : print["elements"].array)
                EXPECT_EQ(e["failure"].string, "none") << key.second << " at frame " << frame;
        }
    }
    EXPECT_NE((*elements_of(f.at(off, "Clock"), "needle")[2])["angle"].number,
              (*elements_of(clock_at_start, "needle")[2])["angle"].number)
        << "the sweep second hand runs again";
}

// One flight for every check: drawing its frames is the slow part, and each
// case of a test program runs in a process of its own.
TEST(HeliPanel, TheFlightShowsWhatThePilotShouldSee)
{
    Flown f;
    fly(f);
    ASSERT_EQ(f.run.status, 0) << f.run.err;
    ASSERT_TRUE(f.run.unreadable.empty()) << f.run.unreadable.front();
    ASSERT_GE(f.facts.end_time, 100.0) << "the flight file was not read";
    ASSERT_GE(f.last_frame, 0);
    {
        SCOPED_TRACE("check_every_frame_shows_every_gauge");
        check_every_frame_shows_every_gauge(f);
    }
    {
        SCOPED_TRACE("check_every_click_turns_a_knob");
        check_every_click_turns_a_knob(f);
    }
    {
        SCOPED_TRACE("check_rotor_up_to_speed");
        check_rotor_up_to_speed(f);
    }
    {
        SCOPED_TRACE("check_dh_lamp");
        check_dh_lamp(f);
    }
    {
        SCOPED_TRACE("check_panel_supply_failure");
        check_panel_supply_failure(f);
    }
}

} // namespace
