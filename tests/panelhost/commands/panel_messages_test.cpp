// What a user sees when `panelhost render` meets a panel folder and a
// flight: module and gauge names in either case everywhere, every mistake
// of a flight at once, and a gauges folder that is not there said once,
// with where it was sought.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

// Two 200 by 200 gauges side by side fill the 400 by 200 window exactly. The first line spells the
// module in lower case, unlike the module file, so the tests that load it also exercise the lookup
// by either case.
const char two_gauges_panel[] =
    "[Window00]\n"
    "size_mm=400,200\n"
    "gauge00=qr410_instruments!Attitude, 0, 0, 200, 200\n"
    "gauge01=QR410_Instruments!delta ng, 200, 0, 200, 200\n";

// Copies the helicopter module into `folder` as the simulator keeps it.
void copy_module(const fs::path& folder)
{
    // copy_file does not create missing parent folders, so the folder has to exist first. Both
    // calls throw on failure, which ends the test here.
    fs::create_directories(folder);
    const std::string name = "QR410_Instruments" + test_support::module_suffix();
    fs::copy_file(test_support::module_file("QR410_Instruments"), folder / name);
}

TEST(panel_messages, a_panel_and_its_flight_name_modules_and_gauges_in_either_case)
{
    const TempFolder files;
    files.write("panel.cfg", two_gauges_panel);
    // The quotes keep the gauge name, which contains a space, together as one argument of click.
    files.write("flight.txt", "at 0\nclick \"qr410_instruments!DELTA NG\" 300 100\nat 1\n");
    const auto run = test_support::run_panelhost(
        {"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges", test_support::gauges_dir()},
        {.from = files.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Status 0 alone proves little, since a panel whose gauges folder is missing also renders with
    // status 0 and placeholders. The error output is searched to show that the modules were really
    // found.
    EXPECT_EQ(run.err.find("placeholder"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no gauge"), std::string::npos) << run.err;
}

TEST(panel_messages, a_flight_with_several_mistakes_says_each_in_line_order_and_writes_nothing)
{
    const TempFolder files;
    files.write("panel.cfg", two_gauges_panel);
    files.write("flight.txt",
                "at 0\n"
                "set bnak 10\n"
                "sett pitch 3\n"
                "at -1\n"
                "set pitch ten\n");
    const auto read = test_support::run_panelhost(
        {"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges", test_support::gauges_dir()},
        {.from = files.path()});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err,
              "panelhost: flight.txt:3: unknown command 'sett'; did you mean 'set'?\n"
              "panelhost: flight.txt:4: keyframe time -1 is before 0\n"
              "panelhost: flight.txt:5: bad number 'ten'\n");
    // A refused flight must not even create the output folder. This also leaves the folder clean
    // for the second run, which repeats the check.
    EXPECT_FALSE(fs::exists(files.path() / "out"));

    // Names are checked against the panel's gauges once the flight reads.
    files.write("flight.txt",
                "at 0\n"
                "fail pitot on\n"
                "set bnak 10\n"
                "named radalt 200\n"
                "click Attitud 10 10\n");
    const auto checked = test_support::run_panelhost(
        {"render", "panel.cfg", "--flight", "flight.txt", "--out", "out", "--gauges", test_support::gauges_dir()},
        {.from = files.path()});
    EXPECT_EQ(checked.status, 1);
    // A suggestion appears only for some names: 'radalt' gets none, while the other three do.
    EXPECT_EQ(checked.err,
              "panelhost: flight.txt:2: unknown failure key 'pitot'; did you mean 'pitot_static'?\n"
              "panelhost: flight.txt:3: unknown variable 'bnak'; did you mean 'bank'?\n"
              "panelhost: flight.txt:4: unknown named variable 'radalt'\n"
              "panelhost: flight.txt:5: no gauge \"Attitud\" on the panel; did you mean 'Attitude'?\n");
    EXPECT_FALSE(fs::exists(files.path() / "out"));
}

TEST(panel_messages, without_gauges_a_panel_in_a_simulator_tree_finds_the_simulator_gauges_folder)
{
    const TempFolder sim;
    // write returns the path of the new file; its parent becomes the working directory of the run,
    // so the plain name panel.cfg is found there.
    const fs::path   panel = sim.write("FS2002/Aircraft/Heli/panel/panel.cfg", two_gauges_panel);
    sim.write("FS2002/Aircraft/Heli/panel/flight.txt", "at 0\n");
    copy_module(sim.path() / "FS2002" / "gauges"); // any case, as Windows finds it
    // Without --gauges the program has to find the folder itself, starting from the panel's place
    // under Aircraft.
    const auto run = test_support::run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out"},
                                                 {.from = panel.parent_path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("placeholder"), std::string::npos) << run.err;
}

TEST(panel_messages, a_gauges_folder_that_is_not_there_is_said_once_with_where_it_was_sought)
{
    const TempFolder sim;
    const fs::path   panel = sim.write("FS2002/Aircraft/Heli/panel/panel.cfg", two_gauges_panel);
    sim.write("FS2002/Aircraft/Heli/panel/flight.txt", "at 0\n");
    // The expected message holds resolved paths, and the temporary folder may be reached through a
    // symbolic link, so the root is made canonical before it is joined into the text.
    const fs::path root = fs::canonical(sim.path()) / "FS2002";
    const auto     run  = test_support::run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out"},
                                                      {.from = panel.parent_path()});
    // A missing gauges folder is a warning, not a failure: the render still ends with status 0.
    EXPECT_EQ(run.status, 0) << run.err;
    // The panel has two gauges, yet the whole error output is this one line. It lists the places
    // in the order they are tried, the simulator's folder before the one beside the panel.
    EXPECT_EQ(run.err, "panelhost: warning: panel.cfg: no gauges folder: looked in the simulator's Gauges folder " +
                           (root / "Gauges").string() + ", then the folder gauges beside the panel, " +
                           (root / "Aircraft/Heli/panel/gauges").string() +
                           " (--gauges DIR names another); every gauge is drawn as a placeholder\n");
}

TEST(panel_messages, render_reads_a_flight_from_standard_input_and_its_closing_lines_name_every_file)
{
    const TempFolder files;
    files.write("panel.cfg", two_gauges_panel);
    // The flight "-" is read from .input, and messages then call it stdin. The designated
    // initializers must keep the order in which the options struct declares its members.
    const auto render = test_support::run_panelhost({"render", "panel.cfg", "--flight", "-", "--out", "out", "--gauges",
                                                     test_support::gauges_dir(), "--fps", "4", "--sheet", "2"},
                                                    {.from = files.path(), .input = "at 0\nset bnak 1\nat 0.25\n"});
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(render.err, "panelhost: stdin:2: unknown variable 'bnak'; did you mean 'bank'?\n");

    // At 4 frames a second the frames fall at 0 and 0.25 s, both ends included, which gives the 2
    // frames in the closing line.
    const auto drawn = test_support::run_panelhost({"render", "panel.cfg", "--flight", "-", "--out", "out", "--gauges",
                                                    test_support::gauges_dir(), "--fps", "4", "--sheet", "2"},
                                                   {.from = files.path(), .input = "at 0\nat 0.25\n"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.out,
              "wrote 2 frames of 1 window (0 to 0.25 s at 4 fps) to out, the contact sheet out/contact_sheet.png\n");

    // Start and end are equal and there is one step, the smallest sweep, so the closing line must
    // use the singular "step". Its paths stay relative, as --out gave them.
    const auto sweep = test_support::run_panelhost(
        {"sweep", test_support::module_file("qlm_attdir"), "attdir", "bank", "0", "0", "1", "--out", "sweep"},
        {.from = files.path()});
    EXPECT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_EQ(sweep.out, "swept attdir from 0 to 0 in 1 step: sweep/sweep.csv and sweep/sweep.png\n");
}

} // namespace
