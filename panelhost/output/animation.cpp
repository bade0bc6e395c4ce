// animation.cpp - animated WebP through libwebp, MP4 and WebM through ffmpeg.
#include "panelhost/output/animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "panelhost/draw/output_file.h"

extern char** environ;

namespace panelhost {

namespace fs = std::filesystem;

namespace {

constexpr int         milliseconds   = 1000;
constexpr const char* ffmpeg_program = "ffmpeg";

// The ending in lower case, with its dot.
std::string ending(const std::string& file)
{
    std::string e = fs::path(file).extension().string();
    for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return e;
}

// The program's path on PATH; empty where it is not there.
std::string find_on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    const std::string folders = path;
    std::size_t       start   = 0;
    while (start <= folders.size()) {
        const std::size_t colon     = std::min(folders.find(':', start), folders.size());
        const std::string folder    = folders.substr(start, colon - start);
        const fs::path    candidate = fs::path(folder.empty() ? "." : folder) / program;
        std::error_code   ec;
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = colon + 1;
    }
    return {};
}

// The time at which frame n shows, in whole milliseconds.
int frame_milliseconds(long long frame, int fps) { return static_cast<int>(frame * milliseconds / fps); }

// Every frame of the flight is one frame of the animation, an unchanged one
// too, so that the file holds the flight's frame count. The first frame is
// encoded whole; each later one only as the rectangle that holds every pixel
// it changed (its corner on even pixels, as WebP places frames), laid over
// the frame before it.
class WebpAnimation : public AnimationWriter {
public:
    WebpAnimation(std::string file, int fps) : file_(std::move(file)), fps_(fps) {}
    ~WebpAnimation() override
    {
        if (mux_ != nullptr) WebPMuxDelete(mux_);
    }

    bool start(int width, int height, std::string& error)
    {
        if (!WebPConfigInit(&config_) || !WebPConfigLosslessPreset(&config_, lossless_level))
            return refuse("this libwebp is not the one the program was built with", error);
        mux_ = WebPMuxNew();
        if (mux_ == nullptr || WebPMuxSetCanvasSize(mux_, width, height) != WEBP_MUX_OK)
            return refuse(
                ("cannot start an animation of " + std::to_string(width) + " x " + std::to_string(height) + " pixels")
                    .c_str(),
                error);
        const WebPMuxAnimParams params{0xFF000000u, 0}; // on black, round and round as a browser shows it
        if (WebPMuxSetAnimationParams(mux_, &params) != WEBP_MUX_OK) return refuse("cannot start an animation", error);
        return true;
    }

    bool add(cairo_surface_t* picture, std::string& error) override
    {
        cairo_surface_flush(picture);
        const Changed changed = keep_and_compare(picture);
        WebPPicture   frame;
        if (!WebPPictureInit(&frame)) return refuse("cannot make a frame", error);
        frame.use_argb = 1;
        frame.width    = changed.w;
        frame.height   = changed.h;
        WebPMemoryWriter encoded;
        WebPMemoryWriterInit(&encoded);
        frame.writer     = WebPMemoryWrite;
        frame.custom_ptr = &encoded;
        // Cairo's RGB24 pixels lie in memory as blue, green, red and an unused byte.
        const int      stride = cairo_image_surface_get_stride(picture);
        const uint8_t* corner =
            cairo_image_surface_get_data(picture) + std::size_t(changed.y) * stride + std::size_t(changed.x) * 4;
        bool ok = WebPPictureImportBGRX(&frame, corner, stride) && WebPEncode(&config_, &frame);
        if (ok) {
            WebPMuxFrameInfo info{};
            info.bitstream      = WebPData{encoded.mem, encoded.size};
            info.x_offset       = changed.x;
            info.y_offset       = changed.y;
            info.duration       = frame_milliseconds(frames_ + 1, fps_) - frame_milliseconds(frames_, fps_);
            info.id             = WEBP_CHUNK_ANMF;
            info.dispose_method = WEBP_MUX_DISPOSE_NONE;
            info.blend_method   = WEBP_MUX_NO_BLEND;
            ok                  = WebPMuxPushFrame(mux_, &info, 1) == WEBP_MUX_OK;
        }
        WebPPictureFree(&frame);
        WebPMemoryWriterClear(&encoded);
        if (!ok) return refuse("cannot encode a frame", error);
        ++frames_;
        return true;
    }

    bool finish(std::string& error) override
    {
        WebPData data;
        WebPDataInit(&data);
        if (WebPMuxAssemble(mux_, &data) != WEBP_MUX_OK) return refuse("cannot put the frames together", error);
        OutputFile out;
        const bool written = out.open(file_, error) &&
                             (out.write(data.bytes, data.size) || out.fail("cannot write", error)) && out.commit(error);
        WebPDataClear(&data);
        return written;
    }

private:
    static constexpr int      lossless_level = 0;           // of libwebp's 0 (fastest) to 9 (smallest)
    static constexpr uint32_t rgb_mask       = 0x00FFFFFFu; // an RGB24 pixel's colour; its top byte is unused

    struct Changed {
        int x, y, w, h;
    };

    // Keeps the picture's pixels for the next frame, and returns the
    // rectangle that holds every pixel changed since the last one: the whole
    // picture for the first frame, one pixel at the corner for a frame that
    // changed nothing.
    Changed keep_and_compare(cairo_surface_t* picture)
    {
        const int      w      = cairo_image_surface_get_width(picture);
        const int      h      = cairo_image_surface_get_height(picture);
        const int      stride = cairo_image_surface_get_stride(picture);
        const uint8_t* data   = cairo_image_surface_get_data(picture);
        const bool     first  = previous_.empty();
        if (first) previous_.assign(std::size_t(w) * h, 0);
        int left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row  = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
            uint32_t*   kept = previous_.data() + std::size_t(y) * w;
            for (int x = 0; x < w; ++x) {
                const uint32_t pixel = row[x] & rgb_mask;
                if (!first && pixel == kept[x]) continue;
                kept[x] = pixel;
                left    = std::min(left, x);
                right   = std::max(right, x);
                top     = std::min(top, y);
                bottom  = std::max(bottom, y);
            }
        }
        if (first) return Changed{0, 0, w, h};
        if (right < 0) return Changed{0, 0, 1, 1};
        left &= ~1;
        top &= ~1;
        return Changed{left, top, right - left + 1, bottom - top + 1};
    }

    bool refuse(const char* why, std::string& error) const
    {
        error = "render: --animation " + file_ + ": " + why;
        return false;
    }

    std::string           file_;
    int                   fps_;
    WebPConfig            config_{};
    WebPMux*              mux_    = nullptr;
    long long             frames_ = 0;
    std::vector<uint32_t> previous_; // the latest frame's colours, row by row
};

// ffmpeg reading raw frames from a pipe, writing a hidden file beside FILE
// that is renamed into place when it has succeeded.
class FfmpegAnimation : public AnimationWriter {
public:
    explicit FfmpegAnimation(std::string file) : file_(std::move(file)) {}
    ~FfmpegAnimation() override
    {
        stop();
        std::error_code ec;
        if (!partial_.empty()) fs::remove(partial_, ec);
    }

    bool start(const std::string& program, int width, int height, int fps, std::string& error)
    {
        const fs::path place(file_);
        partial_ = place.parent_path() /
                   ("." + place.stem().string() + "." + std::to_string(::getpid()) + place.extension().string());
        const bool        webm = ending(file_) == ".webm";
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        // clang-format off
        std::vector<std::string> args = {program, "-hide_banner", "-loglevel", "error", "-y",
                                         "-f", "rawvideo", "-pix_fmt", "bgr0", "-s", size,
                                         "-framerate", std::to_string(fps), "-i", "-",
                                         // yuv420p takes even sides only: an odd side gets one more row.
                                         "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p"};
        // clang-format on
        if (webm) {
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "30"});
        } else {
            args.insert(args.end(), {"-c:v", "libx264", "-crf", "18", "-movflags", "+faststart"});
        }
        args.push_back(partial_.string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return refuse(std::strerror(errno), error);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        if (spawned != 0) {
            ::close(fds[1]);
            pid_ = -1;
            return refuse(std::string("cannot run ") + program + ": " + std::strerror(spawned), error);
        }
        pipe_ = fds[1];
        // A program that stops early makes a write fail, not this program stop.
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }

    bool add(cairo_surface_t* picture, std::string& error) override
    {
        cairo_surface_flush(picture);
        const unsigned char* data   = cairo_image_surface_get_data(picture);
        const int            stride = cairo_image_surface_get_stride(picture);
        const std::size_t    row    = static_cast<std::size_t>(cairo_image_surface_get_width(picture)) * 4;
        for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
            if (!write_all(data + static_cast<std::size_t>(y) * stride, row))
                return refuse(std::string("ffmpeg stopped taking frames: ") + std::strerror(errno), error);
        }
        return true;
    }

    bool finish(std::string& error) override
    {
        const int status = stop();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return refuse("ffmpeg failed (its messages are above)", error);
        std::error_code ec;
        fs::rename(partial_, file_, ec);
        if (ec) return refuse("cannot put it in place: " + ec.message(), error);
        partial_.clear();
        return true;
    }

private:
    bool write_all(const unsigned char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(pipe_, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Closes the pipe and waits for ffmpeg; its wait status, or -1.
    int stop()
    {
        if (pipe_ >= 0) ::close(pipe_);
        pipe_ = -1;
        if (pid_ < 0) return -1;
        int status = -1;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

    bool refuse(const std::string& why, std::string& error) const
    {
        error = "render: --animation " + file_ + ": " + why;
        return false;
    }

    std::string file_;
    fs::path    partial_;
    pid_t       pid_  = -1;
    int         pipe_ = -1;
};

} // namespace

bool choose_animation_kind(const std::string& file, AnimationKind& kind, std::string& error)
{
    const std::string e = ending(file);
    if (e == ".webp") {
        kind = AnimationKind::webp;
        return true;
    }
    if (e == ".mp4" || e == ".webm") {
        if (find_on_path(ffmpeg_program).empty()) {
            error = "render: --animation " + file + ": " + e.substr(1) +
                    " is written by ffmpeg, which is not installed (not on PATH); install it (Debian: ffmpeg) or "
                    "write a .webp";
            return false;
        }
        kind = AnimationKind::ffmpeg;
        return true;
    }
    error = "render: --animation " + file + ": the file must end in .webp, .mp4 or .webm";
    return false;
}

std::unique_ptr<AnimationWriter> AnimationWriter::open(const std::string& file, AnimationKind kind, int width,
                                                       int height, int fps, std::string& error)
{
    if (kind == AnimationKind::webp) {
        auto webp = std::make_unique<WebpAnimation>(file, fps);
        if (!webp->start(width, height, error)) return nullptr;
        return webp;
    }
    const std::string program = find_on_path(ffmpeg_program);
    if (program.empty()) {
        error = "render: --animation " + file + ": ffmpeg is no longer on PATH";
        return nullptr;
    }
    auto ffmpeg = std::make_unique<FfmpegAnimation>(file);
    if (!ffmpeg->start(program, width, height, fps, error)) return nullptr;
    return ffmpeg;
}

} // namespace panelhost
