// A module that crashes or never returns, through render, sweep and serve
// (which starts its panel again and goes on serving): each run ends with
// status 1 and the message that says where; frames written before stay.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/panelhost/core/faulty_modules.h"
#include "tests/panelhost/serve/http_client.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using supervise_tests::call_timeout;
using supervise_tests::faulty_module;
using test_support::run_panelhost;
using test_support::TempFolder;

// VARIANT is a placeholder that panel_for fills in. The text is no usable panel until then.
constexpr char faulty_panel[] =
    "[Window00]\n"
    "size_mm=80,60\n"
    "background_color=10,20,30\n"
    "gauge00=faulty_VARIANT!Faulty, 10, 10, 40\n";

// Two frames a second; the airspeed reaches the faulty one at 3 s, after
// frames 0 to 5.
constexpr char faulty_flight[] =
    "at 0\n"
    "set airspeed 0\n"
    "at 3\n"
    "set airspeed 120 step\n"
    "at 4\n";

// Puts the variant in place of the 7 letters of VARIANT, so "crash" gives
// gauge00=faulty_crash!Faulty. If the placeholder were renamed in the panel text alone, find would
// give npos and replace would throw.
std::string panel_for(const std::string& variant)
{
    std::string panel = faulty_panel;
    panel.replace(panel.find("VARIANT"), 7, variant);
    return panel;
}

// Covers the two faults inside an update callback, a crash and a call that hangs, and a crash in
// the init routine, where no gauge or element can be named yet. The 0.5 s in the loop message is
// the bound handed over as --call-timeout, so the two have to change together.
TEST(supervise_commands, a_render_into_faulty_module_code_says_where)
{
    struct Case {
        const char* variant;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"crash", "faulty_crash!Faulty: the update callback of element 1 crashed (SIGSEGV)"},
        {"loop",  "faulty_loop!Faulty: the update callback of element 1 did not return within 0.5 s"},
        {"init",  "faulty_init: the module's init routine crashed (SIGSEGV)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const TempFolder folder;
        const fs::path   cfg    = folder.write("panel/panel.cfg", panel_for(c.variant));
        const fs::path   flight = folder.write("flight.txt", faulty_flight);
        const auto       run    = run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out",
                                                 (folder.path() / "frames").string(), "--gauges", FAULTY_MODULE_DIR, "--fps",
                                                 "2", "--call-timeout", call_timeout});
        EXPECT_EQ(run.status, 1);
        // Said on a line of its own; what became of the frames may follow it.
        const std::string said = "panelhost: " + std::string(c.message) + "\n";
        // Searches for the message instead of comparing the whole text, since render may add a
        // line about its frames.
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
}

// At two frames a second, the 3 s before the fault give 3 x 2 = 6 frames, numbered 0000 to 0005.
// The first and the last of them are checked.
TEST(supervise_commands, frames_written_before_a_call_that_never_returns_stay)
{
    // While the call runs to its bound, the frames before it are written out.
    const TempFolder folder;
    const fs::path   cfg    = folder.write("panel/panel.cfg", panel_for("loop"));
    const fs::path   flight = folder.write("flight.txt", faulty_flight);
    const fs::path   frames = folder.path() / "frames";
    const auto       run =
        run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", frames.string(), "--gauges",
                       FAULTY_MODULE_DIR, "--fps", "2", "--jobs", "1", "--call-timeout", call_timeout});
    EXPECT_EQ(run.status, 1);
    for (const char* name : {"window00_0000.png", "window00_0005.png"}) {
        SCOPED_TRACE(name);
        std::ifstream     file(frames / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The eight bytes are the PNG signature, and IEND is the type of the chunk that closes a
        // PNG. Finding both shows that the file was written to its end and not cut off when the
        // run was stopped. A missing file reads as an empty string and fails both checks.
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_NE(bytes.find("IEND"), std::string::npos);
    }
    EXPECT_NE(run.err.find("files written before it are in " + frames.string()), std::string::npos) << run.err;
    // No file whose name starts with a dot may remain among the finished frames.
    for (const fs::directory_entry& e : fs::directory_iterator(frames))
        EXPECT_NE(e.path().filename().string()[0], '.') << "left aside: " << e.path();
}

// The same run as in the test before, except that the output folder already holds a frame. In that
// case the failed run must not leave its own frames there.
TEST(supervise_commands, a_call_that_never_returns_leaves_an_earlier_run_as_it_was)
{
    const TempFolder folder;
    const fs::path   cfg     = folder.write("panel/panel.cfg", panel_for("loop"));
    const fs::path   flight  = folder.write("flight.txt", faulty_flight);
    const fs::path   frames  = folder.path() / "frames";
    // Has the name of the run's own first frame, so an overwrite would show in its contents. It
    // must be written before the run starts.
    const fs::path   earlier = folder.write("frames/window00_0000.png", "an earlier run's frame");
    const auto       run =
        run_panelhost({"render", cfg.string(), "--flight", flight.string(), "--out", frames.string(), "--gauges",
                       FAULTY_MODULE_DIR, "--fps", "2", "--jobs", "1", "--call-timeout", call_timeout});
    EXPECT_EQ(run.status, 1);
    std::ifstream     file(earlier, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "an earlier run's frame");
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(frames)) names.push_back(e.path().filename().string());
    // Comparing the full list also catches added frames and leftover working files. With a single
    // expected name, the unspecified order of the directory iterator does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"window00_0000.png"});
    EXPECT_NE(run.err.find("is as it was before the run"), std::string::npos) << run.err;
}

TEST(supervise_commands, a_sweep_into_faulty_module_code_says_where)
{
    const TempFolder folder;
    // The range from 0 to 200 goes beyond 120, the airspeed at which the flights above meet the
    // fault. The module is given by its path, so no --gauges folder is needed.
    const auto run = run_panelhost({"sweep", faulty_module("crash"), "Faulty", "airspeed", "0", "200", "3", "--out",
                                    (folder.path() / "sweep").string()});
    EXPECT_EQ(run.status, 1);
    // Unlike render, the sweep must print this message and nothing else.
    EXPECT_EQ(run.err, "panelhost: faulty_crash!Faulty: the update callback of element 1 crashed (SIGSEGV)\n");
}

// ---- serve: the server outlives the gauge ----------------------------------------------

// GET PATH on the loopback address; the whole answer, empty where none came.
std::string get(int port, const std::string& path)
{
    const int         s = test_http::connect_to(port);
    std::string       answer;
    // Connection: close asks the server to hang up after its answer, and that ends the read loop
    // below. On a connection kept open, recv would go on waiting for more.
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    if (s >= 0 && test_http::send_all(s, request)) {
        char buffer[4096];
        // Stops at 0, when the other side has closed, or at a negative result, an error. Whatever
        // had arrived by then is returned.
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, std::size_t(n));
    }
    if (s >= 0) ::close(s);
    return answer;
}

// Runs the server as a real child process, because the test has to talk to it while it is running
// and then end it with a signal. The order is: read the port from its first line, ask for the
// state until the failure shows, stop it, then read its error text.
TEST(supervise_commands, a_served_gauge_that_crashes_is_shown_and_the_server_goes_on)
{
    const TempFolder folder;
    const fs::path   cfg = folder.write("panel/panel.cfg", panel_for("crash"));
    // The airspeed reaches the faulty one half a second into each round.
    const fs::path flight = folder.write("flight.txt", "at 0\nset airspeed 0\nat 0.5\nset airspeed 120 step\nat 1\n");
    // Standard error goes to a file that is read after the server has ended, while standard output
    // goes through a pipe because the port is needed at once.
    const fs::path err    = folder.path() / "err.txt";
    int            out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string              program = test_support::panelhost_program();
    // Port 0 lets the system choose a free port, so runs side by side do not collide.
    const std::vector<std::string> words   = {program,    "serve",           cfg.string(), "--flight", flight.string(),
                                              "--gauges", FAULTY_MODULE_DIR, "--port",     "0"};
    // The child redirects its output and becomes the server. If execv fails it leaves through
    // _exit with 127, so it never goes on to run the rest of the tests as a second copy of this
    // process.
    const pid_t                    pid     = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        std::freopen(err.c_str(), "w", stderr);
        // execv wants an array of char pointers that ends with a null one. The pointers refer to
        // the strings in words, which stay alive up to the call.
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    // Reads one byte at a time up to the first line break. The parent has closed its own writing
    // end, so if the child dies early the read returns 0 and the loop ends instead of waiting
    // forever.
    for (char c; line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1;) line += c;
    // The port is the number after the last colon of that line, and atoi stops at the first
    // character that is not a digit.
    const std::size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const int port = std::atoi(line.c_str() + colon + 1);

    // The panel fails, starts again on the same port, and its state says
    // which gauge failed.
    const std::string failure = "faulty_crash!Faulty: the update callback of element 1 crashed (SIGSEGV)";
    std::string       state;
    // Asks up to 100 times, 100 ms apart, so the pauses add up to at most about 10 s. While no
    // answer comes, get returns an empty string, which counts as not yet failed and leads to
    // another try.
    for (int tries = 0; tries < 100 && state.find("\"failure\": \"" + failure + "\"") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = get(port, "/api/state");
    }
    // The loop also ends when its tries run out, so the result is checked once more, with the last
    // state shown.
    EXPECT_NE(state.find("\"failure\": \"" + failure + "\""), std::string::npos) << state;

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    // SIGTERM must lead to an orderly exit with status 0. A server killed by the signal itself
    // would not satisfy WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Read only after waitpid, when the child can write no more to it.
    std::ifstream     said(err);
    const std::string said_text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    // One search covers both lines, so the restart notice must directly follow the failure, with
    // nothing between them.
    EXPECT_NE(said_text.find("panelhost: " + failure +
                             "\npanelhost: serve: the panel starts again from the flight's "
                             "start (1 restart)\n"),
              std::string::npos)
        << said_text;
}

} // namespace
