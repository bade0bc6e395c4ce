// The painter's colour arithmetic and its kept surfaces: the night look's
// tint in whole hundredths gives the bytes that the panel always showed,
// and a bitmap converted once draws as one converted for each drawing, the
// same picture decoded anew included, and painters on several threads that
// share the kept surfaces make each one once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "panelhost/core/dib.h"
#include "panelhost/draw/render.h"
#include "tests/panelhost/draw/canvas.h"
#include "tools/artwork/artwork.h"

namespace {

using panelhost::DrawItem;
using panelhost::Image;
using panelhost::KeptSurfaces;
using panelhost::shaded_channel;
using render_test::Bitmaps;
using render_test::Canvas;

// ---- the tint rule -----------------------------------------------------------------

// The hundredths that the night look uses: plain, the lamps' green and blue,
// the dimmed parts.
constexpr uint32_t looks_in_use[] = {100, 76, 46, 30};

// Every channel value in every shade comes out as the panel drew it when it
// rounded the product of the brightness fraction to the nearest whole.
TEST(shade, whole_hundredths_give_the_bytes_of_the_rounded_fraction_for_every_channel)
{
    for (const uint32_t hundredths : looks_in_use) {
        const double fraction = hundredths / 100.0;
        for (uint32_t c = 0; c < 256; ++c)
            EXPECT_EQ(shaded_channel(c, hundredths), uint32_t(std::lround(double(c) * fraction)))
                << c << " at " << hundredths << " hundredths";
    }
}

TEST(shade, halves_round_up_and_the_ends_stay_in_range)
{
    struct Case {
        uint32_t channel, hundredths, shaded;
    };
    // clang-format off
    const Case cases[] = {
        {  0, 30,   0},
        {255, 100, 255},
        {255, 76, 194}, // 193.8
        {255, 46, 117}, // 117.3
        {255, 30,  77}, // 76.5: half, up
        {  5, 30,   2}, // 1.5: half, up
        { 25, 46,  12}, // 11.5: half, up
        {  1, 46,   0}, // 0.46
        {  2, 30,   1}, // 0.6
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(shaded_channel(c.channel, c.hundredths), c.shaded) << c.channel << " at " << c.hundredths;
    EXPECT_EQ(panelhost::shaded_rgb(0xFF8001, panelhost::Shade{100, 76, 46}), 0xFF6100u);
}

// ---- kept surfaces -----------------------------------------------------------------

ELEMENT_HEADER image_header(int32_t id, uint32_t flags)
{
    ELEMENT_HEADER h{};
    h.element_type = ELEMENT_TYPE_STATIC_IMAGE;
    h.resource_id  = id;
    h.image_flags  = flags;
    return h;
}

DrawItem item_of(const ELEMENT_HEADER& h)
{
    DrawItem d;
    d.element = &h;
    d.flags   = h.image_flags;
    return d;
}

void draw(Canvas& canvas, const std::vector<DrawItem>& items, const Bitmaps& bitmaps, bool lights, KeptSurfaces* kept)
{
    panelhost::RenderOptions options;
    options.panel_lights = lights;
    options.kept         = kept;
    panelhost::draw_gauge(canvas.cr(), items, bitmaps.lookup(), options);
}

// One bitmap drawn plain, lit and transparent: each look is one surface,
// made at the first drawing and drawn again from then on, and a drawing
// from kept surfaces shows what one converted afresh shows.
TEST(kept_surfaces, each_look_of_a_bitmap_is_made_once_and_draws_as_made_afresh)
{
    Bitmaps bitmaps;
    Image&  picture = bitmaps.add(1, 4, 1, 0x804020);
    render_test::set_pixel(picture, 3, 0, 0x000000); // transparent where the look asks for it
    const ELEMENT_HEADER        plain = image_header(1, 0);
    const ELEMENT_HEADER        lit   = image_header(1, IMAGE_LIT | IMAGE_TRANSPARENT);
    const std::vector<DrawItem> items = {item_of(plain), item_of(lit)};

    KeptSurfaces kept;
    for (const bool lights : {false, true}) {
        SCOPED_TRACE(lights ? "lights on" : "lights off");
        Canvas afresh(4, 1), first(4, 1), again(4, 1);
        draw(afresh, items, bitmaps, lights, nullptr);
        draw(first, items, bitmaps, lights, &kept);
        const std::size_t made = kept.size();
        draw(again, items, bitmaps, lights, &kept);
        EXPECT_EQ(kept.size(), made);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(first.rgb(x, 0), afresh.rgb(x, 0)) << x;
            EXPECT_EQ(again.rgb(x, 0), afresh.rgb(x, 0)) << x;
        }
    }
    // Plain and transparent by day; dimmed and lamp-tinted transparent at night.
    EXPECT_EQ(kept.size(), 4u);
}

// A module that goes and one that comes may leave a new bitmap where the old
// one stood: what was kept of the old one is not drawn for it.
TEST(kept_surfaces, a_bitmap_decoded_anew_in_the_same_place_is_converted_anew)
{
    const artwork::Bitmap      shape{"test", 1, 2, 2, 24, nullptr};
    const std::vector<uint8_t> red   = artwork::encode_dib(shape, std::vector<uint32_t>(4, 0xC00000));
    const std::vector<uint8_t> green = artwork::encode_dib(shape, std::vector<uint32_t>(4, 0x00C000));
    Bitmaps                    bitmaps;
    Image&                     picture = bitmaps.images[1];
    std::string                error;
    ASSERT_TRUE(panelhost::decode_dib(red.data(), red.size(), picture, error)) << error;
    const ELEMENT_HEADER h = image_header(1, 0);

    KeptSurfaces kept;
    Canvas       before(2, 2), after(2, 2);
    draw(before, {item_of(h)}, bitmaps, false, &kept);
    ASSERT_TRUE(panelhost::decode_dib(green.data(), green.size(), picture, error)) << error;
    draw(after, {item_of(h)}, bitmaps, false, &kept);
    EXPECT_EQ(before.rgb(1, 1), 0xC00000u);
    EXPECT_EQ(after.rgb(1, 1), 0x00C000u);
}

// Painters on several threads, started together, each drawing the same
// bitmaps in both looks with one store of kept surfaces: every surface is
// made once, and every drawing shows what one made alone shows.
TEST(kept_surfaces, painters_on_several_threads_make_each_surface_once_and_draw_as_one_alone)
{
    constexpr int painters = 8;
    Bitmaps       bitmaps;
    for (int32_t id = 1; id <= 6; ++id) {
        Image& picture = bitmaps.add(id, 4, 1, 0x102030u * uint32_t(id));
        render_test::set_pixel(picture, 1, 0, 0x000000);
    }
    std::vector<ELEMENT_HEADER> headers;
    for (int32_t id = 1; id <= 6; ++id) headers.push_back(image_header(id, id % 2 ? IMAGE_TRANSPARENT : IMAGE_LIT));
    std::vector<DrawItem> items;
    for (const ELEMENT_HEADER& h : headers) items.push_back(item_of(h));

    KeptSurfaces                         kept;
    std::vector<std::unique_ptr<Canvas>> drawn; // each painter's by day and by night
    for (int i = 0; i < painters * 2; ++i) drawn.push_back(std::make_unique<Canvas>(4, 1));
    std::atomic<int>         ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < painters; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < painters) std::this_thread::yield();
            draw(*drawn[2 * i], items, bitmaps, false, &kept);
            draw(*drawn[2 * i + 1], items, bitmaps, true, &kept);
        });
    }
    for (std::thread& t : threads) t.join();

    // Each bitmap plain by day; by night the three transparent ones dimmed
    // and the three lit ones lamp-tinted.
    EXPECT_EQ(kept.size(), 12u);
    for (const bool lights : {false, true}) {
        Canvas alone(4, 1);
        draw(alone, items, bitmaps, lights, nullptr);
        for (int i = 0; i < painters; ++i)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(drawn[2 * i + lights]->rgb(x, 0), alone.rgb(x, 0)) << "painter " << i << ", pixel " << x;
    }
}

TEST(kept_surfaces, a_surface_asked_for_by_several_threads_at_once_is_made_by_one)
{
    constexpr int                 threads_asking = 8;
    Bitmaps                       bitmaps;
    const Image&                  picture = bitmaps.add(1, 2, 2, 0x808080);
    KeptSurfaces                  kept;
    std::atomic<int>              made{0}, ready{0};
    std::vector<cairo_surface_t*> got(threads_asking, nullptr);
    std::vector<std::thread>      threads;
    for (int i = 0; i < threads_asking; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < threads_asking) std::this_thread::yield();
            got[i] = kept.surface(picture, panelhost::SurfaceKind{}, [&] {
                ++made;
                std::this_thread::sleep_for(std::chrono::milliseconds(5)); // long enough for the others to ask
                return panelhost::Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
            });
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(made.load(), 1);
    ASSERT_NE(got[0], nullptr);
    for (cairo_surface_t* s : got) EXPECT_EQ(s, got[0]);
    EXPECT_EQ(kept.size(), 1u);
}

} // namespace
