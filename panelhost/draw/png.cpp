// png.cpp - drawings written as PNG files (cairo's PNG encoder into an
// OutputFile, so that a file lands only in its place, whole, and a failure
// gives the system's reason), or encoded in memory (opaque pictures quickly
// by libpng, others by cairo).
#include "panelhost/draw/png.h"

#include <png.h>

#include <cstdint>
#include <cstring>

#include "panelhost/draw/output_file.h"

namespace panelhost {

namespace {

cairo_status_t write_to_file(void* file, const unsigned char* data, unsigned int length)
{
    return static_cast<OutputFile*>(file)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

uint64_t png_size_bound(int width, int height, int channels)
{
    constexpr uint64_t signature_and_header = 8 + 25; // the signature, IHDR
    constexpr uint64_t ancillary = 64;                 // cairo's bKGD (18 bytes), with room to spare
    constexpr uint64_t end_chunk = 12;                 // IEND
    constexpr uint64_t chunk_overhead = 12;            // length, type and CRC of each IDAT
    constexpr uint64_t chunk_data = 8192;
    constexpr uint64_t zlib_wrapper = 6;
    const uint64_t rows = uint64_t(height) * (1 + uint64_t(width) * uint64_t(channels));
    const uint64_t stored = rows + (rows >> 12) + (rows >> 14) + (rows >> 25) + 13 + zlib_wrapper;
    const uint64_t chunks = stored / chunk_data + 1;
    return signature_and_header + ancillary + stored + chunks * chunk_overhead + end_chunk;
}

bool write_png(cairo_surface_t* surface, const std::string& path, std::string& error)
{
    OutputFile file;
    if (!file.open(path, error)) return false;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write_to_file, &file);
    if (status != CAIRO_STATUS_SUCCESS) return file.fail(cairo_status_to_string(status), error);
    return file.commit(error);
}

namespace {

// Deflate level 1 and no row filter: a frame of a panel takes a few
// milliseconds and a few tens of kilobytes.
constexpr int quick_compression_level = 1;

void append_bytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp) {}

// RGBA rows (the alpha ignored) as an 8-bit RGB PNG. libpng reports errors
// by longjmp, so nothing here has a destructor to skip.
bool write_rgba_rows(const unsigned char* rgba, int width, int height, std::string* out, const char** why)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *why = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = "libpng failed";
        return false;
    }
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, quick_compression_level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER); // each row's fourth bytes are left out
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * std::size_t(width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string rgba_pixels(cairo_surface_t* surface)
{
    std::string rgba;
    cairo_surface_flush(surface);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
        return rgba;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    unsigned char* to = reinterpret_cast<unsigned char*>(rgba.data());
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * std::size_t(x), sizeof pixel); // 0x00RRGGBB in the machine's order
            *to++ = static_cast<unsigned char>(pixel >> 16);
            *to++ = static_cast<unsigned char>(pixel >> 8);
            *to++ = static_cast<unsigned char>(pixel);
            *to++ = 0xFF;
        }
    }
    return rgba;
}

bool encode_rgba_png(const std::string& rgba, int width, int height, std::string& out, std::string& error)
{
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        error = "cannot encode a PNG: the pixels do not fill " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    const char* why = "";
    if (write_rgba_rows(reinterpret_cast<const unsigned char*>(rgba.data()), width, height, &out, &why)) return true;
    error = std::string("cannot encode a PNG: ") + why;
    return false;
}

bool encode_png(cairo_surface_t* surface, std::string& out, std::string& error)
{
    const std::string rgba = rgba_pixels(surface);
    if (!rgba.empty())
        return encode_rgba_png(rgba, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), out,
                               error);
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &out);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot encode a PNG: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error)
{
    const Surface surface = draw_gauge_surface(items, bitmaps, options, width, height, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

bool write_gauge_png(const Gauge& gauge, bool panel_lights, const std::string& path, std::string& error)
{
    RenderOptions options;
    options.panel_lights = panel_lights;
    const Surface surface = draw_gauge_surface(gauge, options, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

} // namespace panelhost
