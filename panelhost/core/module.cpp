// module.cpp - opening a module file, checking what it must hold, and
// reading its gauges and bitmaps.
#include "panelhost/core/module.h"

#include <cstdio>

#include "panelhost/core/message.h"
#include "panelhost/core/names.h"
#include "panelhost/core/supervisor.h"

namespace panelhost {

namespace {

// ---- what a module file must hold ---------------------------------------------

constexpr int      max_import_entries = 16;
constexpr int      max_gauges         = 1024;
constexpr uint32_t max_resources      = 65536;

// The longest result, "0xFFFFFFFF", takes 11 bytes with its NUL, so the buffer cannot cut it
// short.
std::string hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

// Checks the descriptor, the import table and the resource directory;
// returns the reason and its stage when something is wrong.
bool check_module(void* handle, GAUGESLINKAGE*& linkage, IMPORT_ENTRY*& panels_entry,
                  const RESOURCE_DIRECTORY*& resources, std::string& stage, std::string& reason)
{
    linkage = static_cast<GAUGESLINKAGE*>(platform::find_symbol(handle, LINKAGE_SYMBOL));
    stage   = LINKAGE_SYMBOL;
    if (linkage == nullptr) {
        reason = "not exported";
        return false;
    }
    auto* import_table = static_cast<IMPORT_ENTRY*>(platform::find_symbol(handle, IMPORT_TABLE_SYMBOL));
    if (import_table == nullptr) {
        stage  = IMPORT_TABLE_SYMBOL;
        reason = "not exported";
        return false;
    }
    if (linkage->module_id != GAUGE_MODULE_ID) {
        reason = "module id " + hex(linkage->module_id) + ", expected " + hex(GAUGE_MODULE_ID);
        return false;
    }
    if (linkage->gauges == nullptr || linkage->gauges[0] == nullptr) {
        reason = "no gauges";
        return false;
    }
    int count = 0;
    while (count < max_gauges && linkage->gauges[count] != nullptr) {
        if (linkage->gauges[count]->gauge_name == nullptr) {
            reason = "gauge " + std::to_string(count + 1) + " has no name";
            return false;
        }
        ++count;
    }
    if (count == max_gauges) {
        reason = "the gauge list has no end within " + std::to_string(max_gauges) + " entries";
        return false;
    }

    stage        = IMPORT_TABLE_SYMBOL;
    panels_entry = nullptr;
    for (int i = 0; i < max_import_entries && import_table[i].id != IMPORT_ID_END; ++i) {
        if (import_table[i].id == IMPORT_ID_PANELS) {
            panels_entry = &import_table[i];
            break;
        }
    }
    if (panels_entry == nullptr) {
        reason = "no entry 0x0F before the end entry";
        return false;
    }

    stage     = RESOURCES_SYMBOL;
    resources = static_cast<const RESOURCE_DIRECTORY*>(platform::find_symbol(handle, RESOURCES_SYMBOL));
    if (resources != nullptr) {
        if (resources->magic != RESOURCE_DIRECTORY_MAGIC) {
            reason = "wrong magic " + hex(resources->magic);
            return false;
        }
        if (resources->count > max_resources || (resources->count > 0 && resources->entries == nullptr)) {
            reason = "a directory of " + std::to_string(resources->count) + " entries without their table";
            return false;
        }
        // Every length is the module's own word: what it claims must lie
        // within what it holds, or reading it would run off its end.
        if (resources->count > 0 &&
            !platform::within_module(handle, resources->entries, resources->count * sizeof(RESOURCE_ENTRY))) {
            reason = "the table of " + std::to_string(resources->count) + " entries reaches outside the module";
            return false;
        }
        for (uint32_t i = 0; i < resources->count; ++i) {
            const RESOURCE_ENTRY& e = resources->entries[i];
            if (e.data == nullptr || platform::within_module(handle, e.data, e.size)) continue;
            reason = "entry " + std::to_string(i) + " (type " + std::to_string(e.type) + ", id " +
                     std::to_string(e.id) + ", " + std::to_string(e.size) + " bytes) reaches outside the module";
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<Module> Module::open(const std::string& path, IMPORT_ENTRY*& panels_entry, std::string& error)
{
    std::string reason;
    void*       handle = platform::open_library(path, reason);
    if (handle == nullptr) {
        error = path + ": open: " + reason;
        return nullptr;
    }
    GAUGESLINKAGE*            linkage   = nullptr;
    const RESOURCE_DIRECTORY* resources = nullptr;
    std::string               stage;
    if (!check_module(handle, linkage, panels_entry, resources, stage, reason)) {
        platform::close_library(handle);
        error = path + ": " + stage + ": " + reason;
        return nullptr;
    }
    std::unique_ptr<Module> module(new Module());
    module->path_      = path;
    module->handle_    = handle;
    module->linkage_   = linkage;
    module->resources_ = resources;
    return module;
}

Module::~Module()
{
    if (initialised_ && linkage_->module_deinit != nullptr) {
        const ModuleCall call(*this, ModuleCallKind::deinit);
        linkage_->module_deinit();
    }
    if (handle_ != nullptr) {
        const ModuleCall call(*this, ModuleCallKind::unload);
        platform::close_library(handle_);
    }
}

std::vector<GAUGEHDR*> Module::gauges() const
{
    std::vector<GAUGEHDR*> list;
    // The same bound and end mark as in check_module(). The list is walked afresh on each call,
    // and the pointers are the module's own records, valid until it is unloaded.
    for (int i = 0; i < max_gauges && linkage_->gauges[i] != nullptr; ++i) list.push_back(linkage_->gauges[i]);
    return list;
}

std::vector<std::string> Module::gauge_names() const
{
    std::vector<std::string> names;
    for (const GAUGEHDR* g : gauges()) names.emplace_back(g->gauge_name);
    return names;
}

GAUGEHDR* Module::find_gauge(const std::string& name) const
{
    const std::vector<GAUGEHDR*> list = gauges();
    for (GAUGEHDR* g : list)
        if (name == g->gauge_name) return g;
    for (GAUGEHDR* g : list)
        if (same_name(name, g->gauge_name)) return g;
    return nullptr;
}

platform::ResourceBytes Module::resource(uint32_t type, uint32_t id) const
{
    // `resources_` may be null here, for a module that exports no directory.
    return platform::find_resource(handle_, resources_, type, id);
}

const Image* Module::bitmap(uint32_t id) const
{
    // Decoded under the lock: a bitmap is decoded once, and the painters of
    // other gauges wait for it no longer than its first use takes.
    const HostLock lock(bitmaps_mutex_);
    const auto     found = bitmaps_.find(id);
    if (found != bitmaps_.end()) return found->second.get();
    // Decode once; a missing or undecodable bitmap is remembered as null.
    std::unique_ptr<Image> image;
    if (const platform::ResourceBytes bytes = resource(RESOURCE_TYPE_BITMAP, id); bytes.data != nullptr) {
        auto        decoded = std::make_unique<Image>();
        std::string error;
        if (decode_dib(bytes.data, bytes.size, *decoded, error)) image = std::move(decoded);
        else say(path_ + ": bitmap " + std::to_string(id) + ": " + error);
    }
    return bitmaps_.emplace(id, std::move(image)).first->second.get();
}

} // namespace panelhost
