// text_file.h - reads a whole file that the host is given by name.
#pragma once

#include <string>

namespace panelhost {

// Reads the file at `path` into `text`, byte for byte. On failure false, and
// `error` is "PATH: cannot open the WHAT" or "PATH: cannot read the WHAT",
// where `what` says what the file is to the user ("panel configuration").
bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error);

} // namespace panelhost
