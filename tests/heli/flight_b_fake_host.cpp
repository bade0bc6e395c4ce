// flight_b_fake_host.cpp - the fake host's services, and the import table
// that the module's sources expect beside them.
#include "tests/heli/flight_b_fake_host.h"

#include "host/records.h"

// The module's descriptor lives with the whole gauge list; these tests link
// only the frame and the instruments they drive, so the import table is here.
GAUGESIMPORT ImportTable = gauge_records::import_table();

namespace flight_b_test {

namespace {

FakeHost* current = nullptr;

void GAUGE_CALL fake_lookup_var(MODULE_VAR* var)
{
    current->reads.push_back({var->id, var});
    const auto it = current->values.find(var->id);
    var->var_value.n = it == current->values.end() ? 0.0 : it->second;
}

int32_t GAUGE_CALL fake_register(void*, int32_t, const char*) { return 0; }
void GAUGE_CALL fake_unregister(const char*) {}

void log(const char* service, ELEMENT_HEADER* root) { current->phases.push_back({service, root}); }
void GAUGE_CALL fake_query(ELEMENT_HEADER* root) { log("element_list_query", root); }
void GAUGE_CALL fake_install(ELEMENT_HEADER* root, uint32_t) { log("element_list_install", root); }
void GAUGE_CALL fake_initialize(ELEMENT_HEADER* root) { log("element_list_initialize", root); }
void GAUGE_CALL fake_update(ELEMENT_HEADER* root) { log("element_list_update", root); }
void GAUGE_CALL fake_generate(ELEMENT_HEADER* root, uint32_t) { log("element_list_generate", root); }
void GAUGE_CALL fake_plot(ELEMENT_HEADER* root) { log("element_list_plot", root); }
void GAUGE_CALL fake_erase(ELEMENT_HEADER* root) { log("element_list_erase", root); }
void GAUGE_CALL fake_kill(ELEMENT_HEADER* root) { log("element_list_kill", root); }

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

std::vector<int32_t> FakeHost::read_tokens() const
{
    std::vector<int32_t> out;
    for (const Read& r : reads) out.push_back(r.token);
    return out;
}

std::vector<ELEMENT_HEADER*> chain(const GAUGEHDR& gauge)
{
    std::vector<ELEMENT_HEADER*> out;
    for (ELEMENT_HEADER* e = gauge.elements[0]; e != nullptr && out.size() < 64;
         e = e->next_element != nullptr ? e->next_element[0] : nullptr)
        out.push_back(e);
    return out;
}

} // namespace flight_b_test
