// version_resource.h - a module's version resource as key=value lines.
//
// The Linux build embeds the module's version.txt as it is: text of
// key=value lines, NUL-terminated. The Windows build carries a VERSIONINFO
// resource instead, whose string table holds the same keys and values as
// UTF-16 strings. A VERSIONINFO is a tree of blocks, each
//     length (16 bits, the whole block), value length, type (1: text),
//     key (UTF-16, NUL-terminated), value, child blocks,
// the value and each child starting at a four-byte boundary. The root
// "VS_VERSION_INFO" holds "StringFileInfo", which holds one string table per
// language and code page, which holds the strings.
//
// Both forms read into the same lines, in the order the resource holds
// them. Every length is checked against the data before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

// The key=value lines of a version resource: the non-empty lines of the
// text form (without CR), or "key=value" for every string of a VERSIONINFO,
// in UTF-8. False, with a message, for data that is neither.
bool version_lines(const uint8_t* data, std::size_t size, std::vector<std::string>& lines, std::string& error);

} // namespace panelhost
