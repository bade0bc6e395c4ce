// png.h - drawings written as PNG files, or as PNG bytes in memory.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/draw/deflate_segment.h"
#include "panelhost/draw/render.h"

namespace panelhost {

// How a PNG is compressed; both decode to the same pixels, and neither
// filters its rows (on the panels' flat artwork libpng's adaptive filters
// make files larger, not smaller: a demo frame 43.8 KB at zlib's level 9
// against 35.7 KB unfiltered, in three and a half times the time). Both
// deflate with libdeflate, which measures faster than zlib at each level
// and makes files a little smaller. quick, for frames: libdeflate's fastest
// level, the rows in bands of png_band_rows deflated each on its own, so
// that the next picture of a window re-uses the bytes of every band that
// did not change (files a few percent larger than one stream). small, for
// files to keep or share: its level 9, the rows as one stream, a panel's
// frame about a fifth smaller in five to six times the time (faster than
// zlib's level 9, and a little smaller). Its level 12 saves another 7 % in
// ten times the time.
enum class PngCompression { quick, small };

constexpr int png_band_rows = 16; // rows of a band in a quick PNG

// What a picture's quick PNG leaves for the next picture of its window: its
// rows deflated band by band, and the size and layout they were made for.
struct PngBands {
    int                                                width = 0, height = 0;
    int                                                channels      = 0; // 3 RGB, 4 RGBA
    int                                                rows_per_band = 0;
    std::vector<std::shared_ptr<const DeflateSegment>> bands;
};

// The picture before the one being encoded, in the same window: its pixels
// (null where there is none) and its bands, as its own encoding leaves
// them (a call that may wait for that encoding; null where it failed).
struct PreviousPicture {
    cairo_surface_t*                                 picture = nullptr;
    std::function<std::shared_ptr<const PngBands>()> bands;
};

// Writes the surface (output_file.h: in place whole, or not at all); false
// with "cannot write PATH: reason", the system's reason where it gave one.
bool write_png(cairo_surface_t* surface, const std::string& path, std::string& error,
               PngCompression compression = PngCompression::quick);

// Writes bytes already encoded, in the same way.
bool write_png_bytes(const std::string& png, const std::string& path, std::string& error);

// The surface as the bytes of a PNG file, appended to out; false with
// "cannot encode a PNG: reason". An opaque picture (RGB24) becomes an RGB
// PNG, one with alpha (ARGB32) an RGBA PNG with its colours unpremultiplied
// as cairo does; any other format goes through cairo's own encoder.
bool encode_png(cairo_surface_t* surface, std::string& out, std::string& error,
                PngCompression compression = PngCompression::quick);

// encode_png for a picture that follows `previous` in its window: each band
// whose pixels are the previous picture's (same size and format) takes the
// previous picture's bytes for it as they are. The picture's own bands are
// left in `bands` for the next one (null where there are none: small
// compression, a failure, or a surface that cairo's own encoder wrote).
bool encode_png_after(cairo_surface_t* surface, const PreviousPicture& previous, PngCompression compression,
                      std::string& out, std::shared_ptr<const PngBands>& bands, std::string& error);

// An opaque picture (an RGB24 image surface) as RGBA bytes, row by row from
// the top, alpha 255; empty for any other surface.
std::string rgba_pixels(cairo_surface_t* surface);

// RGBA bytes of width x height pixels (rgba_pixels) as an RGB PNG (the
// alpha left out), appended to out.
bool encode_rgba_png(const std::string& rgba, int width, int height, std::string& out, std::string& error);

// The most bytes that a PNG of width x height pixels written here can take,
// whatever the picture: every row with its filter byte, band by band at the
// worst case of a segment (the data stored, not compressed), in the zlib
// wrapper, cut into IDAT chunks, with the signature, the header, room for an
// ancillary chunk and the end chunk. `channels` is 3 for
// an RGB24 surface (a window, a contact sheet), 4 for ARGB32 (a gauge).
uint64_t png_size_bound(int width, int height, int channels);

// Draws the items onto a new, clear width x height surface and writes it.
bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error);

// A gauge as its latest pass left it, at its dial size: what the probe's
// `render` line writes (a GaugeRenderer of panelhost/core/probe.h).
bool write_gauge_png(const Gauge& gauge, bool panel_lights, const std::string& path, std::string& error);

} // namespace panelhost
