// The clock's pictures around its readout: the digital readout sits in the
// face just below the pivot, under the hands, so the second hand's tail
// must stay clear of it, and the window's rim clear of the numerals 8 and 4
// beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "heli/flight/clock_geometry.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/draw.h"

namespace {

namespace clk = heli::panel_clock;

const artwork::Bitmap& clock_bitmap(int32_t id)
{
    for (const artwork::Bitmap& b : artwork::all_bitmaps())
        if (std::string(b.module) == "heli" && b.id == uint32_t(id)) return b;
    static const artwork::Bitmap none{};
    ADD_FAILURE() << "no bitmap " << id;
    return none;
}

double lum(uint32_t rgb) { return 0.299 * (rgb >> 16 & 0xFF) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF); }

// However the second hand turns, the part behind its pivot reaches no
// further than the readout's top edge: at 0:00 it points straight down.
TEST(clock_pictures, second_hand_tail_stays_above_the_readout)
{
    const artwork::Bitmap& hand = clock_bitmap(clk::second_bitmap);
    ASSERT_EQ(hand.width, clk::second_size.w);
    const std::vector<uint32_t> pixels      = artwork::draw_pixels(hand);
    const double                room        = clk::readout_position.y - clk::pivot.y;
    int                         tail_pixels = 0;
    for (int y = 0; y < hand.height; ++y)
        for (int x = 0; x < clk::second_offset.x; ++x) {
            if (pixels[std::size_t(y * hand.width + x)] == 0) continue; // transparent
            ++tail_pixels;
            EXPECT_LE(std::hypot(clk::second_offset.x - x, std::fabs(y + 0.5 - clk::second_offset.y) - 0.5), room)
                << "pixel " << x << ", " << y;
        }
    EXPECT_GT(tail_pixels, 0); // a counterweight there is
}

// Along every row of the numerals beside the window, a pixel of the face
// parts the numeral's strokes from the window and its rim.
TEST(clock_pictures, readout_rim_keeps_clear_of_the_numerals_beside_it)
{
    const artwork::Bitmap&      dial = clock_bitmap(clk::dial_bitmap);
    artwork::LetteringLog       log;
    const std::vector<uint32_t> pixels = artwork::draw_pixels(dial);
    const int                   top = clk::readout_position.y, bottom = clk::readout_position.y + clk::readout_box.h;
    int                         checked = 0;
    for (const artwork::DrawnText& t : log.texts()) {
        if (t.text != "8" && t.text != "4") continue;
        // From the window's edge outwards to the numeral's middle.
        const bool left_of = t.text == "8";
        const int  from    = left_of ? clk::readout_position.x - 1 : clk::readout_position.x + clk::readout_box.w;
        const int  step = left_of ? -1 : 1, to = int(t.x + t.w / 2);
        for (int y = std::max(top, int(t.y)); y < std::min(bottom, int(std::ceil(t.y + t.h))); ++y) {
            bool face = false, stroke = false;
            for (int x = from; x != to && !stroke; x += step) {
                const double l = lum(pixels[std::size_t(y * dial.width + x)]);
                stroke         = l > 120;
                face           = face || l < 30;
            }
            if (!stroke) continue; // the numeral does not reach this row
            EXPECT_TRUE(face) << "the " << t.text << " meets the rim in row " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
