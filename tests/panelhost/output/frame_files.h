// frame_files.h - what the frame tests read back: a file's bytes, a
// folder's names, and PNG bytes as the pixels that cairo decodes them to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace frame_files {

std::string           contents(const std::filesystem::path& file);
std::set<std::string> listing(const std::filesystem::path& dir);

// The pixels of a PNG, as cairo reads it, row by row from the top (cairo's
// 32-bit pixels); empty where it does not decode.
struct Pixels {
    int                   width = 0;
    std::vector<uint32_t> argb;
};
Pixels decoded(const std::string& png);

} // namespace frame_files
