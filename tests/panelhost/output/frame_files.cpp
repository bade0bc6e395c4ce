// frame_files.cpp - frames read back for the tests.
#include "tests/panelhost/output/frame_files.h"

#include "tests/support/file_bytes.h"
#include "tests/support/picture.h"

namespace frame_files {

// Thin helpers that turn written frames into values the tests can compare with ==: raw bytes, a
// set of file names, or decoded pixels.
std::string contents(const std::filesystem::path& file) { return file_bytes(file); }

std::set<std::string> listing(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    // The set sorts the names, so the unspecified order of directory_iterator does not matter.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

Pixels decoded(const std::string& png)
{
    const test_support::Picture picture = test_support::Picture::from_png(png);
    return Pixels{picture.width(), picture.argb()};
}

} // namespace frame_files
