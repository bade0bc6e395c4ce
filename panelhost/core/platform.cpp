// platform.cpp - the platform shim: one part for loading module files, one
// for reading their resources.
#include "panelhost/core/platform.h"

// ---- loading --------------------------------------------------------------------------

#if defined(_WIN32)
#include <windows.h>

namespace panelhost::platform {

const char module_suffix[] = ".gau";

void* open_library(const std::string& path, std::string& error)
{
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) error = "cannot load (Windows error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(handle);
}

void* find_symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

} // namespace panelhost::platform
#else
#include <dlfcn.h>

namespace panelhost::platform {

const char module_suffix[] = ".so";

void* open_library(const std::string& path, std::string& error)
{
    // A bare file name would be looked up along the library path; the user
    // means the file in the current folder.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        error = message != nullptr ? message : "cannot load";
        // The loader's message starts with the file name, which the caller
        // puts in front already.
        if (error.rfind(name + ": ", 0) == 0) error.erase(0, name.size() + 2);
    }
    return handle;
}

void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }

} // namespace panelhost::platform
#endif

// ---- resources ----------------------------------------------------------------------------

namespace panelhost::platform {

#if defined(_WIN32)
ResourceBytes find_resource(void* handle, const RESOURCE_DIRECTORY*, uint32_t type, uint32_t id)
{
    // Resource types and ids are 16-bit numbers in a module file.
    if (type > 0xFFFF || id > 0xFFFF) return {};
    const HMODULE module = static_cast<HMODULE>(handle);
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return {static_cast<const uint8_t*>(data), std::size_t(SizeofResource(module, found))};
}
#else
ResourceBytes find_resource(void*, const RESOURCE_DIRECTORY* directory, uint32_t type, uint32_t id)
{
    if (directory == nullptr) return {};
    for (uint32_t i = 0; i < directory->count; ++i) {
        const RESOURCE_ENTRY& e = directory->entries[i];
        if (e.type == type && e.id == id && e.data != nullptr) return {e.data, e.size};
    }
    return {};
}
#endif

} // namespace panelhost::platform
