// output_file.h - a file that the host writes (a frame, a contact sheet, a
// probe's picture), written so that it lands only where it is meant to and
// is never left half written.
//
// The bytes go to a new file beside the place (".NAME.PID.N.tmp", made with
// O_EXCL, so nothing that already stands there is opened), and only a file
// written in full is renamed into the place. A rename puts the file itself
// in the place: a symbolic link already there is replaced, never followed.
// A place held by anything but a regular file (a symbolic link, a folder, a
// device, a FIFO) is refused, before writing and again before the rename.
// A file that fails (the disk full, the folder gone) is removed; the reason
// the system gave is in the message.
//
//     OutputFile out;
//     if (!out.open(path, error)) return false;
//     ... out.write(bytes, n) ...
//     return out.commit(error);   // or let it go: the partial file is removed
#pragma once

#include <cstddef>
#include <string>

namespace panelhost {

// Whether `path` may take a file that the host writes: nothing stands there,
// or a regular file. False with "cannot write PATH: what stands there", so
// that a run can check its places before it writes any.
bool output_place_is_free(const std::string& path, std::string& error);

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // removes the file unless commit() put it in place
    OutputFile(const OutputFile&)            = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with "cannot write PATH: reason".
    bool open(const std::string& path, std::string& error);

    // False once a write has failed; the system's reason is kept for
    // fail() and commit().
    bool write(const void* data, std::size_t size);

    // Sets "cannot write PATH: reason" from the failed write, or from
    // `otherwise` when no write failed; returns false.
    bool fail(const std::string& otherwise, std::string& error) const;

    // Closes the file and renames it into its place; false with the reason.
    bool commit(std::string& error);

private:
    bool refuse(const std::string& reason, std::string& error) const;
    void discard();

    std::string path_;
    std::string temporary_;
    int         fd_          = -1;
    int         write_errno_ = 0;
};

} // namespace panelhost
