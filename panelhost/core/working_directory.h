// working_directory.h - a change of the process's working directory that
// is undone when its owner goes, so that no command leaves the process
// elsewhere than it found it.
#pragma once

#include <filesystem>
#include <system_error>

namespace panelhost {

class WorkingDirectory {
public:
    WorkingDirectory();  // remembers where the process is
    ~WorkingDirectory(); // goes back there, if enter() moved
    WorkingDirectory(const WorkingDirectory&)            = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    // Where the process was; empty, with start_error() set, when the system
    // could not tell.
    const std::filesystem::path& start() const { return start_; }
    const std::error_code&       start_error() const { return start_error_; }

    // Moves into dir; false with the system's reason.
    bool enter(const std::filesystem::path& dir, std::error_code& ec);

private:
    std::error_code       start_error_;
    std::filesystem::path start_;
    bool                  moved_ = false;
};

} // namespace panelhost
