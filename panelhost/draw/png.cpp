// png.cpp - drawings as PNG bytes, encoded by libpng straight from the
// surface's rows, and as PNG files written through an OutputFile, so that a
// file lands only in its place, whole, and a failure gives the system's
// reason.
#include "panelhost/draw/png.h"

#include <png.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "panelhost/draw/output_file.h"

namespace panelhost {

uint64_t png_size_bound(int width, int height, int channels)
{
    constexpr uint64_t signature_and_header = 8 + 25; // the signature, IHDR
    // clang-format off
    constexpr uint64_t ancillary = 64;                 // room for a bKGD (18 bytes), with some to spare
    constexpr uint64_t end_chunk = 12;                 // IEND
    constexpr uint64_t chunk_overhead = 12;            // length, type and CRC of each IDAT
    // clang-format on
    constexpr uint64_t chunk_data = 8192;
    constexpr uint64_t zlib_wrapper = 6;
    const uint64_t rows = uint64_t(height) * (1 + uint64_t(width) * uint64_t(channels));
    const uint64_t stored = rows + (rows >> 12) + (rows >> 14) + (rows >> 25) + 13 + zlib_wrapper;
    const uint64_t chunks = stored / chunk_data + 1;
    return signature_and_header + ancillary + stored + chunks * chunk_overhead + end_chunk;
}

namespace {

// Deflate levels and row filters of the two compressions (png.h).
struct CompressionChoice {
    int level;
    int filters;
};
constexpr CompressionChoice quick_compression = {1, PNG_FILTER_NONE};
constexpr CompressionChoice small_compression = {9, PNG_FILTER_NONE};

CompressionChoice choice(PngCompression compression)
{
    return compression == PngCompression::small ? small_compression : quick_compression;
}

// How the rows handed to libpng hold their pixels.
enum class RowLayout {
    // clang-format off
    cairo_rgb24,  // 32-bit 0x00RRGGBB in the machine's order: written as RGB
    rgba_opaque,  // bytes R, G, B, A, the alpha left out: written as RGB
    rgba,         // bytes R, G, B, A, unpremultiplied: written as RGBA
    // clang-format on
};

struct Rows {
    const unsigned char* data;
    std::size_t stride;
    int width, height;
    RowLayout layout;
    const unsigned char* (*row)(const Rows& rows, int y, unsigned char* scratch); // null: the rows as they stand
};

void append_bytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp) {}

// The rows as an 8-bit PNG appended to out. libpng reports errors by
// longjmp, so nothing here has a destructor to skip: the scratch row (a
// row's worth of bytes, for rows that are converted) belongs to the caller.
bool write_rows(const Rows& rows, CompressionChoice compression, unsigned char* scratch, std::string* out,
                const char** why)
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
    const int colour = rows.layout == RowLayout::rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(rows.width), png_uint_32(rows.height), 8, colour, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, compression.level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_write_info(png, info);
    if (rows.layout == RowLayout::cairo_rgb24) {
        // Bytes B, G, R, unused on a little-endian machine; unused, R, G, B on a big-endian one.
        if constexpr (std::endian::native == std::endian::little) {
            png_set_bgr(png);
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        } else {
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
        }
    } else if (rows.layout == RowLayout::rgba_opaque) {
        png_set_filler(png, 0, PNG_FILLER_AFTER); // each row's fourth bytes are left out
    }
    for (int y = 0; y < rows.height; ++y) {
        const unsigned char* row =
            rows.row != nullptr ? rows.row(rows, y, scratch) : rows.data + std::size_t(y) * rows.stride;
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// False with the reason alone in why.
bool encode_rows(const Rows& rows, CompressionChoice compression, std::string& out, std::string& why)
{
    std::vector<unsigned char> scratch(rows.row != nullptr ? std::size_t(rows.width) * 4 : 0);
    const char* reason = "";
    if (write_rows(rows, compression, scratch.data(), &out, &reason)) return true;
    why = reason;
    return false;
}

// A row of a premultiplied ARGB32 surface as unpremultiplied R, G, B, A,
// rounded as cairo's own encoder rounds (a clear pixel is all zero).
const unsigned char* unpremultiplied_row(const Rows& rows, int y, unsigned char* scratch)
{
    const unsigned char* from = rows.data + std::size_t(y) * rows.stride;
    for (int x = 0; x < rows.width; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, from + 4 * std::size_t(x), sizeof pixel); // 0xAARRGGBB in the machine's order
        const uint32_t alpha = pixel >> 24;
        const auto straight = [&](int shift) {
            return static_cast<unsigned char>((((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
        };
        unsigned char* to = scratch + 4 * std::size_t(x);
        if (alpha == 0) {
            std::memset(to, 0, 4);
            continue;
        }
        to[0] = straight(16);
        to[1] = straight(8);
        to[2] = straight(0);
        to[3] = static_cast<unsigned char>(alpha);
    }
    return scratch;
}

bool encode_with_cairo(cairo_surface_t* surface, std::string& out, std::string& why)
{
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &out);
    if (status != CAIRO_STATUS_SUCCESS) {
        why = cairo_status_to_string(status);
        return false;
    }
    return true;
}

// encode_png with the reason alone in why.
bool encode_surface(cairo_surface_t* surface, std::string& out, std::string& why, PngCompression compression)
{
    if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
        why = cairo_status_to_string(status);
        return false;
    }
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return encode_with_cairo(surface, out, why);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return encode_with_cairo(surface, out, why);
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0) {
        why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    Rows rows{cairo_image_surface_get_data(surface),
              std::size_t(cairo_image_surface_get_stride(surface)),
              width,
              height,
              RowLayout::cairo_rgb24,
              nullptr};
    if (format == CAIRO_FORMAT_ARGB32) {
        rows.layout = RowLayout::rgba;
        rows.row = unpremultiplied_row;
    }
    return encode_rows(rows, choice(compression), out, why);
}

} // namespace

bool encode_png(cairo_surface_t* surface, std::string& out, std::string& error, PngCompression compression)
{
    std::string why;
    if (encode_surface(surface, out, why, compression)) return true;
    error = "cannot encode a PNG: " + why;
    return false;
}

bool write_png_bytes(const std::string& png, const std::string& path, std::string& error)
{
    OutputFile file;
    if (!file.open(path, error)) return false;
    if (!file.write(png.data(), png.size())) return file.fail("the write failed", error);
    return file.commit(error);
}

bool write_png(cairo_surface_t* surface, const std::string& path, std::string& error, PngCompression compression)
{
    std::string png;
    std::string why;
    if (!encode_surface(surface, png, why, compression)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return write_png_bytes(png, path, error);
}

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
    const Rows rows{reinterpret_cast<const unsigned char*>(rgba.data()),
                    std::size_t(width) * 4,
                    width,
                    height,
                    RowLayout::rgba_opaque,
                    nullptr};
    std::string why;
    if (encode_rows(rows, quick_compression, out, why)) return true;
    error = "cannot encode a PNG: " + why;
    return false;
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
