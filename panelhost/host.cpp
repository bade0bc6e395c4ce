// host.cpp - loading module files, and the host's variables, named
// variables, failures and events.
#include "panelhost/host.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "panelhost/json.h"
#include "panelhost/variables.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace panelhost {

namespace {

// Null while no host exists. A new host puts itself here, while the destructor and load_module
// point it at their own host for the length of their module calls and then put a saved host back.
Host* current_host = nullptr;

// ---- the platform shim: open, find a symbol, close -------------------------

#if defined(_WIN32)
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
#else
void* open_library(const std::string& path, std::string& error)
{
    // A bare file name would be looked up along the library path; the user
    // means the file in the current folder.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every function the module needs at once, so a missing one fails here and
    // not in the middle of a gauge call. RTLD_LOCAL keeps the module's symbols out of the lookups
    // of later libraries, which matters because all modules export the same symbol names.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is called once and the result kept.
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
#endif

// ---- what a module file must hold ---------------------------------------------

constexpr int max_import_entries = 16;
// Bounds the walk along the null-terminated gauge list. The terminator must lie within these
// slots, so 1023 gauges are the most that a module can load with.
constexpr int max_gauges = 1024;
constexpr uint32_t max_resources = 65536;

// The longest result, "0x" with eight digits and the terminator, takes 11 of the 16 bytes.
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
    linkage = static_cast<GAUGESLINKAGE*>(find_symbol(handle, LINKAGE_SYMBOL));
    // The stage names the symbol being examined. It is set ahead of the tests because load_module
    // puts it between the path and the reason.
    stage = LINKAGE_SYMBOL;
    if (linkage == nullptr) {
        reason = "not exported";
        return false;
    }
    // Both required symbols are looked up before any field is read, so a library that is no module
    // at all fails as "not exported".
    auto* import_table = static_cast<IMPORT_ENTRY*>(find_symbol(handle, IMPORT_TABLE_SYMBOL));
    if (import_table == nullptr) {
        stage = IMPORT_TABLE_SYMBOL;
        reason = "not exported";
        return false;
    }
    // The id comes before the gauge list, as the other fields mean something only in a descriptor
    // of the expected kind.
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
        // find_gauge compares names without a null test and relies on this check. The message
        // counts from 1, so index 0 is reported as gauge 1.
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

    stage = IMPORT_TABLE_SYMBOL;
    panels_entry = nullptr;
    // The entry is only located here. load_module fills it after all checks have passed, so a
    // rejected module keeps its table as it was.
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

    stage = RESOURCES_SYMBOL;
    resources = static_cast<const RESOURCE_DIRECTORY*>(find_symbol(handle, RESOURCES_SYMBOL));
    // The directory is optional: without the symbol the module still loads, and Module::resource
    // finds nothing.
    if (resources != nullptr) {
        if (resources->magic != RESOURCE_DIRECTORY_MAGIC) {
            reason = "wrong magic " + hex(resources->magic);
            return false;
        }
        // An empty directory may have a null table, because no loop then reads it.
        if (resources->count > max_resources || (resources->count > 0 && resources->entries == nullptr)) {
            reason = "a directory of " + std::to_string(resources->count) + " entries without their table";
            return false;
        }
    }
    return true;
}

} // namespace

// ---- Module ----------------------------------------------------------------------

Module::~Module()
{
    // The deinit routine and the descriptor both live in the library, so this must come before the
    // close.
    if (initialised_ && linkage_->module_deinit != nullptr) linkage_->module_deinit();
    if (handle_ != nullptr) close_library(handle_);
}

// The list is built anew on each call, but its pointers lead into the module's own memory and must
// not outlive this Module.
std::vector<GAUGEHDR*> Module::gauges() const
{
    std::vector<GAUGEHDR*> list;
    for (int i = 0; i < max_gauges && linkage_->gauges[i] != nullptr; ++i) list.push_back(linkage_->gauges[i]);
    return list;
}

// The comparison is case-sensitive, and of two gauges with the same name the first in the list
// wins.
GAUGEHDR* Module::find_gauge(const std::string& name) const
{
    for (GAUGEHDR* g : gauges())
        if (name == g->gauge_name) return g;
    return nullptr;
}

// A linear scan that passes over entries without data, so a later entry of the same type and id
// can still match.
const RESOURCE_ENTRY* Module::resource(uint32_t type, uint32_t id) const
{
    if (resources_ == nullptr) return nullptr;
    for (uint32_t i = 0; i < resources_->count; ++i) {
        const RESOURCE_ENTRY& e = resources_->entries[i];
        if (e.type == type && e.id == id && e.data != nullptr) return &e;
    }
    return nullptr;
}

// The map owns the images and never drops an entry, so the returned pointer stays good for as long
// as the Module lives.
const Image* Module::bitmap(uint32_t id) const
{
    const auto found = bitmaps_.find(id);
    if (found != bitmaps_.end()) return found->second.get();
    // Decode once; a missing or undecodable bitmap is remembered as null.
    std::unique_ptr<Image> image;
    if (const RESOURCE_ENTRY* entry = resource(RESOURCE_TYPE_BITMAP, id)) {
        // Decoding goes into a separate object, so a failure halfway leaves the cached image null
        // and not partly filled.
        auto decoded = std::make_unique<Image>();
        std::string error;
        if (decode_dib(entry->data, entry->size, *decoded, error)) image = std::move(decoded);
        else std::fprintf(stderr, "panelhost: %s: bitmap %u: %s\n", path_.c_str(), id, error.c_str());
    }
    return bitmaps_.emplace(id, std::move(image)).first->second.get();
}

// ---- Host ------------------------------------------------------------------------

Host::Host() : previous_(current_host) { current_host = this; }

Host::~Host()
{
    // Modules go in the reverse order of loading, each deinit under this host.
    Host* const outer = current_host;
    current_host = this;
    while (!modules_.empty()) modules_.pop_back();
    // If this host was current, the one before it takes over again. If another host was current,
    // that one stays.
    current_host = outer == this ? previous_ : outer;
}

Host* Host::current() { return current_host; }

// Nothing in the module is changed or called through its descriptor until check_module has passed.
// Then the service table goes in, init runs, and the module joins the list that the destructor
// unloads from the back.
Module* Host::load_module(const std::string& path, std::string& error)
{
    std::string reason;
    void* handle = open_library(path, reason);
    if (handle == nullptr) {
        error = path + ": open: " + reason;
        return nullptr;
    }
    GAUGESLINKAGE* linkage = nullptr;
    IMPORT_ENTRY* panels_entry = nullptr;
    const RESOURCE_DIRECTORY* resources = nullptr;
    std::string stage;
    if (!check_module(handle, linkage, panels_entry, resources, stage, reason)) {
        // No Module owns the handle yet, so it is closed by hand. Once handle_ is set below, the
        // Module's destructor does it.
        close_library(handle);
        error = path + ": " + stage + ": " + reason;
        return nullptr;
    }

    // make_unique cannot reach the private constructor, but Host can as a friend.
    std::unique_ptr<Module> module(new Module());
    module->path_ = path;
    module->handle_ = handle;
    module->linkage_ = linkage;
    module->resources_ = resources;
    // This must precede module_init, which may already call services through the table.
    panels_entry->table = const_cast<PANELS*>(services());

    // Service calls made during init find their host through current_host, so it has to be this
    // one even if another host was constructed later.
    Host* const outer = current_host;
    current_host = this;
    if (linkage->module_init != nullptr) linkage->module_init();
    // Set even when the module has no init routine, so that a deinit routine on its own still
    // runs.
    module->initialised_ = true;
    current_host = outer;

    modules_.push_back(std::move(module));
    return modules_.back().get();
}

bool Host::set_variable(const std::string& token_or_name, double value, std::string& error)
{
    const VariableInfo* info = find_variable(token_or_name);
    if (info == nullptr) {
        error = "unknown variable '" + token_or_name + "'";
        return false;
    }
    VAR_VALUE stored{};
    if (info->type == VarType::int32) {
        uint32_t pattern = 0;
        if (!int32_pattern(value, pattern)) {
            error = "variable '" + std::string(info->name) + "' takes a whole number within the 32-bit range, not " +
                    format_number(value);
            return false;
        }
        stored.bits = pattern;
    } else {
        stored.n = value;
    }
    // The key is the catalogue token, so a variable set by name and one set by number share one
    // entry.
    variables_[info->token] = stored;
    return true;
}

double Host::variable(int32_t token) const
{
    const auto found = variables_.find(token);
    if (found == variables_.end()) return 0.0;
    const VariableInfo* info = find_variable(token);
    // The low 32 bits are read as signed: 0xFFFFFFFF gives -1, even if the value was set as
    // 4294967295.
    if (info != nullptr && info->type == VarType::int32)
        return double(int32_t(uint32_t(found->second.bits & 0xFFFFFFFFu)));
    return found->second.n;
}

// Hands over the stored value as it is, without the conversion by type that variable() makes.
void Host::lookup(MODULE_VAR& var) const
{
    var.var_value.bits = 0; // a token never set, or one the host does not know, reads 0
    const auto found = variables_.find(var.id);
    if (found != variables_.end()) var.var_value = found->second;
}

// Only a name that a gauge has registered can be written. The host keeps no copy: the value goes
// straight into the registered storage.
bool Host::write_named(const std::string& name, double value, std::string& error)
{
    const auto found = named_.find(name);
    if (found == named_.end()) {
        error = "unknown named variable '" + name + "'";
        return false;
    }
    uint32_t pattern = 0;
    if (!int32_pattern(value, pattern)) {
        error = "named variable '" + name + "' takes a whole number within the 32-bit range, not " + format_number(value);
        return false;
    }
    // Copying bytes works whatever the alignment of the storage.
    std::memcpy(found->second.storage, &pattern, sizeof pattern);
    return true;
}

// Reads the live storage, so changes made by the gauge itself show up. The empty result tells an
// unregistered name from a value of 0.
std::optional<double> Host::read_named(const std::string& name) const
{
    const auto found = named_.find(name);
    if (found == named_.end()) return std::nullopt;
    int32_t v = 0;
    std::memcpy(&v, found->second.storage, sizeof v);
    return double(v);
}

// Returns 1 when registered and 0 when refused. Other types are refused because read_named and
// write_named copy exactly four bytes.
int32_t Host::register_named(void* storage, int32_t type, const char* name)
{
    if (storage == nullptr || name == nullptr || name[0] == '\0' || type != NAMED_VAR_INT32) return 0;
    NamedVariable& named = named_[name];
    named.storage = storage; // the latest registration is the one that other gauges reach
    ++named.registrations;
    return 1;
}

void Host::unregister_named(const char* name)
{
    if (name == nullptr) return;
    const auto found = named_.find(name);
    if (found == named_.end()) return;
    // Registrations are counted: after two of them the first removal leaves the name in place, and
    // the second erases it.
    if (--found->second.registrations <= 0) named_.erase(found);
}

bool Host::set_failure(const std::string& key_or_name, bool active, std::string& error)
{
    const int32_t key = resolve_failure_key(key_or_name);
    // Tested before the key is used as an index into failures_.
    if (key < 0) {
        error = "unknown failure key '" + key_or_name + "'";
        return false;
    }
    failures_[key] = active ? 1 : 0;
    return true;
}

// Key 0 and keys outside the range read as inactive without touching the array.
bool Host::failure_active(int32_t key) const
{
    return key > 0 && key < failure_key_count && failures_[key] != 0;
}

// Gives an address and not a value, so a holder sees later set_failure calls without asking again.
// The pointer is never null, and one into failures_ is good only while the host lives.
const volatile uint8_t* Host::failure_state(int32_t key) const
{
    // A key beyond the host's bytes can never be active: it reads a zero.
    static const uint8_t never_active = 0;
    return key > 0 && key < failure_key_count ? &failures_[key] : &never_active;
}

// Every event is logged, and one that belongs to a knob also moves its variable by one step,
// either around the range or up to its ends.
void Host::receive_event(uint32_t event)
{
    events_.push_back(event);
    const KnobEvent* knob = find_knob_event(event);
    if (knob == nullptr) return;
    // A variable never set counts from 0.
    double v = variable(knob->token) + knob->step;
    if (knob->wraps) {
        const double span = knob->max - knob->min;
        // Takes off whole spans, also for values below min. With a range of 0 to 360, 361 becomes
        // 1, and -1 has a floor of -1 and becomes 359.
        v = knob->min + (v - knob->min - span * std::floor((v - knob->min) / span));
        // With the same range, -1e-20 plus 360 is exactly 360 in a double, which a wrapping range
        // excludes.
        if (v >= knob->max) v = knob->min; // rounding at the top of the range
    } else {
        // Without wrapping both ends can be reached, and further steps stay there.
        if (v > knob->max) v = knob->max;
        if (v < knob->min) v = knob->min;
    }
    VAR_VALUE stored{};
    stored.n = v;
    variables_[knob->token] = stored;
}

std::vector<uint32_t> Host::take_events()
{
    std::vector<uint32_t> taken;
    // The swap empties the log, so each event is handed out once.
    taken.swap(events_);
    return taken;
}

} // namespace panelhost
