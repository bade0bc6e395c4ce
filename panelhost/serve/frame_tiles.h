// frame_tiles.h - a window's frames cut into tiles, so that a viewer that
// has an earlier frame is sent only the tiles that changed since.
//
// A window is cut into tile_side x tile_side tiles from its top left (the
// last column and row as wide and high as the window leaves). Each frame
// marks the tiles whose pixels differ from the frame before; a viewer that
// has frame H and asks for frame L gets the tiles that any frame from H + 1
// to L marked, with their pixels as frame L has them.
//
// The answer's body is the tiles one after another: x, y, width and height,
// each 16 bits little-endian, then the tile's RGBA rows. Where every tile
// is sent it is one tile, the whole window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/serve/window_picture.h"

namespace panelhost {

constexpr int tile_side = 32;
constexpr int max_tiled_side = 65535; // a tile's place and size are 16-bit

// One byte per tile, row by row: 1 where the tile changed.
using TileMarks = std::vector<uint8_t>;

// The tiles of `now` that differ from `before`; every tile where `before`
// has another size or no pixels.
TileMarks changed_tiles(const WindowPicture& before, const WindowPicture& now);

// Every tile of the window marked.
TileMarks all_tiles(const WindowPicture& picture);

// The marked tiles as an answer's body; `tiles` is how many it holds.
std::string tile_body(const WindowPicture& picture, const TileMarks& marks, int& tiles);

} // namespace panelhost
