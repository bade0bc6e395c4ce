// The progress line of a render: what it says after so many frames in so
// many seconds, that it writes over itself on a terminal at most every
// progress_interval and always for the last frame, and that off a terminal
// it writes nothing at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "panelhost/output/progress_line.h"

namespace {

using panelhost::ProgressLine;

// What the line wrote to its stream.
class Captured {
public:
    Captured() : stream_(std::tmpfile()) {}
    ~Captured() { std::fclose(stream_); }
    Captured(const Captured&)              = delete;
    Captured&   operator=(const Captured&) = delete;
    std::FILE*  stream() const { return stream_; }
    std::string text() const
    {
        std::fflush(stream_);
        std::string all;
        std::rewind(stream_);
        for (int c = std::fgetc(stream_); c != EOF; c = std::fgetc(stream_)) all += char(c);
        return all;
    }

private:
    std::FILE* stream_;
};

TEST(progress_line, tells_frames_rate_and_time_left)
{
    const struct {
        long long   frames, done;
        double      seconds;
        const char* text;
    } cases[] = {
        {225, 0, 0.0, "0 of 225 frames"},
        {225, 50, 2.0, "50 of 225 frames, 25.0 fps, 7.0 s left"},
        {225, 225, 1.5, "225 of 225 frames, 150.0 fps, 0.0 s left"},
        {9000, 100, 10.0, "100 of 9000 frames, 10.0 fps, 14 min 50 s left"},
        {10, 3, 0.0, "3 of 10 frames"},
    };
    for (const auto& c : cases) {
        const ProgressLine line(nullptr, true, c.frames);
        EXPECT_EQ(line.text(c.done, c.seconds), c.text);
    }
}

TEST(progress_line, on_a_terminal_writes_over_itself_and_is_wiped_at_the_end)
{
    const Captured out;
    ProgressLine   line(out.stream(), true, 225);
    line.show(1, 1.0);
    line.show(11, 1.05);  // too soon after the line before
    line.show(100, 2.0);  // shorter: spaces wipe the rest of the line before
    line.show(225, 2.01); // the last frame, however soon
    line.clear();
    EXPECT_EQ(out.text(),
              "\r1 of 225 frames, 1.0 fps, 3 min 44 s left"
              "\r100 of 225 frames, 50.0 fps, 2.5 s left  "
              "\r225 of 225 frames, 111.9 fps, 0.0 s left"
              "\r" +
                  std::string(40, ' ') + "\r");
}

TEST(progress_line, off_a_terminal_writes_nothing)
{
    const Captured out;
    ProgressLine   line(out.stream(), false, 225);
    line.show(10, 1.0);
    line.show(225, 2.0);
    line.clear();
    EXPECT_EQ(out.text(), "");
}

TEST(progress_line, a_file_is_not_a_terminal)
{
    const Captured out;
    EXPECT_FALSE(panelhost::stream_is_terminal(out.stream()));
}

} // namespace
