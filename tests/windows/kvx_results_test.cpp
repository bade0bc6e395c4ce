// KVX.gau's texts as the 32-bit x87 build computes them, through the module
// file and its callbacks: standing still is a track of 000, a course half a
// degree west of north is 360, the 99 NM limit holds at its edge, and no
// text passes the host's buffer, whatever its capacity. Each case runs with
// the x87 unit at extended precision, as this program starts, and at double
// precision, as programs built with Microsoft's compilers run.
#include <gtest/gtest.h>

#include <float.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/windows/windows_host.h"

namespace {

using namespace windows_test;

constexpr double K = 0.017453292519943295; // pi / 180

// Token values for a position in degrees, longitude positive east.
double latitude_units(double deg) { return deg / 360.0 * 40007000.0; }
double longitude_units(double deg) { return deg / 360.0 * 281474976710656.0; }

void set_position(Simulator& s, double lat_deg, double lon_east_deg)
{
    s.set(71, latitude_units(lat_deg));
    s.set(72, longitude_units(lon_east_deg));
}

// Point 0 at 50N 0, point 1 at 0, 0.
const char* const points = "A:EDDF\nZERO\n50.0\n0\nORIGIN\n0\n0\n";

// The precision control of the x87 unit while the module computes.
struct Precision {
    const char*  name;
    unsigned int control; // _PC_64 or _PC_53
};
void PrintTo(const Precision& p, std::ostream* out) { *out << p.name; }

// KVX.gau loaded afresh in a folder of its own that holds kvx.dat.
class kvx_module : public ::testing::TestWithParam<Precision> {
protected:
    void SetUp() override
    {
        previous_        = std::filesystem::current_path();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = std::filesystem::temp_directory_path() /
                  ("kvx_results_" + std::to_string(GetCurrentProcessId()) + "_" + name);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        std::ofstream("kvx.dat", std::ios::binary) << points;
        module_ = std::make_unique<LoadedModule>("KVX", simulator_);
        ASSERT_TRUE(module_->loaded()) << module_->error();
        saved_control_ = _controlfp(0, 0);
        _controlfp(GetParam().control, _MCW_PC);
        ASSERT_EQ(_controlfp(0, 0) & _MCW_PC, GetParam().control);
    }
    void TearDown() override
    {
        _controlfp(saved_control_, _MCW_PC);
        module_.reset();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    ELEMENT_STRING& text_element(const char* gauge, int index)
    {
        GAUGEHDR* g = module_->gauge(gauge);
        return *reinterpret_cast<ELEMENT_STRING*>(g->elements[0]->next_element[index]);
    }
    std::string text(const char* gauge, int index = 0) { return update_text(text_element(gauge, index)).text; }

    Simulator                     simulator_;
    std::unique_ptr<LoadedModule> module_;
    std::filesystem::path         previous_, folder_;
    unsigned int                  saved_control_ = 0;
};

INSTANTIATE_TEST_SUITE_P(x87, kvx_module,
                         ::testing::Values(Precision{"extended_precision", _PC_64},
                                           Precision{"double_precision", _PC_53}),
                         [](const ::testing::TestParamInfo<Precision>& p) { return std::string(p.param.name); });

TEST_P(kvx_module, display2_track_over_each_clock_second)
{
    struct Step {
        const char* label;
        double      second, lat, lon;
        const char* text;
    };
    const std::vector<Step> steps = {
        {"the first sample is measured from 0, 0", 1, 50.0, 8.0, "CURRENT BEARING 008\xB0"},
        {"standing still", 2, 50.0, 8.0, "CURRENT BEARING 000\xB0"},
        {"still standing", 3, 50.0, 8.0, "CURRENT BEARING 000\xB0"},
        {"flying due north", 4, 50.01, 8.0, "CURRENT BEARING 360\xB0"},
        {"flying south-west", 5, 50.0, 7.99, "CURRENT BEARING 213\xB0"},
        {"standing still again", 6, 50.0, 7.99, "CURRENT BEARING 000\xB0"},
    };
    for (const Step& s : steps) {
        simulator_.set(5, s.second);
        set_position(simulator_, s.lat, s.lon);
        EXPECT_EQ(text("display2"), s.text) << s.label;
    }
}

TEST_P(kvx_module, display1_at_the_edges_of_its_rounding_and_its_range)
{
    struct Case {
        const char* label;
        double      latitude, longitude; // token values
        double      variation;
        int         point;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"half a degree west of north is 360", latitude_units(49.9), 0.0, 0.5 * K, 0, "KVX BRG 360\xB0 DIST 6.0NM"},
        {"0.6 degrees west of north is 359", latitude_units(49.9), 0.0, 0.6 * K, 0, "KVX BRG 359\xB0 DIST 6.0NM"},
        {"due south, 99.0 NM, shows numbers", 183365.41666666666, 0.0, 0.0, 1, "KVX BRG 180\xB0 DIST 99.0NM"},
        {"99.01 NM shows dashes", 183383.93842592594, 0.0, 0.0, 1, "KVX BRG ---\xB0 DIST ----NM"},
    };
    EXPECT_EQ(text("select1", 0), "EDDF"); // loads kvx.dat
    int selected = 0;
    for (const Case& c : cases) {
        for (; selected < c.point; ++selected) ASSERT_TRUE(click(*module_->gauge("select1"), 233, 14)); // next point
        simulator_.set(71, c.latitude);
        simulator_.set(72, c.longitude);
        simulator_.set(830, c.variation);
        EXPECT_EQ(text("display1"), c.text) << c.label;
    }
}

TEST_P(kvx_module, texts_stop_at_the_buffer_capacity)
{
    simulator_.set(5, 1);
    set_position(simulator_, 0.0, 0.0);
    struct Case {
        std::size_t capacity;
        const char* text;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {1, ""}, {2, "C"}, {16, "CURRENT BEARING"}, {20, "CURRENT BEARING 000"},
        {21, "CURRENT BEARING 000\xB0"}, {64, "CURRENT BEARING 000\xB0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Text t = update_text(text_element("display2", 0), c.capacity);
        EXPECT_TRUE(t.terminated) << c.capacity;
        EXPECT_FALSE(t.overrun) << c.capacity;
        EXPECT_EQ(t.text, c.text) << c.capacity;
    }
}

} // namespace
