// frame_encoder_pool.h - the frames of a render encoded as PNG on a pool of worker
// threads while the next frame is flown and drawn, and written in the order
// in which they were given, each file whole in its place or not at all
// (output_file.h), whatever order the workers finish in.
//
// A frame is one window's picture at one time. Each window is a stream: a
// frame whose window shows exactly what its previous frame showed is given
// as unchanged, and its file gets the previous frame's bytes again, with no
// encoding; a frame drawn is encoded after the stream's previous picture
// (encode_png_after), so that every band of rows that did not change keeps
// that picture's deflated bytes. Frames of one stream may be encoded on
// several workers at once: a frame deflates its changed bands first and
// only then waits for the bands of the frame before it, which a worker took
// earlier. At most frames_per_worker frames per worker are waiting, being
// encoded or waiting for their turn to be written at any time; giving one
// more waits for room, so memory stays bounded however far drawing runs
// ahead. The first failure (a picture that cannot be encoded, a file that
// cannot be written), taken in frame order, stops the pool: the frames after
// it are dropped unwritten and it is the answer of every later call.
//
//     FrameEncoderPool writer(workers, PngCompression::quick);
//     ... writer.write(window, std::move(picture), path, error) for a frame drawn,
//         writer.write_unchanged(window, path, error) for one that changed nothing ...
//     if (!writer.finish(error)) return false;   // every frame written
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "panelhost/draw/cairo_handles.h"
#include "panelhost/draw/png.h"

namespace panelhost {

constexpr int frames_per_worker = 2; // frames in the pool per worker, at most
constexpr int max_frame_workers = 256;

// The CPUs that this process may run on (at least 1): the default number
// of workers.
int available_cpus();

class FrameEncoderPool {
public:
    // workers: 1 to max_frame_workers threads.
    FrameEncoderPool(int workers, PngCompression compression);
    ~FrameEncoderPool(); // stops the workers; frames not yet written are dropped
    FrameEncoderPool(const FrameEncoderPool&)            = delete;
    FrameEncoderPool& operator=(const FrameEncoderPool&) = delete;

    // Takes the picture (the writer owns it from here on: the next frame is
    // drawn on a new surface) and queues its frame for `path`. False with
    // the pool's failure once there is one.
    bool write(int stream, Surface picture, const std::string& path, std::string& error);

    // Queues a frame of the stream that shows the same as its previous one:
    // the previous frame's bytes are written to `path` again. False with the
    // pool's failure, or where the stream has had no frame yet.
    bool write_unchanged(int stream, const std::string& path, std::string& error);

    // Waits until every frame given is written; false with the failure.
    bool finish(std::string& error);

    long long frames_written() const; // so far, in order from the first
    // Frames given and not yet written: at most frames_per_worker for each worker.
    std::size_t frames_in_pool() const;

private:
    struct Frame {
        int stream = 0;
        // clang-format off
        Surface picture;         // to encode; null once encoded, and for an unchanged frame
        Surface previous;        // the stream's picture before it, while it is encoded
        std::shared_future<std::shared_ptr<const PngBands>> previous_bands;
        std::promise<std::shared_ptr<const PngBands>> bands; // kept for the stream's next frame
        std::string path;
        bool unchanged = false;  // the stream's previous bytes again
        bool ready = false;      // encoded (or unchanged): it waits only for its turn
        std::string png;         // the bytes, once encoded
        std::string error;       // why it cannot be written
        // clang-format on
    };

    // The stream's latest picture given and the bands its encoding leaves.
    struct Stream {
        Surface                                             picture;
        std::shared_future<std::shared_ptr<const PngBands>> bands;
    };

    bool give(std::unique_ptr<Frame> frame, std::string& error);
    void drop_unencoded(); // the frames no worker has taken: their bands answered as none
    void work();
    void write_in_order(std::unique_lock<std::mutex>& lock);
    bool failure(std::string& error) const;
    // Frames given and not yet written, the one being written included.
    std::size_t in_flight() const { return std::size_t(next_number_ - next_to_write_); }

    const PngCompression compression_;
    const std::size_t    capacity_;

    mutable std::mutex                          mutex_;
    std::condition_variable                     frame_given_;   // to the workers: a frame to encode, or stop
    std::condition_variable                     frame_written_; // to the callers: room in the pool, or all done
    std::deque<Frame*>                          to_encode_;
    std::map<long long, std::unique_ptr<Frame>> in_pool_; // by frame number: given and not yet taken to be written
    std::map<int, std::shared_ptr<const std::string>> last_bytes_; // each stream's latest frame written (writer only)
    std::map<int, Stream>                             streams_;    // every stream that has been given a frame
    long long                                         next_number_   = 0; // of the next frame given
    long long                                         next_to_write_ = 0;
    // clang-format off
    bool writing_ = false;                  // a thread is writing files in order
    // clang-format on
    bool                     failed_   = false;
    bool                     stopping_ = false;
    std::string              failure_;
    std::vector<std::thread> workers_;
};

} // namespace panelhost
