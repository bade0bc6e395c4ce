// services.cpp - the table of panel services that the host puts into each
// module's ImportTable. A module calls them without a context, so each
// reaches the current Host, and the element-list services the gauge for
// which the host is running the module's routine.
#include "panelhost/core/gauge.h"

namespace panelhost {

struct ServiceTable {
    static void GAUGE_CALL lookup_var(MODULE_VAR* var)
    {
        Host* host = Host::current();
        if (var == nullptr) return;
        if (host == nullptr) {
            var->var_value.bits = 0;
            return;
        }
        if (host->keeping_lookups_) host->lookups_.insert(var->id);
        host->lookup(*var);
    }

    static int32_t GAUGE_CALL register_var_by_name(void* storage, int32_t type, const char* name)
    {
        Host* host = Host::current();
        return host != nullptr ? host->register_named(storage, type, name) : 0;
    }

    static void GAUGE_CALL unregister_var_by_name(const char* name)
    {
        if (Host* host = Host::current()) host->unregister_named(name);
    }

    static void phase(Gauge::Phase phase, ELEMENT_HEADER* root)
    {
        Host* host = Host::current();
        // Outside a gauge's routine there is no tree to run the phase over.
        if (host != nullptr && host->running_ != nullptr) host->running_->run_phase(phase, root);
    }

    static void GAUGE_CALL element_list_query(ELEMENT_HEADER* root) { phase(Gauge::Phase::query, root); }
    static void GAUGE_CALL element_list_install(ELEMENT_HEADER* root, uint32_t) { phase(Gauge::Phase::install, root); }
    static void GAUGE_CALL element_list_initialize(ELEMENT_HEADER* root) { phase(Gauge::Phase::initialize, root); }
    static void GAUGE_CALL element_list_update(ELEMENT_HEADER* root) { phase(Gauge::Phase::update, root); }
    static void GAUGE_CALL element_list_generate(ELEMENT_HEADER* root, uint32_t)
    {
        phase(Gauge::Phase::generate, root);
    }
    static void GAUGE_CALL element_list_plot(ELEMENT_HEADER* root) { phase(Gauge::Phase::plot, root); }
    static void GAUGE_CALL element_list_erase(ELEMENT_HEADER* root) { phase(Gauge::Phase::erase, root); }
    static void GAUGE_CALL element_list_kill(ELEMENT_HEADER* root) { phase(Gauge::Phase::kill, root); }

    static const PANELS table;
};

const PANELS ServiceTable::table = {
    PANELS_VERSION,
    0,
    &ServiceTable::lookup_var,
    &ServiceTable::register_var_by_name,
    &ServiceTable::unregister_var_by_name,
    &ServiceTable::element_list_query,
    &ServiceTable::element_list_install,
    &ServiceTable::element_list_initialize,
    &ServiceTable::element_list_update,
    &ServiceTable::element_list_generate,
    &ServiceTable::element_list_plot,
    &ServiceTable::element_list_erase,
    &ServiceTable::element_list_kill,
};

const PANELS* Host::services() { return &ServiceTable::table; }

} // namespace panelhost
