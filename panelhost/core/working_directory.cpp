// working_directory.cpp - entering a folder and coming back.
#include "panelhost/core/working_directory.h"

namespace panelhost {

namespace fs = std::filesystem;

WorkingDirectory::WorkingDirectory() : start_(fs::current_path(start_error_)) {}

WorkingDirectory::~WorkingDirectory()
{
    if (!moved_) return;
    std::error_code ignored;
    fs::current_path(start_, ignored);
}

bool WorkingDirectory::enter(const fs::path& dir, std::error_code& ec)
{
    if (start_error_) {
        ec = start_error_; // without a way back, stay
        return false;
    }
    fs::current_path(dir, ec);
    if (ec) return false;
    moved_ = true;
    return true;
}

} // namespace panelhost
