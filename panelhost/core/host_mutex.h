// host_mutex.h - a lock over the host's own shared state (a module's decoded
// bitmaps, which several drawing threads ask for), in both builds: the
// standard mutex on Linux, a critical section in the Windows build, whose
// win32-threads runtime (cmake/i686-windows.cmake) has no std::mutex.
#pragma once

#if defined(_WIN32)
#include <memory>
#else
#include <mutex>
#endif

namespace panelhost {

#if defined(_WIN32)
class HostMutex {
public:
    HostMutex();
    ~HostMutex();
    HostMutex(const HostMutex&)            = delete;
    HostMutex& operator=(const HostMutex&) = delete;
    void       lock();
    void       unlock();

private:
    struct Section; // the critical section, kept out of this header with <windows.h>
    std::unique_ptr<Section> section_;
};
#else
using HostMutex = std::mutex;
#endif

// Holds the mutex for its scope.
class HostLock {
public:
    explicit HostLock(HostMutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~HostLock() { mutex_.unlock(); }
    HostLock(const HostLock&)            = delete;
    HostLock& operator=(const HostLock&) = delete;

private:
    HostMutex& mutex_;
};

} // namespace panelhost
