// commands.cpp - the table of panelhost's commands and the dispatch.
#include "panelhost/commands/commands.h"

#include <cstdio>
#include <string>

#include "panelhost/commands/render_job.h"
#include "panelhost/commands/sweep.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/probe.h"
#include "panelhost/core/supervisor.h"

namespace panelhost {

namespace {

// Looks up the first word of the command line in a table and runs that row's function under
// supervision. run_command handles the call timeout before the command's own function sees the
// remaining words. The usage text and the suggestion for a mistyped name walk the same table, so a
// new row reaches them without further changes. probe_command also needs a renderer, which a row
// cannot pass, so the small function here supplies it.
int probe_in_this_build(const std::vector<std::string>& args) { return probe_command(args, gauge_renderer()); }

// A row with a null name ends the table, and the loops over it stop there. In the other rows
// arguments must not be null, because print_usage reads its first character; a command without
// arguments takes an empty string.
struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
    bool serves; // runs until stopped: module code that fails in it starts it again (supervisor.h)
};

// clang-format off
const Command commands[] = {
//   name       arguments                                 summary                                              run                  serves
    {"probe",   "MODULE_FILE [--cwd DIR] [SCRIPT]",       "run a script against one module's gauges",          probe_in_this_build, false},
    {"render",  "PANEL_CFG --flight FLIGHT --out DIR",    "fly a flight against a panel, write frames",        render_command,      false},
    {"serve",   "PANEL_CFG [--flight FLIGHT] [--port N]", "run a panel live in a web browser",                 serve_command,       true},
    {"info",    "MODULE_FILE [--areas]",                  "show a module's gauges, resources or click areas",  info_command,        false},
    {"vars",    "[WORD] [--module MODULE_FILE]",          "list the variables, failure keys and knob events",  vars_command,        false},
    {"sweep",   "MODULE GAUGE VAR FROM TO N --out DIR",   "a gauge at each step of a variable: table, sheet",  sweep_command,       false},
    {nullptr,   nullptr,                                  nullptr,                                             nullptr,             false},
};
// clang-format on

void print_usage(std::FILE* to)
{
    std::fputs("usage: panelhost COMMAND [ARGS]\n\nCommands:\n", to);
    for (const Command* c = commands; c->name != nullptr; ++c) {
        const std::string call = std::string(c->name) + (*c->arguments != '\0' ? " " : "") + c->arguments;
        // Pads the call to 48 columns so that the summaries line up. The longest row, serve, takes
        // 44; a call over 48 would not be cut but would push its summary to the right.
        std::fprintf(to, "  %-48s %s\n", call.c_str(), c->summary);
    }
    std::fprintf(to,
                 "\nEvery command runs the modules supervised: one that crashes, or a call into one that does not\n"
                 "return within %g s (%s SECONDS), ends the run with a message that names the module, the\n"
                 "gauge and the callback.\n",
                 default_call_timeout_seconds, call_timeout_option);
    std::fputs("\n'panelhost COMMAND --help' tells more about each.\n", to);
}

} // namespace

int run_command(int argc, char** argv)
{
    // This test must come before argv[1] is read. Usage printed for a missing command goes to
    // standard error with a failure status, while requested help goes to standard output with 0.
    if (argc < 2) {
        print_usage(stderr);
        return usage_error_status;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        print_usage(stdout);
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    double                   call_timeout = default_call_timeout_seconds;
    std::string              error;
    for (const Command* c = commands; c->name != nullptr; ++c) {
        if (name != c->name) continue;
        if (!take_call_timeout(args, call_timeout, error)) {
            command_failed(name + ": " + error);
            return 2;
        }
        // args is captured by reference, so the lambda may run only while this function has not
        // returned.
        return supervised([c, &args] { return c->run(args); }, call_timeout, c->serves);
    }
    std::vector<std::string> names;
    // The end row must stay out: making a string from its null name is undefined.
    for (const Command* c = commands; c->name != nullptr; ++c) names.emplace_back(c->name);
    return usage_failed("unknown command '" + name + "'" + did_you_mean(name, names) + " (see 'panelhost --help')");
}

} // namespace panelhost
