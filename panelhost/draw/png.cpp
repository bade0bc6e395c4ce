// png.cpp - drawings as PNG bytes, written here chunk by chunk with rows
// deflated by libdeflate (deflate_segment.h), and as PNG files written
// through an OutputFile, so that a file lands only in its place, whole, and
// a failure gives the system's reason.
#include "panelhost/draw/png.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "panelhost/draw/output_file.h"

namespace panelhost {

namespace {

// clang-format off
constexpr int quick_level = 1;                    // libdeflate's fastest
constexpr int small_level = 9;                    // faster than zlib's level 9, and smaller
constexpr std::size_t idat_chunk_data = 1 << 20;  // bytes of deflate stream an IDAT chunk holds at most
// clang-format on
constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

int band_rows(PngCompression compression, int height)
{
    return compression == PngCompression::small ? height : std::min(png_band_rows, height);
}

} // namespace

uint64_t png_size_bound(int width, int height, int channels)
{
    constexpr uint64_t signature_and_header = 8 + 25; // the signature, IHDR
    // clang-format off
    constexpr uint64_t ancillary = 64;                 // room for a bKGD (18 bytes), with some to spare
    constexpr uint64_t end_chunk = 12;                 // IEND
    constexpr uint64_t chunk_overhead = 12;            // length, type and CRC of each IDAT
    constexpr uint64_t zlib_wrapper = 2 + 5 + 4;       // header, the empty last block, Adler-32
    // clang-format on
    const uint64_t row    = 1 + uint64_t(width) * uint64_t(channels);
    const uint64_t band   = uint64_t(std::max(1, std::min(png_band_rows, height)));
    uint64_t       stream = zlib_wrapper;
    for (uint64_t y = 0; y < uint64_t(std::max(height, 0)); y += band)
        stream += deflate_segment_bound(std::size_t(std::min(band, uint64_t(height) - y) * row));
    const uint64_t chunks = stream / idat_chunk_data + 1;
    return signature_and_header + ancillary + stream + chunks * chunk_overhead + end_chunk;
}

namespace {

// How the rows handed to the encoder hold their pixels.
enum class RowLayout {
    // clang-format off
    cairo_rgb24,   // 32-bit 0x00RRGGBB in the machine's order: written as RGB
    rgba_opaque,   // bytes R, G, B, A, the alpha left out: written as RGB
    cairo_argb32,  // 32-bit premultiplied 0xAARRGGBB: written as RGBA, unpremultiplied
    // clang-format on
};

struct Rows {
    const unsigned char* data;
    std::size_t          stride;
    int                  width, height;
    RowLayout            layout;

    int                  channels() const { return layout == RowLayout::cairo_argb32 ? 4 : 3; }
    std::size_t          png_row_size() const { return 1 + std::size_t(width) * std::size_t(channels()); }
    const unsigned char* row(int y) const { return data + std::size_t(y) * stride; }
};

// A premultiplied ARGB32 pixel as unpremultiplied R, G, B, A, rounded as
// cairo's own encoder rounds (a clear pixel is all zero).
void unpremultiply(uint32_t pixel, unsigned char* to)
{
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0) {
        std::memset(to, 0, 4);
        return;
    }
    const auto straight = [&](int shift) {
        return static_cast<unsigned char>((((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
    };
    to[0] = straight(16);
    to[1] = straight(8);
    to[2] = straight(0);
    to[3] = static_cast<unsigned char>(alpha);
}

// Row y as a PNG row without a filter: the filter byte 0, then the pixels.
void png_row(const Rows& rows, int y, unsigned char* to)
{
    const unsigned char* from = rows.row(y);
    *to++                     = 0;
    for (int x = 0; x < rows.width; ++x, from += 4) {
        if (rows.layout == RowLayout::rgba_opaque) {
            std::memcpy(to, from, 3);
            to += 3;
            continue;
        }
        uint32_t pixel = 0;
        std::memcpy(&pixel, from, sizeof pixel);
        if (rows.layout == RowLayout::cairo_argb32) {
            unpremultiply(pixel, to);
            to += 4;
            continue;
        }
        *to++ = static_cast<unsigned char>(pixel >> 16);
        *to++ = static_cast<unsigned char>(pixel >> 8);
        *to++ = static_cast<unsigned char>(pixel);
    }
}

// Whether rows first to first + count hold the same pixels in both pictures.
bool same_rows(const Rows& a, const Rows& b, int first, int count)
{
    const std::size_t bytes = std::size_t(a.width) * 4;
    for (int y = first; y < first + count; ++y)
        if (std::memcmp(a.row(y), b.row(y), bytes) != 0) return false;
    return true;
}

void append_chunk(const char type[4], const char* data, std::size_t size, std::string& out)
{
    for (const int shift : {24, 16, 8, 0}) out.push_back(char(uint8_t(size >> shift)));
    const std::size_t at = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uint32_t crc = libdeflate_crc32(0, out.data() + at, size + 4);
    for (const int shift : {24, 16, 8, 0}) out.push_back(char(uint8_t(crc >> shift)));
}

// The rows as an 8-bit PNG appended to out, band by band; a band whose rows
// the previous picture's bands hold with the same pixels takes their bytes.
std::shared_ptr<const PngBands> encode_rows(const Rows& rows, const Rows* previous_rows,
                                            const std::function<std::shared_ptr<const PngBands>()>& previous_bands,
                                            PngCompression compression, std::string& out)
{
    auto made            = std::make_shared<PngBands>();
    made->width          = rows.width;
    made->height         = rows.height;
    made->channels       = rows.channels();
    made->rows_per_band  = band_rows(compression, rows.height);
    const int band_count = (rows.height + made->rows_per_band - 1) / made->rows_per_band;
    made->bands.resize(std::size_t(band_count));
    const auto band_height = [&](int b) {
        return std::min(made->rows_per_band, rows.height - b * made->rows_per_band);
    };

    // The bands that changed are deflated first; only then is the previous
    // picture's encoding waited for, for the bytes of the others.
    const auto deflate_band = [&](int b) {
        thread_local std::vector<unsigned char> raw;
        const int                               first = b * made->rows_per_band;
        raw.resize(std::size_t(band_height(b)) * rows.png_row_size());
        for (int y = 0; y < band_height(b); ++y)
            png_row(rows, first + y, raw.data() + std::size_t(y) * rows.png_row_size());
        auto band = std::make_shared<DeflateSegment>();
        deflate_segment(raw.data(), raw.size(), compression == PngCompression::small ? small_level : quick_level,
                        *band);
        made->bands[std::size_t(b)] = std::move(band);
    };
    std::vector<bool> same(std::size_t(band_count), false);
    bool              any_same = false;
    for (int b = 0; b < band_count; ++b) {
        if (previous_rows != nullptr && same_rows(rows, *previous_rows, b * made->rows_per_band, band_height(b)))
            same[std::size_t(b)] = any_same = true;
        else deflate_band(b);
    }
    if (any_same) {
        const std::shared_ptr<const PngBands> before = previous_bands ? previous_bands() : nullptr;
        const bool usable = before != nullptr && before->width == made->width && before->height == made->height &&
                            before->channels == made->channels && before->rows_per_band == made->rows_per_band;
        for (int b = 0; b < band_count; ++b) {
            if (!same[std::size_t(b)]) continue;
            if (usable) made->bands[std::size_t(b)] = before->bands[std::size_t(b)];
            else deflate_band(b);
        }
    }

    out.append(reinterpret_cast<const char*>(png_signature), sizeof png_signature);
    unsigned char header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i]     = uint8_t(uint32_t(rows.width) >> (24 - 8 * i));
        header[4 + i] = uint8_t(uint32_t(rows.height) >> (24 - 8 * i));
    }
    header[8]  = 8;                            // bits a sample
    header[9]  = rows.channels() == 4 ? 6 : 2; // RGBA, RGB
    header[10] = header[11] = header[12] = 0;  // deflate, no filter choice, no interlace
    append_chunk("IHDR", reinterpret_cast<const char*>(header), sizeof header, out);
    std::vector<const DeflateSegment*> segments;
    segments.reserve(made->bands.size());
    for (const auto& band : made->bands) segments.push_back(band.get());
    thread_local std::string stream;
    stream.clear();
    append_zlib_stream(segments, compression == PngCompression::small, stream);
    for (std::size_t at = 0; at < stream.size(); at += idat_chunk_data)
        append_chunk("IDAT", stream.data() + at, std::min(idat_chunk_data, stream.size() - at), out);
    append_chunk("IEND", nullptr, 0, out);
    return made;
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

// The rows of an RGB24 or ARGB32 image surface; false where it is not one.
bool surface_rows(cairo_surface_t* surface, Rows& rows)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    cairo_surface_flush(surface);
    rows = Rows{cairo_image_surface_get_data(surface), std::size_t(cairo_image_surface_get_stride(surface)),
                cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                format == CAIRO_FORMAT_ARGB32 ? RowLayout::cairo_argb32 : RowLayout::cairo_rgb24};
    return true;
}

// encode_png_after with the reason alone in why.
bool encode_surface(cairo_surface_t* surface, const PreviousPicture& previous, PngCompression compression,
                    std::string& out, std::shared_ptr<const PngBands>& bands, std::string& why)
{
    bands.reset();
    if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
        why = cairo_status_to_string(status);
        return false;
    }
    Rows rows{};
    if (!surface_rows(surface, rows)) return encode_with_cairo(surface, out, why);
    if (rows.width <= 0 || rows.height <= 0) {
        why = "a picture of " + std::to_string(rows.width) + " x " + std::to_string(rows.height) + " pixels";
        return false;
    }
    Rows       before{};
    const bool comparable = compression == PngCompression::quick && surface_rows(previous.picture, before) &&
                            before.width == rows.width && before.height == rows.height && before.layout == rows.layout;
    bands = encode_rows(rows, comparable ? &before : nullptr, previous.bands, compression, out);
    if (compression == PngCompression::small) bands.reset();
    return true;
}

} // namespace

bool encode_png_after(cairo_surface_t* surface, const PreviousPicture& previous, PngCompression compression,
                      std::string& out, std::shared_ptr<const PngBands>& bands, std::string& error)
{
    std::string why;
    if (encode_surface(surface, previous, compression, out, bands, why)) return true;
    error = "cannot encode a PNG: " + why;
    return false;
}

bool encode_png(cairo_surface_t* surface, std::string& out, std::string& error, PngCompression compression)
{
    std::shared_ptr<const PngBands> bands;
    return encode_png_after(surface, PreviousPicture{}, compression, out, bands, error);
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
    std::string                     png;
    std::string                     why;
    std::shared_ptr<const PngBands> bands;
    if (!encode_surface(surface, PreviousPicture{}, compression, png, bands, why)) {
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
    const int            width  = cairo_image_surface_get_width(surface);
    const int            height = cairo_image_surface_get_height(surface);
    const int            stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data   = cairo_image_surface_get_data(surface);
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
    const Rows rows{reinterpret_cast<const unsigned char*>(rgba.data()), std::size_t(width) * 4, width, height,
                    RowLayout::rgba_opaque};
    encode_rows(rows, nullptr, nullptr, PngCompression::quick, out);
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
    options.panel_lights  = panel_lights;
    const Surface surface = draw_gauge_surface(gauge, options, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

} // namespace panelhost
