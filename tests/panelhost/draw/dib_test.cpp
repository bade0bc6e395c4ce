// The DIB decoder: a corpus of good and bad bitmaps with their exact results
// and messages, every cut of a good file, and the generator's own files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/core/dib.h"
#include "tools/artwork/artwork.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the low 16 bits and drops the rest, low byte first. put32 builds on it by writing the low
// half before the high half.
void put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The defaults describe a valid 2 x 2 bitmap of 24 bits, so a case sets just what it is about. The
// field order matters: cases write Info{3, 1, 8, 3} for width, height, bits and colours used.
struct Info {
    int32_t  width        = 2;
    int32_t  height       = 2;
    uint32_t bits         = 24;
    uint32_t colours_used = 0;
    uint32_t planes       = 1;
    uint32_t compression  = 0;
    uint32_t header_size  = 40; // fields beyond the 40 bytes are zero
};

Bytes info_header(const Info& i)
{
    Bytes b;
    put32(b, i.header_size);
    // The cast keeps the two's complement pattern, so a height of -2 is stored as FE FF FF FF.
    put32(b, uint32_t(i.width));
    put32(b, uint32_t(i.height));
    put16(b, i.planes);
    put16(b, i.bits);
    put32(b, i.compression);
    put32(b, 0); // image size: may be 0 when uncompressed
    put32(b, 2835);
    put32(b, 2835);
    put32(b, i.colours_used);
    put32(b, 0);
    // A size of 124 adds 84 zero bytes. The upper bound keeps the case that claims 0x7FFFFFFF from
    // allocating 2 GB, and a claimed size of 12 still comes with the full 40 bytes.
    if (i.header_size > 40 && i.header_size < 1000) b.resize(i.header_size, 0);
    return b;
}

// Always 14 bytes. For the plain 2 x 2 file the total is 14 + 40 + 16 = 70 and the pixels start at
// 14 + 40 = 54.
Bytes file_header(uint32_t total, uint32_t pixel_offset)
{
    Bytes b{'B', 'M'};
    put32(b, total);
    put32(b, 0);
    put32(b, pixel_offset);
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Palette entries are blue, green, red, 0.
Bytes palette(std::initializer_list<uint32_t> rgb, std::size_t entries)
{
    Bytes b;
    // Writing 0xRRGGBB low byte first gives the blue, green, red, 0 order: 0x102030 becomes 30 20
    // 10 00.
    for (uint32_t c : rgb) put32(b, c & 0xFFFFFF);
    // Fills up to the wanted number of entries with black. A list longer than that would be cut,
    // so entries must be at least the number of colours given.
    b.resize(entries * 4, 0);
    return b;
}

// 2 x 2, 24 bits: top row red, green; bottom row blue, white. Stored bottom
// row first, blue green red per pixel, rows padded to 8 bytes.
const Bytes rows_24_bottom_up = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0};
// Decoded pixels are 0xAARRGGBB with full alpha, top row first. The flipped list is what the same
// stored bytes mean when a negative height says the top row comes first.
const std::vector<uint32_t> pixels_2x2         = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
const std::vector<uint32_t> pixels_2x2_flipped = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};

struct GoodCase {
    const char*           name;
    Bytes                 data;
    int                   width;
    int                   height;
    std::vector<uint32_t> pixels;
};

// Each case's data ends with the last byte its final row needs, row padding included. The test
// that cuts these files relies on this: a spare byte at the end would let a shortened file decode.
std::vector<GoodCase> good_cases()
{
    Info i24;
    Info top_down   = i24;
    top_down.height = -2;
    Info i8{3, 1, 8, 3};
    // A count of 0 stands for the full palette, so 256 entries, 1024 bytes, must lie between the
    // header and the pixels.
    Info i8_full{2, 1, 8, 0};
    Info i4{3, 2, 4, 0};
    Info i4_small{3, 1, 4, 4};
    Info v5                      = i24;
    v5.header_size               = 124;
    Info with_palette_24         = i24;
    with_palette_24.colours_used = 2;

    std::vector<GoodCase> cases;
    cases.push_back(
        {"24 bits, bottom-up, resource form", cat({info_header(i24), rows_24_bottom_up}), 2, 2, pixels_2x2});
    cases.push_back({"24 bits, top-down", cat({info_header(top_down), rows_24_bottom_up}), 2, 2, pixels_2x2_flipped});
    // clang-format off
    cases.push_back({"24 bits, file form", cat({file_header(70, 54), info_header(i24), rows_24_bottom_up}), 2, 2,
                     pixels_2x2});
    // The pixels start at 14 + 40 + 4 = 58 and the file is 74 bytes long. The four 9s would show
    // up in the result if the decoder ignored the offset and read on from the headers.
    cases.push_back({"24 bits, file form, gap before the pixels",
                     cat({file_header(74, 58), info_header(i24), Bytes{9, 9, 9, 9}, rows_24_bottom_up}), 2, 2, pixels_2x2});
    // clang-format on
    cases.push_back({"24 bits, file form, offset 0 means right after the headers",
                     cat({file_header(70, 0), info_header(i24), rows_24_bottom_up}), 2, 2, pixels_2x2});
    cases.push_back({"24 bits, 124-byte header skipped", cat({info_header(v5), rows_24_bottom_up}), 2, 2, pixels_2x2});
    // At 24 bits no pixel refers to the palette, but its 2 x 4 bytes still have to be stepped over
    // before the rows.
    cases.push_back({"24 bits, resource form with an unused palette",
                     cat({info_header(with_palette_24), palette({0x123456, 0x654321}, 2), rows_24_bottom_up}), 2, 2,
                     pixels_2x2});
    // clang-format off
    cases.push_back({"8 bits, palette of 3, row padded to 4",
                     cat({info_header(i8), palette({0x000000, 0x102030, 0xA0B0C0}, 3), Bytes{2, 1, 0, 0xEE}}), 3, 1,
                     {0xFFA0B0C0, 0xFF102030, 0xFF000000}});
    cases.push_back({"8 bits, full palette when none is counted",
                     cat({info_header(i8_full), palette({0x000000, 0x0000FF}, 256), Bytes{0, 1, 0, 0}}), 2, 1,
                     {0xFF000000, 0xFF0000FF}});
    // 3 x 2 at 4 bits: high nibble first, each row 4 bytes.
    cases.push_back({"4 bits, full palette, bottom-up",
                     cat({info_header(i4), palette({0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, 16),
                          Bytes{0x30, 0x20, 0, 0, 0x12, 0x30, 0, 0}}),
                     3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF00FF00}});
    // Bytes 0x31 0x20 give the indices 3, 1, 2. The low half of the second byte lies beyond the
    // width of 3 and is ignored.
    cases.push_back({"4 bits, palette of 4",
                     cat({info_header(i4_small), palette({0x000000, 0x111111, 0x222222, 0x333333}, 4), Bytes{0x31, 0x20, 0, 0}}),
                     3, 1, {0xFF333333, 0xFF111111, 0xFF222222}});
    // clang-format on
    return cases;
}

TEST(dib_decoding, reads_the_corpus)
{
    for (const GoodCase& c : good_cases()) {
        SCOPED_TRACE(c.name);
        panelhost::Image image;
        std::string      error;
        // ASSERT ends the whole test at the first file that is refused, so later cases do not run.
        // The EXPECT lines below report and go on.
        ASSERT_TRUE(panelhost::decode_dib(c.data.data(), c.data.size(), image, error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels, c.pixels);
        EXPECT_EQ(error, "");
    }
}

struct BadCase {
    const char* name;
    Bytes       data;
    const char* error;
};

// The messages are compared in full, so the numbers in them are part of what is tested. "Needed"
// counts from the start of the data: the palette cut short needs 40 + 256 x 4 = 1064 bytes, and
// pixels at offset 1000 need 1000 + 16 = 1016. The huge palette count needs a sum wider than 32
// bits: 4294967295 x 4 + 40 = 17179869220.
std::vector<BadCase> bad_cases()
{
    // Returns a header alone, with one thing changed from the good default. Cases without rows
    // after it also show that the header is judged before the pixel data is missed.
    auto with = [](auto change) {
        Info i;
        change(i);
        return info_header(i);
    };
    const Bytes ok_header  = info_header(Info{});
    Bytes       short_rows = cat({ok_header, rows_24_bottom_up});
    // 40 header bytes and two rows of 8 make 56, so 55 are left.
    short_rows.pop_back();
    // Two pixels in one row with two palette entries, so the highest valid index is 1. The cases
    // put a good index at x = 0 and a bad one at x = 1, which the message must name.
    Info i8_two{2, 1, 8, 2};
    Info i4_two{2, 1, 4, 2};

    return {
        {"empty", {}, "truncated info header"},
        {"file header cut short", Bytes{'B', 'M', 1, 2, 3, 4, 5}, "truncated file header: 7 bytes, 14 needed"},
        {"info header cut short", Bytes(ok_header.begin(), ok_header.begin() + 30), "truncated info header"},
        {"file header alone", file_header(14, 54), "truncated info header"},
        {"12-byte core header", with([](Info& i) { i.header_size = 12; }),
         "info header of 12 bytes, at least 40 expected"},
        {"header larger than the data", with([](Info& i) { i.header_size = 0x7FFFFFFF; }), "truncated info header"},
        {"two planes", cat({with([](Info& i) { i.planes = 2; }), rows_24_bottom_up}), "2 planes, 1 expected"},
        {"32 bits", cat({with([](Info& i) { i.bits = 32; }), Bytes(16)}),
         "32 bits per pixel; only 24, 8 and 4 are read"},
        {"16 bits", cat({with([](Info& i) { i.bits = 16; }), Bytes(16)}),
         "16 bits per pixel; only 24, 8 and 4 are read"},
        {"1 bit", cat({with([](Info& i) { i.bits = 1; }), Bytes(16)}), "1 bits per pixel; only 24, 8 and 4 are read"},
        {"run-length compressed", cat({with([](Info& i) { i.compression = 1; }), rows_24_bottom_up}),
         "compression 1; only uncompressed bitmaps are read"},
        {"zero width", with([](Info& i) { i.width = 0; }), "size 0 x 2; both sides must be positive"},
        {"zero height", with([](Info& i) { i.height = 0; }), "size 2 x 0; both sides must be positive"},
        {"negative width", with([](Info& i) { i.width = -2; }), "size -2 x 2; both sides must be positive"},
        {"too wide", with([](Info& i) { i.width = 16385; }),
         "size 16385 x 2 beyond the limit of 16384 a side and 64 Mpixel"},
        {"most negative height", with([](Info& i) { i.height = INT32_MIN; }),
         "size 2 x 2147483648 beyond the limit of 16384 a side and 64 Mpixel"},
        {"too many pixels", with([](Info& i) {
             // Both sides are within 16384, but 16384 x 4096 is already the full 64 Mpixel, so one
             // more row goes over.
             i.width  = 16384;
             i.height = 4097;
         }),
         "size 16384 x 4097 beyond the limit of 16384 a side and 64 Mpixel"},
        {"64 Mpixel allowed but absent", with([](Info& i) {
             // 8192 x 8192 is exactly 64 Mpixel and passes the size limit, with the negative
             // height counted by its magnitude. The refusal comes from the length: 8192 rows of
             // 24576 bytes and the 40-byte header make 201326632.
             i.width  = 8192;
             i.height = -8192;
         }),
         "truncated pixel data: 201326632 bytes needed, 40 present"},
        {"8-bit palette too long", with([](Info& i) {
             i.bits         = 8;
             i.colours_used = 300;
         }),
         "palette of 300 entries, at most 256 for 8 bits"},
        {"4-bit palette too long", with([](Info& i) {
             i.bits         = 4;
             i.colours_used = 17;
         }),
         "palette of 17 entries, at most 16 for 4 bits"},
        {"palette cut short", cat({with([](Info& i) { i.bits = 8; }), Bytes(100)}),
         "truncated palette: 1064 bytes needed, 140 present"},
        {"huge unused palette count in resource form", with([](Info& i) { i.colours_used = 0xFFFFFFFF; }),
         "truncated palette: 17179869220 bytes needed, 40 present"},
        {"pixels cut short", short_rows, "truncated pixel data: 56 bytes needed, 55 present"},
        {"pixel offset inside the headers", cat({file_header(70, 20), ok_header, rows_24_bottom_up}),
         "pixel data offset 20 lies inside the headers (54 bytes)"},
        {"pixel offset beyond the data", cat({file_header(70, 1000), ok_header, rows_24_bottom_up}),
         "truncated pixel data: 1016 bytes needed, 70 present"},
        {"8-bit index beyond the palette", cat({info_header(i8_two), palette({0, 0xFFFFFF}, 2), Bytes{1, 5, 0, 0}}),
         "pixel (1, 0) uses palette entry 5 of 2"},
        {"8-bit index just past the palette", cat({info_header(i8_two), palette({0, 0xFFFFFF}, 2), Bytes{1, 2, 0, 0}}),
         "pixel (1, 0) uses palette entry 2 of 2"},
        {"4-bit index beyond the palette", cat({info_header(i4_two), palette({0, 0xFFFFFF}, 2), Bytes{0x13, 0, 0, 0}}),
         "pixel (1, 0) uses palette entry 3 of 2"},
    };
}

TEST(dib_decoding, refuses_bad_input_with_its_message)
{
    for (const BadCase& c : bad_cases()) {
        SCOPED_TRACE(c.name);
        // A buffer of exactly the data's size, so that a read past it shows.
        std::vector<uint8_t> data(c.data);
        panelhost::Image     image;
        // Starts from a value no case expects, so the check for 0 below proves that a refused
        // decode clears the image instead of leaving it as it was.
        image.width = 7;
        std::string error;
        EXPECT_FALSE(panelhost::decode_dib(data.data(), data.size(), image, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
}

// Tries each length from 0 to one byte short of the whole, so the cut falls in turn within the
// headers, the palette, the rows and the final row padding. The prefix is copied into a buffer of
// its own size, which lets a memory checker notice a read past the cut.
TEST(dib_decoding, every_cut_of_a_good_file_is_refused)
{
    for (const GoodCase& c : good_cases()) {
        SCOPED_TRACE(c.name);
        for (std::size_t n = 0; n < c.data.size(); ++n) {
            std::vector<uint8_t> prefix(c.data.begin(), c.data.begin() + std::ptrdiff_t(n));
            panelhost::Image     image;
            std::string          error;
            EXPECT_FALSE(panelhost::decode_dib(prefix.data(), prefix.size(), image, error)) << "cut at " << n;
            EXPECT_NE(error, "") << "cut at " << n;
        }
    }
}

// The claimed size of 100 would be enough for a header, so the pointer itself has to be checked.
TEST(dib_decoding, null_data_is_refused)
{
    panelhost::Image image;
    std::string      error;
    EXPECT_FALSE(panelhost::decode_dib(nullptr, 100, image, error));
    EXPECT_EQ(error, "truncated info header");
}

// The artwork generator's writer and the host's reader agree, palette
// reduction included, on an odd width that needs row padding and half bytes.
TEST(dib_decoding, reads_what_the_artwork_generator_writes)
{
    // Nine different colours, few enough for the 16 entries of a 4-bit palette, so even the
    // smallest depth must return them exactly. 0x020202 has to stay apart from pure black.
    const std::vector<uint32_t> pixels = {
        0x000000, 0x020202, 0xFF0000, 0x00FF00, 0x0000FF, //
        0xFFFFFF, 0x808080, 0xD06000, 0x123456, 0x000000, //
        0x0000FF, 0x00FF00, 0xFF0000, 0x020202, 0xFFFFFF, //
    };
    // Five pixels a row come to 15, 5 and 3 bytes at the three depths, padded to 16, 8 and 4. At 4
    // bits the last byte of a row holds just one pixel.
    for (int bits : {24, 8, 4}) {
        SCOPED_TRACE(bits);
        const artwork::Bitmap      bitmap{"test", 1, 5, 3, bits, nullptr};
        const std::vector<uint8_t> file = artwork::encode_dib(bitmap, pixels);
        panelhost::Image           image;
        std::string                error;
        ASSERT_TRUE(panelhost::decode_dib(file.data(), file.size(), image, error)) << error;
        ASSERT_EQ(image.width, 5);
        ASSERT_EQ(image.height, 3);
        // Both lists run from the top row down, so a mistake in row order shows up as well as one
        // in colour. The decoder adds the alpha, which the generator's colours do not have.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(image.pixels[i], 0xFF000000u | pixels[i]) << "pixel " << i;
    }
}

} // namespace
