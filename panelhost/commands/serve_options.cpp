// serve_options.cpp - the options of `panelhost serve` and its help.
#include "panelhost/commands/serve_options.h"

#include <algorithm>
#include <cctype>

#include "panelhost/commands/render_options.h"

namespace panelhost {

namespace {

// Describes the command line of serve as one table over ServeCommandOptions, which parsing and
// help both use. The options for the gauges and working folders are borrowed from render, so both
// commands read them alike. Host names have a value type of their own here, which checks each name
// and adds it to a list. After the shared parser has filled the struct, parse_serve_options
// insists on exactly one panel configuration; a flight is optional, unlike in render.
constexpr int         max_port      = 65535;
// The longest host name that DNS allows in its written form. It is compared without the brackets
// of an IPv6 address.
constexpr std::size_t max_host_name = 253;

// A host name or address as a Host header may carry it: letters, digits,
// '.', '-', ':' and '_', an IPv6 address also in brackets; each use adds one.
OptionValue host_name(std::vector<std::string>& to)
{
    // Takes one word at each use. The function keeps a reference to the caller's list, so the list
    // has to outlive the option table.
    return {
        1, "a host name", [&to](const std::string& name, const std::vector<std::string>& values, std::string& error) {
            const std::string& host = values[0];
            // Strips the brackets for the check only: "[::1]" is judged as "::1". A bare "[]" is
            // too short for that, keeps its brackets and then fails on them.
            const std::string  bare =
                host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
            // The test for an empty name is needed because all_of is true for an empty range. Only
            // the characters and the length are judged, not whether the name is well formed or
            // resolves.
            const bool fits =
                !bare.empty() && bare.size() <= max_host_name && std::all_of(bare.begin(), bare.end(), [](char c) {
                    // isalnum is undefined for negative values, which a plain char can hold for
                    // bytes above 127; hence the cast.
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '_';
                });
            if (!fits) {
                error = name + " must be a host name or address, got \"" + host + "\"";
                return false;
            }
            // Stored as typed, with its brackets if it had them, and without looking for
            // duplicates. Whoever compares a request with this list has to allow for both
            // spellings of an IPv6 address.
            to.push_back(host);
            return true;
        }};
}

const char serve_before[] =
    "usage: panelhost serve PANEL_CFG [--flight FLIGHT] [--gauges DIR] [--cwd DIR] [--port N] [options]\n"
    "\n"
    "Runs the panel live and shows it in a web browser: the windows as they are\n"
    "drawn, clicks on the gauges, every variable, the named variables, the\n"
    "failures, day and night, the flight and the event log. It prints the\n"
    "address to open. The same actions are plain HTTP calls with JSON (see the\n"
    "README). Stop it with Ctrl-C.\n"
    "\n";

// clang-format off
CommandSyntax serve_syntax(ServeCommandOptions& o)
{
    // Defaults and ranges in the help strings are typed out, so they have to follow
    // default_serve_port, default_serve_fps and max_serve_fps by hand. --bind refuses an empty
    // word, which would otherwise replace the loopback default.
    return {"serve", serve_before, 19, {
        {"--flight", "FLIGHT",  text(o.flight),
         "a flight script (as for render) that plays in a loop;\n"
         "without one the variables hold what you set"},
        gauges_folder_option(o.gauges),
        working_folder_option(o.cwd),
        {"--port",   "N",       whole(o.port, 0, max_port),
         "the port, 0 to 65535 (default 8410; 0 takes a free one)"},
        {"--fps",    "N",       whole(o.fps, 1, max_serve_fps),
         "frames per second, 1 to 60 (default 30); a playing\n"
         "flight moves 1/N s a frame, as render --fps N does"},
        {"--paused", nullptr,   flag(o.paused),
         "the flight waits at its start until play or step"},
        {"--edit",   nullptr,   flag(o.edit),
         "lay the panel out in the page: move, size, add and\n"
         "remove gauges, size windows, set backgrounds, undo,\n"
         "and save PANEL_CFG as it was written but for the\n"
         "lines changed; without it the page cannot change it"},
        {"--bind",   "ADDRESS", nonempty_text(o.address, "an address"),
         "listen on ADDRESS instead of 127.0.0.1; anyone who can\n"
         "reach it can then drive the panel"},
        {"--allow-host", "NAME", host_name(o.allowed_hosts),
         "answer requests that address the panel by NAME too\n"
         "(repeatable); the machine's own names and addresses\n"
         "are always answered, any other name is refused"},
    }, true, ""};
}
// clang-format on

} // namespace

std::string serve_help()
{
    // Gives the table fields to bind to; nothing is parsed into them.
    ServeCommandOptions unused;
    return help_text(serve_syntax(unused));
}

Parsed parse_serve_options(const std::vector<std::string>& args, ServeCommandOptions& o, std::string& error)
{
    std::vector<std::string> arguments;
    const Parsed             parsed = parse_command_line(serve_syntax(o), args, arguments, error);
    // Help and errors leave here, so 'serve --help' needs no PANEL_CFG.
    if (parsed != Parsed::run) return parsed;
    if (arguments.size() > 1) {
        error = "serve: more than one panel configuration: " + arguments[0] + ", " + arguments[1];
        return Parsed::usage_error;
    }
    // The one required word. Without --flight the field stays empty, which means that the
    // variables hold what the user sets.
    if (arguments.empty()) {
        error = "serve: needs PANEL_CFG (see 'panelhost serve --help')";
        return Parsed::usage_error;
    }
    o.panel = arguments[0];
    return Parsed::run;
}

} // namespace panelhost
