// host.h - the panel host as a library: loads module files, owns the
// simulator variables, named variables, failures and the event log, and
// runs gauges through their lifecycle, update pass, clicks and drawing.
//
// The module's services are plain C functions without a context argument,
// so one Host is current at a time (the one constructed last); the host
// calls into a module one call at a time, from one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panelhost/image.h"
#include "panelhost/render.h"

namespace panelhost {

class Host;

// A loaded module file.
class Module {
public:
    ~Module(); // deinit, then unload
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& path() const { return path_; }
    const GAUGESLINKAGE& linkage() const { return *linkage_; }
    std::vector<GAUGEHDR*> gauges() const;
    GAUGEHDR* find_gauge(const std::string& name) const; // null if the module has no such gauge
    const Image* bitmap(uint32_t id) const;              // decoded on first use; null if absent or undecodable

    // The module's resource of a type and id, or null.
    const RESOURCE_ENTRY* resource(uint32_t type, uint32_t id) const;
    const RESOURCE_DIRECTORY* resources() const { return resources_; } // null when the module carries none

private:
    friend class Host;
    Module() = default;
    std::string path_;
    void* handle_ = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
    const RESOURCE_DIRECTORY* resources_ = nullptr;
    bool initialised_ = false; // module_init has run, so deinit is due
    mutable std::map<uint32_t, std::unique_ptr<Image>> bitmaps_;
};

// One gauge shown on the panel. Constructing it installs the gauge (gauge
// callback code 2 and the install phases); destroying it removes it (code 12
// and kill). Several Gauges of one header may be shown at once: each keeps
// its own text buffers and slot values.
class Gauge {
public:
    Gauge(Host& host, Module& module, GAUGEHDR& header);
    ~Gauge();
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    const GAUGEHDR& header() const { return header_; }
    Module& module() const { return module_; }

    void update();              // gauge callback 6, then one update pass
    void click(int x, int y);   // a left click at dial pixel (x, y)
    int dial_width() const;     // the root bitmap's size
    int dial_height() const;
    std::vector<DrawItem> draw_items() const; // what draw_gauge needs, failures applied
    std::string print_json(const std::vector<uint32_t>& events) const; // one line, no newline

    // The dial size of a gauge without installing it: its root bitmap's size,
    // or, without one, the largest box that its elements reach (at least 1 x 1).
    static void dial_size(const Module& module, const GAUGEHDR& header, int& width, int& height);

private:
    friend struct ServiceTable;

    // The element-list phases that a module's routines ask for.
    enum class Phase { query, install, initialize, update, generate, plot, erase, kill };
    void run_phase(Phase phase, ELEMENT_HEADER* root);
    void bind() const;                   // the shared records take this gauge's buffers and values
    void snapshot();                     // keeps the values and flags that the latest pass left
    void call_gauge(int32_t code) const; // the gauge callback with a service code

    Host& host_;
    Module& module_;
    GAUGEHDR& header_;
    struct State;
    class Running; // marks this gauge as the one the module runs for, for the length of a call
    std::unique_ptr<State> state_;
};

class Host {
public:
    Host();  // becomes the current host
    ~Host(); // unloads every module still loaded; remove its gauges first
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads a module file: opens it, reads Linkage (id 0x13, at least one
    // gauge), fills ImportTable's entry 0x0F, calls init. On failure returns
    // null and sets error to "FILE: STAGE: reason".
    Module* load_module(const std::string& path, std::string& error);

    // Simulator variables, by catalogue name or token number. An integer
    // variable takes a whole number within the signed or unsigned 32-bit
    // range and stores its 32-bit pattern.
    bool set_variable(const std::string& token_or_name, double value, std::string& error);
    double variable(int32_t token) const;      // 0 for a token never set
    bool write_named(const std::string& name, double value, std::string& error);
    std::optional<double> read_named(const std::string& name) const;

    bool set_failure(const std::string& key_or_name, bool active, std::string& error);
    bool failure_active(int32_t key) const;

    // Event ids received from click areas without callback, oldest first.
    std::vector<uint32_t> take_events();

    static Host* current();

private:
    friend class Gauge;
    friend struct ServiceTable; // the C functions of the service table

    struct NamedVariable {
        void* storage = nullptr;
        int registrations = 0; // each installed gauge that registered the name
    };

    static const PANELS* services(); // the table that goes into ImportTable's entry 0x0F

    void lookup(MODULE_VAR& var) const; // fills the value field from the store
    int32_t register_named(void* storage, int32_t type, const char* name);
    void unregister_named(const char* name);
    void receive_event(uint32_t event); // a click area's event: recorded, the knob's variable moved
    const volatile uint8_t* failure_state(int32_t key) const;

    std::map<int32_t, VAR_VALUE> variables_;
    std::map<std::string, NamedVariable> named_;
    uint8_t failures_[256] = {};         // one active byte per failure key
    std::vector<uint32_t> events_;
    std::vector<std::unique_ptr<Module>> modules_;
    Gauge* running_ = nullptr;           // the gauge for which the module runs a routine or callback
    std::map<const ELEMENT_HEADER*, const Gauge*> bound_; // which gauge's values a root's records hold
    Host* previous_ = nullptr;           // the host that was current before this one
};

} // namespace panelhost
