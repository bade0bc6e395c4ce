// The headers of a module file checked against its size before the system
// loads it: ELF and PE images built here byte by byte, each case with the
// one field that is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "panelhost/core/module_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the lowest bytes of the value in little-endian order, as both formats here store their
// fields: 3968 in 8 bytes becomes 80 0F and six zeros. It neither grows the image nor checks its
// bounds, so the field must lie inside the bytes that are there, and the size may be at most 8.
void put(Bytes& b, std::size_t at, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) b[at + std::size_t(i)] = uint8_t(value >> (8 * i));
}

// Stands in for reading the file. The returned function keeps a reference to the bytes, so they
// must outlive it, and it sees them as they are at the time of the call.
panelhost::ReadAt reader(const Bytes& b)
{
    return [&b](uint64_t offset, std::size_t n, uint8_t* out) {
        // The length is compared with what remains after the offset, because a sum could wrap: an
        // offset of 2^64 - 8 plus 16 bytes gives 8, which would look like a place inside the
        // image.
        if (offset > b.size() || n > b.size() - offset) return false;
        std::memcpy(out, b.data() + offset, n);
        return true;
    };
}

// A 64-bit little-endian x86-64 shared object of 4096 bytes: the ELF header,
// three program headers at 64 (a loaded segment 0..2048, a loaded segment
// 2048..3072, the dynamic section 3000..3072) and two section headers at 3968.
constexpr panelhost::ElfKind x86_64{2, 1, 62};
Bytes                        elf_image()
{
    // Fields that are not written below stay 0. The class, byte order and machine written here
    // must agree with x86_64 above, or the sound case would be refused.
    Bytes         b(4096, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::memcpy(b.data(), ident, sizeof ident);
    // clang-format off
    put(b, 16, 3, 2);     // ET_DYN
    put(b, 18, 62, 2);    // x86-64
    put(b, 20, 1, 4);
    put(b, 32, 64, 8);    // e_phoff
    // The table takes the last 128 bytes, 3968 to 4096, while the segments end at 3072. A file cut
    // to 4000 bytes therefore loses only section headers, which gives that error a case of its
    // own.
    put(b, 40, 3968, 8);  // e_shoff
    put(b, 52, 64, 2);
    put(b, 54, 56, 2);    // e_phentsize
    put(b, 56, 3, 2);     // e_phnum
    put(b, 58, 64, 2);    // e_shentsize
    put(b, 60, 2, 2);     // e_shnum (2 x 64 bytes: to 4096)
    // clang-format on
    const struct {
        // Type 1 is a loaded segment and type 2 the dynamic section, which lies inside the second
        // loaded segment and ends with it at 3072.
        uint32_t type;
        uint64_t offset, size;
    } segments[] = {{1, 0, 2048}, {1, 2048, 1024}, {2, 3000, 72}};
    for (int i = 0; i < 3; ++i) {
        // The headers start at 64, 120 and 176, and the table ends at 232. The cases below reach
        // the same fields as 64 + 56 and 64 + 112 plus the offset of the field.
        const std::size_t at = 64 + std::size_t(i) * 56;
        put(b, at, segments[i].type, 4);
        put(b, at + 8, segments[i].offset, 8);
        // This is the size in the file, at offset 32 of the header; the size in memory, at 40,
        // stays 0.
        put(b, at + 32, segments[i].size, 8);
    }
    return b;
}

// A PE32 i386 DLL of 2048 bytes: "MZ" with e_lfanew 128, the PE header, a
// 224-byte optional header (SizeOfHeaders 512) and two sections with raw data
// at 512 (1024 bytes) and 1536 (512 bytes).
constexpr panelhost::PeKind i386{0x14C};
Bytes                       pe_image()
{
    Bytes b(2048, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put(b, 0x3C, 128, 4);
    const std::size_t pe = 128;
    // The signature is "PE" and two zero bytes, which the zeroed image already holds.
    b[pe]                = 'P';
    b[pe + 1]            = 'E';
    put(b, pe + 4, 0x14C, 2);   // Machine
    put(b, pe + 6, 2, 2);       // NumberOfSections
    put(b, pe + 20, 224, 2);    // SizeOfOptionalHeader
    put(b, pe + 22, 0x2102, 2); // DLL, 32-bit, executable image
    // The 4-byte signature and the 20-byte file header come first, so the optional header starts
    // at 152.
    const std::size_t optional = pe + 24;
    put(b, optional, 0x10B, 2);
    put(b, optional + 60, 512, 4); // SizeOfHeaders
    // The section table starts at 376 and its two entries of 40 bytes end at 456, within the 512
    // bytes of headers.
    const std::size_t sections = optional + 224;
    // In each entry the raw size is at offset 16 and the file position at 20. The second section
    // ends at 1536 + 512 = 2048, the end of the file, so a cut of even one byte reaches it.
    put(b, sections + 16, 1024, 4);
    put(b, sections + 20, 512, 4);
    put(b, sections + 40 + 16, 512, 4);
    put(b, sections + 40 + 20, 1536, 4);
    return b;
}

// One row of either table: the damage is done to a fresh sound image, and the reason is the start
// of the message expected for it.
struct Case {
    const char*                 what;
    std::function<void(Bytes&)> damage;
    const char*                 reason; // empty: accepted
};

} // namespace

// Where several things are wrong, the row fixes which is reported: at 3050 bytes the dynamic
// section is cut too, but the loaded segment is named. In the row that wraps, 2048 + (2^64 - 101)
// would come to 1947 in 64 bits and seem to fit, so the end is expected to be held at the largest
// 64-bit value.
TEST(module_file, an_elf_module_must_be_a_whole_shared_object_of_this_machine)
{
    // clang-format off
    const Case cases[] = {
        {"sound",                    [](Bytes&) {},                                 ""},
        {"cut in the last segment",  [](Bytes& b) { b.resize(3050); },              "truncated: 3050 bytes, too few for a loaded segment (to byte 3072)"},
        {"cut in the first segment", [](Bytes& b) { b.resize(1000); },              "truncated: 1000 bytes, too few for a loaded segment (to byte 2048)"},
        {"cut in the headers",       [](Bytes& b) { b.resize(200); },               "truncated: 200 bytes, too few for the program headers (to byte 232)"},
        {"cut in the ELF header",    [](Bytes& b) { b.resize(30); },                "truncated: 30 bytes, too few for the ELF header (to byte 64)"},
        {"section headers cut off",  [](Bytes& b) { b.resize(4000); },              "truncated: 4000 bytes, too few for the section headers (to byte 4096)"},
        {"segment beyond the end",   [](Bytes& b) { put(b, 64 + 56 + 32, 4096, 8); }, "truncated: 4096 bytes, too few for a loaded segment (to byte 6144)"},
        {"size that wraps around",   [](Bytes& b) { put(b, 64 + 56 + 32, ~uint64_t(0) - 100, 8); }, "truncated: 4096 bytes, too few for a loaded segment (to byte 18446744073709551615)"},
        {"dynamic beyond the end",   [](Bytes& b) { put(b, 64 + 112 + 8, 4090, 8); }, "truncated: 4096 bytes, too few for the dynamic section (to byte 4162)"},
        {"headers far away",         [](Bytes& b) { put(b, 32, uint64_t(1) << 40, 8); }, "truncated: 4096 bytes, too few for the program headers (to byte "},
        {"no dynamic section",       [](Bytes& b) { put(b, 64 + 112, 1, 4); },        "not a shared library (no dynamic section)"},
        {"no loaded segment",        [](Bytes& b) { put(b, 64, 6, 4); put(b, 64 + 56, 6, 4); }, "not a shared library (no loaded segment)"},
        {"no program headers",       [](Bytes& b) { put(b, 56, 0, 2); },              "not a shared library (no program headers)"},
        {"odd program header size",  [](Bytes& b) { put(b, 54, 32, 2); },             "program headers of 32 bytes, 56 expected"},
        {"an executable",            [](Bytes& b) { put(b, 16, 2, 2); },              "not a shared library (ELF type 2)"},
        {"another machine",          [](Bytes& b) { put(b, 18, 183, 2); },            "built for AArch64, not for this x86-64 machine"},
        {"a 32-bit file",            [](Bytes& b) { b[4] = 1; },                      "a 32-bit ELF file; this panelhost loads 64-bit modules"},
        {"the other byte order",     [](Bytes& b) { b[5] = 2; },                      "an ELF file of the other byte order"},
        {"no ELF magic",             [](Bytes& b) { b[1] = 'X'; },                    "not a shared library (no ELF header)"},
        {"empty",                    [](Bytes& b) { b.clear(); },                     "not a shared library (no ELF header)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image for each case keeps the damage of one row out of the next.
        Bytes b = elf_image();
        c.damage(b);
        std::string reason;
        const bool  ok = panelhost::check_elf_module(b.size(), reader(b), x86_64, reason);
        // Accepted exactly when the row gives no reason. The sound row rests on this line, since
        // an empty start matches any text in the next check.
        EXPECT_EQ(ok, *c.reason == '\0') << reason;
        // Only the start is compared, because the row with the headers far away leaves out the
        // byte number.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

// The ends follow from the image: a section moved to 4000 with its 1024 bytes reaches 5024. To
// reach the section table error, the row first lowers SizeOfHeaders to 300; otherwise a file of
// 420 bytes would already fail for its headers, which go to 512.
TEST(module_file, a_pe_module_must_be_a_whole_dll_of_this_machine)
{
    // clang-format off
    const Case cases[] = {
        {"sound",                     [](Bytes&) {},                                   ""},
        {"cut in the last section",   [](Bytes& b) { b.resize(1800); },                "truncated: 1800 bytes, too few for a section (to byte 2048)"},
        {"cut in the headers",        [](Bytes& b) { b.resize(400); },                 "truncated: 400 bytes, too few for the headers (to byte 512)"},
        {"cut in the section table",  [](Bytes& b) { put(b, 128 + 24 + 60, 300, 4); b.resize(420); },
         "truncated: 420 bytes, too few for the section table (to byte 456)"},
        {"cut in the optional header", [](Bytes& b) { b.resize(300); },                "truncated: 300 bytes, too few for the optional header (to byte 376)"},
        {"cut before the PE header",  [](Bytes& b) { b.resize(140); },                 "truncated: 140 bytes, too few for the PE header (to byte 152)"},
        {"cut in the MZ header",      [](Bytes& b) { b.resize(50); },                  "truncated: 50 bytes, too few for the MZ header (to byte 64)"},
        {"section beyond the end",    [](Bytes& b) { put(b, 128 + 24 + 224 + 20, 4000, 4); }, "truncated: 2048 bytes, too few for a section (to byte 5024)"},
        {"PE header far away",        [](Bytes& b) { put(b, 0x3C, 0xFFFFFF00u, 4); },  "truncated: 2048 bytes, too few for the PE header (to byte 4294967064)"},
        {"headers beyond the end",    [](Bytes& b) { put(b, 128 + 24 + 60, 4096, 4); }, "truncated: 2048 bytes, too few for the headers (to byte 4096)"},
        {"an executable",             [](Bytes& b) { put(b, 128 + 22, 0x0102, 2); },   "not a DLL (an executable)"},
        {"another machine",           [](Bytes& b) { put(b, 128 + 4, 0x8664, 2); },    "built for x86-64, not for this i386 machine"},
        {"no PE signature",           [](Bytes& b) { b[128] = 'N'; },                  "not a DLL (no PE header)"},
        {"no MZ",                     [](Bytes& b) { b[0] = 'Z'; },                    "not a DLL (no MZ header)"},
        {"a short optional header",   [](Bytes& b) { put(b, 128 + 20, 16, 2); },       "an optional header of 16 bytes"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = pe_image();
        c.damage(b);
        std::string reason;
        // The size and the reader are both taken after the damage, so they describe the same
        // shortened or altered image.
        const bool  ok = panelhost::check_pe_module(b.size(), reader(b), i386, reason);
        EXPECT_EQ(ok, *c.reason == '\0') << reason;
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

TEST(module_file, this_build_checks_for_its_own_kind)
{
    // The host's own modules are of this build's kind; these tests run where
    // the modules are built.
    const panelhost::ElfKind kind = panelhost::this_elf_kind();
    // ELF class 2 is 64-bit and class 1 is 32-bit, so the class must follow the pointer size of
    // the build that runs this test.
    EXPECT_EQ(kind.elf_class, sizeof(void*) == 8 ? 2 : 1);
    // Machine 0 means "none" in ELF, so it cannot stand for a real processor.
    EXPECT_NE(kind.machine, 0) << "a machine that the check does not know";
}
