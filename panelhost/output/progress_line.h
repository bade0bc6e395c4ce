// progress_line.h - how far a render has come, on one line of a terminal:
// the frames written of all, frames per second so far and the time left at
// that rate, written over itself ("\r") at most every progress_interval
// seconds and for the last frame, and wiped at the end. Off a terminal
// (output to a file or a pipe) it writes nothing. Whether the output is a
// terminal is the caller's to say: stream_is_terminal() for the real one.
#pragma once

#include <cstdio>
#include <string>

namespace panelhost {

constexpr double progress_interval = 0.1; // seconds between two lines, at least

// Whether the stream is a terminal (isatty).
bool stream_is_terminal(std::FILE* stream);

class ProgressLine {
public:
    ProgressLine(std::FILE* out, bool on_terminal, long long frames)
        : out_(out), on_terminal_(on_terminal), frames_(frames)
    {}

    // `done` frames written `seconds` after the start.
    void show(long long done, double seconds);

    // Wipes the line, so that what is printed next starts on a clean line.
    void clear();

    // The line for `done` frames after `seconds`, without the "\r".
    std::string text(long long done, double seconds) const;

private:
    std::FILE*  out_;
    bool        on_terminal_;
    long long   frames_;
    double      shown_at_     = 0.0;
    std::size_t shown_length_ = 0; // of the line on the terminal; 0: none
};

} // namespace panelhost
