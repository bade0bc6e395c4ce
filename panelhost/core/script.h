// script.h - the grammar that probe scripts and flight scripts share.
//
// A line is words. Blanks (spaces, tabs) separate them; a double quote
// groups what it encloses, blanks and '#' included, into the word it stands
// in ("Delta NG", or "" for an empty word); '#' outside quotes ends the line.
// The first word names a command of the script's table, which fixes how
// many words the line has.
//
// Numbers follow one rule in both kinds of script: strtod syntax taking the
// whole word (12, -0.5, 1e3, 0x1p4, nan, inf). Where only some numbers make
// sense the reader says which it refuses: read_finite for a flight's times,
// read_pixel for click coordinates; the host refuses a value that a 32-bit
// integer variable cannot hold.
//
// Every reader here fails with the message that a script error shows after
// "FILE:LINE: ".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace panelhost {

// The words of a line; false with "unterminated quote".
bool split_words(std::string_view line, std::vector<std::string>& words, std::string& error);

// One command of a script: its name, its number of words with the name, and
// its usage. A table of them ends with a row whose name is null.
struct ScriptCommand {
    const char* name;
    std::size_t words;
    const char* usage;
};

// The row of the table that the line's first word names; null with
// "unknown command 'WORD'", or with "usage: USAGE" when the line has another
// number of words. `words` is not empty.
const ScriptCommand* match_command(const ScriptCommand* table, const std::vector<std::string>& words,
                                   std::string& error);

// The rule above as the help of both scripts gives it, ending in a newline.
extern const char number_rule_help[];

// A number: "bad number 'WORD'" when it is none.
bool read_number(std::string_view word, double& value, std::string& error);

// A number that is finite: also "not a finite number 'WORD'" for nan or inf.
bool read_finite(std::string_view word, double& value, std::string& error);

// A whole pixel coordinate within the 32-bit range: also "bad pixel
// coordinate 'WORD'" for any other number.
bool read_pixel(std::string_view word, int& value, std::string& error);

// "on" or "off": "fail takes on or off, not 'WORD'" for anything else.
bool read_on_off(std::string_view word, bool& on, std::string& error);

} // namespace panelhost
