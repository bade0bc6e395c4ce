// output_file.cpp - files written beside their place and renamed into it.
#include "panelhost/draw/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace panelhost {

namespace {

// Writes a file under a temporary name in its target's folder and renames it over the target once
// the data are written and the descriptor closed, so the target's old content stays until then.
// open() claims the name, write() fills it and remembers the first error, and commit() refuses to
// rename after one. A file not committed is removed by discard(), which the destructor and the
// next open() run.
constexpr int max_name_tries = 100; // temporary names tried before giving up

// The folder part of a path, with its slash ("" for a bare name), and the
// name after it.
void split_path(const std::string& path, std::string& folder, std::string& name)
{
    // "out/a.png" splits into "out/" and "a.png"; the kept slash lets open() join the parts
    // directly.
    const std::size_t slash = path.rfind('/');
    folder                  = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name                    = slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool output_place_is_free(const std::string& path, std::string& error)
{
    const auto refuse = [&](const std::string& reason) {
        error = "cannot write " + path + ": " + reason;
        return false;
    };
    struct stat st {};
    // lstat looks at a link itself, not at what it points to. ENOENT counts as free and leaves
    // error untouched.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || refuse(std::strerror(errno));
    if (S_ISREG(st.st_mode)) return true;
    if (S_ISLNK(st.st_mode)) return refuse("a symbolic link stands in its place (links are not followed)");
    if (S_ISDIR(st.st_mode)) return refuse("a folder stands in its place");
    return refuse("a special file (device, FIFO or socket) stands in its place");
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::refuse(const std::string& reason, std::string& error) const
{
    error = "cannot write " + path_ + ": " + reason;
    return false;
}

bool OutputFile::open(const std::string& path, std::string& error)
{
    discard();
    path_        = path;
    write_errno_ = 0;
    if (path.empty() || path.back() == '/') return refuse("not a file name", error);
    if (!output_place_is_free(path_, error)) return false;
    std::string folder, name;
    split_path(path, folder, name);
    for (int n = 0; n < max_name_tries; ++n) {
        // For "out/a.png", process 4321 first tries "out/.a.png.4321.0.tmp". Sharing the folder
        // matters because rename cannot cross file systems.
        const std::string candidate =
            folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        // O_EXCL fails with EEXIST on a name already there, even a link, so the loop moves to the
        // next number.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_        = fd;
            temporary_ = candidate;
            return true;
        }
        if (errno != EEXIST) return refuse(std::strerror(errno), error);
    }
    return refuse("no free temporary name beside it", error);
}

bool OutputFile::write(const void* data, std::size_t size)
{
    if (fd_ < 0 || write_errno_ != 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC stands for it.
            write_errno_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool OutputFile::fail(const std::string& otherwise, std::string& error) const
{
    return refuse(write_errno_ != 0 ? std::strerror(write_errno_) : otherwise, error);
}

bool OutputFile::commit(std::string& error)
{
    if (fd_ < 0) return refuse("not open", error);
    if (write_errno_ != 0) return fail("", error);
    const int fd = fd_;
    // Cleared before the close, so that discard() cannot close the same number again, even after a
    // failure.
    fd_          = -1;
    if (::close(fd) != 0) return refuse(std::strerror(errno), error); // a late write error, as on a full disk
    if (!output_place_is_free(path_, error)) return false;
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) return refuse(std::strerror(errno), error);
    // With the name emptied, discard() has nothing left to unlink.
    temporary_.clear();
    return true;
}

} // namespace panelhost
