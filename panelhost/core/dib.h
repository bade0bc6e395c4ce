// dib.h - the Windows bitmaps that modules carry: their header, and the
// decoded picture as the host keeps it.
//
// A module's bitmap is a DIB: either a whole .bmp file (14-byte "BM" file
// header first) or the bare resource form that starts with the info header.
// Read: a BITMAPINFOHEADER of 40 bytes or a later, larger one (its extra
// fields are skipped), one plane, no compression, 24 bits per pixel or 8 and
// 4 bits through a palette, rows bottom-up (positive height) or top-down
// (negative height), each row padded to four bytes.
//
// Every size is checked against the data before it is read, in 64-bit
// arithmetic, so no input reads outside the buffer; sizes beyond 16384
// pixels a side or 64 Mpixel in all are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

// Pixels row by row from the top, each 0xFFRRGGBB (opaque; transparency is
// decided when drawing: pure black is the transparent colour).
struct Image {
    int                   width  = 0;
    int                   height = 0;
    std::vector<uint32_t> pixels;
    // A number of its own for each picture that decode_dib made, never given
    // again while the program runs (0 for a picture made otherwise), so that
    // what is kept of a picture after its module has gone is never taken
    // for another one's that comes to stand at its address.
    uint64_t serial = 0;

    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The fields of a DIB's headers that say what its pixels are.
struct DibHeader {
    // clang-format off
    bool file_form = false;      // a 14-byte file header comes first
    uint32_t pixel_offset = 0;   // the file header's offset of the pixels; 0 in the resource form
    std::size_t info_start = 0;  // where the info header starts
    uint32_t info_size = 0;
    int32_t width = 0;
    int32_t height = 0;          // negative: rows from the top
    unsigned planes = 0;
    unsigned bits = 0;           // per pixel
    uint32_t compression = 0;
    uint32_t colours_used = 0;   // palette entries; 0 for the full 2^bits
    // clang-format on
};

// Reads the file header, if any, and the info header; refuses data too short
// for them or an info header of fewer than 40 bytes, with a message.
bool read_dib_header(const uint8_t* data, std::size_t size, DibHeader& out, std::string& error);

// Decodes a whole DIB as described above. Anything else, or data too short
// for what its headers claim, fails with a message.
bool decode_dib(const uint8_t* data, std::size_t size, Image& out, std::string& error);

} // namespace panelhost
