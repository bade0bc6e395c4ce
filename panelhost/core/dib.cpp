// dib.cpp - reads the Windows bitmaps that modules carry.
#include "panelhost/core/dib.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace panelhost {

namespace {

constexpr std::size_t file_header_size = 14;
constexpr uint32_t    info_header_min  = 40;
constexpr int64_t     max_side         = 16384;
// Two sides at their limit would make 268,435,456 pixels, four times this cap, so the area needs
// its own test. At 4 bytes a pixel, a decoded picture takes at most 256 MiB.
constexpr int64_t     max_pixels       = int64_t(64) * 1024 * 1024;

// Atomic, so that decodes on different threads still draw different numbers. It is raised before
// use: the first picture gets 1, and 0 stays free for pictures made otherwise.
std::atomic<uint64_t> decoded_pictures{0}; // the serial of the latest picture decoded

// Both readers put little-endian values together byte by byte, so p may have any alignment. The
// caller must have checked that the bytes are there.
uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// C99 formats (%zu). The Windows build's C library has them too (mingw-w64's
// own printf), but its compiler checks formats as Microsoft's unless told.
#if defined(__MINGW32__)
#define DIB_MESSAGE_FORMAT gnu_printf
#else
#define DIB_MESSAGE_FORMAT printf
#endif
// Returns false whatever happens, so a caller can refuse with a single return statement. Messages
// are cut at 159 characters. The attribute's 2 and 3 are the positions of the format and of its
// first argument.
[[gnu::format(DIB_MESSAGE_FORMAT, 2, 3)]] bool fail(std::string& error, const char* format, ...)
{
    char    text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    error = text;
    return false;
}

} // namespace

bool read_dib_header(const uint8_t* data, std::size_t size, DibHeader& out, std::string& error)
{
    out = DibHeader{};
    // Null data counts as empty, so the size tests below refuse it before anything is read through
    // the pointer.
    if (data == nullptr) size = 0;
    out.file_form = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (out.file_form) {
        if (size < file_header_size) return fail(error, "truncated file header: %zu bytes, 14 needed", size);
        out.pixel_offset = read32(data + 10);
        out.info_start   = file_header_size;
    }
    // Four bytes are enough to read the header's own size; the whole header is tested against the
    // data once that size is known.
    if (size < out.info_start + 4) return fail(error, "truncated info header");
    out.info_size = read32(data + out.info_start);
    if (out.info_size < info_header_min)
        return fail(error, "info header of %u bytes, at least 40 expected", out.info_size);
    // Added in 64 bits, because a claimed size near 4 GiB could wrap a 32-bit sum and pass. After
    // this test at least 40 bytes are present, which covers the fields read below, the last of
    // them ending at byte 36.
    if (uint64_t(size) < uint64_t(out.info_start) + out.info_size) return fail(error, "truncated info header");

    const uint8_t* info = data + out.info_start;
    out.width           = int32_t(read32(info + 4));
    out.height          = int32_t(read32(info + 8));
    out.planes          = read16(info + 12);
    out.bits            = read16(info + 14);
    out.compression     = read32(info + 16);
    out.colours_used    = read32(info + 32);
    return true;
}

bool decode_dib(const uint8_t* data, std::size_t size, Image& out, std::string& error)
{
    // Emptied first and filled only at the very end, so a caller never gets a half-decoded picture
    // after a failure.
    out = Image{};
    DibHeader h;
    if (!read_dib_header(data, size, h, error)) return false;
    const unsigned bits = h.bits;
    if (h.planes != 1) return fail(error, "%u planes, 1 expected", h.planes);
    if (bits != 24 && bits != 8 && bits != 4) return fail(error, "%u bits per pixel; only 24, 8 and 4 are read", bits);
    if (h.compression != 0) return fail(error, "compression %u; only uncompressed bitmaps are read", h.compression);

    const int64_t width      = h.width;
    // Widened before the sign is turned: -2147483648 has no positive counterpart in 32 bits.
    const int64_t raw_height = h.height;
    const bool    top_down   = raw_height < 0;
    const int64_t height     = top_down ? -raw_height : raw_height;
    if (width <= 0 || height == 0)
        return fail(error, "size %lld x %lld; both sides must be positive", (long long)width, (long long)raw_height);
    if (width > max_side || height > max_side || width * height > max_pixels)
        return fail(error, "size %lld x %lld beyond the limit of 16384 a side and 64 Mpixel", (long long)width,
                    (long long)height);

    // The palette: biClrUsed entries of blue, green, red, unused; 0 means
    // the full 2^bits. A 24-bit bitmap may carry one too, unused here.
    const uint64_t palette_limit = bits == 24 ? 0 : (uint64_t(1) << bits);
    uint64_t       palette_count = h.colours_used;
    if (bits != 24) {
        if (palette_count == 0) palette_count = palette_limit;
        if (palette_count > palette_limit)
            return fail(error, "palette of %u entries, at most %u for %u bits", h.colours_used, unsigned(palette_limit),
                        bits);
    }

    // The file form names where the pixels start; the resource form has
    // them right after the palette.
    const uint64_t palette_start = uint64_t(h.info_start) + h.info_size;
    const uint64_t palette_end   = palette_start + 4 * palette_count;
    // A file header with a pixel offset of 0 is treated like the resource form, its pixels
    // following the palette.
    const bool     offset_given  = h.file_form && h.pixel_offset != 0;
    // A 24-bit bitmap with its own pixel offset needs nothing from the palette, so its claimed
    // length is not held against the data. In the other cases the palette is either read or used
    // to find the pixels.
    if ((bits != 24 || !offset_given) && palette_end > size)
        return fail(error, "truncated palette: %llu bytes needed, %zu present", (unsigned long long)palette_end, size);

    const uint64_t pixel_offset = offset_given ? h.pixel_offset : palette_end;
    const uint64_t headers_end  = bits == 24 ? palette_start : palette_end;
    if (pixel_offset < headers_end)
        return fail(error, "pixel data offset %llu lies inside the headers (%llu bytes)",
                    (unsigned long long)pixel_offset, (unsigned long long)headers_end);

    // Rounds the row's bits up to whole 32-bit words. Five pixels of 4 bits are 20 bits, (20 + 31)
    // / 32 = 1 word, 4 bytes; three pixels of 24 bits are 72 bits, 3 words, 12 bytes.
    const uint64_t row_bytes  = ((uint64_t(width) * bits + 31) / 32) * 4;
    // The last row must be present with its padding too. The side limits above keep the product
    // far below 64-bit overflow.
    const uint64_t pixels_end = pixel_offset + row_bytes * uint64_t(height);
    if (pixels_end > size)
        return fail(error, "truncated pixel data: %llu bytes needed, %zu present", (unsigned long long)pixels_end,
                    size);

    uint32_t palette[256] = {};
    // The test of bits must stay in the condition: for 24 bits palette_count is the header's
    // unchecked number and could run far past the 256 entries.
    for (uint64_t i = 0; bits != 24 && i < palette_count; ++i) {
        const uint8_t* p = data + palette_start + 4 * i;
        palette[i]       = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }

    Image image;
    image.width  = int(width);
    image.height = int(height);
    image.pixels.resize(std::size_t(width * height));
    for (int64_t y = 0; y < height; ++y) {
        // Bottom-up bitmaps store the lowest row first: with a height of 3, row 0 of the picture
        // is stored row 2.
        const int64_t  stored_row = top_down ? y : height - 1 - y;
        const uint8_t* row        = data + pixel_offset + row_bytes * uint64_t(stored_row);
        uint32_t*      dest       = image.pixels.data() + y * width;
        for (int64_t x = 0; x < width; ++x) {
            if (bits == 24) {
                const uint8_t* p = row + 3 * x;
                dest[x]          = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                continue;
            }
            // With 4 bits the left pixel of a pair is in the high half of the byte: x = 4 takes
            // the high half of byte 2, x = 5 its low half.
            const unsigned index = bits == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
            // A palette may be shorter than the index range, for instance 16 entries at 8 bits,
            // where index 16 is already refused.
            if (index >= palette_count)
                return fail(error, "pixel (%lld, %lld) uses palette entry %u of %u", (long long)x, (long long)y, index,
                            unsigned(palette_count));
            dest[x] = palette[index];
        }
    }
    // Taken only once all pixels are decoded, so a refused bitmap uses up no serial.
    image.serial = ++decoded_pictures;
    out          = std::move(image);
    error.clear();
    return true;
}

} // namespace panelhost
