// probe.cpp - `panelhost probe`: runs a script against one module and
// prints what its gauges show, one JSON line per `print`.
#include "panelhost/core/probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "panelhost/core/areas.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/message.h"
#include "panelhost/core/module_usage.h"
#include "panelhost/core/mouse.h"
#include "panelhost/core/names.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/print.h"
#include "panelhost/core/probe_script.h"
#include "panelhost/core/script.h"
#include "panelhost/core/text_file.h"
#include "panelhost/core/variables.h"
#include "panelhost/core/working_directory.h"

namespace fs = std::filesystem;

namespace panelhost {

namespace {

constexpr char probe_script[]   = "probe script"; // as messages name it
constexpr char png_signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

const char probe_before[] =
    "usage: panelhost probe MODULE_FILE [--cwd DIR] [SCRIPT]\n"
    "\n"
    "Runs SCRIPT (a file; standard input when it is missing or '-') against the\n"
    "gauges of MODULE_FILE and prints one JSON line for each 'print'.\n"
    "\n";

const char probe_after[] =
    "\n"
    "Script lines ('#' starts a comment; a gauge name with spaces is quoted):\n"
    "  set TOKEN_OR_NAME VALUE   set a simulator variable ('panelhost vars' lists them)\n"
    "  named NAME VALUE          write a named variable, as another gauge would\n"
    "  fail KEY on|off           set or clear a failure (key number or name)\n"
    "  update GAUGE              install GAUGE on first use; gauge callback 6; one update pass\n"
    "  click GAUGE X Y [EVENT]   a mouse event at dial pixel (X, Y), a left press by default\n"
    "  print GAUGE               one JSON line: the gauge as the last pass left it\n"
    "  render GAUGE FILE.png [--overlay]\n"
    "                            draw the gauge at its dial size; --overlay outlines\n"
    "                            its box (magenta, labelled with its name) and each\n"
    "                            click area (cyan, labelled with its event id or\n"
    "                            'callback', and its help id)\n"
    "  remove GAUGE              gauge callback 12 and kill\n"
    "A gauge that a line names is installed on first use; 'remove' needs it installed.\n"
    "Every variable starts at its start value ('panelhost vars'), a ready aircraft\n"
    "on the ground. 'set' passes any value as given, also beyond a variable's\n"
    "range, so that a script tests the module's own handling of it; render and\n"
    "serve hold a flight's values within the ranges, as the simulator does.\n";

CommandSyntax probe_syntax(std::string& cwd)
{
    return {"probe",
            probe_before,
            15,
            {{"--cwd", "DIR", text(cwd, "a folder"),
              "the module's working directory (paths in the script and on\n"
              "the command line stay relative to where panelhost started)"}},
            false,
            std::string(probe_after) + mouse_event_help() + number_rule_help};
}

class Probe {
public:
    Probe(Host& host, Module& module, std::string module_name, fs::path start, const GaugeRenderer& render)
        : host_(host), module_(module), module_name_(std::move(module_name)), start_(std::move(start)), render_(render)
    {}

    ~Probe()
    {
        // Remove what is still installed, the latest first.
        while (!order_.empty()) {
            // The key passed here is a reference into order_, so the map entry has to go before
            // pop_back destroys that string. With A installed before B, B is destroyed first, an
            // order that the map's own destructor would not promise.
            gauges_.erase(order_.back());
            order_.pop_back();
        }
    }

    Probe(const Probe&)            = delete;
    Probe& operator=(const Probe&) = delete;

    // Runs one line; a line that does nothing though it is sound leaves a
    // warning.
    bool run(const ProbeLine& line, std::string& error, std::string& warning)
    {
        switch (line.verb) {
        case ProbeVerb::set: return host_.set_variable(line.name, line.value, error);
        case ProbeVerb::named: return host_.write_named(line.name, line.value, error);
        case ProbeVerb::fail:
            if (!host_.set_failure(line.name, line.on, error)) return false;
            if (!listed_key(resolve_failure_key(line.name)))
                warning = "failure key '" + line.name +
                          "' is listed by no element of the module's gauges; it changes nothing";
            return true;
        case ProbeVerb::remove: return remove(line.name, error);
        case ProbeVerb::update:
        case ProbeVerb::click:
        case ProbeVerb::print:
        case ProbeVerb::render: break;
        }

        Gauge* gauge = installed(line.name, error);
        if (gauge == nullptr) return false;
        switch (line.verb) {
        case ProbeVerb::update: gauge->update(); return true;
        case ProbeVerb::click:
            if (const std::string miss = missed_click(gauge->header(), line.x, line.y, line.event); !miss.empty())
                warning = click_words(line.event) + " at dial pixel (" + std::to_string(line.x) + ", " +
                          std::to_string(line.y) + ") of '" + line.name + "' is " + miss + "; it does nothing";
            gauge->click(line.x, line.y, line.event);
            return true;
        case ProbeVerb::print: {
            const std::string json = print_gauge(*gauge, host_.take_events());
            std::printf("%s\n", json.c_str());
            std::fflush(stdout);
            return true;
        }
        case ProbeVerb::render:
            if (!render_) {
                error = "this panelhost cannot draw";
                return false;
            }
            if (!replaces_only_png(line.file, error)) return false;
            return render_(*gauge, host_.panel_lights(), line.overlay, (start_ / line.file).string(), error);
        default: return true;
        }
    }

    // What can be told of a line before the script runs: the names of
    // variables, failure keys and gauges, the values a variable takes. Named
    // variables are known only once the gauge that registers one is
    // installed, and are checked as the line runs.
    bool check(const ProbeLine& line, std::string& error) const
    {
        switch (line.verb) {
        case ProbeVerb::set: return Host::check_variable(line.name, line.value, error);
        case ProbeVerb::fail: return Host::check_failure(line.name, error);
        case ProbeVerb::named: return true;
        case ProbeVerb::render: // its file is checked as the line is read
        case ProbeVerb::update:
        case ProbeVerb::click:
        case ProbeVerb::print:
        case ProbeVerb::remove: break;
        }
        return find_script_gauge(module_, module_name_, line.name, error) != nullptr;
    }

private:
    Host&                host_;
    Module&              module_;
    std::string          module_name_; // the module file's name without its suffix, as a script's MODULE!GAUGE names it
    fs::path             start_;
    const GaugeRenderer& render_;
    std::map<std::string, std::unique_ptr<Gauge>> gauges_; // by the name in the gauge's header
    std::vector<std::string>                      order_;  // in the order of installation

    // A render line writes over a PNG file, never over a file of another
    // kind that happens to stand in its place (notes under a picture's name).
    bool replaces_only_png(const std::string& file, std::string& error) const
    {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(start_ / file, ec)))
            return true; // links and folders: the writer refuses
        std::ifstream in(start_ / file, std::ios::binary);
        char          start[sizeof png_signature] = {};
        in.read(start, sizeof start);
        if (in.gcount() == std::streamsize(sizeof start) && std::memcmp(start, png_signature, sizeof start) == 0)
            return true;
        error = "'" + file + "' is there and is not a PNG file; render replaces only a PNG file";
        return false;
    }

    bool listed_key(int32_t key) const
    {
        // Goes through all gauges of the module, installed or not, since a failure may be set
        // before the gauge that lists it is first used.
        for (const GAUGEHDR* header : module_.gauges())
            if (failure_keys(*header).count(key) != 0) return true;
        return false;
    }

    Gauge* installed(const std::string& word, std::string& error)
    {
        GAUGEHDR* header = find_script_gauge(module_, module_name_, word, error);
        if (header == nullptr) return nullptr;
        const std::string name  = header->gauge_name;
        const auto        found = gauges_.find(name);
        if (found != gauges_.end()) return found->second.get();
        Gauge* gauge = gauges_.emplace(name, std::make_unique<Gauge>(host_, module_, *header)).first->second.get();
        order_.push_back(name);
        return gauge;
    }

    bool remove(const std::string& word, std::string& error)
    {
        const GAUGEHDR* header = find_script_gauge(module_, module_name_, word, error);
        if (header == nullptr) return false;
        const std::string name = header->gauge_name;
        if (gauges_.count(name) == 0) {
            error = "gauge '" + word + "' is not installed";
            return false;
        }
        gauges_.erase(name);
        order_.erase(std::find(order_.begin(), order_.end(), name));
        return true;
    }
};

} // namespace

int probe_command(const std::vector<std::string>& args, const GaugeRenderer& render)
{
    std::string              cwd;
    const CommandSyntax      syntax = probe_syntax(cwd);
    std::vector<std::string> positional;
    std::string              error;
    const Parsed             parsed = parse_command_line(syntax, args, positional, error);
    if (parsed == Parsed::usage_error) return usage_failed(error);
    if (parsed == Parsed::help) {
        std::fputs(help_text(syntax).c_str(), stdout);
        return 0;
    }
    if (positional.empty()) return usage_failed("probe: no module file (see 'panelhost probe --help')");
    if (positional.size() > 2) return usage_failed("probe: unexpected argument '" + positional[2] + "'");

    // Declared first, so that it takes the process back after the host has
    // unloaded the module.
    WorkingDirectory working_directory;
    if (working_directory.start_error())
        return command_failed("probe: cannot tell the current folder: " + working_directory.start_error().message());
    const fs::path&    start       = working_directory.start();
    const std::string& module_path = positional[0];
    const bool         from_stdin  = positional.size() < 2 || positional[1] == "-";
    const std::string  script_name = from_stdin ? "stdin" : positional[1];

    // The whole script is read first, from where panelhost started.
    std::string script;
    if (!(from_stdin ? read_text_stream(std::cin, script_name, probe_script, script, error)
                     : read_text_file(script_name, probe_script, script, error)))
        return command_failed(error);

    std::error_code ec;
    if (!cwd.empty() && !working_directory.enter(cwd, ec))
        return command_failed("probe: cannot change to folder '" + cwd + "': " + ec.message());

    // The module file is found from where panelhost started; messages name
    // it as the user wrote it.
    Host              host;
    const std::string resolved = (start / module_path).string();
    Module*           module   = host.load_module(resolved, error);
    if (module == nullptr) {
        if (error.compare(0, resolved.size(), resolved) == 0) error = module_path + error.substr(resolved.size());
        return command_failed(error);
    }

    const std::string module_name = fs::path(module_path).stem().string();
    Probe probe(host, *module, module_name, start, render); // removes its gauges before the host unloads the module
    // The whole script is read and checked first: every mistake found is
    // said at once, and a script with any runs nothing.
    std::istringstream                             text(script);
    LineReader                                     lines(text);
    std::vector<std::pair<std::string, ProbeLine>> script_lines; // "FILE:LINE: ", the line
    Mistakes                                       mistakes;
    std::string                                    line;
    while (lines.next(line)) {
        ProbeLine         read;
        const std::string at = script_name + ":" + std::to_string(lines.number()) + ": ";
        if (!read_probe_line(line, read, error) || (!read.blank && !probe.check(read, error))) mistakes.add(at + error);
        else if (!read.blank) script_lines.emplace_back(at, read);
    }
    if (!mistakes.empty()) return command_failed(mistakes.text());
    for (const auto& [at, read] : script_lines) {
        std::string warning;
        if (!probe.run(read, error, warning)) return command_failed(at + error);
        if (!warning.empty()) say("warning: " + at + warning);
    }
    return 0;
}

} // namespace panelhost
