// file_bytes.h - a file's bytes as they stand, for the tests that compare
// what a command wrote or left in place.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Empty where the file is not there or cannot be read.
inline std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream      in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
