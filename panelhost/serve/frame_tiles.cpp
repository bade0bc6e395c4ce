// frame_tiles.cpp - which tiles of a window changed, and the tiles as bytes.
#include "panelhost/serve/frame_tiles.h"

#include <algorithm>
#include <cstring>

namespace panelhost {

namespace {

int tiles_across(int side) { return (side + tile_side - 1) / tile_side; }

bool filled(const WindowPicture& p)
{
    return p.width > 0 && p.height > 0 && p.rgba.size() == std::size_t(p.width) * std::size_t(p.height) * 4;
}

void put16(std::string& out, int v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Appends the rectangle's header and its rows.
void put_rectangle(std::string& out, const WindowPicture& p, int x, int y, int w, int h)
{
    put16(out, x);
    put16(out, y);
    put16(out, w);
    put16(out, h);
    const std::size_t row = std::size_t(p.width) * 4;
    for (int r = y; r < y + h; ++r) out.append(p.rgba, std::size_t(r) * row + std::size_t(x) * 4, std::size_t(w) * 4);
}

} // namespace

TileMarks all_tiles(const WindowPicture& p)
{
    return TileMarks(std::size_t(tiles_across(p.width)) * std::size_t(tiles_across(p.height)), 1);
}

TileMarks changed_tiles(const WindowPicture& before, const WindowPicture& now)
{
    if (!filled(now)) return {};
    if (!filled(before) || before.width != now.width || before.height != now.height) return all_tiles(now);
    const int columns = tiles_across(now.width);
    const int rows = tiles_across(now.height);
    TileMarks marks(std::size_t(columns) * std::size_t(rows), 0);
    const std::size_t row_bytes = std::size_t(now.width) * 4;
    for (int ty = 0; ty < rows; ++ty) {
        const int y_end = std::min(now.height, (ty + 1) * tile_side);
        for (int tx = 0; tx < columns; ++tx) {
            const std::size_t x_byte = std::size_t(tx) * tile_side * 4;
            const std::size_t width_bytes = std::size_t(std::min(now.width - tx * tile_side, tile_side)) * 4;
            for (int y = ty * tile_side; y < y_end; ++y) {
                const std::size_t at = std::size_t(y) * row_bytes + x_byte;
                if (std::memcmp(before.rgba.data() + at, now.rgba.data() + at, width_bytes) != 0) {
                    marks[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] = 1;
                    break;
                }
            }
        }
    }
    return marks;
}

std::string tile_body(const WindowPicture& p, const TileMarks& marks, int& tiles)
{
    std::string out;
    tiles = 0;
    if (!filled(p) || p.width > max_tiled_side || p.height > max_tiled_side) return out;
    const int columns = tiles_across(p.width);
    const int rows = tiles_across(p.height);
    if (marks.size() != std::size_t(columns) * std::size_t(rows)) return out;
    if (std::all_of(marks.begin(), marks.end(), [](uint8_t m) { return m != 0; })) {
        put_rectangle(out, p, 0, 0, p.width, p.height);
        tiles = 1;
        return out;
    }
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            if (marks[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] == 0) continue;
            const int x = tx * tile_side, y = ty * tile_side;
            put_rectangle(out, p, x, y, std::min(tile_side, p.width - x), std::min(tile_side, p.height - y));
            ++tiles;
        }
    }
    return out;
}

} // namespace panelhost
