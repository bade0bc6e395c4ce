// platform.h - what the host needs of the operating system: opening a module
// file, finding its symbols, closing it, reading its resources, standard
// streams that carry bytes as written, and the arithmetic modules run with.
//
// Elsewhere than on Windows a module file is a shared library that exports
// its resources as a directory of its own (RESOURCE_DIRECTORY); on Windows
// it is a DLL with real resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost::platform {

extern const char module_suffix[]; // of a module file: ".so", or ".gau" on Windows

// A handle, or null with the reason in `error`: the file is first checked
// to be a complete module file of this machine (module_file.h), then the
// system's loader opens it.
void* open_library(const std::string& path, std::string& error);
void* find_symbol(void* handle, const char* name);
void  close_library(void* handle);

// Whether the `size` bytes at `data` lie within the module's loaded image,
// so that the host may read them: a record that claims more than its module
// holds is refused rather than read.
bool within_module(void* handle, const void* data, std::size_t size);

// The bytes of a resource; they live as long as the module stays loaded.
struct ResourceBytes {
    const uint8_t* data = nullptr; // null when the module has no such resource
    std::size_t    size = 0;
};

// The module's resource of a type (RESOURCE_TYPE_BITMAP, ...) and id.
// `directory` is the module's exported one, or null; Windows does not use it.
ResourceBytes find_resource(void* handle, const RESOURCE_DIRECTORY* directory, uint32_t type, uint32_t id);

// The module's bitmaps and version resources, each in every language it
// has, in the module's order: the exported directory's entries, or on
// Windows what the resource API enumerates (by type, then id, then language).
std::vector<RESOURCE_ENTRY> list_resources(void* handle, const RESOURCE_DIRECTORY* directory);

// Standard input, output and error as bytes: on Windows not in text mode,
// which would write every line break as CR LF and end input at a Ctrl-Z.
void use_binary_standard_streams();

// The arithmetic that the modules' callbacks run with. On 32-bit Windows the
// x87 unit rounds every result to double precision, as in a program built
// with Microsoft's compilers (the simulator is one), where this compiler's
// runtime would start at its 64-bit precision; x87_precision_variable set to
// "extended" keeps that one. Elsewhere there is nothing to set.
inline constexpr char x87_precision_variable[] = "PANELHOST_X87";
void                  use_module_arithmetic();

} // namespace panelhost::platform
