// flight_b_fake_host.h - a host service table for driving the attitude and
// navigation instruments' records and callbacks directly: variables by
// token, and a log of every variable read and every element-list phase.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/gauges.h"

namespace flight_b_test {

struct Read {
    int32_t token;
    const MODULE_VAR* record; // the record the module handed over
};

struct Phase {
    std::string service;  // "element_list_update" etc.
    ELEMENT_HEADER* root;
};

struct FakeHost {
    std::map<int32_t, double> values; // unset tokens read as 0
    std::vector<Read> reads;
    std::vector<Phase> phases;

    FakeHost();  // puts its table into ImportTable
    ~FakeHost(); // takes it out again
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void set(int32_t token, double value) { values[token] = value; }
    std::vector<int32_t> read_tokens() const;
};

// The elements of a gauge's chain, root first.
std::vector<ELEMENT_HEADER*> chain(const GAUGEHDR& gauge);

} // namespace flight_b_test
