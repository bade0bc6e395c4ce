// engine_host.cpp - the fake host of the engine gauges' direct tests. The
// tests link the gauges' sources without the module's descriptor, so the
// import table that the module calls through lives here.
#include "tests/heli/engine_host.h"

// Stands in for the panel host: a FakeHost installs a table of fakes where gauge code finds its
// services. The callbacks receive no context, so they reach the live FakeHost through one
// file-wide pointer, and it must exist before gauge code calls a lookup or phase service. Lookups
// are answered from `values`; phase calls are just logged.
GAUGESIMPORT ImportTable = {{IMPORT_ID_PANELS, 0, nullptr}, {IMPORT_ID_END, 0, nullptr}};

namespace engine_test {

namespace {

// One slot serves every callback: a second FakeHost would take over the first one's calls, and
// destroying either clears the slot for both.
FakeHost* current = nullptr;

void GAUGE_CALL fake_lookup_var(MODULE_VAR* var)
{
    current->reads.push_back(var->id);
    // find, not operator[], so reading an unset token does not add it to `values`.
    const auto it = current->values.find(var->id);
    var->var_value.n = it == current->values.end() ? 0.0 : it->second;
}

int32_t GAUGE_CALL fake_register(void*, int32_t, const char*) { return 0; }
void GAUGE_CALL fake_unregister(const char*) {}

void log_phase(const char* service, ELEMENT_HEADER* root, uint32_t argument = 0)
{
    current->phases.push_back(PhaseCall{service, root, argument});
}

void GAUGE_CALL fake_query(ELEMENT_HEADER* root) { log_phase("element_list_query", root); }
void GAUGE_CALL fake_install(ELEMENT_HEADER* root, uint32_t handle) { log_phase("element_list_install", root, handle); }
void GAUGE_CALL fake_initialize(ELEMENT_HEADER* root) { log_phase("element_list_initialize", root); }
void GAUGE_CALL fake_update(ELEMENT_HEADER* root) { log_phase("element_list_update", root); }
void GAUGE_CALL fake_generate(ELEMENT_HEADER* root, uint32_t phase) { log_phase("element_list_generate", root, phase); }
void GAUGE_CALL fake_plot(ELEMENT_HEADER* root) { log_phase("element_list_plot", root); }
void GAUGE_CALL fake_erase(ELEMENT_HEADER* root) { log_phase("element_list_erase", root); }
void GAUGE_CALL fake_kill(ELEMENT_HEADER* root) { log_phase("element_list_kill", root); }

PANELS fake_panels = {
    PANELS_VERSION, 0,
    fake_lookup_var, fake_register, fake_unregister,
    fake_query, fake_install, fake_initialize, fake_update, fake_generate, fake_plot, fake_erase, fake_kill,
};

} // namespace

FakeHost::FakeHost()
{
    current = this;
    ImportTable.panels.table = &fake_panels;
}

FakeHost::~FakeHost()
{
    ImportTable.panels.table = nullptr;
    current = nullptr;
}

std::vector<int32_t> FakeHost::take_reads()
{
    // The swap leaves `reads` empty, so the next call returns just the later lookups.
    std::vector<int32_t> out;
    out.swap(reads);
    return out;
}

ELEMENT_HEADER* chain_element(const GAUGEHDR& gauge, int position)
{
    // Follows the first entry of each list; siblings are not visited.
    ELEMENT_HEADER* e = gauge.elements != nullptr ? gauge.elements[0] : nullptr;
    for (int i = 0; i < position && e != nullptr; ++i)
        e = e->next_element != nullptr ? e->next_element[0] : nullptr;
    return e;
}

} // namespace engine_test
