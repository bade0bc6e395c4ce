// host.h - the panel host as a library: loads module files, owns the
// simulator variables, named variables, failures and the event log. The
// gauges it runs are Gauges (gauge.h).
//
// The module's services are plain C functions without a context argument,
// so one Host is current at a time (the one constructed last); the host
// calls into a module one call at a time, from one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "panelhost/core/module.h"

namespace panelhost {

class Gauge;

class Host {
public:
    Host();  // becomes the current host
    ~Host(); // unloads every module still loaded; remove its gauges first
    Host(const Host&)            = delete;
    Host& operator=(const Host&) = delete;

    // Loads a module file: opens it, reads Linkage (id 0x13, at least one
    // gauge), fills ImportTable's entry 0x0F, calls init. On failure returns
    // null and sets error to "FILE: STAGE: reason".
    Module* load_module(const std::string& path, std::string& error);

    // Simulator variables, by catalogue name or token number. An integer
    // variable takes a whole number within the signed or unsigned 32-bit
    // range and stores its 32-bit pattern. Each starts at its catalogue
    // start value; holding to ranges, a value beyond a variable's range is
    // stored at its stop, as the simulator reports it.
    bool set_variable(const std::string& token_or_name, double value, std::string& error);
    void hold_to_ranges() { holding_to_ranges_ = true; }
    // What set_variable and set_failure would refuse, without doing anything.
    static bool check_variable(const std::string& token_or_name, double value, std::string& error);
    static bool check_failure(const std::string& key_or_name, std::string& error);
    // clang-format off
    double variable(int32_t token) const;      // its start value for a token never set
    bool panel_lights() const;                 // the panel lights are on: the panel has its night look
    // clang-format on
    bool write_named(const std::string& name, double value, std::string& error);
    // What write_named would refuse, without writing: an unregistered name,
    // a value that is no whole number within the 32-bit range.
    bool                     check_named(const std::string& name, double value, std::string& error) const;
    std::optional<double>    read_named(const std::string& name) const;
    std::vector<std::string> named_variables() const; // the names registered now, in name order

    bool set_failure(const std::string& key_or_name, bool active, std::string& error);
    bool failure_active(int32_t key) const;

    // Event ids received from click areas without callback, oldest first.
    std::vector<uint32_t> take_events();

    // Keeps every token that a module looks up through the service's
    // lookup_var from now on (the host's own reads for the records' slots
    // are not counted): what a gauge's callbacks were seen to read.
    void                     keep_lookups() { keeping_lookups_ = true; }
    const std::set<int32_t>& lookups() const { return lookups_; }

    static Host* current();

private:
    friend class Gauge;
    friend struct ServiceTable; // the C functions of the service table

    struct NamedVariable {
        void* storage       = nullptr;
        int   registrations = 0; // each installed gauge that registered the name
    };

    static const PANELS* services(); // the table that goes into ImportTable's entry 0x0F

    void                    lookup(MODULE_VAR& var) const; // fills the value field from the store
    int32_t                 register_named(void* storage, int32_t type, const char* name);
    void                    unregister_named(const char* name);
    void                    receive_event(uint32_t event); // a click area's event: recorded, the knob's variable moved
    const volatile uint8_t* failure_state(int32_t key) const;

    std::map<int32_t, VAR_VALUE>         variables_;
    std::map<std::string, NamedVariable> named_;
    // clang-format off
    uint8_t failures_[256] = {};         // one active byte per failure key
    // clang-format on
    std::vector<uint32_t>                events_;
    std::vector<std::unique_ptr<Module>> modules_;
    Gauge* running_ = nullptr;                            // the gauge for which the module runs a routine or callback
    std::map<const ELEMENT_HEADER*, const Gauge*> bound_; // which gauge's values a root's records hold
    Host*                                         previous_ = nullptr; // the host that was current before this one
    bool                                          keeping_lookups_   = false;
    bool                                          holding_to_ranges_ = false;
    // clang-format off
    std::set<int32_t> lookups_;          // the tokens looked up since keep_lookups()
    // clang-format on
};

} // namespace panelhost
