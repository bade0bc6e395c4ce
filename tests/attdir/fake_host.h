// fake_host.h - a host service table for driving qlm_attdir's records and
// routines directly: variables by token, a log of what the module read and
// called, and the chain positions as the module counts them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/gauges.h"

namespace attdir_test {

// The tokens that the host passes as 32-bit integers.
bool is_integer_token(int32_t token);

struct FakeHost {
    std::map<int32_t, double> values;   // unset tokens read as 0
    std::vector<int32_t> reads;         // every token looked up, in order
    std::vector<std::string> calls;     // services other than lookup_var: "element_list_update 0x..." etc.
    void* named_storage = nullptr;      // what register_var_by_name was given
    int32_t named_type = 0;
    std::string named_name;

    FakeHost();  // puts its table into ImportTable
    ~FakeHost(); // takes it out again

    void set(int32_t token, double value) { values[token] = value; }
    std::vector<int32_t> take_reads();
};

// The element at a chain position, following the first entry of each next
// list from the gauge's root; null past the end.
ELEMENT_HEADER* element_at(uint32_t position);

// Image flags of all 33 positions, and putting them back.
std::vector<uint32_t> all_flags();
void restore_flags(const std::vector<uint32_t>& flags);

// Positions whose hidden bit is clear.
std::vector<uint32_t> visible_positions();

} // namespace attdir_test
