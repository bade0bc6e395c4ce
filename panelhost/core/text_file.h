// text_file.h - the texts that the host is given (a panel configuration, a
// flight script, a probe script): read whole, to a bound, then taken line by
// line.
#pragma once

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>

#include "panelhost/core/message.h"

namespace panelhost {

// The most that the host reads of a text it is given, in bytes. A real panel
// configuration or script is a few hundred kilobytes at most; a larger one
// is refused before it can fill the memory.
constexpr std::size_t max_text_bytes = 16u << 20;

// Reads the file at `path` into `text`, byte for byte. Only a regular file
// is opened, and opening never waits (a FIFO without a writer, a device, a
// socket are refused, and so is a folder); a file of more than
// max_text_bytes is refused; so is UTF-16 text, which the host does not
// read. On failure false, and `error` is "PATH: " and what is wrong, in
// words that name `what` as the user knows it ("panel configuration").
bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error);

// The same for a stream (standard input, for a script given as '-'), read
// to the same bound; `name` is what messages call it ("stdin").
bool read_text_stream(std::istream& in, const std::string& name, const std::string& what, std::string& text,
                      std::string& error);

// The lines of a text one at a time, each without its line break; a line
// ends at LF, CR LF or a CR alone (as older editors on the Mac wrote).
// Numbered from 1. A UTF-8 byte-order mark at the start of the first line
// is not part of it: editors on Windows put one there.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    bool next(std::string& line);           // false at the end
    int  number() const { return number_; } // of the line that next() gave last

private:
    std::istream& in_;
    int           number_ = 0;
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
        LineReader         lines(in);
        std::string        line;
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
    std::string&       error_;
    bool               every_mistake_ = false;
    Mistakes           mistakes_;
    int                line_ = 0;
};

} // namespace panelhost
