// The sweep of extreme values: every variable of the host's catalogue, and
// every named variable that a gauge registers, set in turn to each extreme
// number (NaN, the infinities, the ends of the double range, the smallest
// number, the first integers beyond the 32-bit ranges and the ends of them),
// with every gauge of every module updated, printed and drawn after each.
//
// Under the sanitizers (scripts/test.sh --sanitize) any undefined behaviour
// and any access outside a buffer, in a module or in the host, stops the
// run. In every build what the gauges show must keep its shape: each text
// ends within the host's buffer, each icon shows one of its pictures or
// none, each moving image shows a fraction within its travel, each print
// is JSON, and each gauge can be drawn. A gauge is drawn again whenever what
// it hands the painter changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/core/gauge.h"
#include "panelhost/core/json.h"
#include "panelhost/core/print.h"
#include "panelhost/core/variables.h"
#include "panelhost/core/working_directory.h"
#include "panelhost/draw/render.h"
#include "tests/support/probe_runner.h"

namespace {

using panelhost::Gauge;
using panelhost::Host;
using panelhost::Json;

constexpr std::size_t text_buffer = 256; // the bytes of each string element's buffer that the host gives

const double extremes[] = {
    std::numeric_limits<double>::quiet_NaN(),
    HUGE_VAL,
    -HUGE_VAL,
    1e308,
    -1e308,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    -0.0,
    4294967296.0,  // 2^32: beyond both 32-bit ranges
    -2147483649.0, // -2^31 - 1
    4294967295.0,  // the ends of the 32-bit ranges
    -2147483648.0,
    2147483647.0,
    2147483648.0,
};

// Whether a 32-bit integer variable takes the value: a whole number within
// the signed or unsigned range.
bool fits_int32(double v) { return v == std::trunc(v) && v >= -2147483648.0 && v <= 4294967295.0; }

// What a gauge hands the painter, and the look it is drawn in.
struct Picture {
    std::vector<panelhost::DrawItem> items;
    bool                             panel_lights = false;
};

// The same picture to the bit: drawing it again would take the painter down
// the same path with the same numbers.
bool same_picture(const Picture& a, const Picture& b)
{
    if (a.panel_lights != b.panel_lights || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const panelhost::DrawItem& x = a.items[i];
        const panelhost::DrawItem& y = b.items[i];
        if (x.element != y.element || x.flags != y.flags || x.text != y.text ||
            std::memcmp(x.values, y.values, sizeof x.values) != 0)
            return false;
    }
    return true;
}

// Checks what the gauge shows; draws it unless it is the picture drawn last.
void check_gauge(const Gauge& gauge, const Host& host, Picture& last)
{
    SCOPED_TRACE(gauge.header().gauge_name);
    const std::vector<panelhost::ElementState> shown = gauge.elements();
    for (const panelhost::ElementState& e : shown) {
        if (e.element->element_type == ELEMENT_TYPE_STRING) {
            EXPECT_LT(e.text.size(), text_buffer) << "no NUL within the buffer";
        }
    }

    Json        print;
    std::string error;
    ASSERT_TRUE(panelhost::parse_json(panelhost::print_gauge(gauge, {}), print, error)) << error;
    ASSERT_EQ(print["elements"].size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Json& e = print["elements"][i];
        if (e["kind"].string == "icon") {
            const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(shown[i].element);
            EXPECT_GE(e["picture"].number, -1.0);
            EXPECT_LT(e["picture"].number, std::max(1, icon->picture_count));
        }
        if (e["kind"].string == "moving_image") {
            for (const Json& f : e["fraction"].array) {
                EXPECT_GE(f.number, 0.0);
                EXPECT_LE(f.number, 1.0);
            }
        }
    }
    Picture picture{gauge.draw_items(), host.panel_lights()};
    if (same_picture(picture, last)) return;
    panelhost::RenderOptions look;
    look.panel_lights                = picture.panel_lights;
    const panelhost::Module& module  = gauge.module();
    const panelhost::Surface surface = panelhost::draw_gauge_surface(
        picture.items, [&module](uint32_t id) { return module.bitmap(id); }, look, gauge.dial_width(),
        gauge.dial_height(), error);
    EXPECT_NE(surface, nullptr) << error;
    last = std::move(picture);
}

class extreme_values : public ::testing::TestWithParam<const char*> {};

TEST_P(extreme_values, every_gauge_keeps_its_shape_whatever_each_variable_holds)
{
    // KVX reads the demo's reporting points, so that the display measures
    // real points.
    panelhost::WorkingDirectory working_directory;
    std::error_code             ec;
    ASSERT_TRUE(working_directory.enter(test_support::source_dir() + "/panels/demo", ec)) << ec.message();

    Host               host;
    std::string        error;
    panelhost::Module* module = host.load_module(test_support::module_file(GetParam()), error);
    ASSERT_NE(module, nullptr) << error;
    std::vector<std::unique_ptr<Gauge>> gauges;
    for (GAUGEHDR* header : module->gauges()) gauges.push_back(std::make_unique<Gauge>(host, *module, *header));
    ASSERT_FALSE(gauges.empty());
    std::vector<Picture> drawn(gauges.size());

    const auto sweep = [&](const std::string& name, auto set) {
        for (const double v : extremes) {
            SCOPED_TRACE(name + " = " + panelhost::format_number(v));
            if (!set(v)) continue;
            for (auto& g : gauges) g->update();
            for (std::size_t i = 0; i < gauges.size(); ++i) check_gauge(*gauges[i], host, drawn[i]);
            if (HasFatalFailure()) return;
        }
        set(0.0);
    };
    for (const panelhost::VariableInfo* info = panelhost::variable_catalogue; info->token != 0; ++info) {
        const bool int32 = info->type == panelhost::VarType::int32;
        sweep(info->name, [&](double v) {
            std::string why;
            const bool  taken = host.set_variable(info->name, v, why);
            EXPECT_EQ(taken, !int32 || fits_int32(v)) << why;
            return taken;
        });
    }
    for (const char* named : {"radalt_adi"}) {
        if (!host.read_named(named)) continue; // registered by qlm_attdir only
        sweep(named, [&](double v) {
            std::string why;
            const bool  taken = host.write_named(named, v, why);
            EXPECT_EQ(taken, fits_int32(v)) << why;
            return taken;
        });
    }
    while (!gauges.empty()) gauges.pop_back(); // removed before the host unloads the module
}

INSTANTIATE_TEST_SUITE_P(modules, extreme_values, ::testing::Values("KVX", "qlm_attdir", "QR410_Instruments"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
