// command_line.cpp - the one option parser of the commands, their help
// text and their failing statuses.
#include "panelhost/core/command_line.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "panelhost/core/message.h"
#include "panelhost/core/nearest.h"

namespace panelhost {

namespace {

// Turns a command's words into values in the caller's variables, driven by a table of options.
// Each option carries an OptionValue, which says how many words it takes and has a function that
// checks and stores them. parse_command_line finds the option, hands it its words and puts the
// command's name before an error, while help_text prints the same table. Values are stored as the
// words are met, so an error further on leaves the earlier ones set.
constexpr std::size_t max_option_digits = 6;

// The words ask for the command's help (--help or -h, anywhere).
bool wants_help(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// A word that names an option: a dash and more, but not a negative number
// (-60, -.5, and -inf or -nan as strtod reads them).
bool is_option(const std::string& word)
{
    // A lone dash is too short to be an option and stays an argument.
    if (word.size() < 2 || word[0] != '-') return false;
    if (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.') return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    // strtod reads the whole of -inf, which is thus a number; of --window it reads nothing, which
    // makes that an option.
    return end != word.c_str() + word.size();
}

std::string refused(const std::string& name, const std::string& must_be, const std::string& value)
{
    return name + " must be " + must_be + ", got \"" + value + "\"";
}

} // namespace

int command_failed(const std::string& message)
{
    say(message);
    return run_failed_status;
}

int usage_failed(const std::string& message)
{
    say(message);
    return usage_error_status;
}

bool read_whole_option(const std::string& text, int low, int high, int& out)
{
    // Six digits reach 999999 at most, so the sum below cannot overflow an int. Leading zeros
    // count as digits: 0000005 is refused.
    if (text.empty() || text.size() > max_option_digits) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

bool read_decimal_option(const std::string& text, double low, double high, double& out)
{
    double v             = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // The fixed format stops at an exponent, so 1e3 leaves e3 unread and is refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    // Written as a negated test so that nan, which from_chars can read, is refused too.
    if (!(v >= low && v <= high)) return false;
    out = v;
    return true;
}

// The function keeps a reference to the caller's variable, as do those of the other makers that
// are given one, so the variable must outlive the parse.
OptionValue flag(bool& on)
{
    return {0, nullptr, [&on](const std::string&, const std::vector<std::string>&, std::string&) { return on = true; }};
}

OptionValue text(std::string& to, const char* missing)
{
    return {1, missing, [&to](const std::string&, const std::vector<std::string>& values, std::string&) {
                to = values[0];
                return true;
            }};
}

OptionValue nonempty_text(std::string& to, const char* missing)
{
    return {1, missing,
            [&to, missing](const std::string& name, const std::vector<std::string>& values, std::string& error) {
                if (values[0].empty()) {
                    error = name + " needs " + missing;
                    return false;
                }
                to = values[0];
                return true;
            }};
}

OptionValue whole(int& to, int low, int high, std::string must_be)
{
    if (must_be.empty()) must_be = "a whole number " + std::to_string(low) + " to " + std::to_string(high);
    return {
        1, "a value",
        [&to, low, high, must_be](const std::string& name, const std::vector<std::string>& values, std::string& error) {
            if (read_whole_option(values[0], low, high, to)) return true;
            error = refused(name, must_be, values[0]);
            return false;
        }};
}

OptionValue decimal(double& to, double low, double high, std::string must_be)
{
    return {
        1, "a value",
        [&to, low, high, must_be](const std::string& name, const std::vector<std::string>& values, std::string& error) {
            if (read_decimal_option(values[0], low, high, to)) return true;
            error = refused(name, must_be, values[0]);
            return false;
        }};
}

// The count of -1 keeps the row out of the parser's matches and suggestions, so its null function
// is never called there; help_text still prints the row's help.
OptionValue listed_argument() { return {-1, nullptr, nullptr}; }

std::string help_text(const CommandSyntax& syntax)
{
    std::string help    = syntax.before;
    const auto  add_row = [&](const std::string& call, const std::string& lines) {
        std::string row = "  " + call;
        // With the column at 20, a row of 8 characters gets 12 spaces; one that reaches the column
        // already gets a single space.
        row += row.size() < std::size_t(syntax.column) ? std::string(syntax.column - row.size(), ' ') : " ";
        for (const char c : lines) {
            row += c;
            if (c == '\n') row += std::string(syntax.column, ' ');
        }
        help += row + "\n";
    };
    for (const Option& o : syntax.options)
        if (o.help != nullptr)
            add_row(o.value_name != nullptr ? std::string(o.name) + " " + o.value_name : o.name, o.help);
    if (syntax.lists_help) add_row("--help", "this text");
    return help + syntax.after;
}

Parsed parse_command_line(const CommandSyntax& syntax, const std::vector<std::string>& args,
                          std::vector<std::string>& arguments, std::string& error)
{
    // Looked for before any word is read, so --help wins over a faulty word, even where it stands
    // as another option's value.
    if (wants_help(args)) return Parsed::help;
    const std::string command = std::string(syntax.command) + ": ";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!is_option(word)) {
            arguments.push_back(word);
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : syntax.options)
            if (o.value.words >= 0 && word == o.name) option = &o;
        if (option == nullptr) {
            std::vector<std::string> known;
            for (const Option& o : syntax.options)
                if (o.value.words >= 0) known.emplace_back(o.name);
            known.emplace_back("--help");
            error = command + "unknown option '" + word + "'" + did_you_mean(word, known) + " (see 'panelhost " +
                    syntax.command + " --help')";
            return Parsed::usage_error;
        }
        const std::size_t words = static_cast<std::size_t>(option->value.words);
        // A flag takes 0 words, so this cannot hold for it and its null missing text is not used.
        if (args.size() - i - 1 < words) {
            error = command + word + " needs " + option->value.missing;
            return Parsed::usage_error;
        }
        // The words are taken by count, whatever they look like, so a value may begin with a dash.
        const std::vector<std::string> values(args.begin() + i + 1, args.begin() + i + 1 + words);
        i += words;
        if (!option->value.take(word, values, error)) {
            error = command + error;
            return Parsed::usage_error;
        }
    }
    return Parsed::run;
}

} // namespace panelhost
