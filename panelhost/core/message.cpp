// message.cpp - outside bytes made safe to print.
#include "panelhost/core/message.h"

#include <cstdint>
#include <cstdio>

namespace panelhost {

namespace {

void append_hex_byte(std::string& out, const char* prefix, uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += prefix;
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`,
// with its code point; 0 when it is none (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
std::size_t utf8_sequence(std::string_view bytes, char32_t& code_point)
{
    const auto    b      = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead   = b(0);
    std::size_t   length = 0;
    uint8_t       low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;  // overlong below U+0800
    if (lead == 0xED) high = 0x9F; // surrogates
    if (lead == 0xF0) low = 0x90;  // overlong below U+10000
    if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    if (bytes.size() < length || b(1) < low || b(1) > high) return 0;
    code_point = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        code_point = (code_point << 6) | (b(i) & 0x3F);
    }
    return length;
}

} // namespace

std::string escaped(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const uint8_t c     = static_cast<uint8_t>(bytes.front());
        std::size_t   taken = 1;
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            append_hex_byte(out, "\\x", c);
        } else if (c < 0x80) {
            out += char(c);
        } else {
            char32_t code_point = 0;
            taken               = utf8_sequence(bytes, code_point);
            if (taken == 0) {
                append_hex_byte(out, "\\x", c);
                taken = 1;
            } else if (code_point < 0xA0) {
                append_hex_byte(out, "\\u00", uint8_t(code_point));
            } else {
                out.append(bytes.substr(0, taken));
            }
        }
        bytes.remove_prefix(taken);
    }
    return out;
}

void say(std::string_view message)
{
    std::string lines;
    for (;;) {
        const std::size_t end = message.find(mistake_break);
        lines += "panelhost: " + escaped(message.substr(0, end)) + "\n";
        if (end == std::string_view::npos) break;
        message.remove_prefix(end + mistake_break.size());
    }
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

void Mistakes::add(std::string message)
{
    if (shown_.size() < max_mistakes) shown_.push_back(std::move(message));
    ++count_;
}

std::string Mistakes::text() const
{
    std::string all;
    for (const std::string& m : shown_) {
        if (!all.empty()) all += mistake_break;
        all += m;
    }
    const std::size_t more = count_ - shown_.size();
    if (more > 0)
        all += std::string(mistake_break) + "and " + std::to_string(more) +
               (more == 1 ? " more mistake" : " more mistakes");
    return all;
}

} // namespace panelhost
