// The host library's drawing of gauge instances: each instance is drawn
// with what its own latest pass left, though the records are shared.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>

#include "panelhost/core/gauge.h"
#include "panelhost/draw/render.h"
#include "tests/panelhost/core/library_fixture.h"

using panelhost::Gauge;
using panelhost_test::Fixture;
using panelhost_test::printed;

namespace {

// 0xRRGGBB of an opaque pixel of a drawn gauge.
uint32_t drawn_pixel(const Gauge& gauge, bool panel_lights, int x, int y)
{
    panelhost::RenderOptions options;
    options.panel_lights = panel_lights;
    std::string              error;
    const panelhost::Surface surface = panelhost::draw_gauge_surface(gauge, options, error);
    EXPECT_NE(surface, nullptr) << error;
    if (surface == nullptr) return 0;
    cairo_surface_flush(surface.get());
    const unsigned char* row =
        cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

TEST(gauge_instances, each_instance_draws_with_the_flags_that_its_own_pass_left)
{
    // Dial's lamp (yellow picture 2 at (80, 5) on the blue face) is one
    // record for both instances. Between their passes its flags change, as
    // a gauge callback changes them for the instance that it runs for.
    struct Case {
        const char* what;
        uint32_t    first_flags, second_flags; // the record's flags during each instance's pass
        bool        lights;
        // clang-format off
        uint32_t first_lamp, second_lamp;   // what each draws at (84, 9)
        // clang-format on
    };
    const Case cases[] = {
        {"in view, then hidden", IMAGE_TRANSPARENT, IMAGE_HIDDEN | IMAGE_TRANSPARENT, false, 0xFFFF00, 0x0000A0},
        {"hidden, then in view", IMAGE_HIDDEN | IMAGE_TRANSPARENT, IMAGE_TRANSPARENT, false, 0x0000A0, 0xFFFF00},
        {"lit, then unlit, at night", IMAGE_LIT | IMAGE_TRANSPARENT, IMAGE_TRANSPARENT, true, 0xFFC200, 0x4D4D00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.set("marker_beacon", 2);
        GAUGEHDR&       dial = f.header("Dial");
        ELEMENT_HEADER& lamp = *dial.elements[0]->next_element[1];
        ASSERT_EQ(lamp.element_type, ELEMENT_TYPE_ICON);
        const uint32_t built = lamp.image_flags;

        Gauge first(f.host, *f.module, dial);
        lamp.image_flags = c.first_flags;
        first.update();
        Gauge second(f.host, *f.module, dial);
        lamp.image_flags = c.second_flags;
        second.update();

        EXPECT_EQ(printed(first)["elements"][3]["flags"].number, double(c.first_flags));
        EXPECT_EQ(printed(second)["elements"][3]["flags"].number, double(c.second_flags));
        EXPECT_EQ(drawn_pixel(first, c.lights, 84, 9), c.first_lamp);
        EXPECT_EQ(drawn_pixel(second, c.lights, 84, 9), c.second_lamp);
        lamp.image_flags = built;
    }
}

} // namespace
