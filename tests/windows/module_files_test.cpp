// The built module files under the Windows API: each loads with
// LoadLibrary, shows its two records through GetProcAddress, lists its
// gauges, and every bitmap that an element of a gauge names loads from the
// module as the committed DIB file has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "tests/windows/header_order.h"
#include "tests/windows/windows_host.h"

namespace {

using namespace windows_test;

constexpr std::size_t bitmap_file_header_bytes = 14;

// clang-format off
struct ModuleRow {
    const char*              name;      // the module file, gauges_dir()/<name>.gau
    const char*              folder;    // its bitmaps, resources/<folder>/<id>.bmp
    WORD                     language;  // its resource language
    std::vector<std::string> gauges;    // in the descriptor's order
    std::vector<int32_t>     bitmaps;   // every id that an element names, ascending
};

const std::vector<ModuleRow> modules = {
    {"KVX", "kvx", 2057, {"select1", "display1", "display2"}, {0x1000, 0x1003}},
    {"qlm_attdir", "attdir", 2057, {"attdir"},
     {0x1000, 0x1003, 0x1004, 0x2000, 0x2003, 0x2004, 0x2009, 0x200C, 0x2012, 0x3000, 0x3006,
      0x3009, 0x300F, 0x3012, 0x3015, 0x3016, 0x3021, 0x3024, 0x3025, 0x3030, 0x3033, 0x3035}},
    {"QR410_Instruments", "heli", 0,
     {"Delta NG", "Amperemeter", "Airspeed", "Altimeter", "Fuel_Press", "Fuel_Quantity", "Oil_Press", "Oil_Temp",
      "Torque", "Turb_Temp", "Voltmeter", "Vertical_Speed", "Rotor", "IOAT", "OMI Lights", "Clock",
      "Turn Indicator", "Compass", "Attitude", "Radio_Alt", "ADF", "HSI"},
     {  10,   20,   30,   60,   70,   80,  110,  120,  130,  150,  160,  170,  180,  190,  191,  200,
       210,  220,  230,  260,  270,  280,  310,  320,  330,  360,  370,  380,  410,  420,  430,  460,
       470,  480, 1010, 1020, 1030, 1060, 1070, 1080, 1110, 1120, 1130, 1140, 1160, 1170, 1180, 1181,
      1182, 1210, 1220, 1230, 1240, 1250, 1260, 1270, 1280, 1290, 1300, 1310, 1360, 1370, 1371, 1380,
      1410, 1420, 1421, 1430, 1431, 1441, 1450, 1460, 1470, 1480, 1481, 1490, 2010, 2020, 2030, 2031,
      2050, 2060, 2110, 2120, 2130, 2140, 2150, 2160, 2161, 2170, 2180, 2190, 2200, 2210}},
};
// clang-format on

std::vector<int32_t> named_bitmaps(const LoadedModule& module)
{
    std::set<int32_t> ids;
    for (const std::string& name : module.gauge_names())
        for (ELEMENT_HEADER* e : elements_of(*module.gauge(name)))
            for (int32_t id : bitmaps_of(*e)) ids.insert(id);
    return {ids.begin(), ids.end()};
}

TEST(module_files, load_with_their_two_exports_and_list_their_gauges)
{
    for (const ModuleRow& row : modules) {
        SCOPED_TRACE(row.name);
        Simulator          simulator;
        const LoadedModule module(row.name, simulator);
        ASSERT_TRUE(module.loaded()) << module.error();
        EXPECT_EQ(module.linkage().module_id, GAUGE_MODULE_ID);
        EXPECT_EQ(module.gauge_names(), row.gauges);
        for (const std::string& name : module.gauge_names()) {
            const GAUGEHDR* gauge = module.gauge(name);
            ASSERT_NE(gauge->elements, nullptr) << name;
            EXPECT_NE(gauge->elements[0], nullptr) << name << " has no root";
        }
    }
}

TEST(module_files, gauges_name_the_bitmaps_of_their_module)
{
    for (const ModuleRow& row : modules) {
        SCOPED_TRACE(row.name);
        Simulator          simulator;
        const LoadedModule module(row.name, simulator);
        ASSERT_TRUE(module.loaded()) << module.error();
        EXPECT_EQ(named_bitmaps(module), row.bitmaps);
    }
}

// The info header of a DIB file: width, height, bits per pixel.
struct DibSize {
    LONG width = 0, height = 0;
    WORD bits                             = 0;
    bool operator==(const DibSize&) const = default;
};

DibSize file_dib_size(const std::vector<uint8_t>& file)
{
    BITMAPINFOHEADER info{};
    if (file.size() < bitmap_file_header_bytes + sizeof info) return {};
    std::memcpy(&info, file.data() + bitmap_file_header_bytes, sizeof info);
    return {info.biWidth, info.biHeight, info.biBitCount};
}

void PrintTo(const DibSize& s, std::ostream* out) { *out << s.width << " x " << s.height << " x " << s.bits; }

TEST(module_files, every_named_bitmap_loads_as_its_file_has_it)
{
    for (const ModuleRow& row : modules) {
        SCOPED_TRACE(row.name);
        Simulator          simulator;
        const LoadedModule module(row.name, simulator);
        ASSERT_TRUE(module.loaded()) << module.error();
        for (int32_t id : named_bitmaps(module)) {
            SCOPED_TRACE("bitmap " + std::to_string(id));
            const std::vector<uint8_t> file =
                read_file(source_dir() + "/resources/" + row.folder + "/" + std::to_string(id) + ".bmp");
            ASSERT_GT(file.size(), bitmap_file_header_bytes) << "no file for it in resources/" << row.folder;

            // The resource, in the module's language: the file without its file header.
            HRSRC found = FindResourceExA(module.handle(), RT_BITMAP, MAKEINTRESOURCEA(id), row.language);
            ASSERT_NE(found, nullptr) << "no RT_BITMAP resource in language " << row.language;
            const DWORD size  = SizeofResource(module.handle(), found);
            const void* bytes = LockResource(LoadResource(module.handle(), found));
            ASSERT_NE(bytes, nullptr);
            ASSERT_EQ(size, file.size() - bitmap_file_header_bytes);
            EXPECT_EQ(std::memcmp(bytes, file.data() + bitmap_file_header_bytes, size), 0);

            // As a drawing surface, the way a host loads it.
            HBITMAP bitmap = static_cast<HBITMAP>(
                LoadImageA(module.handle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            ASSERT_NE(bitmap, nullptr) << "LoadImage failed, error " << GetLastError();
            DIBSECTION section{};
            ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), int(sizeof section));
            EXPECT_EQ((DibSize{section.dsBmih.biWidth, section.dsBmih.biHeight, section.dsBmih.biBitCount}),
                      file_dib_size(file));
            DeleteObject(bitmap);
        }
    }
}

// Sources that include host/gauges.h before <windows.h>, or after it in C,
// compile and see the DrawText flags that Windows gives the names (0x25 for
// centred on one line).
TEST(gauges_header, drawtext_flags_are_the_windows_ones_whichever_header_comes_first)
{
    EXPECT_EQ(text_placement_before_windows(), 0x25u);
    EXPECT_EQ(text_placement_in_c_after_windows(), 0x25u);
    EXPECT_EQ(uint32_t(DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0x25u);
}

} // namespace
