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

namespace panelhost {

std::string escaped(std::string_view bytes);

// "panelhost: MESSAGE" on standard error, the message escaped.
void say(std::string_view message);

} // namespace panelhost
