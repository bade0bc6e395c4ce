// text_file.h - the files that the host is given by name: read whole, then
// taken line by line.
#pragma once

#include <istream>
#include <string>

namespace panelhost {

// Reads the file at `path` into `text`, byte for byte. On failure false, and
// `error` is "PATH: cannot open the WHAT" or "PATH: cannot read the WHAT",
// where `what` says what the file is to the user ("panel configuration").
bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error);

// The lines of a text one at a time, each without its line break and
// without a carriage return before it; numbered from 1.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    bool next(std::string& line);       // false at the end
    int number() const { return number_; } // of the line that next() gave last

private:
    std::istream& in_;
    int number_ = 0;
};

} // namespace panelhost
