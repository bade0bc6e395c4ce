// encoding.cpp - Windows-1252 bytes as Unicode and UTF-8.
#include "panelhost/core/encoding.h"

namespace panelhost {

namespace {

// clang-format off
// Code points of bytes 0x80 to 0x9F; the undefined five keep their own number.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

} // namespace

char32_t cp1252_to_unicode(uint8_t byte)
{
    // Only this range needs the table: 0x80 takes entry 0, 0x20AC, while 0xB0 is returned
    // unchanged.
    if (byte >= 0x80 && byte < 0xA0) return cp1252_high[byte - 0x80];
    return byte;
}

std::u32string decode_cp1252(std::string_view bytes)
{
    std::u32string text;
    // Each byte gives exactly one code point, so the reserve is exact and positions in the text
    // match those in the bytes.
    text.reserve(bytes.size());
    for (char b : bytes) text.push_back(cp1252_to_unicode(static_cast<uint8_t>(b)));
    return text;
}

std::string utf8_from_cp1252(std::string_view bytes)
{
    std::string out;
    // Enough for ASCII alone; other characters take two or three bytes and the string grows as
    // needed.
    out.reserve(bytes.size());
    for (char b : bytes) append_utf8(out, cp1252_to_unicode(static_cast<uint8_t>(b)));
    return out;
}

void append_utf8(std::string& out, char32_t c)
{
    // The bounds are the largest values that 7, 11 and 16 payload bits can hold, plus one. For
    // example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        // The conversions above do not get here, as their largest code point is 0x2122.
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace panelhost
