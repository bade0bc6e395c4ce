// text_file.h - the files that the host is given by name: read whole, then
// taken line by line.
#pragma once

#include <istream>
#include <sstream>
#include <string>

#include "panelhost/core/message.h"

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
// name and the line it is on. One that reads `every_mistake` goes on after
// a line it refuses and says them all (message.h's Mistakes); another stops
// at the first.
class LineParser {
protected:
    LineParser(const std::string& file_name, std::string& error, bool every_mistake = false)
        : file_(file_name), error_(error), every_mistake_(every_mistake)
    {}

    // Gives each line of the text to `each` until one returns false, or,
    // reading every mistake, to the end; false where any line failed.
    template <typename Each>
    bool each_line(const std::string& text, Each&& each)
    {
        std::istringstream in(text);
        LineReader lines(in);
        std::string line;
        while (lines.next(line)) {
            line_ = lines.number();
            if (!each(line) && !every_mistake_) return false;
        }
        return mistakes_.empty();
    }

    bool found_mistakes() const { return !mistakes_.empty(); }

    int line() const { return line_; } // the line being read

    // Set the error and return false: "FILE:LINE: message", "FILE: message".
    bool fail(const std::string& message) { return fail_at(line_, message); }
    bool fail_at(int line, const std::string& message);
    bool fail_file(const std::string& message);

private:
    bool fail_file_text(const std::string& mistake); // the mistake as said, with its file and line

    const std::string& file_;
    std::string& error_;
    bool every_mistake_ = false;
    Mistakes mistakes_;
    int line_ = 0;
};

} // namespace panelhost
