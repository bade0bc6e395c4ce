// frame_tiles.h - a window's frames cut into tiles, so that a viewer that
// has an earlier frame is sent only the tiles that changed since.
//
// A window is cut into tile_side x tile_side tiles from its top left (the
// last column and row as wide and high as the window leaves). Each frame
// marks the tiles whose pixels differ from the frame before; a viewer that
// has frame H and asks for frame L gets the tiles that any frame from H + 1
// to L marked, with their pixels as frame L has them (TileHistory).
//
// The answer's body is the tiles one after another: x, y, width and height,
// each 16 bits little-endian, then the tile's RGBA rows. Where every tile
// is sent it is one tile, the whole window.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "panelhost/serve/window_picture.h"

namespace panelhost {

constexpr int tile_side      = 32;
constexpr int max_tiled_side = 65535; // a tile's place and size are 16-bit

// One byte per tile, row by row: 1 where the tile changed.
using TileMarks = std::vector<uint8_t>;

// Every tile of the window marked.
TileMarks all_tiles(const WindowPicture& picture);

// Marks the tiles that the pixel rectangle [left, right) x [top, bottom)
// touches, held to the window.
void mark_rectangle(const WindowPicture& picture, TileMarks& marks, int left, int top, int right, int bottom);

// Brings the `candidates` tiles of `picture` to the pixels of a drawn
// frame, rows of 0x00RRGGBB words in the machine's order `stride` bytes
// apart (a cairo RGB24 surface of the picture's size); the tiles that
// changed, of the candidates. Where `before` holds the frame that the
// picture shows in the same form, a tile is compared there and converted
// only where it changed; without it every candidate is converted and
// compared with the picture. The other tiles are neither read nor compared.
TileMarks update_tiles(WindowPicture& picture, const unsigned char* xrgb, int stride, const TileMarks& candidates,
                       const unsigned char* before = nullptr);

// Copies the marked tiles of `from` into `to`, a picture of the same size
// (nothing where the sizes differ).
void copy_tiles(const WindowPicture& from, WindowPicture& to, const TileMarks& marks);

// The marked tiles as an answer's body; `tiles` is how many it holds.
std::string tile_body(const WindowPicture& picture, const TileMarks& marks, int& tiles);

// A body packed as HTTP's deflate encoding (a zlib stream) at libdeflate's
// fastest level; false where it cannot be packed.
bool deflate_body(const std::string& body, std::string& packed);

// The tiles that each of a window's latest frames changed, what a viewer
// that has one of them is sent.
class TileHistory {
public:
    explicit TileHistory(std::size_t kept) : kept_(kept) {}

    // Frame `number` changed the tiles `changed` of the frame before; the
    // frames are added in order, one after another.
    void add(long long number, TileMarks changed);

    // The tiles that bring a viewer that has frame `have` to frame `now`,
    // whose picture is `picture`: none where it has `now`; every tile where
    // it has no frame (-1), one ahead of `now`, or one older than the
    // frames kept (or a frame between is not kept).
    TileMarks since(long long have, long long now, const WindowPicture& picture) const;

private:
    struct Changed {
        long long number = -1;
        TileMarks tiles;
    };
    std::size_t         kept_;
    std::deque<Changed> frames_;
};

} // namespace panelhost
