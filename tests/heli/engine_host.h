// engine_host.h - a host service table for driving the engine gauges'
// records and callbacks directly: variables by token, a log of the tokens
// looked up, and a log of the element-list phases with the root each got.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/gauges.h"

namespace engine_test {

struct PhaseCall {
    std::string service;     // "element_list_update" and so on
    ELEMENT_HEADER* root;
    uint32_t argument;       // install and generate: their second argument; 0 otherwise
};

struct FakeHost {
    std::map<int32_t, double> values; // unset tokens read as 0
    std::vector<int32_t> reads;       // every token looked up, in order
    std::vector<PhaseCall> phases;

    FakeHost();  // puts its table into ImportTable
    ~FakeHost(); // takes it out again
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::vector<int32_t> take_reads();
};

// The element `position` steps up a gauge's chain from its root; null past its end.
ELEMENT_HEADER* chain_element(const GAUGEHDR& gauge, int position);

} // namespace engine_test
