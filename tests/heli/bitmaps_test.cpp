// QR410_Instruments' 94 bitmaps and its version strings as the built module
// file carries them, read through the host's module reader: every dial,
// needle, cover, card, mask and lamp of the 22 gauges at its size, 8 bits
// a pixel but the attitude horizon's 4, each behind a 40-byte info header.
#include <gtest/gtest.h>

#include "tests/support/module_resources.h"

namespace {

using test_support::BitmapRow;

constexpr uint32_t neutral_language = 0; // the language of every resource of the module

// clang-format off
const std::vector<BitmapRow> bitmaps = {
    // id    width  height  bits
    {  10,   338,   355,    8},   // Delta NG dial
    {  20,   135,    36,    8},   //          needle
    {  30,   338,   355,    8},   //          cover
    {  60,   300,   300,    8},   // Amperemeter dial
    {  70,    18,   162,    8},   //             needle
    {  80,   300,   300,    8},   //             cover
    { 110,   302,   302,    8},   // Airspeed dial
    { 120,    30,   180,    8},   //          needle
    { 130,   302,   302,    8},   //          cover
    { 150,   307,   311,    8},   // Altimeter dial
    { 160,   174,    17,    8},   //           hundreds pointer
    { 170,   104,    27,    8},   //           thousands pointer
    { 180,   187,   128,    8},   //           ten-thousands pointer
    { 190,   256,   256,    8},   //           barometric card
    { 191,    37,    50,    8},   //           card's mask
    { 200,   307,   311,    8},   //           cover
    { 210,   300,   300,    8},   // Fuel_Press dial
    { 220,    18,   162,    8},   //            needle
    { 230,   300,   300,    8},   //            cover
    { 260,   220,   220,    8},   // Fuel_Quantity dial
    { 270,   129,    21,    8},   //               needle
    { 280,   220,   220,    8},   //               cover
    { 310,   300,   300,    8},   // Oil_Press dial
    { 320,    18,   162,    8},   //           needle
    { 330,   300,   300,    8},   //           cover
    { 360,   300,   300,    8},   // Oil_Temp dial
    { 370,    18,   162,    8},   //          needle
    { 380,   300,   300,    8},   //          cover
    { 410,   260,   260,    8},   // Torque dial
    { 420,   125,    56,    8},   //        needle
    { 430,   260,   260,    8},   //        cover
    { 460,   260,   260,    8},   // Turb_Temp dial
    { 470,   123,    56,    8},   //           needle
    { 480,   260,   260,    8},   //           cover
    {1010,   264,   264,    8},   // Voltmeter dial
    {1020,   129,    21,    8},   //           needle
    {1030,   264,   264,    8},   //           cover
    {1060,   306,   309,    8},   // Vertical_Speed dial
    {1070,   138,    21,    8},   //                needle
    {1080,   306,   309,    8},   //                cover
    {1110,   310,   310,    8},   // Rotor dial
    {1120,   111,    25,    8},   //       wide needle
    {1130,   129,    15,    8},   //       slim needle
    {1140,   310,   310,    8},   //       cover
    {1160,    90,    29,    8},   // IOAT readout panel
    {1170,    60,    25,    8},   // OMI Lights panel, all dark
    {1180,    60,    25,    8},   //            blue lamp lit
    {1181,    60,    25,    8},   //            amber lamp lit
    {1182,    60,    25,    8},   //            white lamp lit
    {1210,   113,   111,    8},   // Clock dial
    {1220,    59,     9,    8},   //       second hand
    {1230,    45,    11,    8},   //       minute hand
    {1240,    36,    11,    8},   //       hour hand
    {1250,   113,   111,    8},   //       cover
    {1260,   111,   111,    8},   // Turn Indicator dial
    {1270,    45,    13,    8},   //                turn needle
    {1280,    14,    18,    8},   //                inclinometer ball
    {1290,   111,   111,    8},   //                tube glass
    {1300,   111,   111,    8},   //                power flag
    {1310,   111,   111,    8},   //                cover
    {1360,   118,   124,    8},   // Compass dial
    {1370,   651,    30,    8},   //         heading strip
    {1371,    75,    30,    8},   //         strip's mask
    {1380,   118,   124,    8},   //         cover with lubber line
    {1410,   324,   329,    8},   // Attitude dial
    {1420,   256,   256,    4},   //          horizon
    {1421,   202,   184,    8},   //          horizon's mask
    {1430,   256,   256,    8},   //          bank ring
    {1431,   256,   221,    8},   //          ring's mask
    {1441,   137,    90,    8},   //          miniature aircraft
    {1450,   302,   302,    8},   // Radio_Alt dial
    {1460,   112,    25,    8},   //           height pointer
    {1470,   132,    21,    8},   //           decision-height marker
    {1480,    34,    34,    8},   //           DH lamp, yellow
    {1481,    34,    34,    8},   //           DH lamp, red
    {1490,   302,   302,    8},   //           cover
    {2010,   145,   145,    8},   // ADF bezel with HDG knob
    {2020,    10,    89,    8},   //     bearing pointer
    {2030,   128,   128,    8},   //     heading card
    {2031,   145,   145,    8},   //     card's mask
    {2050,   145,   145,    8},   //     lubber line and aircraft symbol
    {2060,    28,    28,    8},   //     HDG knob
    {2110,   186,   177,    8},   // HSI bezel with glideslope scales
    {2120,   134,   134,    8},   //     compass card
    {2130,    24,    13,    8},   //     TO/FROM arrow
    {2140,    19,    15,    8},   //     heading marker
    {2150,    98,   110,    8},   //     course pointer
    {2160,    99,   113,    8},   //     deviation bar
    {2161,   186,   177,    8},   //     bar's mask
    {2170,     6,    11,    8},   //     right glideslope pointer
    {2180,     6,    11,    8},   //     left glideslope pointer
    {2190,    37,    19,    8},   //     NAV flag
    {2200,    30,    30,    8},   //     heading knob
    {2210,    30,    30,    8},   //     course knob
};
// clang-format on

TEST(heli_resources, bitmaps_are_the_94_of_the_22_gauges_the_horizon_at_4_bits)
{
    ASSERT_EQ(bitmaps.size(), 94u);
    panelhost::Host host;
    test_support::expect_bitmaps(test_support::read_module_resources(host, "QR410_Instruments"), bitmaps,
                                 neutral_language);
}

TEST(heli_resources, every_bitmap_has_a_40_byte_info_header)
{
    panelhost::Host                     host;
    const test_support::ModuleResources module = test_support::read_module_resources(host, "QR410_Instruments");
    ASSERT_TRUE(module.loaded) << module.error;
    ASSERT_FALSE(module.bitmaps.empty());
    for (const test_support::BitmapResource& b : module.bitmaps) {
        ASSERT_TRUE(b.readable) << "bitmap " << b.id;
        EXPECT_EQ(b.dib.info_size, 40u) << "bitmap " << b.id;
    }
}

TEST(heli_resources, version_strings_name_version_1_0_0_of_a_gauge)
{
    panelhost::Host host;
    test_support::expect_version(
        test_support::read_module_resources(host, "QR410_Instruments"),
        {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge"}, neutral_language);
}

} // namespace
