// gauge_chain.h - a gauge's element chain as its records hold it, for tests
// that link a module's objects: the elements from the gauge's root,
// following the first entry of each next list.
#pragma once

#include <cstddef>
#include <vector>

#include "host/gauges.h"

namespace test_support {

// The elements of a gauge's chain, root first; at most 64, so that a chain
// that loops back on itself still ends.
inline std::vector<ELEMENT_HEADER*> chain(const GAUGEHDR& gauge)
{
    std::vector<ELEMENT_HEADER*> out;
    for (ELEMENT_HEADER* e = gauge.elements != nullptr ? gauge.elements[0] : nullptr; e != nullptr && out.size() < 64;
         e                 = e->next_element != nullptr ? e->next_element[0] : nullptr)
        out.push_back(e);
    return out;
}

// The element `position` steps up a gauge's chain from its root; null past its end.
inline ELEMENT_HEADER* chain_element(const GAUGEHDR& gauge, std::size_t position)
{
    const std::vector<ELEMENT_HEADER*> elements = chain(gauge);
    return position < elements.size() ? elements[position] : nullptr;
}

} // namespace test_support
