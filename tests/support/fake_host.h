// fake_host.h - a panel service table of the tests' own, for tests that link
// a module's objects (<module>_objects) and call its records and callbacks
// directly: variables served by token from a table, a log of every token
// the module looked up (with the record it handed over) and of every other
// service it called, the element-list phases with the root and argument each
// got, and what it registered as a named variable.
//
// One FakeHost at a time: it puts its table into the module's ImportTable
// when made and takes it out again when destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/gauges.h"

namespace test_support {

// One call of an element-list service: which, the root it was given, and
// its second argument (install: the resource handle, generate: the phase;
// 0 for the others).
struct PhaseCall {
    std::string     service; // "element_list_update" and so on
    ELEMENT_HEADER* root;
    uint32_t        argument;
};

class FakeHost {
public:
    // The tokens in `integer_tokens` are served as the host serves 32-bit
    // integer variables: the value, truncated, in the low half of the value
    // field, and garbage in the high half, so that a module that reads more
    // than the low half shows it.
    explicit FakeHost(std::set<int32_t> integer_tokens = {});
    ~FakeHost();
    FakeHost(const FakeHost&)            = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void set(int32_t token, double value) { values[token] = value; }
    // The tokens looked up since the last call, in order.
    std::vector<int32_t> take_reads();

    std::map<int32_t, double>      values;       // unset tokens read as 0
    std::vector<int32_t>           reads;        // every token looked up, in order
    std::vector<const MODULE_VAR*> read_records; // the record of each look-up, in the same order
    // clang-format off
    std::vector<std::string> calls;     // the other services: "element_list_update 0x...", "register_var_by_name NAME"
    std::vector<PhaseCall> phases;      // the element-list services among them, in order
    void* named_storage = nullptr;      // what register_var_by_name was given
    // clang-format on
    int32_t     named_type = 0;
    std::string named_name;

    const std::set<int32_t> integer_tokens;
};

} // namespace test_support
