// encoding.h - the text of gauges: Windows-1252 bytes, as Unicode and UTF-8,
// and UTF-8 names back as those bytes.
//
// Gauges write their texts in the Windows ANSI code page (the degree sign is
// the single byte 0xB0). The host reads them through one table: 0x80-0x9F
// follow the code page (0x80 the euro sign); the five bytes that it leaves
// undefined map to the C1 controls of the same number, as Windows does;
// every byte from 0xA0 up is Latin-1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace panelhost {

char32_t       cp1252_to_unicode(uint8_t byte);
std::u32string decode_cp1252(std::string_view bytes);
std::string    utf8_from_cp1252(std::string_view bytes);

// The other way: UTF-8 text as Windows-1252 bytes. False, with a message,
// where the text is not well-formed UTF-8 or holds a character that the
// code page has no byte for.
bool cp1252_from_utf8(std::string_view utf8, std::string& bytes, std::string& error);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t c);

} // namespace panelhost
