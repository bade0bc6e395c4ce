// task_crew.h - a few threads that take the tasks of one step of drawing
// together with the thread that asks for it: each gauge of a window drawn
// on whichever thread is free, and the step over when every task is done.
//
//     TaskCrew crew(4);                      // the caller and 3 helpers
//     crew.run(gauges.size(), [&](std::size_t i) { draw(gauges[i]); });
//     ... every gauge drawn here ...
//
// The tasks of one run may run in any order and at the same time; a task
// must not run the crew again. One thread runs the crew at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace panelhost {

class TaskCrew {
public:
    // threads: those that take tasks, the caller's included (at least 1;
    // with 1 the caller does every task itself, in order).
    explicit TaskCrew(int threads);
    ~TaskCrew();
    TaskCrew(const TaskCrew&)            = delete;
    TaskCrew& operator=(const TaskCrew&) = delete;

    int threads() const { return int(helpers_.size()) + 1; }

    // Runs task(0) to task(count - 1) and returns once every one has returned.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

private:
    void help();
    // Takes and runs tasks of this run until none is left; the lock is held
    // between tasks.
    void take_tasks(std::unique_lock<std::mutex>& lock);

    std::mutex                              mutex_;
    std::condition_variable                 tasks_given_; // to the helpers: a run, or stop
    std::condition_variable                 tasks_done_;  // to the caller: the last task returned
    const std::function<void(std::size_t)>* task_     = nullptr;
    std::size_t                             count_    = 0; // tasks of this run
    std::size_t                             next_     = 0; // the next task to take
    std::size_t                             finished_ = 0; // tasks returned
    unsigned long long                      run_      = 0; // counts the runs
    bool                                    stopping_ = false;
    std::vector<std::thread>                helpers_;
};

} // namespace panelhost
