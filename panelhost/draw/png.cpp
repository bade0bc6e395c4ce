// png.cpp - drawings written as PNG files: cairo's PNG encoder into an
// OutputFile, so that a file lands only in its place, whole, and a failure
// gives the system's reason.
#include "panelhost/draw/png.h"

#include "panelhost/draw/output_file.h"

namespace panelhost {

namespace {

cairo_status_t write_to_file(void* file, const unsigned char* data, unsigned int length)
{
    return static_cast<OutputFile*>(file)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

uint64_t png_size_bound(int width, int height, int channels)
{
    constexpr uint64_t signature_and_header = 8 + 25; // the signature, IHDR
    constexpr uint64_t ancillary = 64;                 // cairo's bKGD (18 bytes), with room to spare
    constexpr uint64_t end_chunk = 12;                 // IEND
    constexpr uint64_t chunk_overhead = 12;            // length, type and CRC of each IDAT
    constexpr uint64_t chunk_data = 8192;
    constexpr uint64_t zlib_wrapper = 6;
    const uint64_t rows = uint64_t(height) * (1 + uint64_t(width) * uint64_t(channels));
    const uint64_t stored = rows + (rows >> 12) + (rows >> 14) + (rows >> 25) + 13 + zlib_wrapper;
    const uint64_t chunks = stored / chunk_data + 1;
    return signature_and_header + ancillary + stored + chunks * chunk_overhead + end_chunk;
}

bool write_png(cairo_surface_t* surface, const std::string& path, std::string& error)
{
    OutputFile file;
    if (!file.open(path, error)) return false;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write_to_file, &file);
    if (status != CAIRO_STATUS_SUCCESS) return file.fail(cairo_status_to_string(status), error);
    return file.commit(error);
}

bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error)
{
    const Surface surface = draw_gauge_surface(items, bitmaps, options, width, height, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

bool write_gauge_png(const Gauge& gauge, bool panel_lights, const std::string& path, std::string& error)
{
    RenderOptions options;
    options.panel_lights = panel_lights;
    const Surface surface = draw_gauge_surface(gauge, options, error);
    return surface != nullptr && write_png(surface.get(), path, error);
}

} // namespace panelhost
