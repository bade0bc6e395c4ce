// The crew that draws a window's gauges at once: every task of a run runs
// exactly once and has returned when the run does, run after run; with one
// thread the caller runs them itself, in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "panelhost/draw/task_crew.h"

namespace {

using panelhost::TaskCrew;

TEST(task_crew, every_task_of_every_run_runs_once_and_is_done_when_the_run_returns)
{
    struct Case {
        int         threads;
        std::size_t tasks;
    };
    // clang-format off
    const Case cases[] = {
        {1, 5},
        {4, 0},
        {4, 1},
        {4, 3},  // fewer tasks than threads
        {4, 40},
        {8, 13},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.tasks) + " tasks");
        TaskCrew crew(c.threads);
        EXPECT_EQ(crew.threads(), c.threads);
        for (int run = 0; run < 50; ++run) {
            std::vector<std::atomic<int>> ran(c.tasks);
            std::atomic<int>              returned{0};
            crew.run(c.tasks, [&](std::size_t i) {
                if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
                ++ran[i];
                ++returned;
            });
            EXPECT_EQ(returned.load(), int(c.tasks)) << "run " << run;
            for (std::size_t i = 0; i < c.tasks; ++i) EXPECT_EQ(ran[i].load(), 1) << "run " << run << ", task " << i;
        }
    }
}

TEST(task_crew, with_one_thread_the_caller_runs_the_tasks_in_order)
{
    TaskCrew                 crew(1);
    std::vector<std::size_t> order;
    const std::thread::id    caller    = std::this_thread::get_id();
    bool                     elsewhere = false;
    crew.run(6, [&](std::size_t i) {
        order.push_back(i);
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
    });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(elsewhere);
}

// Tasks that wait for one another finish only if the crew's threads take
// them at the same time.
TEST(task_crew, the_tasks_of_a_run_run_on_several_threads_at_once)
{
    constexpr int             threads = 4;
    TaskCrew                  crew(threads);
    std::atomic<int>          arrived{0};
    std::set<std::thread::id> ids;
    std::mutex                ids_mutex;
    crew.run(threads, [&](std::size_t) {
        ++arrived;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (arrived.load() < threads && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        const std::lock_guard<std::mutex> lock(ids_mutex);
        ids.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(arrived.load(), threads);
    EXPECT_EQ(ids.size(), std::size_t(threads));
}

} // namespace
