// animation.h - a flight's frames as one animation file that a browser
// shows, for `render --animation FILE`.
//
// The kind follows FILE's ending: .webp is an animated WebP, encoded here
// with libwebp (lossless, every frame whole, an unchanged one too, each
// shown for 1/fps seconds in whole milliseconds); .mp4 (H.264)
// and .webm (VP9) go through the ffmpeg program, found on PATH and run
// without a shell, its arguments a list, the frames piped to it as raw
// pixels. The file appears only once it is written in full (ffmpeg writes a
// hidden file beside it, renamed into place when it succeeds).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace panelhost {

constexpr int max_animation_side = 16383; // the largest side that a WebP frame takes

enum class AnimationKind { webp, ffmpeg };

// The kind for FILE by its ending; false with a message naming the endings
// taken, or that ffmpeg is needed and not on PATH.
bool choose_animation_kind(const std::string& file, AnimationKind& kind, std::string& error);

class AnimationWriter {
public:
    // Starts an animation of width x height frames at fps; false with a message.
    static std::unique_ptr<AnimationWriter> open(const std::string& file, AnimationKind kind, int width, int height,
                                                 int fps, std::string& error);
    virtual ~AnimationWriter() = default; // an animation not finished leaves no file

    // The next frame, an RGB24 picture of the animation's size.
    virtual bool add(cairo_surface_t* picture, std::string& error) = 0;

    // Writes the file; false with a message.
    virtual bool finish(std::string& error) = 0;
};

} // namespace panelhost
