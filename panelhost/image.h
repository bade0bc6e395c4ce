// image.h - a decoded bitmap as the host keeps it, and the DIB decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

// Pixels row by row from the top, each 0xFFRRGGBB (opaque; transparency is
// decided when drawing: pure black is the transparent colour).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes a Windows DIB as a module carries it: an optional 14-byte file
// header ("BM"), a 40-byte info header, uncompressed, bottom-up or top-down,
// 24, 8 or 4 bits per pixel (8 and 4 with a palette). Anything else, or a
// file too short for what its header claims, fails with a message.
bool decode_dib(const uint8_t* data, std::size_t size, Image& out, std::string& error);

} // namespace panelhost
