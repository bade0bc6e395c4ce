// fake_host.cpp - the panel services of FakeHost.
#include "tests/support/fake_host.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace test_support {

namespace {

FakeHost* current = nullptr;

// The host leaves the high half of an integer variable's value field as it
// likes; garbage there shows a module that reads more than the low half.
constexpr uint64_t integer_high_half = 0xA5A5A5A500000000ull;

std::string with_pointer(const char* service, const void* p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %p", service, p);
    return text;
}

void GAUGE_CALL fake_lookup_var(MODULE_VAR* var)
{
    current->reads.push_back(var->id);
    current->read_records.push_back(var);
    const auto   it    = current->values.find(var->id);
    const double value = it == current->values.end() ? 0.0 : it->second;
    if (current->integer_tokens.count(var->id) != 0)
        var->var_value.bits = integer_high_half | uint32_t(trunc_to_int64(value));
    else var->var_value.n = value;
}

int32_t GAUGE_CALL fake_register(void* storage, int32_t type, const char* name)
{
    current->named_storage = storage;
    current->named_type    = type;
    current->named_name    = name != nullptr ? name : "";
    current->calls.push_back("register_var_by_name " + current->named_name);
    return 1;
}

void GAUGE_CALL fake_unregister(const char* name)
{
    current->calls.push_back(std::string("unregister_var_by_name ") + (name != nullptr ? name : ""));
}

// An element-list service, logged both ways: as a line of `calls` (with the
// second argument of the services that have one), and as a PhaseCall.
void log_phase(const char* service, ELEMENT_HEADER* root, std::optional<uint32_t> argument = std::nullopt)
{
    std::string line = with_pointer(service, root);
    if (argument) line += " " + std::to_string(*argument);
    current->calls.push_back(line);
    current->phases.push_back(PhaseCall{service, root, argument.value_or(0)});
}

void GAUGE_CALL fake_query(ELEMENT_HEADER* root) { log_phase("element_list_query", root); }
void GAUGE_CALL fake_install(ELEMENT_HEADER* root, uint32_t handle) { log_phase("element_list_install", root, handle); }
void GAUGE_CALL fake_initialize(ELEMENT_HEADER* root) { log_phase("element_list_initialize", root); }
void GAUGE_CALL fake_update(ELEMENT_HEADER* root) { log_phase("element_list_update", root); }
void GAUGE_CALL fake_generate(ELEMENT_HEADER* root, uint32_t phase) { log_phase("element_list_generate", root, phase); }
void GAUGE_CALL fake_plot(ELEMENT_HEADER* root) { log_phase("element_list_plot", root); }
void GAUGE_CALL fake_erase(ELEMENT_HEADER* root) { log_phase("element_list_erase", root); }
void GAUGE_CALL fake_kill(ELEMENT_HEADER* root) { log_phase("element_list_kill", root); }

// clang-format off
PANELS fake_panels = {
    PANELS_VERSION, 0,
    fake_lookup_var, fake_register, fake_unregister,
    fake_query, fake_install, fake_initialize, fake_update, fake_generate, fake_plot, fake_erase, fake_kill,
};
// clang-format on

} // namespace

FakeHost::FakeHost(std::set<int32_t> integer_tokens) : integer_tokens(std::move(integer_tokens))
{
    current                  = this;
    ImportTable.panels.table = &fake_panels;
}

FakeHost::~FakeHost()
{
    ImportTable.panels.table = nullptr;
    current                  = nullptr;
}

std::vector<int32_t> FakeHost::take_reads()
{
    std::vector<int32_t> out;
    out.swap(reads);
    read_records.clear();
    return out;
}

} // namespace test_support
