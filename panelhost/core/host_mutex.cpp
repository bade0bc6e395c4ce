// host_mutex.cpp - the Windows build's lock over the host's shared state, a
// critical section (available since Windows 2000, as the build requires).
#include "panelhost/core/host_mutex.h"

#if defined(_WIN32)
#include <windows.h>

namespace panelhost {

struct HostMutex::Section {
    CRITICAL_SECTION section;
};

HostMutex::HostMutex() : section_(std::make_unique<Section>()) { InitializeCriticalSection(&section_->section); }
HostMutex::~HostMutex() { DeleteCriticalSection(&section_->section); }
void HostMutex::lock() { EnterCriticalSection(&section_->section); }
void HostMutex::unlock() { LeaveCriticalSection(&section_->section); }

} // namespace panelhost
#endif
