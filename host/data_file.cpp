// data_file.cpp - opening a regular file without waiting, one part per
// platform.
#include "host/data_file.h"

#if defined(_WIN32)
#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace gauge_platform {

std::FILE* open_regular_file(const char* name)
{
    // A folder or a device name is refused before anything is opened; what
    // opens must then be a file on a disk (not a pipe or a console).
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return nullptr;
    const HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "rb");
    if (file == nullptr) _close(fd); // closes the handle too
    return file;
}

} // namespace gauge_platform
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gauge_platform {

std::FILE* open_regular_file(const char* name)
{
    // O_NONBLOCK: opening a FIFO does not wait for a writer; on a regular
    // file it changes nothing.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

} // namespace gauge_platform
#endif
