// version_resource.cpp - reads a module's version resource, as embedded text
// or as a VERSIONINFO tree.
#include "panelhost/core/version_resource.h"

#include <algorithm>

#include "panelhost/core/encoding.h"

namespace panelhost {

namespace {

constexpr std::size_t block_head_size        = 6; // length, value length, type
constexpr uint16_t    text_value             = 1;
constexpr char16_t    root_key[]             = u"VS_VERSION_INFO";
constexpr char16_t    string_file_info_key[] = u"StringFileInfo";
constexpr char32_t    replacement_character  = 0xFFFD;

uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

std::size_t at_boundary(std::size_t offset) { return (offset + 3) & ~std::size_t(3); }

// One block of the tree: where it ends, its key, and where its value and its
// children start, all within the data.
struct Block {
    std::size_t    end = 0;
    std::u16string key;
    uint16_t       value_length   = 0;
    uint16_t       type           = 0;
    std::size_t    value_start    = 0;
    std::size_t    children_start = 0;
};

// The block at `start`, which must end by `limit`.
bool read_block(const uint8_t* data, std::size_t start, std::size_t limit, Block& block, std::string& error)
{
    if (limit < start || limit - start < block_head_size) {
        error = "a version block cut short at byte " + std::to_string(start);
        return false;
    }
    const uint16_t length = read16(data + start);
    if (length < block_head_size || length > limit - start) {
        error = "a version block at byte " + std::to_string(start) + " of length " + std::to_string(length) +
                " does not fit its place";
        return false;
    }
    block              = Block{};
    block.end          = start + length;
    block.value_length = read16(data + start + 2);
    block.type         = read16(data + start + 4);
    std::size_t at     = start + block_head_size;
    for (;;) {
        if (block.end - at < 2) {
            error = "the key of the version block at byte " + std::to_string(start) + " has no end";
            return false;
        }
        const char16_t c = read16(data + at);
        at += 2;
        if (c == 0) break;
        block.key.push_back(c);
    }
    block.value_start = std::min(at_boundary(at), block.end);
    // A binary value's length counts bytes and must fit the block. A text
    // value's counts UTF-16 units, with or without the NUL as writers
    // differ, and the text is read up to its NUL within the block.
    const std::size_t room        = block.end - block.value_start;
    std::size_t       value_bytes = block.value_length;
    if (block.type == text_value) {
        value_bytes = std::min(value_bytes * 2, room);
    } else if (value_bytes > room) {
        error = "the value of the version block at byte " + std::to_string(start) + " runs past the block";
        return false;
    }
    block.children_start = std::min(at_boundary(block.value_start + value_bytes), block.end);
    return true;
}

// The children of a block, in order.
bool read_children(const uint8_t* data, const Block& parent, std::vector<Block>& children, std::string& error)
{
    children.clear();
    for (std::size_t at = parent.children_start; at < parent.end;) {
        Block child;
        if (!read_block(data, at, parent.end, child, error)) return false;
        children.push_back(child);
        at = at_boundary(child.end);
    }
    return true;
}

std::string utf8_from_utf16(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            append_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
        } else if (c >= 0xD800 && c < 0xE000) {
            append_utf8(out, replacement_character); // half of a pair alone
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

// A string's value: UTF-16 from its start up to a NUL or the block's end
// (writers differ on whether the value length counts the NUL, or bytes).
std::u16string string_value(const uint8_t* data, const Block& block)
{
    std::u16string value;
    for (std::size_t at = block.value_start; block.end - at >= 2; at += 2) {
        const char16_t c = read16(data + at);
        if (c == 0) break;
        value.push_back(c);
    }
    return value;
}

bool starts_with_root_key(const uint8_t* data, std::size_t size)
{
    constexpr std::size_t key_units = sizeof root_key / sizeof root_key[0]; // with its NUL
    if (size < block_head_size + key_units * 2) return false;
    for (std::size_t i = 0; i < key_units; ++i)
        if (read16(data + block_head_size + 2 * i) != root_key[i]) return false;
    return true;
}

bool versioninfo_lines(const uint8_t* data, std::size_t size, std::vector<std::string>& lines, std::string& error)
{
    Block              root;
    std::vector<Block> sections, tables, strings;
    if (!read_block(data, 0, size, root, error) || !read_children(data, root, sections, error)) return false;
    for (const Block& section : sections) {
        if (section.key != string_file_info_key) continue; // VarFileInfo: the translations
        if (!read_children(data, section, tables, error)) return false;
        for (const Block& table : tables) {
            if (!read_children(data, table, strings, error)) return false;
            for (const Block& s : strings)
                lines.push_back(utf8_from_utf16(s.key) + "=" + utf8_from_utf16(string_value(data, s)));
        }
    }
    return true;
}

bool text_lines(const uint8_t* data, std::size_t size, std::vector<std::string>& lines, std::string& error)
{
    if (size == 0 || data[size - 1] != '\0') {
        error = "neither a VERSIONINFO nor text that ends with a NUL";
        return false;
    }
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n' || c == '\0') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (c == '\0') break;
        } else {
            line += c;
        }
    }
    return true;
}

} // namespace

bool version_lines(const uint8_t* data, std::size_t size, std::vector<std::string>& lines, std::string& error)
{
    lines.clear();
    if (data == nullptr) size = 0;
    if (starts_with_root_key(data, size)) return versioninfo_lines(data, size, lines, error);
    return text_lines(data, size, lines, error);
}

} // namespace panelhost
