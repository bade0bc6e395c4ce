// chain_walk.h - for tests that link qlm_attdir's objects: the chain's
// elements by position and their image flags, and the tokens that the host
// serves the attitude director as 32-bit integers.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "host/gauges.h"

namespace attdir_test {

// The flag words.
inline const std::set<int32_t> integer_tokens = {278, 279, 282, 285, 288};

// The element at a chain position, following the first entry of each next
// list from the gauge's root; null past the end.
ELEMENT_HEADER* element_at(uint32_t position);

// Image flags of every position, and putting them back.
std::vector<uint32_t> all_flags();
void                  restore_flags(const std::vector<uint32_t>& flags);

// Positions whose hidden bit is clear.
std::vector<uint32_t> visible_positions();

} // namespace attdir_test
