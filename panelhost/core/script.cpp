// script.cpp - the words, commands and numbers of script lines.
#include "panelhost/core/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "panelhost/core/nearest.h"

namespace panelhost {

// Splits a script line into words, finds the command that the first word names, and turns argument
// words into numbers, pixels or switches. A line goes through split_words first, because
// match_command reads words[0] unchecked. read_finite and read_pixel call read_number and narrow
// what it accepts. Nothing is kept between calls, and the value readers change their result only
// on success.
const char number_rule_help[] =
    "Numbers take a whole word in strtod syntax (12, -0.5, 1e3, 0x1p4, nan, inf),\n"
    "the same in probe scripts and flight scripts. A 32-bit integer variable and\n"
    "a named variable take a whole number within the signed or unsigned 32-bit\n"
    "range, a click whole pixels, and a flight's times finite numbers from 0;\n"
    "any other number is refused with a message that names the line.\n";

namespace {

// The cast is needed because isspace is undefined for negative values, which bytes above 127 have
// where char is signed.
bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Sets the message for a word that a reader refuses: "WHAT 'WORD'".
bool refuse(const char* what, std::string_view word, std::string& error)
{
    error = std::string(what) + " '" + std::string(word) + "'";
    return false;
}

// For a line whose gauge name has words too many, the line as it reads
// with the name in quotes: " (a gauge name with spaces is quoted: update
// \"Delta NG\")". The words after the name are those that the command
// takes; "" where the line is not one of those.
std::string quoting_hint(const ScriptCommand& command, const std::vector<std::string>& words)
{
    constexpr std::string_view gauge_word = " GAUGE";
    const std::string_view     usage      = command.usage;
    const std::size_t          blank_at   = usage.find(' ');
    if (words.size() <= command.words || blank_at == std::string_view::npos ||
        usage.substr(blank_at, gauge_word.size()) != gauge_word)
        return "";
    const std::size_t after    = command.words - 2; // the words that follow GAUGE
    const std::size_t name_end = words.size() - after;
    std::string       name     = words[1];
    for (std::size_t i = 2; i < name_end; ++i) {
        if (words[i].starts_with("-")) return ""; // an option, not a part of a name
        name += " " + words[i];
    }
    // The words after the name must be what the command takes there: the
    // numbers of a click, the PNG file of a render.
    std::vector<std::string> wanted;
    std::string              unused;
    if (!split_words(usage, wanted, unused)) return "";
    for (std::size_t i = 0; i < after && 2 + i < wanted.size(); ++i) {
        const std::string& word   = words[name_end + i];
        double             number = 0.0;
        if ((wanted[2 + i] == "X" || wanted[2 + i] == "Y") && !read_number(word, number, unused)) return "";
        if (wanted[2 + i].ends_with(".png") && !word.ends_with(".png")) return "";
    }
    std::string line = words[0] + " \"" + name + "\"";
    for (std::size_t i = name_end; i < words.size(); ++i) line += " " + words[i];
    return " (a gauge name with spaces is quoted: " + line + ")";
}

} // namespace

bool split_words(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::string word;
    bool        in_word = false, in_quotes = false;
    for (char c : line) {
        if (in_quotes) {
            if (c == '"') in_quotes = false;
            else word += c;
            continue;
        }
        if (c == '#') break;
        if (blank(c)) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '"') in_quotes = true;
        else word += c;
    }
    if (in_quotes) {
        error = "unterminated quote";
        return false;
    }
    if (in_word) words.push_back(word);
    return true;
}

const ScriptCommand* match_command(const ScriptCommand* table, const std::vector<std::string>& words,
                                   std::string& error)
{
    const ScriptCommand* command = table;
    while (command->name != nullptr && words[0] != command->name) ++command;
    if (command->name == nullptr) {
        std::vector<std::string> known;
        for (const ScriptCommand* c = table; c->name != nullptr; ++c) known.emplace_back(c->name);
        refuse("unknown command", words[0], error);
        error += did_you_mean(words[0], known);
        return nullptr;
    }
    if (words.size() != command->words) {
        error = std::string("usage: ") + command->usage + quoting_hint(*command, words);
        return nullptr;
    }
    return command;
}

bool read_number(std::string_view word, double& value, std::string& error)
{
    const std::string text(word);
    char*             end = nullptr;
    const double      v   = text.empty() || blank(text.front()) ? 0.0 : std::strtod(text.c_str(), &end);
    if (end == nullptr || end != text.c_str() + text.size()) return refuse("bad number", word, error);
    value = v;
    return true;
}

bool read_finite(std::string_view word, double& value, std::string& error)
{
    double v = 0.0;
    if (!read_number(word, v, error)) return false;
    if (!std::isfinite(v)) return refuse("not a finite number", word, error);
    value = v;
    return true;
}

bool read_pixel(std::string_view word, int& value, std::string& error)
{
    double v = 0.0;
    if (!read_number(word, v, error)) return false;
    // NaN fails the equality and infinity the range; both tests come before the cast, which is
    // undefined for values that int cannot hold.
    if (!(v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0))
        return refuse("bad pixel coordinate", word, error);
    value = int(v);
    return true;
}

bool read_on_off(std::string_view word, bool& on, std::string& error)
{
    if (word != "on" && word != "off") return refuse("fail takes on or off, not", word, error);
    on = word == "on";
    return true;
}

} // namespace panelhost
