// module.h - a loaded module file: its descriptor, its gauges and its
// bitmaps. Host::load_module makes one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/core/boundary.h"
#include "panelhost/core/dib.h"
#include "panelhost/core/host_mutex.h"
#include "panelhost/core/platform.h"

namespace panelhost {

class Module {
public:
    ~Module(); // deinit, then unload
    Module(const Module&)            = delete;
    Module& operator=(const Module&) = delete;

    const std::string&     path() const { return path_; }
    const GAUGESLINKAGE&   linkage() const { return *linkage_; }
    std::vector<GAUGEHDR*> gauges() const;
    // The gauge by its name as names.h matches it: the exact spelling first,
    // then the first in the module's order in either case; null for none.
    GAUGEHDR*                find_gauge(const std::string& name) const;
    std::vector<std::string> gauge_names() const; // in the module's order, as its bytes stand
    // Decoded on first use, once, whichever thread asks first; null if
    // absent or undecodable. Safe to ask from several threads at once.
    const Image* bitmap(uint32_t id) const;

    // The module's resource of a type and id; no data where there is none.
    platform::ResourceBytes resource(uint32_t type, uint32_t id) const;
    // Every bitmap and version resource of the module, in the module's order
    // (platform::list_resources): from its exported directory, or in a Windows
    // build, whose modules carry real resources, through the resource API.
    std::vector<RESOURCE_ENTRY> resources() const { return platform::list_resources(handle_, resources_); }

private:
    friend class Host;
    Module() = default;

    // Opens the file and checks what it must hold: Linkage (id 0x13, at
    // least one gauge, each named), ImportTable with its entry 0x0F, a
    // well-formed resource directory if it has one. Null on failure, with
    // `error` = "FILE: STAGE: reason".
    static std::unique_ptr<Module> open(const std::string& path, IMPORT_ENTRY*& panels_entry, std::string& error);

    std::string                                        path_;
    void*                                              handle_      = nullptr;
    GAUGESLINKAGE*                                     linkage_     = nullptr;
    const RESOURCE_DIRECTORY*                          resources_   = nullptr;
    bool                                               initialised_ = false; // module_init has run, so deinit is due
    mutable HostMutex                                  bitmaps_mutex_;       // over bitmaps_
    mutable std::map<uint32_t, std::unique_ptr<Image>> bitmaps_;
};

} // namespace panelhost
