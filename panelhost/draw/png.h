// png.h - drawings written as PNG files, or as PNG bytes in memory.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/draw/render.h"

namespace panelhost {

// How a PNG is compressed; both decode to the same pixels. quick, for
// frames: deflate level 1 without row filters, within a fifth of the time
// of zlib's own fastest deflate of the same rows. small, for files to keep
// or share: level 9, also without row filters, a panel's frame a sixth to a
// fifth smaller in about five times the time. (On the panels' flat artwork
// libpng's adaptive filters make files larger, not smaller: a demo frame
// 43.8 KB at level 9 against 35.7 KB unfiltered, in three and a half times
// the time.)
enum class PngCompression { quick, small };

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

// An opaque picture (an RGB24 image surface) as RGBA bytes, row by row from
// the top, alpha 255; empty for any other surface.
std::string rgba_pixels(cairo_surface_t* surface);

// RGBA bytes of width x height pixels (rgba_pixels) as an RGB PNG (the
// alpha left out), appended to out.
bool encode_rgba_png(const std::string& rgba, int width, int height, std::string& out, std::string& error);

// The most bytes that a PNG of width x height pixels written here can take,
// whatever the picture: every row with its filter byte, at zlib's worst case
// (deflateBound: the data stored, not compressed), cut into libpng's 8 KiB
// IDAT chunks, with the signature, the header, room for an ancillary chunk
// and the end chunk. `channels` is 3 for
// an RGB24 surface (a window, a contact sheet), 4 for ARGB32 (a gauge).
uint64_t png_size_bound(int width, int height, int channels);

// Draws the items onto a new, clear width x height surface and writes it.
bool render_gauge_png(const std::vector<DrawItem>& items, const BitmapLookup& bitmaps, const RenderOptions& options,
                      int width, int height, const std::string& path, std::string& error);

// A gauge as its latest pass left it, at its dial size: what the probe's
// `render` line writes (a GaugeRenderer of panelhost/core/probe.h).
bool write_gauge_png(const Gauge& gauge, bool panel_lights, const std::string& path, std::string& error);

} // namespace panelhost
