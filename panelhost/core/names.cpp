// names.cpp - module and gauge names matched as the simulator matches them.
#include "panelhost/core/names.h"

#include <algorithm>

#include "panelhost/core/module.h"
#include "panelhost/core/nearest.h"

namespace panelhost {

namespace {

// ASCII letters to lower case; every other byte as it is.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// The sizes must be compared first: std::equal reads as many characters of `b` as `a` has and
// would run past a shorter one.
bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

// Splits at the first '!' only, so "A!B!C" gives module A and gauge "B!C".
GaugeReference split_gauge_reference(std::string_view word)
{
    const std::size_t bang = word.find('!');
    if (bang == std::string_view::npos) return {"", std::string(word)};
    return {std::string(word.substr(0, bang)), std::string(word.substr(bang + 1))};
}

std::string script_word(std::string_view name)
{
    const bool quoted = name.empty() || name.find_first_of(" \t") != std::string_view::npos;
    return quoted ? "\"" + std::string(name) + "\"" : std::string(name);
}

GAUGEHDR* find_script_gauge(const Module& module, std::string_view module_name, const std::string& word,
                            std::string& error)
{
    const GaugeReference ref = split_gauge_reference(word);
    // Tests the word for '!' and not the module for being empty: "!X" also gives an empty module,
    // but it has to match the module name like any other prefix.
    if (word.find('!') != std::string::npos && !same_name(ref.module, module_name)) {
        error = "'" + word + "' names module " + ref.module + "; this is module " + std::string(module_name);
        return nullptr;
    }
    GAUGEHDR* header = module.find_gauge(ref.gauge);
    // Suggestions are sought for the gauge part alone, since gauge_names holds no module prefix,
    // while the message quotes the whole word. `error` is untouched when the gauge is found.
    if (header == nullptr) error = "unknown gauge '" + word + "'" + did_you_mean(ref.gauge, module.gauge_names());
    return header;
}

} // namespace panelhost
