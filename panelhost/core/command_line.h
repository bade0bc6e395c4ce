// command_line.h - what every panelhost command shares on its command line:
// the one option parser, its help text, and the two failing statuses.
//
// A command describes its options as a table, one row an option: its name,
// the value it takes, where the value goes, and its help text as the help
// shows it. The parser reads the words after the command's name against the
// table:
//
//   --help or -h anywhere     the command's help, nothing else is read
//   a word starting with '-'  an option of the table; its value words follow
//                             it (any word, dashes and all). A lone '-', and
//                             '-' before a digit or '.', are arguments:
//                             standard input, a negative number
//   any other word            an argument, in the order given
//
// Every mistake is one message, "COMMAND: ...", that says the word:
//   unknown option '--fsp'; did you mean '--fps'? (see 'panelhost render --help')
//   --out needs a value
//   --fps must be a whole number 1 to 60, got "61"
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace panelhost {

// How a command ends when it does not succeed.
constexpr int run_failed_status  = 1; // the command line was understood, but the run was refused or failed
constexpr int usage_error_status = 2; // the command line itself is wrong: nothing ran

// Prints "panelhost: MESSAGE" on standard error, escaped (message.h);
// returns run_failed_status.
int command_failed(const std::string& message);

// The same for a command line that is wrong; returns usage_error_status.
int usage_failed(const std::string& message);

// The option numbers' rule: a whole number written in decimal digits alone
// (no sign, at most six digits), and low..high; false for anything else.
bool read_whole_option(const std::string& text, int low, int high, int& out);

// A decimal number in fixed notation (no exponent, no nan or inf), taking
// the whole word, and low..high; false for anything else.
bool read_decimal_option(const std::string& text, double low, double high, double& out);

// What an option takes and where it puts it. `take` gets the option's name
// and its value words and sets the target; false with the message after
// "COMMAND: ".
struct OptionValue {
    int words = 0;                 // value words after the name: 0 for a flag; -1 for a row that only
                                   // lists an argument in the help
    const char* missing = nullptr; // "NAME needs MISSING" when the words run out
    std::function<bool(const std::string& name, const std::vector<std::string>& values, std::string& error)> take;
};

OptionValue flag(bool& on);
// Any word, the empty one too.
OptionValue text(std::string& to, const char* missing = "a value");
// A word that is not empty: "NAME needs MISSING" for "" as well.
OptionValue nonempty_text(std::string& to, const char* missing);
// A whole number low..high by the rule above: "NAME must be MUST_BE, got
// "VALUE"", MUST_BE "a whole number LOW to HIGH" unless given.
OptionValue whole(int& to, int low, int high, std::string must_be = {});
// A decimal number low..high by the rule above: "NAME must be MUST_BE, got "VALUE"".
OptionValue decimal(double& to, double low, double high, std::string must_be);
// An argument, not an option: its row only says in the help what it is.
OptionValue listed_argument();

struct Option {
    const char* name;       // "--fps"; or the argument a listed_argument() row describes
    const char* value_name; // "N", as the help shows it after the name; null for none
    OptionValue value;
    const char* help; // its lines apart by '\n', as the help shows them beside the name; null: the
                      // help lists it only in its usage line
};

// A command's command line: its options, and its help around them.
struct CommandSyntax {
    const char*         command;            // "render", as messages begin
    std::string         before;             // the help before the options: the usage line and what it does
    int                 column;             // where the options' help texts start in the help
    std::vector<Option> options;            // in the order the help lists them
    bool                lists_help = false; // the help lists "--help  this text" after them
    std::string         after;              // the help after the options
};

// The help text: before, the options (name, value name, help text from the
// column on; a name that reaches it gets one space), after.
std::string help_text(const CommandSyntax& syntax);

enum class Parsed { run, help, usage_error };

// Reads the words after the command's name: the options into their
// targets, the others into `arguments`. usage_error with "COMMAND: ...".
Parsed parse_command_line(const CommandSyntax& syntax, const std::vector<std::string>& args,
                          std::vector<std::string>& arguments, std::string& error);

} // namespace panelhost
