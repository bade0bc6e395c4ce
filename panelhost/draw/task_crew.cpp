// task_crew.cpp - the crew's threads: a helper sleeps until a run is given,
// takes its tasks one at a time until none is left, and sleeps again.
#include "panelhost/draw/task_crew.h"

namespace panelhost {

TaskCrew::TaskCrew(int threads)
{
    // Counting from 1 leaves a place for the caller, so 1 or less starts no helper.
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { help(); });
}

TaskCrew::~TaskCrew()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so no helper can miss it between testing its condition and falling
        // asleep.
        stopping_ = true;
    }
    tasks_given_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void TaskCrew::run(std::size_t count, const std::function<void(std::size_t)>& task)
{
    if (count == 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    task_     = &task;
    count_    = count;
    next_     = 0;
    finished_ = 0;
    ++run_;
    if (count > 1) tasks_given_.notify_all();
    take_tasks(lock);
    // Having no task left to take is not enough: helpers may still be inside theirs, using the
    // caller's function.
    tasks_done_.wait(lock, [this] { return finished_ == count_; });
    task_ = nullptr;
}

void TaskCrew::take_tasks(std::unique_lock<std::mutex>& lock)
{
    while (next_ < count_) {
        // Claimed under the lock, so no two threads get the same index.
        const std::size_t                       i    = next_++;
        const std::function<void(std::size_t)>& task = *task_;
        lock.unlock();
        task(i);
        lock.lock();
        if (++finished_ == count_) tasks_done_.notify_one();
    }
}

void TaskCrew::help()
{
    std::unique_lock<std::mutex> lock(mutex_);
    unsigned long long           seen = 0;
    for (;;) {
        // Comparing run numbers lets a helper that was busy or still starting at the notify join
        // late; if the run is over, next_ equals count_ and it takes nothing.
        tasks_given_.wait(lock, [&] { return stopping_ || run_ != seen; });
        if (stopping_) return;
        seen = run_;
        take_tasks(lock);
    }
}

} // namespace panelhost
