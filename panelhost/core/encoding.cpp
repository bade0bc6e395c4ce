// encoding.cpp - Windows-1252 bytes as Unicode and UTF-8.
#include "panelhost/core/encoding.h"

#include <cstdio>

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
    // Outside 0x80 to 0x9F a byte's value is its code point. Byte 0x80 takes entry 0, U+20AC.
    if (byte >= 0x80 && byte < 0xA0) return cp1252_high[byte - 0x80];
    return byte;
}

std::u32string decode_cp1252(std::string_view bytes)
{
    std::u32string text;
    text.reserve(bytes.size());
    // The cast to uint8_t matters where char is signed: bytes from 0x80 up would otherwise be
    // negative.
    for (char b : bytes) text.push_back(cp1252_to_unicode(static_cast<uint8_t>(b)));
    return text;
}

std::string utf8_from_cp1252(std::string_view bytes)
{
    std::string out;
    // Only a starting size: a byte from 0x80 up becomes two or three bytes of UTF-8.
    out.reserve(bytes.size());
    for (char b : bytes) append_utf8(out, cp1252_to_unicode(static_cast<uint8_t>(b)));
    return out;
}

namespace {

// The next code point of well-formed UTF-8 at `at` (moved past it): the
// shortest form only, no surrogate halves, nothing beyond U+10FFFF. False
// where the bytes there are not one.
bool next_code_point(std::string_view utf8, std::size_t& at, char32_t& c)
{
    // The caller must make sure that `at` is inside the text; the loop in cp1252_from_utf8 does.
    const auto lead = static_cast<uint8_t>(utf8[at]);
    // clang-format off
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                     : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    // clang-format on
    if (length == 0 || at + std::size_t(length) > utf8.size()) return false;
    constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead byte's payload, and each following byte adds six bits. For E2 82 AC
    // the length is 3 and the mask 0x0F: 2, then 0x82, then 0x20AC.
    c                           = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const auto follow = static_cast<uint8_t>(utf8[at + std::size_t(k)]);
        if ((follow & 0xC0) != 0x80) return false;
        c = (c << 6) | (follow & 0x3F);
    }
    // Catches what the lead byte alone cannot show: E0 80 80 has the right shape but gives 0,
    // below the 0x800 that three bytes start at, and F4 90 80 80 gives 0x110000.
    if (c < lowest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    // Moved only on success, so the error message can name the byte where the bad sequence begins.
    at += std::size_t(length);
    return true;
}

} // namespace

bool cp1252_from_utf8(std::string_view utf8, std::string& bytes, std::string& error)
{
    // Collected apart, so `bytes` keeps its old content when the text is refused.
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        if (!next_code_point(utf8, at, c)) {
            error = "the text is not well-formed UTF-8 (at byte " + std::to_string(at) + ")";
            return false;
        }
        int byte = -1;
        // Searches the forward mapping, so one table serves both directions. No two bytes share a
        // code point, so the first match is the only one. U+0081 goes back to byte 0x81, while
        // U+0080 has none.
        for (int b = 0; b < 256 && byte < 0; ++b)
            if (cp1252_to_unicode(static_cast<uint8_t>(b)) == c) byte = b;
        if (byte < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            error = std::string("the character ") + code + " has no Windows-1252 byte, which panel.cfg is written in";
            return false;
        }
        out += static_cast<char>(byte);
    }
    bytes = std::move(out);
    return true;
}

// The caller must pass a valid code point; surrogates and values beyond U+10FFFF are not tested
// for. The ranges choose the shortest form: U+20AC is below 0x10000 and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c)
{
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
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace panelhost
