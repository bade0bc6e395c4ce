/*
 * Keeps two tables of bitmap rows that registrar objects fill, and turns a bitmap row into the
 * bytes of an uncompressed BMP file. draw_pixels runs the row's drawing function on a cairo
 * surface and returns 0xRRGGBB pixels, in which 0 means transparent. encode_dib takes those pixels
 * and, below 24 bits, has reduce_palette choose the colours and give each pixel an index. Both
 * steps hold to one convention: palette entry 0 is the transparent colour, and drawn black is
 * moved to a near black so that it cannot be mistaken for it.
 */
#include "tools/artwork/artwork.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace artwork {

namespace {

// A static inside a function is built on first use, so registrars that are static objects in other
// sources can add rows in whatever order they are initialised.
std::vector<Bitmap>& table()
{
    static std::vector<Bitmap> rows;
    return rows;
}

std::vector<PanelBitmap>& panel_table()
{
    static std::vector<PanelBitmap> rows;
    return rows;
}

// Low byte first, as BMP fields are stored: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// k is 0 for red, 1 for green and 2 for blue: channel(0x102030, 1) is 0x20.
int channel(uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); }

// A box of colours with their pixel counts, for median cut.
struct Box {
    std::vector<std::pair<uint32_t, uint64_t>> colours;

    // Returns the channel with the largest spread and puts that spread in `range`. On a tie the
    // earlier channel wins.
    int widest_channel(int& range) const
    {
        int best = 0;
        range    = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const auto& c : colours) {
                lo = std::min(lo, channel(c.first, k));
                hi = std::max(hi, channel(c.first, k));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best  = k;
            }
        }
        return best;
    }

    // Weighted by pixel count and rounded to nearest: three pixels of red 10 and one of red 20
    // average 12.5 and give 13. The box must not be empty, as the sums are divided by the weight.
    uint32_t mean() const
    {
        double sum[3] = {0, 0, 0};
        double weight = 0;
        for (const auto& c : colours) {
            for (int k = 0; k < 3; ++k) sum[k] += double(channel(c.first, k)) * double(c.second);
            weight += double(c.second);
        }
        uint32_t rgb = 0;
        for (int k = 0; k < 3; ++k) rgb = (rgb << 8) | uint32_t(sum[k] / weight + 0.5);
        return rgb == 0 ? 0x010101u : rgb; // never the transparent colour
    }
};

int distance2(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int k = 0; k < 3; ++k) {
        const int e = channel(a, k) - channel(b, k);
        d += e * e;
    }
    return d;
}

} // namespace

Registrar::Registrar(std::initializer_list<Bitmap> rows) { table().insert(table().end(), rows.begin(), rows.end()); }

PanelRegistrar::PanelRegistrar(std::initializer_list<PanelBitmap> rows)
{
    panel_table().insert(panel_table().end(), rows.begin(), rows.end());
}

const std::vector<PanelBitmap>& all_panel_bitmaps()
{
    auto& rows = panel_table();
    std::sort(rows.begin(), rows.end(), [](const PanelBitmap& a, const PanelBitmap& b) {
        const int f = std::string(a.folder).compare(b.folder);
        return f != 0 ? f < 0 : std::string(a.file) < b.file;
    });
    return rows;
}

// Sorts the shared table in place on each call, so the order of registration does not show. Ids
// compare as numbers, 9 before 10.
const std::vector<Bitmap>& all_bitmaps()
{
    auto& rows = table();
    std::sort(rows.begin(), rows.end(), [](const Bitmap& a, const Bitmap& b) {
        const int m = std::string(a.module).compare(b.module);
        return m != 0 ? m < 0 : a.id < b.id;
    });
    return rows;
}

std::vector<uint32_t> draw_pixels(const Bitmap& bitmap)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    cairo_t*         cr      = cairo_create(surface);
    bitmap.draw(cr, bitmap.width, bitmap.height);
    cairo_destroy(cr);
    // Cairo may hold back drawing; the flush is required before the pixel memory is read directly.
    cairo_surface_flush(surface);

    std::vector<uint32_t> pixels(std::size_t(bitmap.width) * bitmap.height);
    const unsigned char*  data   = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed four per pixel, so rows are found by it and not by the
    // width.
    const int             stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < bitmap.width; ++x) {
            const uint32_t argb = row[x];
            const uint32_t a    = argb >> 24;
            uint32_t       rgb  = 0;
            // Transparency is all or nothing: alpha below 128 leaves the pixel 0, anything else
            // becomes fully opaque.
            if (a >= 128) {
                // Un-premultiply.
                uint32_t c[3];
                // Cairo stores channels multiplied by alpha. With alpha 128 a stored 64 gives (64
                // * 255 + 64) / 128 = 128.
                for (int k = 0; k < 3; ++k)
                    c[k] = std::min<uint32_t>(255, (((argb >> (16 - 8 * k)) & 0xFF) * 255 + a / 2) / a);
                rgb = (c[0] << 16) | (c[1] << 8) | c[2];
                if (rgb == 0) rgb = 0x020202u;
            }
            pixels[std::size_t(y) * bitmap.width + x] = rgb;
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// Returns at most `colours` entries, the first being transparent, and fills `indices` with one
// entry per pixel. An index is one byte, so `colours` must not exceed 256.
std::vector<uint32_t> reduce_palette(const std::vector<uint32_t>& pixels, int colours, std::vector<uint8_t>& indices)
{
    std::map<uint32_t, uint64_t> histogram;
    for (uint32_t p : pixels)
        if (p != 0) ++histogram[p];

    std::vector<uint32_t> palette{0};
    // One entry is taken by transparency: of 16 colours, 15 are left for the picture. If its
    // colours fit, they are kept exactly.
    if (int(histogram.size()) <= colours - 1) {
        for (const auto& h : histogram) palette.push_back(h.first);
    } else {
        std::vector<Box> boxes(1);
        boxes[0].colours.assign(histogram.begin(), histogram.end());
        while (int(boxes.size()) < colours - 1) {
            // Split the box with the widest channel range at its weighted median.
            int pick = -1, pick_range = 0, pick_channel = 0;
            for (int i = 0; i < int(boxes.size()); ++i) {
                if (boxes[i].colours.size() < 2) continue;
                int       range = 0;
                const int k     = boxes[i].widest_channel(range);
                if (range > pick_range) {
                    pick         = i;
                    pick_range   = range;
                    pick_channel = k;
                }
            }
            if (pick < 0) break;
            auto& cs = boxes[pick].colours;
            std::sort(cs.begin(), cs.end(), [&](const auto& a, const auto& b) {
                const int ca = channel(a.first, pick_channel), cb = channel(b.first, pick_channel);
                // Comparing the whole colour on a tie makes the order total, so the same picture
                // gives the same palette.
                return ca != cb ? ca < cb : a.first < b.first;
            });
            uint64_t total = 0;
            for (const auto& c : cs) total += c.second;
            uint64_t    run = 0;
            std::size_t cut = 1;
            for (; cut < cs.size(); ++cut) {
                run += cs[cut - 1].second;
                if (run * 2 >= total) break;
            }
            // Both halves must keep a colour. Counts 1, 1, 6 do not reach half of 8 before the
            // last colour, so cut runs to 3 and is brought back to 2.
            if (cut >= cs.size()) cut = cs.size() - 1;
            Box upper;
            upper.colours.assign(cs.begin() + std::ptrdiff_t(cut), cs.end());
            cs.resize(cut);
            // This may move the boxes and leave `cs` dangling, so it comes after the last use of
            // `cs`.
            boxes.push_back(std::move(upper));
        }
        for (const auto& b : boxes) palette.push_back(b.mean());
    }

    std::map<uint32_t, uint8_t> nearest;
    indices.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        if (p == 0) {
            indices[i] = 0;
            continue;
        }
        auto it = nearest.find(p);
        if (it == nearest.end()) {
            // The search starts at 1, so a drawn pixel does not become transparent. Entry 1 exists
            // because this pixel was counted in the histogram.
            int best = 1, best_d = distance2(p, palette[1]);
            for (int k = 2; k < int(palette.size()); ++k) {
                const int d = distance2(p, palette[k]);
                if (d < best_d) {
                    best   = k;
                    best_d = d;
                }
            }
            it = nearest.emplace(p, uint8_t(best)).first;
        }
        indices[i] = it->second;
    }
    return palette;
}

std::vector<uint8_t> encode_dib(const Bitmap& bitmap, const std::vector<uint32_t>& pixels)
{
    const int      w = bitmap.width, h = bitmap.height, bits = bitmap.bits;
    const int      palette_size = bits == 24 ? 0 : (1 << bits);
    // Rows are padded to a multiple of four bytes: 10 pixels at 4 bits need 5 bytes and take 8.
    const uint32_t row_bytes    = ((uint32_t(w) * bits + 31) / 32) * 4;
    // File header, info header, then four bytes per palette entry: 54 + 64 = 118 at 4 bits.
    const uint32_t offset       = 14 + 40 + 4 * palette_size;
    const uint32_t image_size   = row_bytes * uint32_t(h);

    std::vector<uint8_t> out;
    out.reserve(offset + image_size);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_size);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h)); // positive: bottom-up
    put16(out, 1);
    put16(out, uint32_t(bits));
    put32(out, 0); // BI_RGB
    put32(out, image_size);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    // Zero colours used means a full palette of 2^bits entries, so the palette below is padded to
    // that size.
    put32(out, 0);
    put32(out, 0);

    std::vector<uint8_t> indices;
    if (palette_size > 0) {
        std::vector<uint32_t> palette = reduce_palette(pixels, palette_size, indices);
        palette.resize(std::size_t(palette_size), 0);
        for (uint32_t c : palette) put32(out, c & 0xFFFFFF); // blue, green, red, 0
    }
    // The last row goes first, to match the positive height.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(row_bytes, 0);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (bits == 24) {
                row[std::size_t(x) * 3 + 0] = uint8_t(pixels[i]);
                row[std::size_t(x) * 3 + 1] = uint8_t(pixels[i] >> 8);
                row[std::size_t(x) * 3 + 2] = uint8_t(pixels[i] >> 16);
            } else if (bits == 8) {
                row[std::size_t(x)] = indices[i];
            } else {
                // Two pixels share a byte, the left one in the high half: indices 3 and 10 give
                // 0x3A. The OR relies on the row starting as zeros.
                row[std::size_t(x) / 2] |= uint8_t(x % 2 == 0 ? indices[i] << 4 : indices[i]);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace artwork
