// frame_files.cpp - frames read back for the tests.
#include "tests/frames/frame_files.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace frame_files {

// Gives tests a file's raw bytes, the names in a directory, and a PNG held in memory as tightly
// packed 4-byte pixels. The bytes read by the first function can go straight to the decoder, which
// opens no file itself.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> listing(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    // Subdirectories are named too but not entered; the set makes the result independent of
    // iteration order.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

Pixels decoded(const std::string& png)
{
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{png};
    const auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // `at` never passes the size, so the subtraction cannot wrap; a request beyond what
        // remains fails without copying.
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read, &reader);
    Pixels pixels;
    // When decoding fails, `pixels` stays as constructed, and the error surface is still released
    // below.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        pixels.width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        pixels.argb.resize(std::size_t(pixels.width) * height);
        // Stride may exceed 4 * width, so rows are copied singly: at width 3, row 2 starts at
        // element 6.
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels.argb[std::size_t(y) * pixels.width], data + std::size_t(y) * stride,
                        4 * std::size_t(pixels.width));
    }
    cairo_surface_destroy(surface);
    return pixels;
}

} // namespace frame_files
