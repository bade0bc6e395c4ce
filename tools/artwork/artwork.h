// artwork.h - the generator of every bitmap that the modules carry.
//
// Each module's pictures are a table of Bitmap rows (module folder, resource
// id, size, colour depth, draw function), registered with ARTWORK_TABLE in a
// source file of this folder. `artwork write RESOURCES` draws them all into
// RESOURCES/<module>/<id>.bmp, `artwork check RESOURCES` tells whether the
// committed files are what the generator draws, and `artwork png DIR` writes
// them as PNG files for a look.
//
// Panels' background bitmaps are files of a panel folder, not resources of
// a module: a table of PanelBitmap rows (folder within the source tree, file
// name, size, depth, draw function), registered with PANEL_ARTWORK_TABLE.
// `artwork panels write SOURCE` draws them into SOURCE/<folder>/<file>, and
// `artwork panels check SOURCE` tells whether the committed files are what
// the generator draws; for a background, pure black is where the outside
// view shows through the panel.
//
// A draw function paints on a transparent ARGB surface of the bitmap's size.
// Where the result stays less than half covered the pixel becomes pure black,
// the transparent colour of the host; a covered pixel keeps its colour, and a
// covered pixel that is exactly black becomes RGB(2, 2, 2) so that it shows.
// 8- and 4-bit bitmaps are reduced to 256 or 16 colours with pure black kept
// as palette entry 0.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace artwork {

using DrawFunction = void (*)(cairo_t* cr, int width, int height);

struct Bitmap {
    // clang-format off
    const char*  module;   // folder under resources/, e.g. "kvx"
    uint32_t     id;       // resource id, the file name in decimal
    int          width;
    int          height;
    int          bits;     // 24, 8 or 4
    // clang-format on
    DrawFunction draw;
};

// A row for a bitmap that a module's geometry header describes (anything
// with an id, a width and a height): picture `picture` of it, at id + picture.
template <typename Shape>
constexpr Bitmap bitmap_row(const char* module, const Shape& shape, int bits, DrawFunction draw, int picture = 0)
{
    return Bitmap{module, uint32_t(shape.id + picture), shape.width, shape.height, bits, draw};
}

// A row for a bitmap whose geometry header gives its id and its size apart
// (a size being anything with a w and an h).
template <typename Size>
constexpr Bitmap sized_row(const char* module, int32_t id, const Size& size, int bits, DrawFunction draw)
{
    return Bitmap{module, uint32_t(id), int(size.w), int(size.h), bits, draw};
}

// A background bitmap of a panel folder.
struct PanelBitmap {
    // clang-format off
    const char*  folder;   // within the source tree, e.g. "panels/demo"
    const char*  file;     // e.g. "demo_panel.bmp"
    int          width;
    int          height;
    int          bits;     // 24, 8 or 4
    // clang-format on
    DrawFunction draw;

    // As a bitmap row, for drawing and encoding.
    Bitmap bitmap() const { return Bitmap{folder, 0, width, height, bits, draw}; }
};

// Adds the rows to the generator's table; use through ARTWORK_TABLE.
struct Registrar {
    Registrar(std::initializer_list<Bitmap> rows);
};

// Adds the rows to the panels' table; use through PANEL_ARTWORK_TABLE.
struct PanelRegistrar {
    PanelRegistrar(std::initializer_list<PanelBitmap> rows);
};

#define ARTWORK_CONCAT2(a, b) a##b
#define ARTWORK_CONCAT(a, b)  ARTWORK_CONCAT2(a, b)
#define ARTWORK_TABLE         static const ::artwork::Registrar ARTWORK_CONCAT(artwork_table_, __LINE__)
#define PANEL_ARTWORK_TABLE   static const ::artwork::PanelRegistrar ARTWORK_CONCAT(panel_artwork_table_, __LINE__)

const std::vector<Bitmap>&      all_bitmaps();
const std::vector<PanelBitmap>& all_panel_bitmaps(); // by folder, then file

// Pixels after drawing: 0x00RRGGBB, row by row from the top.
std::vector<uint32_t> draw_pixels(const Bitmap& bitmap);

// The bitmap as a DIB file: 14-byte file header, 40-byte info header, the
// full palette for 8 and 4 bits, rows bottom-up padded to four bytes.
std::vector<uint8_t> encode_dib(const Bitmap& bitmap, const std::vector<uint32_t>& pixels);

// Reduces pixels to at most `colours` entries (median cut), pure black kept
// as entry 0 and no other pixel mapped to it. Returns the palette; `indices`
// receives one entry per pixel.
std::vector<uint32_t> reduce_palette(const std::vector<uint32_t>& pixels, int colours, std::vector<uint8_t>& indices);

} // namespace artwork
