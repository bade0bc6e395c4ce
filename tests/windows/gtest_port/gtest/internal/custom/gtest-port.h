// gtest/internal/custom/gtest-port.h - GoogleTest's own customisation point,
// for the Windows build of the tests.
//
// The win32-threads runtime of this compiler has no std::mutex and no
// std::condition_variable, with which GoogleTest builds the Notification
// that starts its helper threads. This one waits on an atomic flag instead.
// Only GoogleTest's own thread tests use it; the test programs here run one
// thread.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification()                               = default;
    Notification(const Notification&)            = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification()
    {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

} // namespace internal
} // namespace testing

#endif // GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
