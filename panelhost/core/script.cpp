// script.cpp - the words, commands and numbers of script lines.
#include "panelhost/core/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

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

} // namespace

bool split_words(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::string word;
    bool in_word = false, in_quotes = false;
    for (char c : line) {
        if (in_quotes) {
            if (c == '"') in_quotes = false;
            else word += c;
            continue;
        }
        // Ends the line even inside a word: ab#c gives ab.
        if (c == '#') break;
        if (blank(c)) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        // Set before the quote test, so that "" counts as a word although it adds no characters;
        // a"b c"d becomes the single word ab cd.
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
        refuse("unknown command", words[0], error);
        return nullptr;
    }
    if (words.size() != command->words) {
        error = std::string("usage: ") + command->usage;
        return nullptr;
    }
    return command;
}

bool read_number(std::string_view word, double& value, std::string& error)
{
    const std::string text(word);
    char* end = nullptr;
    // strtod would skip leading blanks, which a quoted word can hold, so such a word and an empty
    // one bypass it and leave end null for the next test to refuse.
    const double v = text.empty() || blank(text.front()) ? 0.0 : std::strtod(text.c_str(), &end);
    // Stopping short of the end refuses 12x; an overflow such as 1e999 passes as infinity, which
    // read_finite then refuses.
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
