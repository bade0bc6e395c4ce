// two_windows.h - the panel that the render tests draw, and what they read
// back from the folder it was drawn into.
//
// Window00 160 x 130 on (10, 20, 30) holds the fixture's Knobs at (20, 30),
// 120 x 72; Window01 150 x 120 on (200, 100, 50) holds Dial at (45, 15),
// 40 x 40, and Knobs again at (0, 80), 40 x 24.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace render_tests {

inline constexpr char two_windows[] =
    "[Window Titles]\n"
    "Window00=Gauges\n"
    "Window01=More gauges\n"
    "[Window00]\n"
    "size_mm=160,130\n"
    "background_color=10,20,30\n"
    "gauge00=fixture!Knobs, 20, 30, 120        // 120 x 72: 1.2 times its dial\n"
    "[Window01]\n"
    "size_mm=150,120\n"
    "background_color=200,100,50\n"
    "gauge00=fixture!Dial, 45, 15              // its header's default width, 40 x 40\n"
    "gauge01=fixture!Knobs, 0, 80, 40          // the same gauge again, 40 x 24\n";

// The names in the folder; none where it is missing.
inline std::set<std::string> listing(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    std::error_code       ec;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

} // namespace render_tests
