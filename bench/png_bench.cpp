// png_bench.cpp - a frame of each panel encoded as the render writes it,
// against libdeflate's fastest level of the same pixels: the rows as a PNG
// holds them (a filter byte and R, G, B for each pixel), made once before
// the clock runs; and zlib's fastest level of those rows against it.
//
//   png.encode/PANEL              a frame on its own, the render's first (bands of rows, each deflated alone)
//   png.encode/PANEL@floor        libdeflate's level 1 of the same rows as one stream, nothing else
//   png.encode_next/PANEL         the frame a quarter second on, after it: the bands that did not change re-used
//   png.encode_next/PANEL@floor   libdeflate's level 1 of the changed bands' rows alone
//   png.zlib_fastest/PANEL        zlib's level 1 of the first frame's rows (what frames were written with before)
//   png.zlib_fastest/PANEL@floor  libdeflate's level 1 of the same rows
//   png.encode_small/PANEL        --small-files
#include "bench/png_bench.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/draw/png.h"

namespace bench {

namespace {

constexpr int    fastest_deflate    = 1;
constexpr double next_frame_seconds = 0.25; // the render's frames, 4 a second

// The surface's rows as PNG rows without a filter: 0, then R, G, B a pixel.
std::vector<unsigned char> raw_rows(cairo_surface_t* frame)
{
    cairo_surface_flush(frame);
    const int                  width  = cairo_image_surface_get_width(frame);
    const int                  height = cairo_image_surface_get_height(frame);
    const int                  stride = cairo_image_surface_get_stride(frame);
    const unsigned char*       data   = cairo_image_surface_get_data(frame);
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

using Rows = std::shared_ptr<const std::vector<unsigned char>>;

// The rows of the bands of `next` whose pixels differ from those of `first`.
std::vector<unsigned char> changed_band_rows(cairo_surface_t* first, cairo_surface_t* next)
{
    const std::vector<unsigned char> a = raw_rows(first), b = raw_rows(next);
    const std::size_t                band =
        std::size_t(panelhost::png_band_rows) * (1 + 3 * std::size_t(cairo_image_surface_get_width(next)));
    std::vector<unsigned char> changed;
    for (std::size_t at = 0; at < b.size(); at += band) {
        const std::size_t size = std::min(band, b.size() - at);
        if (a.size() != b.size() || std::memcmp(a.data() + at, b.data() + at, size) != 0)
            changed.insert(changed.end(), b.begin() + long(at), b.begin() + long(at + size));
    }
    return changed;
}

void register_libdeflate_fastest(const std::string& name, Rows rows)
{
    benchmark::RegisterBenchmark(name.c_str(), [rows](benchmark::State& state) {
        libdeflate_compressor*     c = libdeflate_alloc_compressor(fastest_deflate);
        std::vector<unsigned char> deflated(libdeflate_zlib_compress_bound(c, rows->size()));
        std::size_t                size = 0;
        for (auto _ : state) {
            size = libdeflate_zlib_compress(c, rows->data(), rows->size(), deflated.data(), deflated.size());
            if (size == 0 && !rows->empty()) state.SkipWithError("libdeflate failed");
            benchmark::DoNotOptimize(deflated.data());
        }
        libdeflate_free_compressor(c);
        state.counters["bytes"] = static_cast<double>(size);
    })->Unit(benchmark::kMicrosecond);
}

void register_frames(const std::string& panel, std::shared_ptr<panelhost::Surface> frame,
                     std::shared_ptr<panelhost::Surface> next)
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
    const Rows rows = std::make_shared<const std::vector<unsigned char>>(raw_rows(frame->get()));
    register_libdeflate_fastest("png.encode/" + panel + "@floor", rows);

    benchmark::RegisterBenchmark(("png.encode_next/" + panel).c_str(), [frame, next](benchmark::State& state) {
        std::string                                png, error;
        std::shared_ptr<const panelhost::PngBands> first_bands, bands;
        if (!panelhost::encode_png_after(frame->get(), {}, panelhost::PngCompression::quick, png, first_bands, error))
            state.SkipWithError(error.c_str());
        const panelhost::PreviousPicture previous{frame->get(), [&first_bands] { return first_bands; }};
        for (auto _ : state) {
            png.clear();
            if (!panelhost::encode_png_after(next->get(), previous, panelhost::PngCompression::quick, png, bands,
                                             error))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(png.data());
        }
        state.counters["bytes"] = static_cast<double>(png.size());
    })->Unit(benchmark::kMicrosecond);
    register_libdeflate_fastest(
        "png.encode_next/" + panel + "@floor",
        std::make_shared<const std::vector<unsigned char>>(changed_band_rows(frame->get(), next->get())));

    benchmark::RegisterBenchmark(("png.zlib_fastest/" + panel).c_str(), [rows](benchmark::State& state) {
        std::vector<unsigned char> deflated(compressBound(uLong(rows->size())));
        uLongf                     size = 0;
        for (auto _ : state) {
            size = uLongf(deflated.size());
            if (compress2(deflated.data(), &size, rows->data(), uLong(rows->size()), fastest_deflate) != Z_OK)
                state.SkipWithError("zlib failed");
            benchmark::DoNotOptimize(deflated.data());
        }
        state.counters["bytes"] = static_cast<double>(size);
    })->Unit(benchmark::kMicrosecond);
    register_libdeflate_fastest("png.zlib_fastest/" + panel + "@floor", rows);
}

} // namespace

void register_png_figures(const std::string& panel, FlownPanel& flown, double seconds)
{
    auto frame = std::make_shared<panelhost::Surface>(flown.draw_frame());
    flown.fly_to(seconds + next_frame_seconds);
    auto next = std::make_shared<panelhost::Surface>(flown.draw_frame());
    flown.fly_to(seconds);
    register_frames(panel, std::move(frame), std::move(next));
}

} // namespace bench
