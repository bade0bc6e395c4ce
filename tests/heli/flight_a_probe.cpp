#include "tests/heli/flight_a_probe.h"

#include <gtest/gtest.h>

namespace flight_a_test {

test_support::Result probe(const std::string& script, const std::filesystem::path& folder)
{
    test_support::Result run = test_support::run_panelhost({"probe", test_support::module_file("QR410_Instruments")},
                                                           {.from = folder, .script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

std::vector<Json> prints(const std::string& script)
{
    test_support::Result run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.lines;
}

Json print_of(const std::string& script)
{
    std::vector<Json> lines = prints(script);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? Json{} : lines.back();
}

std::string repeated(const std::string& line, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\n";
    return out;
}

const Json& element(const Json& print, int pos) { return print["elements"][std::size_t(pos)]; }

double value(const Json& print, int pos, int slot) { return element(print, pos)["values"][std::size_t(slot)].number; }

double angle(const Json& print, int pos) { return element(print, pos)["angle"].number; }

Png::Png(const std::filesystem::path& file) : surface_(cairo_image_surface_create_from_png(file.string().c_str())) {}
Png::~Png() { cairo_surface_destroy(surface_); }
bool Png::ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
int Png::width() const { return ok() ? cairo_image_surface_get_width(surface_) : 0; }
int Png::height() const { return ok() ? cairo_image_surface_get_height(surface_) : 0; }

uint32_t Png::rgb(int x, int y) const
{
    if (!ok() || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + std::size_t(y) * cairo_image_surface_get_stride(surface_);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    return (argb >> 24) == 0 ? 0 : argb & 0xFFFFFFu;
}

} // namespace flight_a_test
