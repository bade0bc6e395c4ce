// frame_encoder_pool.cpp - the pool of PNG encoders behind `panelhost render`.
//
// The workers take frames from to_encode_ and encode them outside the lock.
// A frame that is ready is written when its turn comes: whichever thread
// makes the frame next in line ready (a worker, or the caller for an
// unchanged frame) writes it and every ready frame after it, one thread at
// a time (writing_), so the files come out in frame order.
#include "panelhost/output/frame_encoder_pool.h"

#include <sched.h>

namespace panelhost {

int available_cpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

FrameEncoderPool::FrameEncoderPool(int workers, PngCompression compression)
    : compression_(compression), capacity_(std::size_t(workers) * frames_per_worker)
{
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

FrameEncoderPool::~FrameEncoderPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        drop_unencoded();
    }
    frame_given_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void FrameEncoderPool::drop_unencoded()
{
    // A worker may be waiting for the bands of one of them.
    for (Frame* frame : to_encode_) frame->bands.set_value(nullptr);
    to_encode_.clear();
}

bool FrameEncoderPool::failure(std::string& error) const
{
    error = failure_;
    return false;
}

bool FrameEncoderPool::write(int stream, Surface picture, const std::string& path, std::string& error)
{
    auto frame     = std::make_unique<Frame>();
    frame->stream  = stream;
    frame->picture = std::move(picture);
    frame->path    = path;
    return give(std::move(frame), error);
}

bool FrameEncoderPool::write_unchanged(int stream, const std::string& path, std::string& error)
{
    auto frame       = std::make_unique<Frame>();
    frame->stream    = stream;
    frame->path      = path;
    frame->unchanged = true;
    frame->ready     = true;
    return give(std::move(frame), error);
}

bool FrameEncoderPool::give(std::unique_ptr<Frame> frame, std::string& error)
{
    std::unique_lock<std::mutex> lock(mutex_);
    frame_written_.wait(lock, [this] { return failed_ || in_flight() < capacity_; });
    if (failed_) return failure(error);
    const auto stream = streams_.find(frame->stream);
    if (frame->unchanged && stream == streams_.end()) {
        error = "cannot write " + frame->path + ": its window has no earlier frame to show again";
        return false;
    }
    if (!frame->unchanged) {
        Stream& s = streams_[frame->stream];
        if (s.picture != nullptr) frame->previous.reset(cairo_surface_reference(s.picture.get()));
        frame->previous_bands = s.bands;
        s.picture.reset(cairo_surface_reference(frame->picture.get()));
        s.bands = frame->bands.get_future().share();
    }
    Frame* given = frame.get();
    in_pool_.emplace(next_number_++, std::move(frame));
    if (given->unchanged) {
        write_in_order(lock);
    } else {
        to_encode_.push_back(given);
        frame_given_.notify_one();
    }
    return true;
}

void FrameEncoderPool::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        frame_given_.wait(lock, [this] { return stopping_ || failed_ || !to_encode_.empty(); });
        if (stopping_ || failed_) return;
        Frame* frame = to_encode_.front();
        to_encode_.pop_front();
        lock.unlock();
        // Until it is ready the frame is this worker's alone.
        PreviousPicture                 previous{frame->previous.get(), [frame]() -> std::shared_ptr<const PngBands> {
                                     return frame->previous_bands.valid() ? frame->previous_bands.get() : nullptr;
                                 }};
        std::string                     png, why;
        std::shared_ptr<const PngBands> bands;
        if (encode_png_after(frame->picture.get(), previous, compression_, png, bands, why))
            frame->png = std::move(png);
        else frame->error = frame->path + ": " + why;
        frame->bands.set_value(std::move(bands));
        frame->picture.reset();
        frame->previous.reset();
        frame->previous_bands = {};
        lock.lock();
        frame->ready = true;
        write_in_order(lock);
    }
}

void FrameEncoderPool::write_in_order(std::unique_lock<std::mutex>& lock)
{
    if (writing_) return; // the thread that writes comes to this frame in its turn
    writing_ = true;
    while (!failed_ && !stopping_) {
        const auto next = in_pool_.find(next_to_write_);
        if (next == in_pool_.end() || !next->second->ready) break;
        std::unique_ptr<Frame> frame = std::move(next->second);
        in_pool_.erase(next);
        lock.unlock();
        std::string error = frame->error;
        if (error.empty()) {
            // An unchanged frame's stream has written its previous frame already: frames are written in order.
            std::shared_ptr<const std::string>& last = last_bytes_[frame->stream];
            if (!frame->unchanged) last = std::make_shared<const std::string>(std::move(frame->png));
            write_png_bytes(*last, frame->path, error);
        }
        frame.reset();
        lock.lock();
        if (!error.empty()) {
            failed_  = true;
            failure_ = error;
            drop_unencoded();
            frame_given_.notify_all();
        } else {
            ++next_to_write_;
        }
        frame_written_.notify_all();
    }
    writing_ = false;
}

bool FrameEncoderPool::finish(std::string& error)
{
    std::unique_lock<std::mutex> lock(mutex_);
    frame_written_.wait(lock, [this] { return failed_ || in_flight() == 0; });
    return !failed_ || failure(error);
}

long long FrameEncoderPool::frames_written() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return next_to_write_;
}

std::size_t FrameEncoderPool::frames_in_pool() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return in_flight();
}

} // namespace panelhost
