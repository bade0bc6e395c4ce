// vars.cpp - `panelhost vars`: the host's catalogue, all of it or what a
// word or a module picks from it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/json.h"
#include "panelhost/core/message.h"
#include "panelhost/core/module_usage.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

// Prints the host's variables, failure keys and knob events, then the names a module registers if
// it has some. The command line gives at most one word and a module path; running the module's
// gauges turns that path into sets of tokens, keys and events. A row is printed when both the sets
// and the word let it through, and the count of such rows decides at the end whether the word gets
// a spelling hint.
const char vars_before[] =
    "usage: panelhost vars [WORD] [--module MODULE_FILE]\n"
    "\n"
    "Lists the simulator variables that scripts may set (token, name, type, unit,\n"
    "start value, range, meaning), the failure keys, and the knob events that\n"
    "move variables. Probe scripts and flights start from the start values (a\n"
    "ready aircraft on the ground); render and serve hold what a flight sets\n"
    "within the range, as the simulator reports it, while probe and sweep pass\n"
    "any value as given.\n"
    "\n";

CommandSyntax vars_syntax(std::string& module_path)
{
    return {"vars",
            vars_before,
            25,
            {{"WORD", nullptr, listed_argument(),
              "only the rows whose name or meaning holds WORD\n"
              "(any case)"},
             {"--module", "MODULE_FILE", text(module_path, "a module file"),
              "only what the module uses: the variables that its\n"
              "element records name and that its callbacks look up\n"
              "while each gauge runs a few passes (with every\n"
              "variable at 0, then at 1), the failure keys\n"
              "its failure lists name, the knob events its click\n"
              "areas send, and the variables it registers by name"}},
            false,
            ""};
}

constexpr int watched_passes = 3; // enough for a gauge's first-pass and steady-state reads

// The word must already be in lower case, since only the text is folded here; vars_command folds
// it once before the tables. A null text counts as empty.
bool holds(const char* text, const std::string& word)
{
    if (word.empty()) return true;
    std::string lower(text != nullptr ? text : "");
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast to unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

// No set at all lets every value through, while an empty set lets none: without --module the whole
// catalogue is open, but a module that names no failure keys gets no rows under that heading.
template <typename T>
bool among(const std::optional<std::set<T>>& picked, T value)
{
    return !picked || picked->count(value) != 0;
}

} // namespace

int vars_command(const std::vector<std::string>& args)
{
    std::string              module_path;
    // Parsing fills module_path through the syntax, so it is declared first and outlives it; still
    // empty afterwards, it means no module was asked for.
    const CommandSyntax      syntax = vars_syntax(module_path);
    std::vector<std::string> words;
    std::string              error;
    const Parsed             parsed = parse_command_line(syntax, args, words, error);
    if (parsed == Parsed::usage_error) return usage_failed(error);
    if (parsed == Parsed::help) {
        std::fputs(help_text(syntax).c_str(), stdout);
        return 0;
    }
    if (words.size() > 1)
        return usage_failed("vars: takes one word, not '" + words[1] + "' too (see 'panelhost vars --help')");
    std::string word = words.empty() ? "" : words[0];
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    std::optional<std::set<int32_t>>  tokens, keys;
    std::optional<std::set<uint32_t>> events;
    std::vector<std::string>          named;
    if (!module_path.empty()) {
        Host    host;
        Module* module = host.load_module(module_path, error);
        if (module == nullptr) return command_failed(error);
        ModuleUsage usage = module_usage(host, *module, watched_passes);
        // Tokens from element records and from callback lookups become one set, each token once:
        // {5, 7} and {7, 9} give {5, 7, 9}.
        usage.record_tokens.merge(usage.looked_up);
        tokens = std::move(usage.record_tokens);
        keys   = std::move(usage.failure_keys);
        events = std::move(usage.events);
        named  = std::move(usage.named_variables);
    }

    int rows = 0; // of the catalogue's, picked by the word
    std::printf("variables\n");
    // The entry with token 0 ends the table. ++rows stands last so that a row counts only after
    // passing both filters; it yields at least 1, so it never holds back the printing.
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v)
        if (among(tokens, v->token) && (holds(v->name, word) || holds(v->meaning, word)) && ++rows)
            std::printf("  %4d  %-26s %-6s %-14s start %-9s range %-10s %s\n", v->token, v->name,
                        v->type == VarType::int32 ? "int32" : "double", v->unit, format_number(v->start).c_str(),
                        range_text(*v).c_str(), v->meaning);
    // These tokens have no name or meaning to search, so they show only without a word. They go
    // uncounted, as rows matters only when there is one.
    if (tokens && word.empty())
        for (const int32_t token : *tokens)
            if (find_variable(token) == nullptr) std::printf("  %4d  (not in the catalogue)\n", token);
    std::printf("failure keys\n");
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f)
        if (among(keys, f->key) && (holds(f->name, word) || holds(f->meaning, word)) && ++rows)
            std::printf("  %4d  %-26s %s\n", f->key, f->name, f->meaning);
    std::printf("knob events\n");
    for (const KnobEvent* k = knob_events; k->event != 0; ++k) {
        // An event whose variable the catalogue lacks still can get a row, under '?' and without a
        // unit.
        const VariableInfo* v    = find_variable(k->token);
        const char*         name = v != nullptr ? v->name : "?";
        if (!among(events, k->event) || !(holds(name, word) || holds(k->knob, word))) continue;
        ++rows;
        std::printf("  0x%05X  %-20s %+g %s %s %g..%g  %s\n", k->event, name, k->step, v != nullptr ? v->unit : "",
                    k->wraps ? "round" : "within", k->min, k->max, k->knob);
    }
    if (!named.empty()) {
        std::printf("named variables\n");
        for (const std::string& n : named)
            if (holds(n.c_str(), word) && ++rows) std::printf("  %s\n", escaped(n).c_str());
    }
    // A word that picks nothing may be a name misspelt: the nearest names say so.
    if (!word.empty() && rows == 0) {
        // The hint draws on variable and failure key names, not on knobs. A word that finds
        // nothing still ends in exit code 0.
        std::vector<std::string> known = variable_names();
        for (const std::string& k : failure_key_names()) known.push_back(k);
        say("vars: nothing holds '" + words[0] + "'" + did_you_mean(word, known));
    }
    return 0;
}

} // namespace panelhost
