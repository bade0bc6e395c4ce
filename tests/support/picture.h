// picture.h - a PNG that the host drew, read back as pixels, for the tests
// that find a needle, a mark or a text on a rendered gauge or frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

struct Rgba {
    int r, g, b, a;
};

class Picture {
public:
    // Reads the file; ok() is false where it is missing or not a PNG.
    explicit Picture(const std::filesystem::path& file);

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel at (x, y), or the one that holds the dial point (x, y);
    // all zero outside the picture.
    Rgba at(int x, int y) const;
    Rgba at(double x, double y) const;

    // 0xRRGGBB of the pixel as it shows over black; 0 outside the picture.
    uint32_t rgb(int x, int y) const;

private:
    bool ok_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> argb_; // premultiplied, row by row from the top
};

} // namespace test_support
