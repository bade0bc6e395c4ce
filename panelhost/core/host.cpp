// host.cpp - the host's modules, variables, named variables, failures and
// events.
#include "panelhost/core/host.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "panelhost/core/json.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/supervisor.h"
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

// Null while no Host exists. Hosts nest through previous_, so destroying the latest one makes the
// one before it current again.
Host* current_host = nullptr;

} // namespace

Host::Host() : previous_(current_host)
{
    current_host = this;
    // The catalogue ends at the entry with token 0. Zero start values need no entry, since
    // variable() and lookup() read 0 for a token that is not in the map.
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v) {
        std::string unused;
        if (v->start != 0.0) set_variable(v->name, v->start, unused);
    }
}

Host::~Host()
{
    // Modules go in the reverse order of loading, each deinit under this host.
    Host* const outer = current_host;
    // Module teardown can call the context-free services, so they must reach this host even when
    // another one is current.
    current_host      = this;
    while (!modules_.empty()) modules_.pop_back();
    // If this host was the current one, its predecessor takes over; if another was, that one stays
    // current.
    current_host = outer == this ? previous_ : outer;
}

Host* Host::current() { return current_host; }

Module* Host::load_module(const std::string& path, std::string& error)
{
    IMPORT_ENTRY*           panels_entry = nullptr;
    std::unique_ptr<Module> module       = Module::open(path, panels_entry, error);
    if (module == nullptr) return nullptr;
    // The service table has to be in place before module_init runs, because init may already call
    // through it.
    panels_entry->table = const_cast<PANELS*>(services());

    // Another host may be current while this one loads a module; init must register its names
    // here, so the switch is undone only after it returns.
    Host* const outer = current_host;
    current_host      = this;
    if (module->linkage_->module_init != nullptr) {
        const ModuleCall call(*module, ModuleCallKind::init);
        module->linkage_->module_init();
    }
    module->initialised_ = true;
    current_host         = outer;

    // The vector owns the module through a unique_ptr, so the returned pointer stays good when
    // later loads make the vector grow.
    modules_.push_back(std::move(module));
    return modules_.back().get();
}

bool Host::check_variable(const std::string& token_or_name, double value, std::string& error)
{
    const VariableInfo* info = find_variable(token_or_name);
    if (info == nullptr) {
        error = "unknown variable '" + token_or_name + "'" + did_you_mean(token_or_name, variable_names());
        return false;
    }
    // Only the success of the conversion matters here; the pattern is discarded. Real variables
    // accept whatever number they are given.
    uint32_t pattern = 0;
    if (info->type == VarType::int32 && !int32_pattern(value, pattern)) {
        error = "variable '" + std::string(info->name) + "' takes a whole number within the 32-bit range, not " +
                format_number(value);
        return false;
    }
    return true;
}

bool Host::set_variable(const std::string& token_or_name, double value, std::string& error)
{
    // Passing this check guarantees that the second find_variable returns an entry and that
    // int32_pattern succeeds, so neither is tested again.
    if (!check_variable(token_or_name, value, error)) return false;
    const VariableInfo* info = find_variable(token_or_name);
    VAR_VALUE           stored{};
    if (info->type == VarType::int32) {
        uint32_t pattern = 0;
        int32_pattern(value, pattern);
        stored.bits = pattern;
    } else {
        // Range holding touches real variables only; integers are stored as given.
        stored.n = holding_to_ranges_ ? held_to_range(*info, value) : value;
    }
    variables_[info->token] = stored;
    return true;
}

double Host::variable(int32_t token) const
{
    const auto found = variables_.find(token);
    if (found == variables_.end()) return 0.0;
    const VariableInfo* info = find_variable(token);
    // Integers live as bare 32-bit patterns: a stored 0xFFFFFFFF goes through int32_t and comes
    // back as -1.0.
    if (info != nullptr && info->type == VarType::int32)
        return double(int32_t(uint32_t(found->second.bits & 0xFFFFFFFFu)));
    return found->second.n;
}

bool Host::panel_lights() const { return variable(panel_lights_token) != 0.0; }

void Host::lookup(MODULE_VAR& var) const
{
    var.var_value.bits = 0; // a token never set, or one the host does not know, reads 0
    const auto found   = variables_.find(var.id);
    // The whole value is copied without asking for its type, so an integer variable arrives as its
    // bit pattern and a real one as a double.
    if (found != variables_.end()) var.var_value = found->second;
}

bool Host::check_named(const std::string& name, double value, std::string& error) const
{
    if (named_.count(name) == 0) {
        error = "unknown named variable '" + name + "'" + did_you_mean(name, named_variables());
        return false;
    }
    uint32_t pattern = 0;
    if (!int32_pattern(value, pattern)) {
        error =
            "named variable '" + name + "' takes a whole number within the 32-bit range, not " + format_number(value);
        return false;
    }
    return true;
}

bool Host::write_named(const std::string& name, double value, std::string& error)
{
    if (!check_named(name, value, error)) return false;
    uint32_t pattern = 0;
    int32_pattern(value, pattern);
    // The storage is the module's own memory. Only NAMED_VAR_INT32 registrations are accepted, so
    // exactly four bytes are written, and check_named has made sure that at() finds the name.
    std::memcpy(named_.at(name).storage, &pattern, sizeof pattern);
    return true;
}

std::optional<double> Host::read_named(const std::string& name) const
{
    const auto found = named_.find(name);
    if (found == named_.end()) return std::nullopt;
    int32_t v = 0;
    std::memcpy(&v, found->second.storage, sizeof v);
    return double(v);
}

std::vector<std::string> Host::named_variables() const
{
    std::vector<std::string> names;
    for (const auto& [name, named] : named_) names.push_back(name);
    return names;
}

int32_t Host::register_named(void* storage, int32_t type, const char* name)
{
    // Returns 0 for a refused registration and 1 for an accepted one.
    if (storage == nullptr || name == nullptr || name[0] == '\0' || type != NAMED_VAR_INT32) return 0;
    NamedVariable& named = named_[name];
    named.storage        = storage; // the latest registration is the one that other gauges reach
    ++named.registrations;
    return 1;
}

void Host::unregister_named(const char* name)
{
    if (name == nullptr) return;
    const auto found = named_.find(name);
    if (found == named_.end()) return;
    // The name disappears with its last registration: after two registrations, the first call
    // leaves a count of 1 and the second erases the entry.
    if (--found->second.registrations <= 0) named_.erase(found);
}

bool Host::check_failure(const std::string& key_or_name, std::string& error)
{
    if (resolve_failure_key(key_or_name) >= 0) return true;
    error = "unknown failure key '" + key_or_name + "'" + did_you_mean(key_or_name, failure_key_names());
    return false;
}

bool Host::set_failure(const std::string& key_or_name, bool active, std::string& error)
{
    if (!check_failure(key_or_name, error)) return false;
    failures_[resolve_failure_key(key_or_name)] = active ? 1 : 0;
    return true;
}

bool Host::failure_active(int32_t key) const
// clang-format off
{
    // Key 0 reads as inactive, whatever its byte holds.
    return key > 0 && key < failure_key_count && failures_[key] != 0;
}
// clang-format on

const volatile uint8_t* Host::failure_state(int32_t key) const
{
    // A key beyond the host's bytes can never be active: it reads a zero.
    static const uint8_t never_active = 0;
    // Gauges put this address into their failure records, so a later set_failure shows there
    // without another call. The pointer is good only as long as this host lives.
    return key > 0 && key < failure_key_count ? &failures_[key] : &never_active;
}

void Host::receive_event(uint32_t event)
{
    // The event is logged first, so take_events() also reports ids that turn no knob.
    events_.push_back(event);
    const KnobEvent* knob = find_knob_event(event);
    if (knob == nullptr) return;
    VAR_VALUE stored{};
    stored.n                = knob_turned(*knob, variable(knob->token));
    // Written straight to the store as a real number, starting from the variable's present value;
    // set_variable and its range holding are not involved.
    variables_[knob->token] = stored;
}

std::vector<uint32_t> Host::take_events()
{
    std::vector<uint32_t> taken;
    // Swapping with an empty vector clears the log, so each event is handed out once.
    taken.swap(events_);
    return taken;
}

} // namespace panelhost
