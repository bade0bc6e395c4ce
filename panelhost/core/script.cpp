// script.cpp - the words, commands and numbers of script lines.
#include "panelhost/core/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace panelhost {

namespace {

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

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
        error = "unknown command " + quoted(words[0]);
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
    const double v = text.empty() || blank(text.front()) ? 0.0 : std::strtod(text.c_str(), &end);
    if (end == nullptr || end != text.c_str() + text.size()) {
        error = "bad number " + quoted(word);
        return false;
    }
    value = v;
    return true;
}

bool read_finite(std::string_view word, double& value, std::string& error)
{
    double v = 0.0;
    if (!read_number(word, v, error)) return false;
    if (!std::isfinite(v)) {
        error = "not a finite number " + quoted(word);
        return false;
    }
    value = v;
    return true;
}

bool read_pixel(std::string_view word, int& value, std::string& error)
{
    double v = 0.0;
    if (!read_number(word, v, error)) return false;
    if (!(v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0)) {
        error = "bad pixel coordinate " + quoted(word);
        return false;
    }
    value = int(v);
    return true;
}

bool read_on_off(std::string_view word, bool& on, std::string& error)
{
    if (word != "on" && word != "off") {
        error = "fail takes on or off, not " + quoted(word);
        return false;
    }
    on = word == "on";
    return true;
}

} // namespace panelhost
