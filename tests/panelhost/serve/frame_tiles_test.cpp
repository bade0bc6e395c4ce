// A window's frames as tiles: which tiles a change marks, and the bytes of
// the tiles sent.
#include <gtest/gtest.h>

#include <string>

#include "panelhost/serve/frame_tiles.h"

namespace {

using panelhost::TileMarks;
using panelhost::WindowPicture;

// A picture whose every pixel is (1, 2, 3, 255).
WindowPicture picture(int w, int h)
{
    WindowPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba += std::string("\x01\x02\x03\xFF", 4);
    return p;
}

void set_red(WindowPicture& p, int x, int y, unsigned char r) { p.rgba[std::size_t((y * p.width + x) * 4)] = char(r); }

TEST(frame_tiles, a_changed_pixel_marks_its_tile_alone)
{
    // 70 x 40: three columns (32, 32, 6 wide) and two rows (32, 8 high).
    const WindowPicture before = picture(70, 40);
    struct Case {
        int x, y;
        TileMarks marks;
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
        EXPECT_EQ(panelhost::changed_tiles(before, now), c.marks);
    }
    EXPECT_EQ(panelhost::changed_tiles(before, before), TileMarks(6, 0));
}

TEST(frame_tiles, every_tile_where_there_is_nothing_to_compare)
{
    const WindowPicture now = picture(70, 40);
    EXPECT_EQ(panelhost::changed_tiles(WindowPicture{}, now), TileMarks(6, 1));
    EXPECT_EQ(panelhost::changed_tiles(picture(64, 40), now), TileMarks(6, 1));
    EXPECT_EQ(panelhost::changed_tiles(now, WindowPicture{}), TileMarks{});
}

TEST(frame_tiles, the_body_holds_each_marked_tile_with_its_place_and_rows)
{
    WindowPicture p = picture(70, 40);
    set_red(p, 64, 32, 9); // the first pixel of the last tile
    int tiles = 0;
    const std::string body = panelhost::tile_body(p, {0, 0, 0, 0, 0, 1}, tiles);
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
    const WindowPicture p = picture(70, 40);
    int tiles = 0;
    const std::string body = panelhost::tile_body(p, TileMarks(6, 1), tiles);
    EXPECT_EQ(tiles, 1);
    ASSERT_EQ(body.size(), 8u + 70u * 40u * 4u);
    EXPECT_EQ(body.substr(0, 8), std::string("\x00\x00\x00\x00\x46\x00\x28\x00", 8));
    EXPECT_EQ(body.substr(8), p.rgba);
    EXPECT_EQ(panelhost::tile_body(p, TileMarks(5, 1), tiles), ""); // marks of another grid
    EXPECT_EQ(tiles, 0);
}

} // namespace
