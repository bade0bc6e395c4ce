// The frames of the panels' flights pixel for pixel: a few frames of each
// flight, decoded, against checksums of their pixels kept from a run of the
// host that draws each gauge at the size of its box (the texts and static
// images at the dial's size and scaled onto it). However the drawing is
// made faster (bitmaps converted once, gauges and windows that did not
// change left as they were), every frame must show exactly what that host
// showed.
//
// The frames are picked to see the panels in both looks: the demo flight
// has the panel lights on from 28 to 36 s (frame 120 at 30 s), the
// helicopter's from 98 s on (frames 400 and 760).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using test_support::Picture;

// FNV-1a over the pixels' red, green and blue bytes, row by row from the top.
uint64_t pixel_checksum(const Picture& picture)
{
    constexpr uint64_t fnv_offset = 0xCBF29CE484222325ull;
    constexpr uint64_t fnv_prime  = 0x100000001B3ull;
    uint64_t           hash       = fnv_offset;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t rgb = picture.rgb(x, y);
            for (const int shift : {16, 8, 0}) {
                hash ^= (rgb >> shift) & 0xFF;
                hash *= fnv_prime;
            }
        }
    }
    return hash;
}

struct StoredFrame {
    const char* panel;
    const char* file;
    int         width, height;
    uint64_t    checksum;
};

// clang-format off
const StoredFrame stored_frames[] = {
    // panel  file                  width height  checksum
    {"demo", "window00_0000.png",   640,  380,  0xE8B089AE264AC651ull},
    {"demo", "window00_0060.png",   640,  380,  0xD4491C17B2C5E857ull},
    {"demo", "window00_0120.png",   640,  380,  0xC3A525843056E4EDull}, // panel lights on
    {"demo", "window00_0224.png",   640,  380,  0x2529F351C3639024ull},
    {"heli", "window00_0000.png",  1225,  630,  0x7AEB1B1CA119EEE9ull},
    {"heli", "window00_0200.png",  1225,  630,  0x5BB58C04E190BF66ull},
    {"heli", "window00_0400.png",  1225,  630,  0x5EBF8EEF82CF89E0ull}, // panel lights on
    {"heli", "window00_0760.png",  1225,  630,  0xADFA53A4B8243778ull},
};
// clang-format on

std::string hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(v));
    return text;
}

// Flies the panel's own flight at the default frame rate and compares its
// stored frames. The checksums were taken with one update pass a frame, so
// the flight runs at one pass a frame (--rate 4 at 4 frames a second).
void expect_stored_frames(const std::string& panel)
{
    const fs::path                 folder = fs::path(test_support::source_dir()) / "panels" / panel;
    const test_support::TempFolder out("frame_pixels");
    const test_support::Result     run = test_support::run_panelhost(
            {"render", (folder / "panel.cfg").string(), "--gauges", test_support::gauges_dir(), "--flight",
             (folder / "flight.txt").string(), "--out", out.path().string(), "--rate", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    int compared = 0;
    for (const StoredFrame& frame : stored_frames) {
        if (frame.panel != panel) continue;
        SCOPED_TRACE(panel + " " + frame.file);
        const Picture picture(out.path() / frame.file);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.width(), frame.width);
        EXPECT_EQ(picture.height(), frame.height);
        EXPECT_EQ(hex(pixel_checksum(picture)), hex(frame.checksum));
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}

TEST(frame_pixels, demo_flight_frames_show_what_they_always_showed) { expect_stored_frames("demo"); }

TEST(frame_pixels, helicopter_flight_frames_show_what_they_always_showed) { expect_stored_frames("heli"); }

} // namespace
