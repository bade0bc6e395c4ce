// probe.cpp - `panelhost probe`: runs a script against one module and
// prints what its gauges show, one JSON line per `print`.
#include "panelhost/probe.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "panelhost/host.h"
#include "panelhost/render.h"
#include "panelhost/variables.h"

namespace fs = std::filesystem;

namespace panelhost {

namespace {

// Reads the command line, loads one module into a Host and carries out a script against it, one
// line at a time. A line is split into words and checked against a table of commands; it then acts
// on the host, for variables and failures, or on a gauge that is installed when a line first names
// it. The first error ends the run and is reported with the script's name and line number. The
// starting folder is kept throughout, because the working directory may change before the module
// is loaded.
const char* const probe_usage =
    "usage: panelhost probe MODULE_FILE [--cwd DIR] [SCRIPT]\n"
    "\n"
    "Runs SCRIPT (a file; standard input when it is missing or '-') against the\n"
    "gauges of MODULE_FILE and prints one JSON line for each 'print'.\n"
    "\n"
    "  --cwd DIR    the module's working directory (paths in the script and on\n"
    "               the command line stay relative to where panelhost started)\n"
    "\n"
    "Script lines ('#' starts a comment; a gauge name with spaces is quoted):\n"
    "  set TOKEN_OR_NAME VALUE   set a simulator variable ('panelhost vars' lists them)\n"
    "  named NAME VALUE          write a named variable, as another gauge would\n"
    "  fail KEY on|off           set or clear a failure (key number or name)\n"
    "  update GAUGE              install GAUGE on first use; gauge callback 6; one update pass\n"
    "  click GAUGE X Y           a click at dial pixel (X, Y)\n"
    "  print GAUGE               one JSON line: the gauge as the last pass left it\n"
    "  render GAUGE FILE.png     draw the gauge at its dial size\n"
    "  remove GAUGE              gauge callback 12 and kill\n"
    "A gauge that a line names is installed on first use; 'remove' needs it installed.\n";

// Splits a script line into words: blanks separate them, double quotes
// group a text with blanks into one word, '#' outside quotes ends the line.
bool split_words(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::string word;
    // in_word is kept apart from word so that an empty pair of quotes still counts: after "" the
    // word is empty but in_word is true, so the next blank pushes an empty word.
    bool in_word = false, quoted = false;
    for (char c : line) {
        // Inside quotes blanks and '#' are ordinary text, and there is no escape for a quote.
        // Quotes may also start in mid-word: ab"c d"e gives the single word abc de.
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        if (c == '#') break;
        // '\r' counts as a blank because getline strips only the '\n', so the last word of a CRLF
        // line would otherwise carry it.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '"') quoted = true;
        else word += c;
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    // Pushes the word that was cut off by the end of the line or by a '#'; "print a#b" gives print
    // and a.
    if (in_word) words.push_back(word);
    return true;
}

// One row of the command table. The word count is exact, and run relies on it when it indexes the
// words.
struct Command {
    const char* name;
    std::size_t words; // including the command itself
    const char* usage;
};

// The row with the null name ends the search in run, so it must stay last. A new command needs a
// row here and a branch in run.
const Command commands[] = {
    {"set",    3, "set TOKEN_OR_NAME VALUE"},
    {"named",  3, "named NAME VALUE"},
    {"fail",   3, "fail KEY on|off"},
    {"update", 2, "update GAUGE"},
    {"click",  4, "click GAUGE X Y"},
    {"print",  2, "print GAUGE"},
    {"render", 3, "render GAUGE FILE.png"},
    {"remove", 2, "remove GAUGE"},
    {nullptr,  0, nullptr},
};

// Owns the installed gauges but only borrows the host and the module, so both must outlive it.
class Probe {
public:
    Probe(Host& host, Module& module, fs::path start) : host_(host), module_(module), start_(std::move(start)) {}

    ~Probe()
    {
        // Remove what is still installed, the latest first.
        while (!order_.empty()) {
            // The name is popped after the erase, because erase takes a reference to the string at
            // the back of order_.
            gauges_.erase(order_.back());
            order_.pop_back();
        }
    }

    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Needs at least one word, since w[0] is read at once. Returns false with error set when the
    // line cannot be carried out, and the caller then stops the script.
    bool run(const std::vector<std::string>& w, std::string& error)
    {
        const Command* command = commands;
        while (command->name != nullptr && w[0] != command->name) ++command;
        if (command->name == nullptr) {
            error = "unknown command '" + w[0] + "'";
            return false;
        }
        // From here on the indexes used below are in range: click, for example, has exactly four
        // words, so w[3] exists.
        if (w.size() != command->words) {
            error = std::string("usage: ") + command->usage;
            return false;
        }
        const std::string cmd = command->name;
        if (cmd == "set") {
            double value = 0;
            // The number is parsed first, so a malformed one leaves the host's variable as it was.
            return number(w[2], value, error) && host_.set_variable(w[1], value, error);
        }
        if (cmd == "named") {
            double value = 0;
            return number(w[2], value, error) && host_.write_named(w[1], value, error);
        }
        if (cmd == "fail") {
            if (w[2] != "on" && w[2] != "off") {
                error = "fail takes on or off, not '" + w[2] + "'";
                return false;
            }
            return host_.set_failure(w[1], w[2] == "on", error);
        }
        if (cmd == "remove") {
            // Asking the module first separates a name it does not have from a gauge that is
            // merely not installed.
            if (module_.find_gauge(w[1]) == nullptr) return unknown_gauge(w[1], error);
            if (gauges_.count(w[1]) == 0) {
                error = "gauge '" + w[1] + "' is not installed";
                return false;
            }
            gauges_.erase(w[1]);
            // gauges_ and order_ hold the same names, so the find succeeds here. A later line that
            // names the gauge installs it anew.
            order_.erase(std::find(order_.begin(), order_.end(), w[1]));
            return true;
        }

        // The remaining commands all take a gauge as their first argument. It is installed before
        // the other arguments are checked.
        Gauge* gauge = installed(w[1], error);
        if (gauge == nullptr) return false;
        if (cmd == "update") {
            gauge->update();
        } else if (cmd == "click") {
            int x = 0, y = 0;
            // Both coordinates must parse before the gauge sees the click.
            if (!pixel(w[2], x, error) || !pixel(w[3], y, error)) return false;
            gauge->click(x, y);
        } else if (cmd == "print") {
            const std::string line = gauge->print_json(host_.take_events());
            std::printf("%s\n", line.c_str());
            // Flushed line by line, so a reader on a pipe gets each result at once and finished
            // lines are out even if the module later brings the process down.
            std::fflush(stdout);
        } else if (cmd == "render") {
            RenderOptions options;
            // Simulator variable 10 is the panel lights switch; any value but zero selects the
            // night look.
            options.panel_lights = host_.variable(10) != 0.0;
            const Module& module = module_;
            const BitmapLookup bitmaps = [&module](uint32_t id) { return module.bitmap(id); };
            // The path operator hangs a relative name on the starting folder, whatever --cwd did,
            // and takes an absolute name as it stands.
            const fs::path out = start_ / w[2];
            return render_gauge_png(gauge->draw_items(), bitmaps, options, gauge->dial_width(), gauge->dial_height(),
                                    out.string(), error);
        }
        return true;
    }

private:
    Host& host_;
    Module& module_;
    fs::path start_;
    std::map<std::string, std::unique_ptr<Gauge>> gauges_;
    std::vector<std::string> order_; // in the order of installation

    static bool number(const std::string& word, double& value, std::string& error)
    {
        if (parse_number(word, value)) return true;
        error = "bad number '" + word + "'";
        return false;
    }

    // Accepts whole numbers that fit an int: 12.5 truncates to 12 and is refused. The condition is
    // negated as a whole so that NaN, for which each comparison is false, is refused too. The
    // range test must come before the cast, which is undefined for values outside int.
    static bool pixel(const std::string& word, int& value, std::string& error)
    {
        double v = 0;
        if (!number(word, v, error)) return false;
        if (!(v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0)) {
            error = "bad pixel coordinate '" + word + "'";
            return false;
        }
        value = int(v);
        return true;
    }

    static bool unknown_gauge(const std::string& name, std::string& error)
    {
        error = "unknown gauge '" + name + "'";
        return false;
    }

    // Returns the gauge under this name, making it if needed, or null with error set. The map
    // keeps ownership; the pointer holds until the gauge is removed.
    Gauge* installed(const std::string& name, std::string& error)
    {
        const auto found = gauges_.find(name);
        if (found != gauges_.end()) return found->second.get();
        GAUGEHDR* header = module_.find_gauge(name);
        if (header == nullptr) {
            unknown_gauge(name, error);
            return nullptr;
        }
        // The name is known to be absent, so emplace inserts, and the iterator it returns leads to
        // the new gauge.
        Gauge* gauge = gauges_.emplace(name, std::make_unique<Gauge>(host_, module_, *header)).first->second.get();
        order_.push_back(name);
        return gauge;
    }
};

// Returns the exit code, so that a caller can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "panelhost: %s\n", message.c_str());
    return 1;
}

} // namespace

int probe_command(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::string cwd;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is answered as soon as it is met, before the check that a module file was given.
        if (a == "--help" || a == "-h") {
            std::fputs(probe_usage, stdout);
            return 0;
        }
        if (a == "--cwd") {
            if (i + 1 == args.size()) return fail("probe: --cwd needs a folder");
            cwd = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("probe: unknown option '" + a + "' (see 'panelhost probe --help')");
        } else {
            // A lone '-' ends up here too, because the option test asks for more than one
            // character. As the second word it means standard input.
            positional.push_back(a);
        }
    }
    if (positional.empty()) return fail("probe: no module file (see 'panelhost probe --help')");
    if (positional.size() > 2) return fail("probe: unexpected argument '" + positional[2] + "'");

    std::error_code ec;
    // Taken before --cwd is applied; the script, the module and the rendered files are all found
    // from it.
    const fs::path start = fs::current_path(ec);
    if (ec) return fail("probe: cannot tell the current folder: " + ec.message());
    const std::string& module_path = positional[0];
    const bool from_stdin = positional.size() < 2 || positional[1] == "-";
    const std::string script_name = from_stdin ? "stdin" : positional[1];

    std::ifstream file;
    if (!from_stdin) {
        file.open(start / script_name);
        if (!file) return fail("probe: cannot open script '" + script_name + "': " + std::strerror(errno));
    }
    std::istream& script = from_stdin ? std::cin : file;

    // Done before the module is loaded, so that code it runs on loading already sees its working
    // directory.
    if (!cwd.empty()) {
        fs::current_path(cwd, ec);
        if (ec) return fail("probe: cannot change to folder '" + cwd + "': " + ec.message());
    }

    // The module file is found from where panelhost started; messages name
    // it as the user wrote it.
    Host host;
    const std::string resolved = (start / module_path).string();
    std::string error;
    Module* module = host.load_module(resolved, error);
    if (module == nullptr) {
        // Swaps the full path at the start of the message for the one given: started in /work with
        // g.so, "/work/g.so: reason" becomes "g.so: reason".
        if (error.compare(0, resolved.size(), resolved) == 0) error = module_path + error.substr(resolved.size());
        return fail(error);
    }

    Probe probe(host, *module, start); // removes its gauges before the host unloads the module
    std::string line;
    // Blank and comment lines are counted as well, so the number matches what an editor shows.
    for (int number = 1; std::getline(script, line); ++number) {
        std::vector<std::string> words;
        // A line without words skips run, which needs a first word.
        if (!split_words(line, words, error) || (!words.empty() && !probe.run(words, error)))
            return fail(script_name + ":" + std::to_string(number) + ": " + error);
    }
    return 0;
}

} // namespace panelhost
