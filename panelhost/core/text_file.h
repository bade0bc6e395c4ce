// text_file.h - the files that the host is given by name: read whole, then
// taken line by line.
#pragma once

#include <istream>
#include <sstream>
#include <string>

namespace panelhost {

// Reads the file at `path` into `text`, byte for byte. On failure false, and
// `error` is "PATH: cannot open the WHAT", "PATH: cannot read the WHAT" or
// "PATH: is a folder, not a WHAT", where `what` says what the file is to the
// user ("panel configuration").
bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error);

// The lines of a text one at a time, each without its line break and
// without a carriage return before it; numbered from 1. A UTF-8 byte-order
// mark at the start of the first line is not part of it: editors on Windows
// put one there.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    bool next(std::string& line);          // false at the end
    int number() const { return number_; } // of the line that next() gave last

private:
    std::istream& in_;
    int number_ = 0;
};

// What a parser of a named text file keeps for its messages: the file's
// name and the line it is on.
class LineParser {
protected:
    LineParser(const std::string& file_name, std::string& error) : file_(file_name), error_(error) {}

    // Gives each line of the text to `each` until one returns false.
    template <typename Each>
    bool each_line(const std::string& text, Each&& each)
    {
        std::istringstream in(text);
        LineReader lines(in);
        std::string line;
        while (lines.next(line)) {
            line_ = lines.number();
            if (!each(line)) return false;
        }
        return true;
    }

    int line() const { return line_; } // the line being read

    // Set the error and return false: "FILE:LINE: message", "FILE: message".
    bool fail(const std::string& message) { return fail_at(line_, message); }
    bool fail_at(int line, const std::string& message);
    bool fail_file(const std::string& message);

private:
    const std::string& file_;
    std::string& error_;
    int line_ = 0;
};

} // namespace panelhost
