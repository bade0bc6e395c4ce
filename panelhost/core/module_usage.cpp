// module_usage.cpp - what a module's gauges use of the catalogue, from their
// records and from a few passes watched.
#include "panelhost/core/module_usage.h"

#include <algorithm>

#include "panelhost/core/areas.h"
#include "panelhost/core/elements.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/variables.h"

namespace panelhost {

// A variable named by several slots is kept once, and an id of 0 counts as a slot without one.
// `roots` and `found` are there because walk_tree fills them; their contents are not used.
std::set<int32_t> record_tokens(const GAUGEHDR& header)
{
    std::set<int32_t>            tokens;
    std::vector<ELEMENT_HEADER*> roots;
    WalkFindings                 found;
    for (const WalkedElement& w : walk_tree(header, roots, found)) {
        const Slots slots = slots_of(w.element);
        for (int i = 0; i < slots.count; ++i)
            if (slots.var[i]->id != 0) tokens.insert(slots.var[i]->id);
    }
    return tokens;
}

std::set<int32_t> failure_keys(const GAUGEHDR& header)
{
    std::set<int32_t>            keys;
    std::vector<ELEMENT_HEADER*> roots;
    WalkFindings                 found;
    for (const WalkedElement& w : walk_tree(header, roots, found)) {
        bool      endless = false;
        // The length is taken first and bounds the loop, so the records are not searched for an
        // end here.
        const int records = failure_list_length(w.element->failures, endless);
        for (int i = 0; i < records; ++i) keys.insert(w.element->failures[i].key);
    }
    return keys;
}

namespace {

// Every catalogue variable at one value: at 0 a gauge reads what it reads
// unpowered, at 1 what it reads with its power and its signals on.
void set_every_variable(Host& host, double value)
{
    std::string unused;
    // The catalogue ends at the entry whose token is 0. Any message from set_variable is dropped.
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v) host.set_variable(v->name, value, unused);
}

} // namespace

ModuleUsage module_usage(Host& host, Module& module, int passes)
{
    ModuleUsage usage;
    // Comes before the first gauge is made, so that lookups made during its installation are kept
    // too.
    host.keep_lookups();
    for (GAUGEHDR* header : module.gauges()) {
        usage.record_tokens.merge(record_tokens(*header));
        usage.failure_keys.merge(failure_keys(*header));
        for (const MOUSERECT* r : mouse_rects(*header))
            if (r->rect_type == MOUSE_RECT_CHILD && r->mouse_function == nullptr && r->event_id != 0)
                usage.events.insert(r->event_id);
        // Lives for one turn of the loop, so each gauge is gone before the next is made.
        Gauge gauge(host, module, *header);
        // With `passes` at 3 the gauge is updated six times, three at 0 and then three at 1.
        for (const double value : {0.0, 1.0}) {
            set_every_variable(host, value);
            for (int i = 0; i < passes; ++i) gauge.update();
        }
        // Asked while the gauge still exists. The search keeps each name once, in the order first
        // seen, which a set would lose.
        for (const std::string& name : host.named_variables())
            if (std::find(usage.named_variables.begin(), usage.named_variables.end(), name) ==
                usage.named_variables.end())
                usage.named_variables.push_back(name);
    }
    usage.looked_up = host.lookups();
    return usage;
}

} // namespace panelhost
