// qlm_attdir's 23 bitmaps and its version strings as the built module file
// carries them, read through the host's module reader: every face, texture,
// mask and pointer at its size and depth (the 167 x 42 picture that no
// element shows included), stored bottom-up, the 8-bit ones with their
// full palette.
#include <gtest/gtest.h>

#include "tests/support/module_resources.h"

namespace {

using test_support::BitmapRow;

constexpr uint32_t british_english = 2057; // the language of every resource of the module

// clang-format off
const std::vector<BitmapRow> bitmaps = {
    // id     width  height  bits
    {0x1000,  297,   299,    24},   // face
    {0x1003,  256,   256,    24},   // bank pointer texture
    {0x1004,  199,   209,     8},   // bank pointer mask
    {0x2000,  211,   190,    24},   // bank scale
    {0x2003,  256,   256,    24},   // attitude sphere texture
    {0x2004,  199,   209,     8},   // attitude sphere mask
    {0x2009,   15,    13,     8},   // glideslope pointer
    {0x200C,   27,   119,    24},   // glideslope flag
    {0x2012,  159,    21,    24},   // gyro computer flag
    {0x3000,   17,    17,    24},   // DH lamp
    {0x3006,   24,    19,     8},   // lateral pointer
    {0x3009,   19,    19,     8},   // inclinometer ball
    {0x300A,  167,    42,     8},   // shown by no element
    {0x300F,   27,   119,    24},   // radio altimeter flag
    {0x3012,   22,    22,     8},   // tape marker
    {0x3015,   25,  1100,     8},   // height tape
    {0x3016,   22,   112,     8},   // height tape mask
    {0x3021,   18,   101,     8},   // glideslope scale
    {0x3024,  256,   256,    24},   // command bars texture
    {0x3025,  199,   209,     8},   // command bars mask
    {0x3030,  141,    38,     8},   // lateral scale
    {0x3033,  122,    21,     8},   // lateral shutter
    {0x3035,  140,    52,    24},   // inclinometer glass
};
// clang-format on

TEST(attdir_resources, bitmaps_are_the_23_faces_textures_masks_and_pointers)
{
    panelhost::Host host;
    test_support::expect_bitmaps(test_support::read_module_resources(host, "qlm_attdir"), bitmaps, british_english);
}

TEST(attdir_resources, bitmaps_are_stored_bottom_up_the_8_bit_ones_with_a_256_entry_palette)
{
    panelhost::Host                     host;
    const test_support::ModuleResources module = test_support::read_module_resources(host, "qlm_attdir");
    ASSERT_TRUE(module.loaded) << module.error;
    int eight_bit = 0;
    ASSERT_EQ(module.bitmaps.size(), bitmaps.size());
    for (const test_support::BitmapResource& b : module.bitmaps) {
        ASSERT_TRUE(b.readable) << "bitmap " << b.id;
        EXPECT_GT(b.dib.height, 0) << "bitmap " << b.id << ": rows from the top";
        if (b.dib.bits != 8) continue;
        ++eight_bit;
        // No count in the header stands for the whole 2^8.
        EXPECT_TRUE(b.dib.colours_used == 0 || b.dib.colours_used == 256)
            << "bitmap " << b.id << ": " << b.dib.colours_used << " palette entries";
    }
    EXPECT_EQ(eight_bit, 13);
}

TEST(attdir_resources, version_strings_name_version_1_0_0_of_a_gauge)
{
    panelhost::Host host;
    test_support::expect_version(
        test_support::read_module_resources(host, "qlm_attdir"),
        {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge"}, british_english);
}

} // namespace
