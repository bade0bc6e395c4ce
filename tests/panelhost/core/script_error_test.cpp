// Bad scripts and bad command lines: each stops with its message and a
// non-zero status.
#include <gtest/gtest.h>

#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

// Runs one script against the fixture module and hands back its status, output and error text.
// Each call makes its own TempFolder, so no case can lean on a file that another one left. The
// folder outlives the run, because the return value is complete before the local object is
// destroyed.
test_support::Result probe_fixture(const std::string& script)
{
    const TempFolder folder;
    return test_support::run_probe(test_support::module_file("fixture"), script, folder);
}

} // namespace

TEST(probe_script, each_error_names_the_line_and_stops_the_run)
{
    // One bad script and the error it must give. The message starts with the line number, since
    // the loop puts the program name and script name in front and the line break behind.
    struct Case {
        const char* script;
        const char* message; // after "panelhost: script.txt:"
    };
    // clang-format off
    const Case cases[] = {
        {"frobnicate Dial\n",                        "1: unknown command 'frobnicate'"},
        {"Set airspeed 1\n",                         "1: unknown command 'Set'; did you mean 'set'?"},
        {"set airspeed\n",                           "1: usage: set TOKEN_OR_NAME VALUE"},
        {"set airspeed 1 2\n",                       "1: usage: set TOKEN_OR_NAME VALUE"},
        {"update\n",                                 "1: usage: update GAUGE"},
        {"update Dial Knobs\n",                      "1: usage: update GAUGE (a gauge name with spaces is quoted: update \"Dial Knobs\")"},
        {"update Phased Gauge\n",                    "1: usage: update GAUGE (a gauge name with spaces is quoted: update \"Phased Gauge\")"},
        {"click Knobs 1\n",                          "1: usage: click GAUGE X Y [EVENT]"},
        {"click Knobs 1 2 left left\n",              "1: usage: click GAUGE X Y [EVENT]"},
        {"click Knobs 1 2 Left_Repeat\n",            "1: unknown mouse event 'Left_Repeat'; did you mean 'left_repeat'?"},
        {"click Knobs 1 2 wheel\n",                  "1: unknown mouse event 'wheel'"},
        {"render Dial\n",                            "1: usage: render GAUGE FILE.png [--overlay]"},
        {"render Dial a.png --overlays\n",           "1: usage: render GAUGE FILE.png [--overlay]"},
        {"render Dial a.png --overlay x\n",          "1: usage: render GAUGE FILE.png [--overlay]"},
        {"fail 6\n",                                 "1: usage: fail KEY on|off"},
        {"named fixture_setting\n",                  "1: usage: named NAME VALUE"},
        {"set airspeed fast\n",                      "1: bad number 'fast'"},
        {"set airspeed 12abc\n",                     "1: bad number '12abc'"},
        {"set airspeed \"\"\n",                      "1: bad number ''"},
        {"set airspeed \" 12\"\n",                   "1: bad number ' 12'"},
        {"set foo 1\n",                              "1: unknown variable 'foo'"},
        {"set 9999 1\n",                             "1: unknown variable '9999'"},
        {"set AIRSPEED 1\n",                         "1: unknown variable 'AIRSPEED'; did you mean 'airspeed'?"},
        {"set full_failure_word 1.5\n",              "1: variable 'full_failure_word' takes a whole number within the 32-bit range, not 1.5"},
        {"set 279 4294967296\n",                     "1: variable 'full_failure_word' takes a whole number within the 32-bit range, not 4294967296"},
        {"set 279 -2147483649\n",                    "1: variable 'full_failure_word' takes a whole number within the 32-bit range, not -2147483649"},
        {"set gyro_flag_word nan\n",                 "1: variable 'gyro_flag_word' takes a whole number within the 32-bit range, not nan"},
        {"fail 999 on\n",                            "1: unknown failure key '999'"},
        {"fail 0 on\n",                              "1: unknown failure key '0'"},
        {"fail nowhere on\n",                        "1: unknown failure key 'nowhere'"},
        {"fail 6 maybe\n",                           "1: fail takes on or off, not 'maybe'"},
        {"named nothing 1\n",                        "1: unknown named variable 'nothing'"},
        {"update Dial\nnamed fixture_setting 0.5\n", "2: named variable 'fixture_setting' takes a whole number within the 32-bit range, not 0.5"},
        {"update Nowhere\n",                         "1: unknown gauge 'Nowhere'"},
        {"print dail\n",                             "1: unknown gauge 'dail'; did you mean 'Dial'?"},
        {"remove Nowhere\n",                         "1: unknown gauge 'Nowhere'"},
        {"remove Dial\n",                            "1: gauge 'Dial' is not installed"},
        {"update Dial\nremove Dial\nremove Dial\n",  "3: gauge 'Dial' is not installed"},
        {"click Knobs ten 5\n",                      "1: bad number 'ten'"},
        {"click Knobs 1.5 5\n",                      "1: bad pixel coordinate '1.5'"},
        {"click Knobs 5 1e10\n",                     "1: bad pixel coordinate '1e10'"},
        {"update \"Phased Gauge\n",                  "1: unterminated quote"},
        {"# comment\n\n   \nset foo 1\n",           "4: unknown variable 'foo'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the script in a failure report, as all cases share the same expectations below.
        SCOPED_TRACE(c.script);
        // The added print would give output if the run went on past the mistake. It lands on a
        // line of its own only because each script in the table ends with a line break, so a new
        // case needs one too. With an unterminated quote, that break also keeps the print from
        // being taken into the quoted word.
        const auto run = probe_fixture(std::string(c.script) + "print Dial\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("panelhost: script.txt:") + c.message + "\n");
        // This holds even for scripts whose first lines run, such as update Dial followed by two
        // removes, because none of the lines before a mistake in the table is a print.
        EXPECT_EQ(run.out, "") << "the line after the error must not run";
    }
}

#if !defined(_WIN32) // flights need render, which draws
// Compares the two kinds of script with each other and not with a fixed answer. A change made to
// both alike passes here, and only the table of exact messages above would notice it. The 15 words
// in three kinds of line give 45 pairs of runs.
TEST(number_rule, probe_and_flight_scripts_take_and_refuse_the_same_numbers)
{
    // clang-format off
    // Each word as the value of a floating-point variable (airspeed), of a
    // 32-bit integer variable (token 279) and of a named variable, in a probe
    // script and in a flight flown against the fixture: the same lines pass,
    // and the same lines fail with the same reason.
    const char* const words[] = {"12", "-0.5", "1e3", "0x1p4", ".25", "nan", "-inf", "1e999", "4294967295", "-2147483648",
                                 "4294967296", "1.5", "12abc", "\" 1\"", "fast"};
    // clang-format on
    const std::string module = test_support::module_file("fixture");
    const TempFolder  folder;
    // The flight needs a panel that loads the same gauge as the probe. It is written once, while
    // flight.txt is replaced for each line under test.
    folder.write("panel.cfg", "[Window00]\nsize_mm=100,100\ngauge00=fixture!Dial, 0, 0\n");
    for (const char* word : words) {
        // Three targets for each word, because what is accepted depends on the target: 1.5 is fine
        // for airspeed but refused for token 279, which takes whole numbers only.
        for (const std::string& line : {std::string("set airspeed ") + word, std::string("set 279 ") + word,
                                        std::string("named fixture_setting ") + word}) {
            SCOPED_TRACE(line);
            const auto probe = test_support::run_probe(module, "update Dial\n" + line + "\n", folder);
            folder.write("flight.txt", "at 0\n" + line + "\n");
            // The file names are relative and resolve against the folder given as the starting
            // point, the same one the probe uses.
            const auto flight = run_panelhost({"render", "panel.cfg", "--flight", "flight.txt", "--out", "out",
                                               "--gauges", test_support::gauges_dir()},
                                              {.from = folder.path()});
            // Both error texts are shown on a mismatch, since the side that refused the line is
            // the one that explains it.
            EXPECT_EQ(probe.status, flight.status) << probe.err << flight.err;
            // Cuts off the part that names the script, which differs between the two runs:
            // "panelhost: script.txt:2: bad number 'fast'" becomes "2: bad number 'fast'". Where
            // ":2: " does not occur, find gives npos and adding 1 wraps it to 0, so the whole text
            // is kept. Two accepted lines are therefore compared by their full error output, and
            // an error reported for another line keeps its file name and does not match.
            const auto reason = [](const std::string& err) { return err.substr(err.find(":2: ") + 1); };
            EXPECT_EQ(reason(probe.err), reason(flight.err));
        }
    }
}
#endif

TEST(probe_script, a_mistake_found_before_the_run_runs_nothing_and_one_found_as_it_runs_stops_it_there)
{
    // An unknown variable is known before the script runs: nothing prints.
    const auto read = probe_fixture("print Dial\nset foo 1\nprint Dial\n");
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.lines.size(), 0u);
    EXPECT_EQ(read.err, "panelhost: script.txt:2: unknown variable 'foo'\n");
    // A named variable exists only once a gauge registers it: the lines
    // before it have run.
    const auto ran = probe_fixture("print Dial\nnamed nothing 1\nprint Dial\n");
    EXPECT_EQ(ran.status, 1);
    // Exactly one line: the first print ran, and the one after the mistake did not.
    EXPECT_EQ(ran.lines.size(), 1u);
    EXPECT_EQ(ran.err, "panelhost: script.txt:2: unknown named variable 'nothing'\n");
}

TEST(probe_command, bad_command_lines_say_what_is_wrong)
{
    // A module that loads, so that a case using it fails for its other words and not for the
    // module.
    const std::string module = test_support::module_file("fixture");
    struct Case {
        std::vector<std::string> words;
        int                      status; // 2 a wrong command line, 1 a run that cannot go on
        // The full error text without its final line break, unlike the script cases above, where
        // the prefix is added by the loop.
        const char*              message;
    };
    // clang-format off
    const Case cases[] = {
        {{"probe"},                               2, "panelhost: probe: no module file (see 'panelhost probe --help')"},
        {{"probe", module, "--verbose"},          2, "panelhost: probe: unknown option '--verbose' (see 'panelhost probe --help')"},
        {{"probe", module, "a.txt", "b.txt"},     2, "panelhost: probe: unexpected argument 'b.txt'"},
        {{"probe", module, "--cwd"},              2, "panelhost: probe: --cwd needs a folder"},
        {{"probe", module, "missing.txt"},        1, "panelhost: missing.txt: cannot open the probe script: No such file or directory"},
        {{"frobnicate"},                          2, "panelhost: unknown command 'frobnicate' (see 'panelhost --help')"},
        {{"info"},                                2, "panelhost: info: needs one module file (see 'panelhost info --help')"},
        {{"vars", "bank", "pitch"},               2, "panelhost: vars: takes one word, not 'pitch' too (see 'panelhost vars --help')"},
        {{"vars", "--module"},                    2, "panelhost: vars: --module needs a module file"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new folder for each case, with nothing written into it, so missing.txt does not exist
        // there.
        const TempFolder folder;
        const auto       run = run_panelhost(c.words, {.from = folder.path()});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, std::string(c.message) + "\n");
    }
    const TempFolder folder;
    const auto       no_cwd = run_panelhost({"probe", module, "--cwd", "/nonexistent/folder"}, {.from = folder.path()});
    EXPECT_EQ(no_cwd.status, 1);
    // Only the start of the message is compared, as the system's own reason follows the last
    // colon. Calling rfind with position 0 tries a match at the very beginning and nowhere else,
    // so a result of 0 means "starts with".
    EXPECT_EQ(no_cwd.err.rfind("panelhost: probe: cannot change to folder '/nonexistent/folder': ", 0), 0u)
        << no_cwd.err;
}

// Asking for help is a success: the status is 0 and the text goes to standard output, whereas a
// wrong command line gives status 2 and writes to standard error.
TEST(probe_command, help_is_printed_on_standard_output_for_every_command)
{
    const struct {
        std::vector<std::string> words;
        const char*              first_line;
    } cases[] = {
        {{"--help"}, "usage: panelhost COMMAND [ARGS]"},
        {{"probe", "--help"}, "usage: panelhost probe MODULE_FILE [--cwd DIR] [SCRIPT]"},
        {{"info", "--help"}, "usage: panelhost info MODULE_FILE [--areas]"},
        {{"vars", "--help"}, "usage: panelhost vars [WORD] [--module MODULE_FILE]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        const auto run = run_panelhost(c.words);
        EXPECT_EQ(run.status, 0);
        // Only the usage line is pinned, so the rest of a help text can be reworded without
        // touching this test. If the output had no line break, find would give npos and the whole
        // text would be compared.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.first_line);
    }
}
