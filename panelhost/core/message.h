// message.h - what the host says on standard error, and the one way that
// outside bytes are shown in it.
//
// A message may carry bytes that came from outside: a word of a script, a
// line of a panel configuration, a gauge's or a font's name from a module
// file, a path from the command line. Every message goes out through
// say() or command_failed(), which show it escaped, so that no message can
// drive the terminal or stop short at a NUL:
//
//   printable ASCII        as it stands, but a backslash is doubled
//   \n \r \t               as those two characters
//   other controls, DEL    \xNN (NUL is \x00)
//   well-formed UTF-8      as it stands, but the C1 controls U+0080..U+009F
//                          are \u0080..\u009F
//   any other byte         \xNN, one byte at a time (invalid UTF-8, a
//                          sequence cut short, an overlong form, a surrogate)
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace panelhost {

std::string escaped(std::string_view bytes);

// "panelhost: MESSAGE" on standard error, the message escaped. A message
// that holds several mistakes (Mistakes below) is said one line each.
void say(std::string_view message);

// Between two mistakes of one message: a NUL and a line break, which no
// name from outside holds (a path or a C string ends at a NUL, a script
// line at its line break).
constexpr std::string_view mistake_break{"\0\n", 2};

// Every mistake of a script or a panel found in one reading, as a compiler
// reports them: the first max_mistakes, then "and N more mistakes".
constexpr std::size_t max_mistakes = 20;
class Mistakes {
public:
    void        add(std::string message);
    bool        empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    // One message of them all, parted by mistake_break; "" for none.
    std::string text() const;

private:
    std::vector<std::string> shown_;
    std::size_t              count_ = 0;
};

} // namespace panelhost
