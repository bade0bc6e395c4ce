// progress_line.cpp - the progress line of `panelhost render`.
#include "panelhost/output/progress_line.h"

#include <unistd.h>

#include <cmath>

namespace panelhost {

namespace {

constexpr double seconds_per_minute = 60.0;

// "4.2 s" below a minute, "3 min 05 s" from there.
std::string duration_text(double seconds)
{
    char text[48];
    if (seconds < seconds_per_minute) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        // The cap keeps llround within long long for a huge estimate. 185.4 seconds round to 185
        // and give "3 min 05 s".
        const long long whole = std::llround(std::fmin(seconds, 1e12));
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    }
    return text;
}

} // namespace

bool stream_is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

std::string ProgressLine::text(long long done, double seconds) const
{
    std::string line = std::to_string(done) + " of " + std::to_string(frames_) + " frames";
    // Without a frame or elapsed time there is no rate; the negated test also catches NaN.
    if (done <= 0 || !(seconds > 0.0)) return line;
    const double rate = static_cast<double>(done) / seconds;
    char         fps[32];
    std::snprintf(fps, sizeof fps, ", %.1f fps", rate);
    line += fps;
    // 30 of 120 frames after 6 seconds make 5.0 fps, and the 90 still to come take 18.0 s.
    line += ", " + duration_text(static_cast<double>(frames_ - done) / rate) + " left";
    return line;
}

void ProgressLine::show(long long done, double seconds)
{
    if (!on_terminal_) return;
    // The first line, or the first after clear(), finds length 0 and is not held back, nor is the
    // last frame's.
    if (shown_length_ != 0 && done < frames_ && seconds - shown_at_ < progress_interval) return;
    const std::string line = text(done, seconds);
    // Spaces wipe what a longer line before left at its end.
    const std::size_t wipe = shown_length_ > line.size() ? shown_length_ - line.size() : 0;
    std::fprintf(out_, "\r%s%*s", line.c_str(), static_cast<int>(wipe), "");
    // The line has no newline, so a buffered stream could keep it without the flush.
    std::fflush(out_);
    shown_at_     = seconds;
    shown_length_ = line.size();
}

void ProgressLine::clear()
{
    if (!on_terminal_ || shown_length_ == 0) return;
    std::fprintf(out_, "\r%*s\r", static_cast<int>(shown_length_), "");
    std::fflush(out_);
    // Makes a second clear() do nothing and lets the next show() print at once.
    shown_length_ = 0;
}

} // namespace panelhost
