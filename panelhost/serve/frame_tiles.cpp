// frame_tiles.cpp - which tiles of a window changed, and the tiles as bytes.
#include "panelhost/serve/frame_tiles.h"

#include <algorithm>
#include <cstring>

#include "panelhost/draw/deflate_segment.h"

namespace panelhost {

namespace {

// Keeps a window's picture in step with drawn frames and turns changed tiles into bytes to send.
// update_tiles compares the candidate tiles, which mark_rectangle can pick, with the held picture,
// overwrites what differs and returns the marks. TileHistory stores such marks by frame number and
// merges a run of them for a viewer that is behind, and tile_body writes the marked tiles out.
// Marks are one byte per tile in row order, and their count must fit the picture's size. Tile
// counts round up: 33 pixels need (33 + 31) / 32 = 2 tiles.
int tiles_across(int side) { return (side + tile_side - 1) / tile_side; }

// True where the buffer holds exactly four bytes per pixel. Offsets below are computed from width
// and height alone, so this must hold before pixels are copied.
bool filled(const WindowPicture& p)
{
    return p.width > 0 && p.height > 0 && p.rgba.size() == std::size_t(p.width) * std::size_t(p.height) * 4;
}

// The low byte goes first: 300 is 0x012C and is written as 2C 01. Only 16 bits survive, which is
// why tile_body turns away larger pictures.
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
    // The picture's rows are longer than the rectangle's, so each is copied on its own. At a width
    // of 100, x 32 in row 2 starts at byte 2 * 400 + 128 = 928.
    const std::size_t row = std::size_t(p.width) * 4;
    for (int r = y; r < y + h; ++r) out.append(p.rgba, std::size_t(r) * row + std::size_t(x) * 4, std::size_t(w) * 4);
}

} // namespace

// The count is also the size that a mark set for this picture must have: 100 x 40 pixels make 4 x
// 2 = 8 marks.
TileMarks all_tiles(const WindowPicture& p)
{
    return TileMarks(std::size_t(tiles_across(p.width)) * std::size_t(tiles_across(p.height)), 1);
}

void mark_rectangle(const WindowPicture& p, TileMarks& marks, int left, int top, int right, int bottom)
{
    const int columns = tiles_across(p.width);
    // Held to the window before the division below, so that no tile index can fall outside the
    // marks.
    left              = std::max(left, 0);
    top               = std::max(top, 0);
    right             = std::min(right, p.width);
    bottom            = std::min(bottom, p.height);
    if (left >= right || top >= bottom || marks.size() != std::size_t(columns) * std::size_t(tiles_across(p.height)))
        return;
    // right and bottom are exclusive, so the last tile is that of the pixel before them: 30 to 64
    // touches columns 0 and 1, as 63 / 32 = 1.
    for (int ty = top / tile_side; ty <= (bottom - 1) / tile_side; ++ty)
        for (int tx = left / tile_side; tx <= (right - 1) / tile_side; ++tx)
            marks[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] = 1;
}

TileMarks update_tiles(WindowPicture& p, const unsigned char* xrgb, int stride, const TileMarks& candidates,
                       const unsigned char* before)
{
    const int columns = tiles_across(p.width);
    const int rows    = tiles_across(p.height);
    // Returned with no mark set where the picture or the candidates do not fit.
    TileMarks changed(candidates.size(), 0);
    if (!filled(p) || candidates.size() != std::size_t(columns) * std::size_t(rows)) return changed;
    const std::size_t row_bytes = std::size_t(p.width) * 4;
    // Room for a full tile, 4096 bytes. A narrower tile at the right edge is packed with w * 4
    // bytes per row.
    unsigned char     tile[tile_side * tile_side * 4];
    for (int ty = 0; ty < rows; ++ty) {
        const int y0 = ty * tile_side, h = std::min(tile_side, p.height - y0);
        for (int tx = 0; tx < columns; ++tx) {
            const std::size_t at = std::size_t(ty) * std::size_t(columns) + std::size_t(tx);
            if (candidates[at] == 0) continue;
            const int         x0 = tx * tile_side, w = std::min(tile_side, p.width - x0);
            const std::size_t tile_row = std::size_t(w) * 4;
            // Raw words are compared up to the first row that differs. An equal tile is skipped
            // without a look at the picture, so `before` must be the very frame the picture holds,
            // with the same stride.
            if (before != nullptr) {
                bool same = true;
                for (int y = y0; y < y0 + h && same; ++y) {
                    const std::size_t at = std::size_t(y) * std::size_t(stride) + std::size_t(x0) * 4;
                    same                 = std::memcmp(before + at, xrgb + at, tile_row) == 0;
                }
                if (same) continue;
            }
            // The tile converted, then compared with what the picture holds.
            unsigned char* to = tile;
            for (int y = y0; y < y0 + h; ++y) {
                const unsigned char* row = xrgb + std::size_t(y) * std::size_t(stride) + std::size_t(x0) * 4;
                for (int x = 0; x < w; ++x) {
                    // Read as a whole word and split by shifts, so the byte order of the machine
                    // does not matter: 0x00102030 becomes 10 20 30 FF.
                    uint32_t pixel = 0;
                    std::memcpy(&pixel, row + 4 * std::size_t(x), sizeof pixel);
                    *to++ = static_cast<unsigned char>(pixel >> 16);
                    *to++ = static_cast<unsigned char>(pixel >> 8);
                    *to++ = static_cast<unsigned char>(pixel);
                    *to++ = 0xFF;
                }
            }
            unsigned char* kept = reinterpret_cast<unsigned char*>(p.rgba.data()) + std::size_t(x0) * 4;
            for (int r = 0; r < h; ++r) {
                unsigned char*       kept_row  = kept + std::size_t(y0 + r) * row_bytes;
                const unsigned char* drawn_row = tile + std::size_t(r) * tile_row;
                // One differing row is enough to mark the tile. A tile that differs from `before`
                // only in the words' unused top byte stays unmarked, since that byte is not
                // converted.
                if (std::memcmp(kept_row, drawn_row, tile_row) == 0) continue;
                std::memcpy(kept_row, drawn_row, tile_row);
                changed[at] = 1;
            }
        }
    }
    return changed;
}

void copy_tiles(const WindowPicture& from, WindowPicture& to, const TileMarks& marks)
{
    const int columns = tiles_across(from.width);
    // Equal sizes let one offset serve both pictures.
    if (!filled(from) || !filled(to) || to.width != from.width || to.height != from.height ||
        marks.size() != std::size_t(columns) * std::size_t(tiles_across(from.height)))
        return;
    const std::size_t row = std::size_t(from.width) * 4;
    for (std::size_t at = 0; at < marks.size(); ++at) {
        if (marks[at] == 0) continue;
        // The mark's index split back into column and row: with 4 columns, mark 6 is column 2, row
        // 1, so x0 is 64 and y0 is 32.
        const int x0 = int(at % std::size_t(columns)) * tile_side, y0 = int(at / std::size_t(columns)) * tile_side;
        const std::size_t w = std::size_t(std::min(tile_side, from.width - x0)) * 4;
        for (int y = y0; y < std::min(y0 + tile_side, from.height); ++y) {
            const std::size_t offset = std::size_t(y) * row + std::size_t(x0) * 4;
            std::memcpy(to.rgba.data() + offset, from.rgba.data() + offset, w);
        }
    }
}

std::string tile_body(const WindowPicture& p, const TileMarks& marks, int& tiles)
{
    std::string out;
    tiles = 0;
    if (!filled(p) || p.width > max_tiled_side || p.height > max_tiled_side) return out;
    const int columns = tiles_across(p.width);
    const int rows    = tiles_across(p.height);
    if (marks.size() != std::size_t(columns) * std::size_t(rows)) return out;
    // A single rectangle saves the 8-byte header of each further tile; `tiles` is then 1, whatever
    // the number of marks.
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

bool deflate_body(const std::string& body, std::string& packed)
{
    return zlib_compress(reinterpret_cast<const unsigned char*>(body.data()), body.size(), 1, packed);
}

// The oldest frames drop out beyond kept_, and since() then answers a viewer that far behind with
// every tile.
void TileHistory::add(long long number, TileMarks changed)
{
    frames_.push_back(Changed{number, std::move(changed)});
    while (frames_.size() > kept_) frames_.pop_front();
}

TileMarks TileHistory::since(long long have, long long now, const WindowPicture& picture) const
{
    TileMarks marks = all_tiles(picture);
    if (have < 0 || have > now) return marks;
    std::fill(marks.begin(), marks.end(), 0);
    // Every frame from have + 1 to now must be known, else every tile.
    long long next = have + 1;
    for (const Changed& c : frames_) {
        if (c.number < next) continue;
        if (c.number > now) break;
        // A gap in the numbers, or a frame with another tile count, cannot be merged with the
        // rest.
        if (c.number != next || c.tiles.size() != marks.size()) return all_tiles(picture);
        for (std::size_t i = 0; i < marks.size(); ++i) marks[i] |= c.tiles[i];
        ++next;
    }
    // next counts the frames merged: from 5 to 8 it takes 6, 7 and 8 and ends at 9. If it ends
    // lower, frames at the end are not held. With have equal to now it starts at now + 1, and no
    // tile is marked.
    return next == now + 1 ? marks : all_tiles(picture);
}

} // namespace panelhost
