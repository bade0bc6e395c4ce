// module_file.h - a module file checked before the system's loader sees it.
//
// The loader maps a shared library's segments straight from the file: a
// file cut short by an interrupted copy maps pages that the file no longer
// has, and touching them kills the process (SIGBUS) instead of giving an
// error. So before a module file goes to the loader its headers are read
// and checked against the file's size: it must be a complete shared library
// of this machine's kind.
//
//   ELF (elsewhere than on Windows): the identification (class, byte order,
//   version) and machine of this build, a shared object (ET_DYN); the ELF
//   header, the program headers and the section headers within the file;
//   at least one loaded segment (PT_LOAD) and a dynamic section
//   (PT_DYNAMIC), each within the file's size.
//
//   PE (Windows): "MZ", then "PE\0\0" within the file, this build's machine,
//   a DLL; the COFF and optional headers, the section table and every
//   section's raw data within the file.
//
// Only the headers are read, so the size of the file does not matter. This
// is a check against damaged files, not a sandbox: a complete module runs
// native code with all the rights of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace panelhost {

// Reads `size` bytes at `offset` of the file into `out`; false when it cannot.
using ReadAt = std::function<bool(uint64_t offset, std::size_t size, uint8_t* out)>;

// The kind of shared library that this build loads.
struct ElfKind {
    // clang-format off
    uint8_t  elf_class;  // 1: 32-bit, 2: 64-bit
    uint8_t  byte_order; // 1: little-endian, 2: big-endian
    uint16_t machine;    // e_machine
};
struct PeKind {
    uint16_t machine;    // IMAGE_FILE_HEADER.Machine
    // clang-format on
};
ElfKind this_elf_kind();
PeKind  this_pe_kind();

// The checks above on a file of `file_size` bytes; false with the reason
// ("truncated: ...", "not a shared library ...", "built for ...").
bool check_elf_module(uint64_t file_size, const ReadAt& read, const ElfKind& kind, std::string& reason);
bool check_pe_module(uint64_t file_size, const ReadAt& read, const PeKind& kind, std::string& reason);

enum class ModuleFormat { elf, pe };

// The file at `path`: a regular file (not a folder, FIFO or device, whose
// reading could block or never end), then the check of the format with this
// build's kind; false with the reason.
bool check_module_file(const std::string& path, ModuleFormat format, std::string& reason);

} // namespace panelhost
