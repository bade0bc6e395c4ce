// module_file.cpp - ELF and PE headers read and checked against the size
// of their file.
#include "panelhost/core/module_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace panelhost {

namespace {

// ---- reading ------------------------------------------------------------------------

// Little- or big-endian fields of a header read into memory.
struct Fields {
    // The vector is borrowed, so it must outlive the Fields, and it must already hold every byte
    // that is asked for: get indexes it without comparing the position with its size.
    const std::vector<uint8_t>& bytes;
    bool                        big_endian = false;

    // Puts the value together byte by byte, so neither the alignment of the field nor the byte
    // order of the running machine matters. The bytes 3E 00 read with size 2 give 0x3E
    // little-endian and 0x3E00 big-endian. The size may be 8 at most, the width of the result.
    uint64_t get(std::size_t at, int size) const
    {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            const int shift = big_endian ? 8 * (size - 1 - i) : 8 * i;
            // The byte is widened before the shift: as a plain int it could not be shifted by the
            // 32 to 56 bits that the far bytes of an 8-byte field need.
            v |= uint64_t(bytes[at + std::size_t(i)]) << shift;
        }
        return v;
    }
    uint16_t u16(std::size_t at) const { return uint16_t(get(at, 2)); }
    uint32_t u32(std::size_t at) const { return uint32_t(get(at, 4)); }
    uint64_t u64(std::size_t at) const { return get(at, 8); }
};

// Sizes the buffer before the call, because the reader writes straight into it. A size of 0
// succeeds without calling the reader, which a PE file with no sections relies on. After false the
// contents of `out` mean nothing.
bool read_block(const ReadAt& read, uint64_t offset, std::size_t size, std::vector<uint8_t>& out)
{
    out.assign(size, 0);
    return size == 0 || read(offset, size, out.data());
}

// Whether [offset, offset + size) lies within the file, without overflow.
bool within(uint64_t offset, uint64_t size, uint64_t file_size)
{
    // The first comparison keeps the subtraction from going below zero. Adding instead could wrap:
    // an offset of 0xFFFFFFFFFFFFFFF0 and a size of 0x20 sum to 0x10, which would pass for nearly
    // any file.
    return offset <= file_size && size <= file_size - offset;
}

// "truncated: N bytes, too few for WHAT (to byte END)".
std::string reaches(const char* what, uint64_t offset, uint64_t size, uint64_t file_size)
{
    const uint64_t largest = ~uint64_t(0);
    const uint64_t end     = size > largest - offset ? largest : offset + size; // held where it would wrap
    return "truncated: " + std::to_string(file_size) + " bytes, too few for " + what + " (to byte " +
           std::to_string(end) + ")";
}

// Returns false in every case, so that a check can set its reason and leave in one statement.
bool fail(std::string& reason, std::string text)
{
    reason = std::move(text);
    return false;
}

// ---- ELF ----------------------------------------------------------------------------------

constexpr uint8_t     elf_magic[4] = {0x7F, 'E', 'L', 'F'};
constexpr uint8_t     elf_class_32 = 1, elf_class_64 = 2;
constexpr uint8_t     elf_little_endian = 1, elf_big_endian = 2;
constexpr uint8_t     elf_version_current = 1;
constexpr uint16_t    elf_type_shared     = 3; // ET_DYN
constexpr uint32_t    segment_load        = 1; // PT_LOAD
constexpr uint32_t    segment_dynamic     = 2; // PT_DYNAMIC
// The identification has the same length and meaning in both classes, so it can be read before the
// class is known.
constexpr std::size_t elf_ident_size      = 16;

// Where the fields of the ELF header and of a program header lie, by class.
struct ElfLayout {
    std::size_t header_size;
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;
    // The width in bytes of the fields that hold file offsets and sizes: phoff, shoff, p_offset
    // and p_filesz. The counts and entry sizes are two bytes in both classes.
    int         address_size;
    std::size_t program_header_size;
    std::size_t p_offset, p_filesz;
};
// The values follow the order of the members. The identification, type, machine and version take
// 16 + 2 + 2 + 4 = 24 bytes, then comes the entry address: 4 bytes here, so phoff is at 28, and 8
// bytes in the 64-bit form, so it is at 32.
constexpr ElfLayout elf32 = {52, 28, 32, 42, 44, 46, 48, 4, 32, 4, 16};
// A 64-bit program header has its flags right after the type, which puts p_offset at 8. Three
// 8-byte fields (offset, virtual and physical address) then lead to p_filesz at 32.
constexpr ElfLayout elf64 = {64, 32, 40, 54, 56, 58, 60, 8, 56, 8, 32};

// The row with a null name ends the search, so new machines go before it. Null is returned for a
// number that is not listed, and describe_machine then writes the number itself.
const char* machine_name(uint16_t machine)
{
    static const struct {
        uint16_t    number;
        const char* name;
    } machines[] = {
        {3, "i386"},    {8, "MIPS"},      {20, "PowerPC"}, {21, "PowerPC 64"}, {40, "ARM"},
        {62, "x86-64"}, {183, "AArch64"}, {243, "RISC-V"}, {0, nullptr},
    };
    for (auto* m = machines; m->name != nullptr; ++m)
        if (m->number == machine) return m->name;
    return nullptr;
}

std::string describe_machine(uint16_t machine)
{
    const char* name = machine_name(machine);
    return name != nullptr ? std::string(name) : "machine " + std::to_string(machine);
}

// ---- PE ------------------------------------------------------------------------------------

constexpr std::size_t dos_header_size = 64;
// clang-format off
constexpr std::size_t dos_pe_offset = 0x3C;   // e_lfanew
// The block starts with the four signature bytes, so a field lies four bytes further on than in
// IMAGE_FILE_HEADER: the machine at 4, the characteristics at 22.
constexpr std::size_t coff_header_size = 24;  // "PE\0\0" and IMAGE_FILE_HEADER
constexpr std::size_t section_header_size = 40;
constexpr uint16_t pe_dll = 0x2000;           // IMAGE_FILE_DLL
// clang-format on
constexpr uint16_t    pe32_magic = 0x10B, pe32_plus_magic = 0x20B;
// SizeOfHeaders is at this offset in PE32 and PE32+ alike: the wider image base of PE32+ takes the
// place of a field that only PE32 has. One constant therefore serves both kinds.
constexpr std::size_t optional_size_of_headers = 60;

std::string describe_pe_machine(uint16_t machine)
{
    switch (machine) {
    case 0x14C: return "i386";
    case 0x8664: return "x86-64";
    case 0xAA64: return "ARM64";
    case 0x1C4: return "ARM";
    default: return "machine " + std::to_string(machine);
    }
}

} // namespace

// Describes the running build, not the processor: a 32-bit build on a 64-bit system asks for
// 32-bit modules, since the class comes from the size of a pointer.
ElfKind this_elf_kind()
{
    ElfKind kind{};
    kind.elf_class  = sizeof(void*) == 8 ? elf_class_64 : elf_class_32;
    kind.byte_order = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? elf_big_endian : elf_little_endian;
#if defined(__x86_64__)
    kind.machine = 62;
#elif defined(__i386__)
    kind.machine = 3;
#elif defined(__aarch64__)
    kind.machine = 183;
#elif defined(__arm__)
    kind.machine = 40;
#elif defined(__riscv)
    kind.machine = 243;
#elif defined(__powerpc64__)
    kind.machine = 21;
#else
    kind.machine = 0; // a machine this list does not know: not checked
#endif
    return kind;
}

// There is no "unknown" value here as there is in this_elf_kind: a build that is neither x86-64
// nor ARM64 gets the i386 number, and check_pe_module compares the machine in every case.
PeKind this_pe_kind()
{
#if defined(__x86_64__) || defined(_M_X64)
    return {0x8664};
#elif defined(__aarch64__) || defined(_M_ARM64)
    return {0xAA64};
#else
    return {0x14C};
#endif
}

// Goes from the identification to the headers it describes, as the class and byte order decide how
// everything after them is decoded. Each range is held against the file size before it is read, so
// a short file is reported as truncated and not as unreadable. The first check that fails sets
// `reason`; on success it is left alone.
bool check_elf_module(uint64_t file_size, const ReadAt& read, const ElfKind& kind, std::string& reason)
{
    std::vector<uint8_t> ident;
    // The order of the tests matters: the bytes are compared only once the read has filled them. A
    // file under 16 bytes, an empty one included, is reported as no shared library, not as
    // truncated.
    if (file_size < elf_ident_size || !read_block(read, 0, elf_ident_size, ident) ||
        !std::equal(std::begin(elf_magic), std::end(elf_magic), ident.begin()))
        return fail(reason, "not a shared library (no ELF header)");
    if (ident[4] != kind.elf_class)
        return fail(reason, std::string("a ") +
                                (ident[4] == elf_class_32   ? "32-bit"
                                 : ident[4] == elf_class_64 ? "64-bit"
                                                            : "strange") +
                                " ELF file; this panelhost loads " + (kind.elf_class == elf_class_64 ? "64" : "32") +
                                "-bit modules");
    if (ident[5] != kind.byte_order) return fail(reason, "an ELF file of the other byte order");
    if (ident[6] != elf_version_current)
        return fail(reason, "an ELF file of unknown version " + std::to_string(ident[6]));

    // Choosing the layout by the build's class is right for the file too, because the two classes
    // were found equal above. The same holds for the byte order given to Fields below.
    const ElfLayout&     layout = kind.elf_class == elf_class_64 ? elf64 : elf32;
    std::vector<uint8_t> header;
    if (file_size < layout.header_size)
        return fail(reason, reaches("the ELF header", 0, layout.header_size, file_size));
    if (!read_block(read, 0, layout.header_size, header)) return fail(reason, "cannot read the ELF header");
    const Fields   h{header, kind.byte_order == elf_big_endian};
    // The type and machine come before the first field whose width depends on the class, so their
    // offsets need no entry in ElfLayout.
    const uint16_t type    = h.u16(16);
    const uint16_t machine = h.u16(18);
    // Tested before the type, so a file for another machine is named as such whatever its type is.
    if (kind.machine != 0 && machine != kind.machine)
        return fail(reason, "built for " + describe_machine(machine) + ", not for this " +
                                describe_machine(kind.machine) + " machine");
    if (type != elf_type_shared) return fail(reason, "not a shared library (ELF type " + std::to_string(type) + ")");

    const uint64_t phoff     = h.get(layout.phoff, layout.address_size);
    const uint64_t shoff     = h.get(layout.shoff, layout.address_size);
    const uint16_t phentsize = h.u16(layout.phentsize), phnum = h.u16(layout.phnum);
    // shnum may be 0, as in a library stripped of its section headers, and the last check then has
    // nothing to compare. A phnum of 0 is refused, since without program headers there is nothing
    // to load.
    const uint16_t shentsize = h.u16(layout.shentsize), shnum = h.u16(layout.shnum);
    if (phnum == 0) return fail(reason, "not a shared library (no program headers)");
    // The loop below steps by this size and reads fields at fixed offsets inside each entry. A
    // smaller entry would let the last one be read past the end of the table.
    if (phentsize != layout.program_header_size)
        return fail(reason, "program headers of " + std::to_string(phentsize) + " bytes, " +
                                std::to_string(layout.program_header_size) + " expected");
    // Both factors are 16-bit, so with 56-byte entries the table is at most 65535 * 56 = 3669960
    // bytes, which bounds the buffer read for it.
    const uint64_t table = uint64_t(phnum) * phentsize;
    if (!within(phoff, table, file_size)) return fail(reason, reaches("the program headers", phoff, table, file_size));

    std::vector<uint8_t> headers;
    if (!read_block(read, phoff, std::size_t(table), headers)) return fail(reason, "cannot read the program headers");
    const Fields p{headers, h.big_endian};
    bool         loaded = false, dynamic = false;
    for (uint16_t i = 0; i < phnum; ++i) {
        const std::size_t at           = std::size_t(i) * phentsize;
        const uint32_t    segment_type = p.u32(at);
        // Only these two types decide the result; the ranges of other segments are not compared
        // with the file.
        if (segment_type != segment_load && segment_type != segment_dynamic) continue;
        const uint64_t offset  = p.get(at + layout.p_offset, layout.address_size);
        // This is the size in the file, not in memory. The memory size may rightly be larger, as
        // zero-filled data takes no room in the file.
        const uint64_t size    = p.get(at + layout.p_filesz, layout.address_size);
        const bool     is_load = segment_type == segment_load;
        if (!within(offset, size, file_size))
            return fail(reason, reaches(is_load ? "a loaded segment" : "the dynamic section", offset, size, file_size));
        (is_load ? loaded : dynamic) = true;
    }
    if (!loaded) return fail(reason, "not a shared library (no loaded segment)");
    if (!dynamic) return fail(reason, "not a shared library (no dynamic section)");
    // The section headers come last in the file: the first to go when a copy is cut short.
    if (shnum != 0 && !within(shoff, uint64_t(shnum) * shentsize, file_size))
        return fail(reason, reaches("the section headers", shoff, uint64_t(shnum) * shentsize, file_size));
    return true;
}

// Follows the chain of a PE file: the MZ header gives the offset of the PE header, the optional
// header comes right after that, and the section table after the optional header. Each position is
// computed from the one before, so the checks cannot change places.
bool check_pe_module(uint64_t file_size, const ReadAt& read, const PeKind& kind, std::string& reason)
{
    std::vector<uint8_t> dos;
    // Two bytes are read first so that a short file of another kind is called no DLL, while one
    // that starts with MZ but ends before byte 64 is called truncated.
    if (file_size < 2 || !read_block(read, 0, 2, dos) || dos[0] != 'M' || dos[1] != 'Z')
        return fail(reason, "not a DLL (no MZ header)");
    if (file_size < dos_header_size) return fail(reason, reaches("the MZ header", 0, dos_header_size, file_size));
    if (!read_block(read, 0, dos_header_size, dos)) return fail(reason, "cannot read the MZ header");
    const uint32_t pe_offset = Fields{dos}.u32(dos_pe_offset);
    if (!within(pe_offset, coff_header_size, file_size))
        return fail(reason, reaches("the PE header", pe_offset, coff_header_size, file_size));
    std::vector<uint8_t> coff;
    if (!read_block(read, pe_offset, coff_header_size, coff)) return fail(reason, "cannot read the PE header");
    if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
        return fail(reason, "not a DLL (no PE header)");
    const Fields   c{coff};
    const uint16_t machine         = c.u16(4);
    const uint16_t sections        = c.u16(6);
    const uint16_t optional_size   = c.u16(20);
    const uint16_t characteristics = c.u16(22);
    if (machine != kind.machine)
        return fail(reason, "built for " + describe_pe_machine(machine) + ", not for this " +
                                describe_pe_machine(kind.machine) + " machine");
    if ((characteristics & pe_dll) == 0) return fail(reason, "not a DLL (an executable)");

    // Added in 64 bits, as an offset near the top of the 32-bit range would wrap. With a PE header
    // at 128 the optional header starts at 128 + 24 = 152.
    const uint64_t optional_at = uint64_t(pe_offset) + coff_header_size;
    // At least 64 bytes are needed, because SizeOfHeaders is a four-byte field at 60 and is read
    // below. The message then tells a header that is too small from one that runs past the file.
    if (optional_size < optional_size_of_headers + 4 || !within(optional_at, optional_size, file_size))
        return fail(reason, optional_size < optional_size_of_headers + 4
                                ? "an optional header of " + std::to_string(optional_size) + " bytes"
                                : reaches("the optional header", optional_at, optional_size, file_size));
    std::vector<uint8_t> optional;
    if (!read_block(read, optional_at, optional_size, optional)) return fail(reason, "cannot read the optional header");
    const Fields o{optional};
    if (o.u16(0) != pe32_magic && o.u16(0) != pe32_plus_magic)
        return fail(reason, "an optional header of unknown kind " + std::to_string(o.u16(0)));
    const uint32_t size_of_headers = o.u32(optional_size_of_headers);
    if (size_of_headers > file_size) return fail(reason, reaches("the headers", 0, size_of_headers, file_size));

    // The table starts where the optional header ends by its own stated size, which varies. From
    // 152, a header of 240 bytes puts the table at 392, and three sections of 40 bytes end it at
    // 512.
    const uint64_t table_at   = optional_at + optional_size;
    const uint64_t table_size = uint64_t(sections) * section_header_size;
    if (!within(table_at, table_size, file_size))
        return fail(reason, reaches("the section table", table_at, table_size, file_size));
    std::vector<uint8_t> table;
    if (!read_block(read, table_at, std::size_t(table_size), table))
        return fail(reason, "cannot read the section table");
    const Fields t{table};
    for (uint16_t i = 0; i < sections; ++i) {
        const std::size_t at       = std::size_t(i) * section_header_size;
        const uint32_t    raw_size = t.u32(at + 16);
        const uint32_t    raw_at   = t.u32(at + 20);
        // A section of uninitialised data has no raw bytes, and its file position then need not
        // point anywhere, so it is passed over.
        if (raw_size != 0 && !within(raw_at, raw_size, file_size))
            return fail(reason, reaches("a section", raw_at, raw_size, file_size));
    }
    return true;
}

// Looks at the kind of the path before opening it, since opening a FIFO could already block. The
// status is that of a link's target, so a link to a module is accepted.
bool check_module_file(const std::string& path, ModuleFormat format, std::string& reason)
{
    namespace fs = std::filesystem;
    std::error_code       ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return fail(reason, ec.message());
    if (fs::is_directory(status)) return fail(reason, "a folder, not a module file");
    if (!fs::is_regular_file(status)) return fail(reason, "not a regular file (a device, FIFO or socket)");
    const uint64_t size = fs::file_size(path, ec);
    if (ec) return fail(reason, ec.message());
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(reason, "cannot read the file");
    // Holds the stream by reference, so it must not outlive this call; the checks use it only
    // while they run.
    const ReadAt read = [&in](uint64_t offset, std::size_t n, uint8_t* out) {
        // A read that came up short leaves the stream in a failed state, in which the next seek
        // would do nothing.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        // Fewer bytes than asked for count as a failure, for instance when the file has shrunk
        // since its size was taken.
        return in.gcount() == static_cast<std::streamsize>(n);
    };
    return format == ModuleFormat::elf ? check_elf_module(size, read, this_elf_kind(), reason)
                                       : check_pe_module(size, read, this_pe_kind(), reason);
}

} // namespace panelhost
