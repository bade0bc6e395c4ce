// A window's frames as tiles: which tiles a drawn frame changes, the bytes
// of the tiles sent, and the tiles that a viewer with an earlier frame is
// sent, applied to that frame and compared with the frame asked for.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "panelhost/serve/frame_tiles.h"

namespace {

using panelhost::TileHistory;
using panelhost::TileMarks;
using panelhost::WindowPicture;

// A picture whose every pixel is (1, 2, 3, 255).
WindowPicture picture(int w, int h)
{
    WindowPicture p;
    p.width  = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba += std::string("\x01\x02\x03\xFF", 4);
    return p;
}

void set_red(WindowPicture& p, int x, int y, unsigned char r) { p.rgba[std::size_t((y * p.width + x) * 4)] = char(r); }

// The picture as a drawn frame holds it: 0x00RRGGBB words, row by row.
std::vector<uint32_t> drawn(const WindowPicture& p)
{
    std::vector<uint32_t> words;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const auto b = [&](std::size_t k) { return uint32_t(static_cast<unsigned char>(p.rgba[i + k])); };
        words.push_back(b(0) << 16 | b(1) << 8 | b(2));
    }
    return words;
}

// `kept` brought to `now` where `candidates` says; the tiles that changed.
TileMarks update(WindowPicture& kept, const WindowPicture& now, const TileMarks& candidates)
{
    const std::vector<uint32_t> words = drawn(now);
    return panelhost::update_tiles(kept, reinterpret_cast<const unsigned char*>(words.data()), now.width * 4,
                                   candidates);
}

// The same with the frame `kept` shows as drawn beside it.
TileMarks update_from(WindowPicture& kept, const WindowPicture& shown, const WindowPicture& now,
                      const TileMarks& candidates)
{
    const std::vector<uint32_t> words = drawn(now), before = drawn(shown);
    return panelhost::update_tiles(kept, reinterpret_cast<const unsigned char*>(words.data()), now.width * 4,
                                   candidates, reinterpret_cast<const unsigned char*>(before.data()));
}

// The tiles of an answer's body put on `p`, as the page puts them on its
// canvas; false where the body is not whole tiles within the picture.
bool put_tiles(WindowPicture& p, const std::string& body)
{
    const auto u16 = [&](std::size_t at) {
        return int(static_cast<unsigned char>(body[at])) | int(static_cast<unsigned char>(body[at + 1])) << 8;
    };
    for (std::size_t at = 0; at < body.size();) {
        if (at + 8 > body.size()) return false;
        const int x = u16(at), y = u16(at + 2), w = u16(at + 4), h = u16(at + 6);
        at += 8;
        if (x + w > p.width || y + h > p.height || at + std::size_t(w) * h * 4 > body.size()) return false;
        for (int r = 0; r < h; ++r) {
            p.rgba.replace(std::size_t((y + r) * p.width + x) * 4, std::size_t(w) * 4, body, at, std::size_t(w) * 4);
            at += std::size_t(w) * 4;
        }
    }
    return true;
}

TEST(frame_tiles, a_changed_pixel_marks_its_tile_alone)
{
    // 70 x 40: three columns (32, 32, 6 wide) and two rows (32, 8 high).
    const WindowPicture before = picture(70, 40);
    struct Case {
        int         x, y;
        TileMarks   marks;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {0,  0,  {1, 0, 0, 0, 0, 0}, "the top left pixel"},
        {31, 31, {1, 0, 0, 0, 0, 0}, "the first tile's last pixel"},
        {32, 0,  {0, 1, 0, 0, 0, 0}, "the second tile's first pixel"},
        {69, 0,  {0, 0, 1, 0, 0, 0}, "the narrow last column"},
        {64, 32, {0, 0, 0, 0, 0, 1}, "the low last row, last column"},
        {0,  39, {0, 0, 0, 1, 0, 0}, "the bottom left pixel"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPicture now = before;
        set_red(now, c.x, c.y, 9);
        WindowPicture kept = before;
        EXPECT_EQ(update(kept, now, TileMarks(6, 1)), c.marks);
        EXPECT_EQ(kept.rgba, now.rgba);
    }
    WindowPicture kept = before;
    EXPECT_EQ(update(kept, before, TileMarks(6, 1)), TileMarks(6, 0));
}

TEST(frame_tiles, only_the_candidate_tiles_are_read)
{
    const WindowPicture before = picture(70, 40);
    WindowPicture       now    = before;
    set_red(now, 0, 0, 9);  // tile 0, not a candidate
    set_red(now, 40, 0, 9); // tile 1
    WindowPicture kept = before;
    EXPECT_EQ(update(kept, now, {0, 1, 0, 0, 0, 1}), TileMarks({0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(kept.rgba[0], before.rgba[0]);
    EXPECT_EQ(kept.rgba[40 * 4], char(9));
    // Compared with the frame drawn before, a tile that did not change there
    // is neither converted nor compared with the picture.
    WindowPicture stale = before;
    set_red(stale, 40, 0, 7);
    WindowPicture moved = before;
    set_red(moved, 70 - 1, 0, 9); // tile 2
    EXPECT_EQ(update_from(stale, before, moved, TileMarks(6, 1)), TileMarks({0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(stale.rgba[40 * 4], char(7));
    EXPECT_EQ(stale.rgba[69 * 4], char(9));
    // Marks of another grid, or no pixels, change nothing.
    EXPECT_EQ(update(kept, now, TileMarks(5, 1)), TileMarks(5, 0));
    EXPECT_EQ(kept.rgba[0], before.rgba[0]);
}

TEST(frame_tiles, a_rectangle_marks_the_tiles_it_touches_within_the_window)
{
    const WindowPicture p = picture(70, 40);
    struct Case {
        int         left, top, right, bottom;
        TileMarks   marks;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {0,   0,  32, 32, {1, 0, 0, 0, 0, 0}, "the first tile exactly"},
        {31, 31,  33, 33, {1, 1, 0, 1, 1, 0}, "across the corner of four tiles"},
        {60, 30, 200, 90, {0, 1, 1, 0, 1, 1}, "beyond the window, held to it"},
        {-9, -9,   1,  1, {1, 0, 0, 0, 0, 0}, "before the window's top left"},
        {10, 10,  10, 20, {0, 0, 0, 0, 0, 0}, "no width"},
        {70, 40,  80, 50, {0, 0, 0, 0, 0, 0}, "wholly outside"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMarks marks(6, 0);
        panelhost::mark_rectangle(p, marks, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(marks, c.marks);
    }
}

TEST(frame_tiles, the_body_holds_each_marked_tile_with_its_place_and_rows)
{
    WindowPicture p = picture(70, 40);
    set_red(p, 64, 32, 9); // the first pixel of the last tile
    int               tiles = 0;
    const std::string body  = panelhost::tile_body(p, {0, 0, 0, 0, 0, 1}, tiles);
    EXPECT_EQ(tiles, 1);
    // x 64, y 32, 6 x 8, then 8 rows of 6 pixels.
    ASSERT_EQ(body.size(), 8u + 6u * 8u * 4u);
    EXPECT_EQ(body.substr(0, 8), std::string("\x40\x00\x20\x00\x06\x00\x08\x00", 8));
    EXPECT_EQ(body.substr(8, 8), std::string("\x09\x02\x03\xFF\x01\x02\x03\xFF", 8));

    const std::string two = panelhost::tile_body(p, {1, 0, 0, 0, 1, 0}, tiles);
    EXPECT_EQ(tiles, 2);
    ASSERT_EQ(two.size(), 2 * 8u + 32u * 32u * 4u + 32u * 8u * 4u);
    const std::size_t second = 8u + 32u * 32u * 4u;
    EXPECT_EQ(two.substr(second, 8), std::string("\x20\x00\x20\x00\x20\x00\x08\x00", 8));
}

TEST(frame_tiles, every_tile_marked_is_sent_as_the_whole_window)
{
    const WindowPicture p     = picture(70, 40);
    int                 tiles = 0;
    const std::string   body  = panelhost::tile_body(p, TileMarks(6, 1), tiles);
    EXPECT_EQ(tiles, 1);
    ASSERT_EQ(body.size(), 8u + 70u * 40u * 4u);
    EXPECT_EQ(body.substr(0, 8), std::string("\x00\x00\x00\x00\x46\x00\x28\x00", 8));
    EXPECT_EQ(body.substr(8), p.rgba);
    EXPECT_EQ(panelhost::tile_body(p, TileMarks(5, 1), tiles), ""); // marks of another grid
    EXPECT_EQ(tiles, 0);
}

// Frames 0 to 11 of a 70 x 40 window, five kept: frame k changes one pixel
// of tile k % 6 alone, so a tile list that leaves out any frame's changes
// leaves a tile as it was. The tiles sent to a viewer of each frame, put on
// the frame it has, must give the latest frame; a viewer of no frame, of
// one older than those kept or of one ahead is sent every tile.
TEST(frame_tiles, the_tiles_since_a_frame_bring_that_frame_to_the_latest)
{
    constexpr int              frames = 12;
    constexpr std::size_t      kept   = 5;
    TileHistory                history(kept);
    std::vector<WindowPicture> shown;
    WindowPicture              latest = picture(70, 40);
    latest.rgba.assign(latest.rgba.size(), '\0'); // before the first frame: nothing
    for (int k = 0; k < frames; ++k) {
        WindowPicture now  = k == 0 ? picture(70, 40) : shown.back();
        const int     tile = k % 6;
        if (k > 0) set_red(now, (tile % 3) * 32 + 5, (tile / 3) * 32 + 3, static_cast<unsigned char>(100 + k));
        history.add(k, update(latest, now, TileMarks(6, 1)));
        shown.push_back(latest);
    }
    ASSERT_EQ(latest.rgba, shown.back().rgba);
    const long long     now     = frames - 1;
    const WindowPicture garbage = [] {
        WindowPicture g = picture(70, 40);
        g.rgba.assign(g.rgba.size(), '\x77');
        return g;
    }();
    for (long long have = -1; have <= now + 1; ++have) {
        SCOPED_TRACE("have " + std::to_string(have));
        const bool      known  = have >= 0 && have <= now;
        WindowPicture   viewer = known ? shown[std::size_t(have)] : garbage;
        const TileMarks marks  = history.since(have, now, latest);
        int             tiles  = 0;
        ASSERT_TRUE(put_tiles(viewer, panelhost::tile_body(latest, marks, tiles)));
        EXPECT_EQ(viewer.rgba, latest.rgba);
        if (have == now) {
            EXPECT_EQ(tiles, 0);
        }
        const bool whole = !known || have < now - static_cast<long long>(kept);
        if (whole) {
            EXPECT_EQ(marks, TileMarks(6, 1));
        } else {
            EXPECT_NE(marks, TileMarks(6, 1)) << "only the tiles that changed";
        }
    }
}

TEST(frame_tiles, a_frame_missing_between_sends_every_tile)
{
    TileHistory         history(10);
    const WindowPicture p = picture(70, 40);
    history.add(0, TileMarks(6, 1));
    history.add(1, {1, 0, 0, 0, 0, 0});
    history.add(3, {0, 1, 0, 0, 0, 0}); // frame 2 never added
    EXPECT_EQ(history.since(0, 1, p), TileMarks({1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(history.since(1, 3, p), TileMarks(6, 1));
    EXPECT_EQ(history.since(2, 3, p), TileMarks({0, 1, 0, 0, 0, 0}));
    history.add(4, TileMarks(5, 0)); // another grid
    EXPECT_EQ(history.since(3, 4, p), TileMarks(6, 1));
}

// 70 x 40 is three tiles across (32, 32 and 6 pixels) and two down (32 and 8).
TEST(frame_tiles, copied_tiles_are_the_marked_ones_whole_edge_tiles_included)
{
    WindowPicture from = picture(70, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x) set_red(from, x, y, static_cast<unsigned char>(10 + (x + y) % 200));
    const TileMarks marks = {0, 0, 1, 0, 1, 1};
    WindowPicture   to    = picture(70, 40);
    panelhost::copy_tiles(from, to, marks);
    const WindowPicture untouched = picture(70, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 70; ++x) {
            const std::size_t at     = std::size_t((y * 70 + x) * 4);
            const bool        marked = marks[std::size_t(y / 32 * 3 + x / 32)] != 0;
            ASSERT_EQ(to.rgba.substr(at, 4), (marked ? from : untouched).rgba.substr(at, 4)) << x << ", " << y;
        }
    }
    WindowPicture other = picture(40, 70); // another size: nothing is copied
    panelhost::copy_tiles(from, other, TileMarks(6, 1));
    EXPECT_EQ(other.rgba, picture(40, 70).rgba);
}

TEST(frame_tiles, a_packed_body_unpacks_to_the_body)
{
    WindowPicture p = picture(70, 40);
    set_red(p, 3, 3, 200);
    int               tiles = 0;
    const std::string body  = panelhost::tile_body(p, TileMarks(6, 1), tiles);
    std::string       packed;
    ASSERT_TRUE(panelhost::deflate_body(body, packed));
    EXPECT_LT(packed.size(), body.size() / 4);
    uLongf      size = uLongf(body.size());
    std::string unpacked(body.size(), '\0');
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
              Z_OK);
    EXPECT_EQ(unpacked.substr(0, size), body);
}

} // namespace
