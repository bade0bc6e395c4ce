// A module's version resource as `panelhost info` lists it: the embedded
// text of the Linux build and the VERSIONINFO tree of the Windows build give
// the same key=value lines, and data that lies about its lengths is refused
// rather than read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/core/version_resource.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- VERSIONINFO blocks, written out as a resource compiler writes them -------------------

struct Block {
    std::u16string key;
    // clang-format off
    uint16_t type = 0;           // 1: the value is text
    Bytes value;
    // A value of 0 or more goes into the header as it stands, so a case can record a length that
    // disagrees with the bytes written.
    int value_length = -1;       // -1: the value's size (UTF-16 units for text, bytes otherwise)
    // clang-format on
    std::vector<Block> children;
};

void put16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void pad(Bytes& out)
{
    while (out.size() % 4 != 0) out.push_back(0);
}

Bytes utf16(const std::u16string& text)
{
    Bytes out;
    for (const char16_t c : text) put16(out, uint16_t(c));
    put16(out, 0);
    return out;
}

// Builds a block from its start: a 6-byte header left zero, the key with its NUL, the value, then
// the children by recursion, with the header filled in last because the total length is known only
// then. Padding goes in before a child and not after it, so a block's length leaves out the gap
// that follows it.
Bytes encode(const Block& b)
{
    Bytes       out(6, 0);
    const Bytes key = utf16(b.key);
    out.insert(out.end(), key.begin(), key.end());
    // Offsets count from the block's own start. "FileVersion" takes 24 bytes with its NUL, which
    // makes 30 with the header, so the value begins at 32.
    pad(out);
    out.insert(out.end(), b.value.begin(), b.value.end());
    for (const Block& child : b.children) {
        // Each child starts on a multiple of 4, which keeps the padding it worked out from its own
        // start right within the whole tree as well.
        pad(out);
        const Bytes c = encode(child);
        out.insert(out.end(), c.begin(), c.end());
    }
    // Text counts UTF-16 units with the NUL: "1.0.0" is 12 bytes and is recorded as 6.
    const int value_length =
        b.value_length >= 0 ? b.value_length : int(b.type == 1 ? b.value.size() / 2 : b.value.size());
    out[0] = uint8_t(out.size() & 0xFF);
    out[1] = uint8_t(out.size() >> 8);
    out[2] = uint8_t(value_length & 0xFF);
    out[3] = uint8_t(value_length >> 8);
    out[4] = uint8_t(b.type);
    return out;
}

Block string_entry(const std::u16string& key, const std::u16string& value) { return {key, 1, utf16(value), -1, {}}; }

Block root(std::vector<Block> tables)
{
    Bytes          fixed(52, 0);
    const uint32_t signature = 0xFEEF04BD;
    for (int i = 0; i < 4; ++i) fixed[i] = uint8_t(signature >> (8 * i));
    Bytes translation;
    // 2057 is 0x0809 and 1252 is 0x04E4, the same pair that english_table has as its key,
    // 080904E4.
    put16(translation, 2057);
    put16(translation, 1252);
    const Block var_file_info{u"VarFileInfo", 1, {}, -1, {Block{u"Translation", 0, translation, -1, {}}}};
    return Block{
        u"VS_VERSION_INFO", 0, fixed, -1, {Block{u"StringFileInfo", 1, {}, -1, std::move(tables)}, var_file_info}};
}

const Block english_table{u"080904E4",
                          1,
                          {},
                          -1,
                          {string_entry(u"FileVersion", u"1.0.0"), string_entry(u"ProductVersion", u"1.0.0"),
                           string_entry(u"FileDescription", u"Flight Simulator 2000 Gauge")}};

Bytes text(const std::string& t) { return Bytes(t.begin(), t.end()); }

struct Case {
    const char*              what;
    Bytes                    data;
    bool                     read;
    std::vector<std::string> lines; // when read
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    // clang-format off
    out.push_back({"embedded text: lines without CR, blank lines left out",
                   text(std::string("FileVersion=1.0.0\r\n\r\nProductVersion=1.0.0\nFileDescription=Panel host test fixture") + '\0'),
                   true,
                   {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Panel host test fixture"}});
    // clang-format on
    out.push_back({"embedded text without its NUL", text("FileVersion=1.0.0\n"), false, {}});
    out.push_back({"no data", {}, false, {}});
    out.push_back({"VERSIONINFO: the strings in order, the translations left out",
                   encode(root({english_table})),
                   true,
                   {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge"}});

    Block counted_in_bytes = english_table;
    // "1.0.0" now records 12 where 6 units are present. The block lengths stay right, so a reader
    // that took 12 units would run into the next string's block.
    for (Block& s : counted_in_bytes.children) s.value_length = int(s.value.size());
    // clang-format off
    out.push_back({"VERSIONINFO whose string lengths count bytes: each value ends at its NUL",
                   encode(root({counted_in_bytes})), true,
                   {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge"}});
    // clang-format on

    const Block german{u"040704E4", 1, {}, -1, {string_entry(u"FileDescription", u"Anzeige \u00B0 \U0001F6E9")}};
    // The degree sign becomes two bytes. U+1F6E9 is stored as the surrogate pair D83D DEE9 and has
    // to come out as one four-byte sequence, not as two halves.
    out.push_back({"VERSIONINFO with two string tables, text beyond ASCII as UTF-8",
                   encode(root({english_table, german})),
                   true,
                   {"FileVersion=1.0.0", "ProductVersion=1.0.0", "FileDescription=Flight Simulator 2000 Gauge",
                    "FileDescription=Anzeige \xC2\xB0 \xF0\x9F\x9B\xA9"}});

    Bytes too_long = encode(root({english_table}));
    // The tree is 408 bytes, so the root now claims 412. Both length bytes are rewritten, low byte
    // first, so that a carry into the high byte is not lost.
    too_long[0]    = uint8_t((too_long.size() + 4) & 0xFF);
    too_long[1]    = uint8_t((too_long.size() + 4) >> 8);
    out.push_back({"VERSIONINFO longer than its data", too_long, false, {}});

    Bytes cut = encode(root({english_table}));
    cut.resize(cut.size() - 8);
    // The root's length is set to the 400 bytes that remain, so the root agrees with its data. The
    // fault lies deeper: the Translation block still claims 36 bytes and has 28.
    cut[0] = uint8_t(cut.size() & 0xFF);
    cut[1] = uint8_t(cut.size() >> 8);
    out.push_back({"VERSIONINFO cut short: its last block runs past the end", cut, false, {}});

    Block fixed_too_long        = root({english_table});
    // 4000 is far beyond the 408 bytes of the whole tree, while the root's total length stays
    // correct.
    fixed_too_long.value_length = 4000;
    out.push_back({"VERSIONINFO whose fixed part claims more than the block", encode(fixed_too_long), false, {}});
    return out;
}

TEST(version_resource, text_and_versioninfo_give_the_same_lines_and_bad_lengths_are_refused)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        std::string              error;
        const bool               read = panelhost::version_lines(c.data.data(), c.data.size(), lines, error);
        EXPECT_EQ(read, c.read) << error;
        if (c.read) {
            EXPECT_EQ(lines, c.lines);
        } else {
            // A refusal must give a reason, but its wording is left open here.
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
