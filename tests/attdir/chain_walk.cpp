// chain_walk.cpp - the attitude director's chain, walked from the root.
#include "tests/attdir/chain_walk.h"

namespace attdir_test {

// Position 0 is the root itself, so the 33-element chain answers to 0 through 32. Each call walks
// again from the root.
ELEMENT_HEADER* element_at(uint32_t position)
{
    ELEMENT_HEADER* e = Linkage.gauges[0]->elements[0];
    // The null check ends the walk at the chain's end, so a huge position costs no more steps than
    // the chain is long.
    for (uint32_t i = 0; i < position && e != nullptr; ++i)
        e = e->next_element != nullptr ? e->next_element[0] : nullptr;
    return e;
}

std::vector<uint32_t> all_flags()
{
    std::vector<uint32_t> flags;
    for (ELEMENT_HEADER* e = element_at(0); e != nullptr; e = e->next_element != nullptr ? e->next_element[0] : nullptr)
        flags.push_back(e->image_flags);
    return flags;
}

// Only as many positions as the vector holds are written, and positions past the chain's end are
// skipped.
void restore_flags(const std::vector<uint32_t>& flags)
{
    for (uint32_t p = 0; p < flags.size(); ++p)
        if (ELEMENT_HEADER* e = element_at(p)) e->image_flags = flags[p];
}

std::vector<uint32_t> visible_positions()
{
    std::vector<uint32_t> out;
    const auto            flags = all_flags();
    for (uint32_t p = 0; p < flags.size(); ++p)
        if ((flags[p] & IMAGE_HIDDEN) == 0) out.push_back(p);
    return out;
}

} // namespace attdir_test
