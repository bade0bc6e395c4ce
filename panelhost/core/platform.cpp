// platform.cpp - the platform shim: one part for loading module files, one
// for reading their resources, one for the standard streams and the
// arithmetic.
#include "panelhost/core/platform.h"

#include "panelhost/core/module_file.h"
#include "panelhost/core/supervisor.h"

// ---- loading --------------------------------------------------------------------------

#if defined(_WIN32)
#include <windows.h>

namespace panelhost::platform {

// Gives the rest of the host one set of functions over two loaders: the Windows module API, and
// dlopen with its relatives elsewhere. The handle that open_library returns is what the symbol,
// bounds and resource functions work from, so it has to stay open while they or their results are
// in use. Resources take two routes: Windows asks the system by handle, while the other branch
// ignores the handle and walks the directory that the caller passes. The stream and arithmetic
// setters need no handle; they change settings of the running process and do nothing outside
// Windows.
const char module_suffix[] = ".gau";

void* open_library(const std::string& path, std::string& error)
{
    // Checked before the loader sees the file, because loading already runs the module's own
    // startup code.
    if (!check_module_file(path, ModuleFormat::pe, error)) return nullptr;
    HMODULE handle = nullptr;
    {
        // Lives just for the loader call, so the inner braces end it before the result is looked
        // at.
        const ModuleCall loading(path, ModuleCallKind::load);
        handle = LoadLibraryA(path.c_str());
    }
    if (handle == nullptr) error = "cannot load (Windows error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(handle);
}

void* find_symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

bool within_module(void* handle, const void* data, std::size_t size)
{
    // The handle is the image's base; its size is in the optional header.
    const auto*     base       = static_cast<const uint8_t*>(handle);
    // A module handle is the address of the mapped image, so the headers can be read in place: the
    // DOS header gives the offset of the NT headers.
    const auto*     dos        = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto*     nt         = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto      start      = reinterpret_cast<uintptr_t>(base);
    const auto      at         = reinterpret_cast<uintptr_t>(data);
    const uintptr_t image_size = nt->OptionalHeader.SizeOfImage;
    // Compared by subtraction, since at + size could wrap around for a huge size. With an image of
    // 0x5000 bytes and data at offset 0x4FF0, a size of 0x10 passes and 0x11 does not.
    return at >= start && at - start <= image_size && size <= image_size - (at - start);
}

} // namespace panelhost::platform
#else
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace panelhost::platform {

const char module_suffix[] = ".so";

void* open_library(const std::string& path, std::string& error)
{
    // A bare file name would be looked up along the library path; the user
    // means the file in the current folder.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    // Checks the same spelling that dlopen gets, so both look at the same file.
    if (!check_module_file(name, ModuleFormat::elf, error)) return nullptr;
    void* handle = nullptr;
    {
        const ModuleCall loading(path, ModuleCallKind::load);
        // RTLD_NOW resolves every function at once, so a missing one fails here and not in the
        // middle of a later callback. RTLD_LOCAL keeps the module's symbols from satisfying those
        // of modules loaded later.
        handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        // dlerror may return null, which must not be assigned to a string.
        const char* message = dlerror();
        error               = message != nullptr ? message : "cannot load";
        // The loader's message starts with the file name, which the caller
        // puts in front already.
        if (error.rfind(name + ": ", 0) == 0) error.erase(0, name.size() + 2);
    }
    return handle;
}

void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }

bool within_module(void* handle, const void* data, std::size_t size)
{
    // The loaded segments of the object whose load address the handle's
    // link map gives.
    link_map* map = nullptr;
    // The link map identifies the object: its load address and name are matched below against each
    // loaded object.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
    struct Query {
        const link_map* map;
        uintptr_t       at;
        std::size_t     size;
        bool            inside;
    } query{map, reinterpret_cast<uintptr_t>(data), size, false};
    // The callback returns 0 to go on to the next object and 1 to stop once the module is found;
    // `inside` stays false if none matches.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* context) {
            auto* q = static_cast<Query*>(context);
            if (info->dlpi_addr != q->map->l_addr || info->dlpi_name == nullptr ||
                std::strcmp(info->dlpi_name, q->map->l_name) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& segment = info->dlpi_phdr[i];
                // Just the PT_LOAD segments are mapped memory of their own; the other headers
                // describe parts of them or hold notes.
                if (segment.p_type != PT_LOAD) continue;
                const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                // The whole range must fit in one segment: a record that runs from one into the
                // next is refused, as there may be a gap between them.
                if (q->at >= start && q->at - start <= segment.p_memsz && q->size <= segment.p_memsz - (q->at - start))
                    q->inside = true;
            }
            return 1;
        },
        &query);
    return query.inside;
}

} // namespace panelhost::platform
#endif

// ---- resources ----------------------------------------------------------------------------

namespace panelhost::platform {

#if defined(_WIN32)
namespace {

// The pointer leads into the loaded module, so nothing is freed here. A resource that is not found
// or cannot be loaded gives null data and size 0.
ResourceBytes locked_bytes(HMODULE module, HRSRC found)
{
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, found);
    const void*   data   = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return {static_cast<const uint8_t*>(data), std::size_t(SizeofResource(module, found))};
}

// What the enumeration callbacks fill: the type and id at hand, and the list.
struct Listing {
    uint32_t                     type;
    uint32_t                     id;
    std::vector<RESOURCE_ENTRY>* entries;
};

BOOL CALLBACK list_language(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param)
{
    Listing&            listing = *reinterpret_cast<Listing*>(param);
    const ResourceBytes bytes   = locked_bytes(module, FindResourceExA(module, type, name, language));
    // The type and id come from the listing, where list_resources and list_name put them before
    // this callback runs. Returning TRUE keeps the enumeration going.
    listing.entries->push_back(RESOURCE_ENTRY{listing.type, listing.id, language, uint32_t(bytes.size), bytes.data});
    return TRUE;
}

BOOL CALLBACK list_name(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    // Resources named by a string rather than a number are none of the host's.
    if (!IS_INTRESOURCE(name)) return TRUE;
    Listing& listing = *reinterpret_cast<Listing*>(param);
    // For a numbered resource the name pointer is itself the number, not an address to read from.
    listing.id       = uint32_t(reinterpret_cast<ULONG_PTR>(name));
    EnumResourceLanguagesA(module, type, name, list_language, param);
    return TRUE;
}

} // namespace

ResourceBytes find_resource(void* handle, const RESOURCE_DIRECTORY*, uint32_t type, uint32_t id)
{
    // Resource types and ids are 16-bit numbers in a module file.
    if (type > 0xFFFF || id > 0xFFFF) return {};
    const HMODULE module = static_cast<HMODULE>(handle);
    // MAKEINTRESOURCEA keeps the low 16 bits, so without the check above id 0x10002 would find
    // resource 2. The language is left to the system, unlike in list_resources.
    return locked_bytes(module, FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type)));
}

std::vector<RESOURCE_ENTRY> list_resources(void* handle, const RESOURCE_DIRECTORY*)
{
    std::vector<RESOURCE_ENTRY> entries;
    const HMODULE               module = static_cast<HMODULE>(handle);
    for (const uint32_t type : {RESOURCE_TYPE_BITMAP, RESOURCE_TYPE_VERSION}) {
        // Each type starts a fresh listing, but all append to the same vector, so bitmaps come
        // before versions.
        Listing listing{type, 0, &entries};
        EnumResourceNamesA(module, MAKEINTRESOURCEA(type), list_name, reinterpret_cast<LONG_PTR>(&listing));
    }
    return entries;
}
#else
ResourceBytes find_resource(void*, const RESOURCE_DIRECTORY* directory, uint32_t type, uint32_t id)
{
    if (directory == nullptr) return {};
    for (uint32_t i = 0; i < directory->count; ++i) {
        const RESOURCE_ENTRY& e = directory->entries[i];
        // The first match with data wins; an entry without data is passed over and the search goes
        // on.
        if (e.type == type && e.id == id && e.data != nullptr) return {e.data, e.size};
    }
    return {};
}

std::vector<RESOURCE_ENTRY> list_resources(void*, const RESOURCE_DIRECTORY* directory)
{
    if (directory == nullptr) return {};
    // Copies the entries, but their data pointers still lead into the module.
    return std::vector<RESOURCE_ENTRY>(directory->entries, directory->entries + directory->count);
}
#endif

} // namespace panelhost::platform

// ---- standard streams and arithmetic ------------------------------------------------------

#if defined(_WIN32)
#include <fcntl.h>
#include <float.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace panelhost::platform {

void use_binary_standard_streams()
{
    // Text or binary mode belongs to the file descriptor, so each stream is switched by itself.
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

void use_module_arithmetic()
{
#if !defined(_WIN64)
    // Compiled for 32-bit alone, as 64-bit Windows does not let the x87 precision be changed this
    // way.
    const char* precision = std::getenv(x87_precision_variable);
    const bool  extended  = precision != nullptr && std::strcmp(precision, "extended") == 0;
    // The mask limits the change to the precision bits; rounding and exception settings stay. The
    // control word belongs to the calling thread. Unset, or any text but exactly "extended", gives
    // 53 bits.
    _controlfp(extended ? _PC_64 : _PC_53, _MCW_PC);
#endif
}

} // namespace panelhost::platform
#else
namespace panelhost::platform {

void use_binary_standard_streams() {}
void use_module_arithmetic() {}

} // namespace panelhost::platform
#endif
