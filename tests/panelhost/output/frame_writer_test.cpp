// The pool that encodes a render's frames: with many workers every file
// holds its own frame, byte for byte what one worker writes; an unchanged
// frame repeats its window's previous bytes; frames of a window that
// change a band at a time, encoded after each other on many workers, hold
// their own pixels in the bytes each would have alone; the first failure in frame
// order is reported, the frames before it are written and none after it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "panelhost/output/frame_encoder_pool.h"
#include "tests/panelhost/output/frame_files.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using panelhost::FrameEncoderPool;
using panelhost::PngCompression;
using panelhost::Surface;
using Folder = test_support::TempFolder;
using frame_files::contents;
using frame_files::listing;

// Gives frames to a FrameEncoderPool from one thread, by write or write_unchanged with a window
// number and a path, then calls finish and reads the files back. The pictures depend on the frame
// number alone, so a frame whose surface was moved into the pool can be drawn again for
// comparison. A failure inside the pool may show up in a later write or not until finish, so the
// failure test checks both. Small pictures serve the content tests, and larger, costly ones the
// test of the pool's bound.
constexpr int frame_width  = 64;
constexpr int frame_height = 48;

// Frame n: filled with a colour of its own, and a bar n pixels wide.
uint32_t frame_colour(int n)
{
    // Packed as 0xRRGGBB; % binds before the subtraction, so green stays within 0 to 255. Frame 10
    // gives red 50, green 225, blue 90, which is 0x32E15A. As 5 is odd, red does not repeat within
    // 256 frames.
    return uint32_t(n * 5 % 256) << 16 | uint32_t(255 - n * 3 % 256) << 8 | uint32_t(n % 7 * 30);
}

// The top row holds n white pixels and then the frame's colour, which is what identifies a frame
// after decoding. That needs n below frame_width, or no coloured pixel is left in the row.
Surface frame_picture(int n)
{
    Surface        surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame_width, frame_height));
    cairo_t*       cr = cairo_create(surface.get());
    const uint32_t c  = frame_colour(n);
    cairo_set_source_rgb(cr, (c >> 16) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Whole-number edges keep the bar free of antialiasing, so pixel n - 1 is pure white and pixel
    // n pure colour.
    cairo_rectangle(cr, 0, 0, n, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    return surface;
}

std::string frame_path(const Folder& folder, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04d.png", n);
    return (folder.path() / name).string();
}

std::set<std::string> frame_names(int first, int end)
{
    std::set<std::string> names;
    // The temporary folder only serves to build a path, of which the file name is kept. The range
    // excludes end: 0 and 17 give frame_0000.png to frame_0016.png.
    for (int n = first; n < end; ++n) names.insert(fs::path(frame_path(Folder(), n)).filename().string());
    return names;
}

// The top row of a PNG file, 0xRRGGBB a pixel; empty where it does not read.
std::vector<uint32_t> top_row(const std::string& file)
{
    const frame_files::Pixels pixels = frame_files::decoded(contents(file));
    std::vector<uint32_t>     row;
    // The top byte is masked off, so the values compare directly with frame_colour.
    for (int x = 0; x < pixels.width; ++x) row.push_back(pixels.argb[x] & 0xFFFFFF);
    return row;
}

// Returns the files' bytes in frame order. They are read after finish, when the frames must be on
// disk, and while the folder object still exists.
std::vector<std::string> written_with(int workers, int frames)
{
    const Folder     folder;
    FrameEncoderPool writer(workers, PngCompression::quick);
    std::string      error;
    for (int n = 0; n < frames; ++n)
        EXPECT_TRUE(writer.write(0, frame_picture(n), frame_path(folder, n), error)) << error;
    EXPECT_TRUE(writer.finish(error)) << error;
    EXPECT_EQ(writer.frames_written(), frames);
    std::vector<std::string> files;
    for (int n = 0; n < frames; ++n) files.push_back(contents(frame_path(folder, n)));
    return files;
}

TEST(frame_writer, eight_workers_write_each_frame_into_its_own_file_as_one_worker_does)
{
    // Stays below frame_width (64), so that row[n] further down is a valid index even for the last
    // frame, 59.
    constexpr int                  frames = 60;
    const std::vector<std::string> one    = written_with(1, frames);
    const std::vector<std::string> eight  = written_with(8, frames);
    ASSERT_EQ(eight.size(), one.size());
    for (int n = 0; n < frames; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_TRUE(eight[n] == one[n]) << "the same bytes with any number of workers";
    }
    // And each is its own frame: its colour, and its bar.
    const Folder     folder;
    // Written again because written_with returns bytes alone and its folder is gone; here the
    // folder's listing is checked as well.
    FrameEncoderPool writer(8, PngCompression::quick);
    std::string      error;
    for (int n = 0; n < frames; ++n)
        ASSERT_TRUE(writer.write(0, frame_picture(n), frame_path(folder, n), error)) << error;
    ASSERT_TRUE(writer.finish(error)) << error;
    EXPECT_EQ(listing(folder.path()), frame_names(0, frames)) << "every frame, and no temporary file left";
    for (int n = 0; n < frames; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const std::vector<uint32_t> row = top_row(frame_path(folder, n));
        ASSERT_EQ(row.size(), std::size_t(frame_width));
        EXPECT_EQ(row[n], frame_colour(n)) << "its colour after its bar";
        // Frame 0 has no bar, and n - 1 would be out of range.
        if (n > 0) {
            EXPECT_EQ(row[n - 1], 0xFFFFFFu) << "its bar, " << n << " pixels";
        }
    }
}

// Frame n of a window that changes a band of rows at a time: frame n - 1
// with a block of colour n painted in a band of its own, every fifth frame
// the same as the one before.
std::vector<Surface> band_by_band_frames(int frames)
{
    std::vector<Surface> pictures;
    for (int n = 0; n < frames; ++n) {
        Surface  surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100));
        cairo_t* cr = cairo_create(surface.get());
        if (n == 0) {
            cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
        } else {
            // The previous picture is already in the vector, as it is pushed at the end of each
            // round. Changes therefore pile up: frame n shows the blocks of the frames before it
            // too, except where later ones cover them.
            cairo_set_source_surface(cr, pictures.back().get(), 0, 0);
        }
        cairo_paint(cr);
        // Frames 5, 10, 15 and so on stay plain copies; frame 0 is just the background.
        if (n % 5 != 0) {
            const uint32_t c = frame_colour(n);
            cairo_set_source_rgb(cr, (c >> 16) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
            // The block fits in the 200 x 100 picture: x is at most 179 + 20 and y at most 94 + 5.
            // Frames 1, 2 and 3 land at rows 37, 74 and 16, so neighbouring frames change bands
            // far apart.
            cairo_rectangle(cr, n * 3 % 180, n * 37 % 95, 20, 5);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        pictures.push_back(std::move(surface));
    }
    return pictures;
}

TEST(frame_writer, frames_that_change_a_band_at_a_time_hold_their_own_pixels_with_any_number_of_workers)
{
    constexpr int frames = 40;
    for (const int workers : {1, 3, 8}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        std::vector<Surface>     pictures = band_by_band_frames(frames);
        std::vector<std::string> alone(frames);
        std::string              error;
        // Must come before the pool is fed, since the writes below move the pictures away.
        for (int n = 0; n < frames; ++n) ASSERT_TRUE(panelhost::encode_png(pictures[n].get(), alone[n], error));
        const Folder folder;
        {
            FrameEncoderPool writer(workers, PngCompression::quick);
            for (int n = 0; n < frames; ++n)
                ASSERT_TRUE(writer.write(0, std::move(pictures[n]), frame_path(folder, n), error)) << error;
            ASSERT_TRUE(writer.finish(error)) << error;
        }
        // Drawn afresh, as the first set now belongs to the pool; the drawing is deterministic, so
        // the pixels are the same.
        const std::vector<Surface> expected = band_by_band_frames(frames);
        for (int n = 0; n < frames; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const std::string file = contents(frame_path(folder, n));
            EXPECT_TRUE(file == alone[n]) << "the bytes of the frame encoded on its own";
            const frame_files::Pixels pixels  = frame_files::decoded(file);
            cairo_surface_t*          picture = expected[n].get();
            // cairo requires a flush before the pixel memory is read directly.
            cairo_surface_flush(picture);
            const unsigned char* data   = cairo_image_surface_get_data(picture);
            const int            stride = cairo_image_surface_get_stride(picture);
            // Asserted so that the index y * 200 + x below stays in range.
            ASSERT_EQ(pixels.argb.size(), 200u * 100u);
            int wrong = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    uint32_t pixel = 0;
                    // Rows are stepped by the stride, which cairo chooses, and memcpy reads the
                    // 32-bit pixel without an aliasing problem.
                    std::memcpy(&pixel, data + y * stride + 4 * x, sizeof pixel);
                    // The top byte is unused in RGB24 and so left out. Mismatches are counted to
                    // give one result a frame, not up to 20000.
                    wrong += (pixels.argb[std::size_t(y) * 200 + x] & 0xFFFFFF) != (pixel & 0xFFFFFF);
                }
            EXPECT_EQ(wrong, 0) << "pixels unlike the frame's own";
        }
    }
}

TEST(frame_writer, frames_given_wait_for_room_so_the_pool_stays_bounded)
{
    // Each frame takes a worker far longer to encode than the caller to give,
    // so without a bound the frames would pile up.
    constexpr int    workers = 2;
    const Folder     folder;
    FrameEncoderPool writer(workers, PngCompression::small);
    std::string      error;
    std::size_t      most = 0;
    for (int n = 0; n < 24; ++n) {
        Surface picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 585, 320));
        cairo_surface_flush(picture.get());
        unsigned char* data = cairo_image_surface_get_data(picture.get());
        // An RGB24 row takes 585 * 4 bytes, already a multiple of 4, so the loop covers the buffer
        // exactly. The i >> 9 term shifts the pattern every 512 bytes, and n * 13 makes it differ
        // between frames.
        for (int i = 0; i < 585 * 320 * 4; ++i) data[i] = static_cast<unsigned char>(i * 7 + n * 13 + (i >> 9));
        // Tells cairo that the pixels were changed behind its back, the counterpart of the flush
        // above.
        cairo_surface_mark_dirty(picture.get());
        ASSERT_TRUE(writer.write(0, std::move(picture), frame_path(folder, n), error)) << error;
        // Sampled right after each write, when the frame just given may still be waiting or being
        // encoded.
        most = std::max(most, writer.frames_in_pool());
    }
    EXPECT_LE(most, std::size_t(workers * panelhost::frames_per_worker));
    EXPECT_TRUE(writer.finish(error)) << error;
    // finish must leave the pool empty, not merely stop taking frames.
    EXPECT_EQ(writer.frames_in_pool(), 0u);
}

TEST(frame_writer, an_unchanged_frame_repeats_the_bytes_of_its_windows_previous_frame)
{
    const Folder     folder;
    FrameEncoderPool writer(4, PngCompression::quick);
    std::string      error;
    // Two windows: 0 draws frames 0 and 3; 1 draws frame 1 and repeats it twice; 0 repeats frame 3 once.
    ASSERT_TRUE(writer.write(0, frame_picture(10), frame_path(folder, 0), error)) << error;
    ASSERT_TRUE(writer.write(1, frame_picture(20), frame_path(folder, 1), error)) << error;
    ASSERT_TRUE(writer.write_unchanged(1, frame_path(folder, 2), error)) << error;
    ASSERT_TRUE(writer.write(0, frame_picture(30), frame_path(folder, 3), error)) << error;
    // Window 0 has written frame 3 in the meantime, so this catches a pool that repeats the latest
    // frame of any window.
    ASSERT_TRUE(writer.write_unchanged(1, frame_path(folder, 4), error)) << error;
    ASSERT_TRUE(writer.write_unchanged(0, frame_path(folder, 5), error)) << error;
    ASSERT_TRUE(writer.finish(error)) << error;
    const std::string window0_first  = contents(frame_path(folder, 0));
    const std::string window1        = contents(frame_path(folder, 1));
    const std::string window0_second = contents(frame_path(folder, 3));
    // The sources must differ first, or the equalities below could not tell which one was
    // repeated.
    EXPECT_NE(window0_first, window1);
    EXPECT_NE(window0_first, window0_second);
    EXPECT_EQ(contents(frame_path(folder, 2)), window1);
    EXPECT_EQ(contents(frame_path(folder, 4)), window1);
    EXPECT_EQ(contents(frame_path(folder, 5)), window0_second);
    // Repeated frames count as written: three drawn and three repeated.
    EXPECT_EQ(writer.frames_written(), 6);
}

TEST(frame_writer, a_window_without_an_earlier_frame_has_nothing_to_repeat)
{
    const Folder     folder;
    FrameEncoderPool writer(2, PngCompression::quick);
    std::string      error;
    ASSERT_TRUE(writer.write(0, frame_picture(1), frame_path(folder, 0), error)) << error;
    // The refusal concerns this call alone. Unlike a failed encode or file write, it does not stop
    // the pool, so finish below still succeeds.
    EXPECT_FALSE(writer.write_unchanged(1, frame_path(folder, 1), error));
    EXPECT_EQ(error, "cannot write " + frame_path(folder, 1) + ": its window has no earlier frame to show again");
    EXPECT_TRUE(writer.finish(error)) << "the frames given are still written: " << error;
    EXPECT_EQ(listing(folder.path()), frame_names(0, 1));
}

TEST(frame_writer, the_first_failure_in_frame_order_stops_the_pool)
{
    constexpr int frames  = 40;
    constexpr int failing = 17;
    const struct {
        const char* name;
        bool        broken_picture; // else: a file in a folder that is not there
        const char* reason;
    } cases[] = {
        {"a picture that cannot be encoded", true,
         ": cannot encode a PNG: invalid value (typically too big) for the size of the input (surface, pattern, etc.)"},
        {"a file that cannot be written", false, ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder      folder;
        const std::string missing = (folder.path() / "not_there" / "frame.png").string();
        std::string       expected =
            c.broken_picture ? frame_path(folder, failing) + c.reason : "cannot write " + missing + c.reason;
        std::string error;
        {
            FrameEncoderPool writer(8, PngCompression::quick);
            bool             refused = false;
            for (int n = 0; n < frames && !refused; ++n) {
                // With a width of -1 cairo returns a surface in an error state, not a null
                // pointer, so the failure appears when the picture is encoded.
                Surface           picture = n == failing && c.broken_picture
                                                ? Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 1))
                                                : frame_picture(n);
                const std::string path    = n == failing && !c.broken_picture ? missing : frame_path(folder, n);
                // Frames are encoded on workers, so some frames after 17 may be accepted before
                // the failure is known. The loop may even end without a refusal, which is why
                // refused itself is not asserted.
                if (!writer.write(0, std::move(picture), path, error)) {
                    refused = true;
                    EXPECT_EQ(error, expected) << "a frame given after the failure is refused with it";
                    // The failing frame itself must be accepted; a refusal can come at frame 18 at
                    // the earliest.
                    EXPECT_GT(n, failing);
                }
            }
            // Cleared so that finish has to supply the message itself, and again below for the
            // write after it.
            error.clear();
            EXPECT_FALSE(writer.finish(error));
            EXPECT_EQ(error, expected);
            error.clear();
            EXPECT_FALSE(writer.write(0, frame_picture(0), frame_path(folder, frames), error));
            EXPECT_EQ(error, expected) << "and so is every later frame";
            // Frames 0 to 16 come before the failing one, so the count equals its number.
            EXPECT_EQ(writer.frames_written(), failing);
        }
        // Checked once the pool is destroyed, so a file it left behind or wrote late would show up
        // here.
        EXPECT_EQ(listing(folder.path()), frame_names(0, failing)) << "the frames before it, none after it";
    }
}

} // namespace
