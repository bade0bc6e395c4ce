// picture.h - a PNG that the host drew, read back as pixels, for the tests
// that find a needle, a mark or a text on a rendered gauge or frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace test_support {

struct Rgba {
    int r, g, b, a;
};

class Picture {
public:
    // Reads the file; ok() is false where it is missing or not a PNG.
    explicit Picture(const std::filesystem::path& file);
    // Reads PNG bytes held in memory, as a file's are read.
    static Picture from_png(const std::string& bytes);

    bool ok() const { return ok_; }
    int  width() const { return width_; }
    int  height() const { return height_; }

    // The pixel at (x, y), or the one that holds the dial point (x, y);
    // all zero outside the picture.
    Rgba at(int x, int y) const;
    Rgba at(double x, double y) const;

    // 0xRRGGBB of the pixel as it shows over black; 0 outside the picture.
    uint32_t rgb(int x, int y) const;

    // Every pixel as cairo holds it (premultiplied ARGB), row by row from the top.
    const std::vector<uint32_t>& argb() const { return argb_; }

private:
    Picture() = default;
    void take(cairo_surface_t* surface); // the decoded surface's pixels, where it decoded

    bool                  ok_     = false;
    int                   width_  = 0;
    int                   height_ = 0;
    std::vector<uint32_t> argb_; // premultiplied, row by row from the top
};

} // namespace test_support
