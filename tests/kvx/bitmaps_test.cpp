// KVX's bitmaps and version strings as the built module file carries them,
// read through the host's module reader: the two 250 x 40 backgrounds of
// the selector and the displays, in true colour, and the version strings.
#include <gtest/gtest.h>

#include "tests/support/module_resources.h"

namespace {

using test_support::BitmapRow;

constexpr uint32_t british_english = 2057; // the language of every resource of the module

TEST(kvx_resources, bitmaps_are_the_two_true_colour_backgrounds)
{
    // clang-format off
    const std::vector<BitmapRow> bitmaps = {
        // id     width  height  bits
        {0x1000,  250,   40,     24},   // select1
        {0x1003,  250,   40,     24},   // display1 and display2
    };
    // clang-format on
    panelhost::Host host;
    test_support::expect_bitmaps(test_support::read_module_resources(host, "KVX"), bitmaps, british_english);
}

TEST(kvx_resources, version_strings_name_version_1_0_0_of_a_gauge)
{
    panelhost::Host host;
    test_support::expect_version(
        test_support::read_module_resources(host, "KVX"),
        {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge"}, british_english);
}

} // namespace
