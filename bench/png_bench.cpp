// png_bench.cpp - a frame of each panel encoded as the render writes it,
// against zlib's own fastest floor for the same pixels: deflate level 1 of
// the rows as a PNG holds them (a filter byte and R, G, B for each pixel),
// made once before the clock runs.
//
//   png.encode/PANEL          the frame as a PNG file's bytes, the render's default
//   png.encode/PANEL@floor    zlib's level 1 of the same rows, nothing else
//   png.encode_small/PANEL    --small-files
#include "bench/png_bench.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/draw/png.h"

namespace bench {

namespace {

constexpr int fastest_deflate = 1;

// The surface's rows as PNG rows without a filter: 0, then R, G, B a pixel.
std::vector<unsigned char> raw_rows(cairo_surface_t* frame)
{
    cairo_surface_flush(frame);
    const int width = cairo_image_surface_get_width(frame);
    const int height = cairo_image_surface_get_height(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    std::vector<unsigned char> rows;
    rows.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, data + std::size_t(y) * stride + 4 * std::size_t(x), sizeof pixel);
            rows.push_back(static_cast<unsigned char>(pixel >> 16));
            rows.push_back(static_cast<unsigned char>(pixel >> 8));
            rows.push_back(static_cast<unsigned char>(pixel));
        }
    }
    return rows;
}

void register_frame(const std::string& panel, std::shared_ptr<panelhost::Surface> frame)
{
    for (const auto& [name, compression] : {std::pair{"png.encode/", panelhost::PngCompression::quick},
                                            std::pair{"png.encode_small/", panelhost::PngCompression::small}}) {
        benchmark::RegisterBenchmark((name + panel).c_str(), [frame,
                                                              compression = compression](benchmark::State& state) {
            std::string png, error;
            for (auto _ : state) {
                png.clear();
                if (!panelhost::encode_png(frame->get(), png, error, compression)) state.SkipWithError(error.c_str());
                benchmark::DoNotOptimize(png.data());
            }
            state.counters["bytes"] = static_cast<double>(png.size());
        })->Unit(benchmark::kMicrosecond);
    }
    auto rows = std::make_shared<const std::vector<unsigned char>>(raw_rows(frame->get()));
    benchmark::RegisterBenchmark(("png.encode/" + panel + "@floor").c_str(), [rows](benchmark::State& state) {
        std::vector<unsigned char> deflated(compressBound(uLong(rows->size())));
        uLongf size = 0;
        for (auto _ : state) {
            size = uLongf(deflated.size());
            if (compress2(deflated.data(), &size, rows->data(), uLong(rows->size()), fastest_deflate) != Z_OK)
                state.SkipWithError("zlib failed");
            benchmark::DoNotOptimize(deflated.data());
        }
        state.counters["bytes"] = static_cast<double>(size);
    })->Unit(benchmark::kMicrosecond);
}

} // namespace

void register_png_figures(const std::string& panel, const FlownPanel& flown)
{
    register_frame(panel, std::make_shared<panelhost::Surface>(flown.draw_frame()));
}

} // namespace bench
