// elements.cpp - kinds, slots, callbacks and the walk of a gauge's tree.
#include "panelhost/core/elements.h"

#include <unordered_set>

#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

// Both tables are indexed directly by the record's number, so the names must stand in the numeric
// order of the ELEMENT_TYPE and FAILURE_ACTION constants.
const char* const kind_names[]   = {"static_image", "needle", "string", "slider", "icon", "moving_image", "sprite"};
const char* const action_names[] = {"none", "freeze", "zero", "no_draw"};

} // namespace

bool known_kind(const ELEMENT_HEADER* e)
{
    return e->element_type >= ELEMENT_TYPE_STATIC_IMAGE && e->element_type <= ELEMENT_TYPE_SPRITE;
}

const char* kind_name(const ELEMENT_HEADER* e) { return known_kind(e) ? kind_names[e->element_type] : "unknown"; }

const char* failure_action_name(int action)
{
    return action >= FAILURE_ACTION_NONE && action <= FAILURE_ACTION_NO_DRAW ? action_names[action] : "unknown";
}

namespace {

// The callback that the record's member `Callback` holds, called with the record.
template <typename Element, auto Callback>
double call_slot(ELEMENT_HEADER* e)
{
    auto* element = reinterpret_cast<Element*>(e);
    return (element->*Callback)(element);
}

// Adds a slot whose callback, if the record has one, is its member `Callback`.
template <auto Callback, typename Element>
void add_slot(Slots& s, Element* element, MODULE_VAR& var)
{
    // Stores the address of the record's own variable, so a value written through the slot lands
    // in the module's record. The slot is also only good while that record exists.
    s.var[s.count]  = &var;
    // The record type and the member are template arguments, so each pair yields a plain function
    // that fits Slots::Call without carrying any state.
    s.call[s.count] = (element->*Callback) != nullptr ? &call_slot<Element, Callback> : nullptr;
    ++s.count;
}

// The call entry keeps its null from Slots, which is how has_callback knows that the variable's
// value stands.
void add_plain_slot(Slots& s, MODULE_VAR& var) { s.var[s.count++] = &var; }

template <typename Element>
Element* as(ELEMENT_HEADER* e)
{
    return reinterpret_cast<Element*>(e);
}

} // namespace

// The cast to a record type rests on element_type alone, so each case must name the struct of its
// kind. Static images and unknown kinds give no slots, and loops over count then do nothing.
Slots slots_of(ELEMENT_HEADER* e)
{
    Slots s;
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* n = as<ELEMENT_NEEDLE>(e);
        add_slot<&ELEMENT_NEEDLE::update_cb>(s, n, n->source_var);
        break;
    }
    case ELEMENT_TYPE_STRING: {
        auto* t = as<ELEMENT_STRING>(e);
        add_slot<&ELEMENT_STRING::update_cb>(s, t, t->source_var[0]);
        add_plain_slot(s, t->source_var[1]);
        add_plain_slot(s, t->source_var[2]);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* l = as<ELEMENT_SLIDER>(e);
        add_slot<&ELEMENT_SLIDER::update_x_cb>(s, l, l->source_x);
        add_slot<&ELEMENT_SLIDER::update_y_cb>(s, l, l->source_y);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* i = as<ELEMENT_ICON>(e);
        add_slot<&ELEMENT_ICON::update_cb>(s, i, i->source_var);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* m = as<ELEMENT_MOVING_IMAGE>(e);
        add_slot<&ELEMENT_MOVING_IMAGE::update_x_cb>(s, m, m->source_x);
        add_slot<&ELEMENT_MOVING_IMAGE::update_y_cb>(s, m, m->source_y);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* p = as<ELEMENT_SPRITE>(e);
        add_slot<&ELEMENT_SPRITE::update_x_cb>(s, p, p->source_x);
        add_slot<&ELEMENT_SPRITE::update_y_cb>(s, p, p->source_y);
        add_slot<&ELEMENT_SPRITE::update_angle_cb>(s, p, p->source_angle);
        break;
    }
    default: break;
    }
    return s;
}

void call_callbacks(ELEMENT_HEADER* e)
{
    const Slots slots = slots_of(e);
    // Each result is stored before the next callback runs, so a sprite's angle callback already
    // finds the new x and y in its record.
    for (int i = 0; i < slots.count; ++i)
        if (slots.has_callback(i)) slots.var[i]->var_value.n = slots.call[i](e);
}

double slot_number(int32_t token, const VAR_VALUE& value, bool has_callback)
{
    // A callback's result is stored as a double, whatever type the token's variable has, so the
    // integer reading applies only without one.
    if (!has_callback) {
        const VariableInfo* info = find_variable(token);
        // Only the low 32 bits count: 0xFFFFFFFF becomes -1.0, where the same bits taken as a
        // double would be a tiny fraction.
        if (info != nullptr && info->type == VarType::int32) return double(int32_t(uint32_t(value.bits & 0xFFFFFFFFu)));
    }
    return value.n;
}

std::vector<WalkedElement> walk_tree(const GAUGEHDR& header, std::vector<ELEMENT_HEADER*>& roots, WalkFindings& found)
{
    std::vector<WalkedElement>                order;
    // Shared by all roots, so an element reachable from two of them is listed once, under the
    // first.
    std::unordered_set<const ELEMENT_HEADER*> seen;
    found = WalkFindings{};
    roots.clear();
    if (header.elements == nullptr) return order;
    std::size_t listed = 0;
    while (listed < max_next_elements && header.elements[listed] != nullptr) roots.push_back(header.elements[listed++]);
    // The entry after the last permitted one is not read, so a list of exactly 256 elements is
    // reported as endless too.
    if (listed == max_next_elements) found.endless_list = true;

    for (std::size_t r = 0; r < roots.size(); ++r) {
        std::vector<WalkedElement> stack{{roots[r], nullptr, r}};
        while (!stack.empty()) {
            const WalkedElement w = stack.back();
            stack.pop_back();
            // An element can wait on the stack twice. If A lists B and C, and B lists C, then C is
            // visited under B, and the entry pushed by A is dropped here and reported as a loop.
            if (!seen.insert(w.element).second) {
                found.loops = true;
                continue;
            }
            // Tested when a further new element turns up, so a tree of exactly max_elements is
            // complete and not reported as cut.
            if (order.size() == max_elements) {
                found.cut = true;
                return order;
            }
            order.push_back(w);
            ELEMENT_LIST* next = w.element->next_element;
            if (next == nullptr) continue;
            std::size_t n = 0;
            while (n < max_next_elements && next[n] != nullptr) ++n;
            if (n == max_next_elements) found.endless_list = true;
            // Pushed last to first, so that the stack hands them back in list order.
            for (std::size_t k = n; k-- > 0;) {
                if (seen.count(next[k]) == 0) stack.push_back({next[k], w.element, r});
                else found.loops = true;
            }
        }
    }
    return order;
}

int failure_list_length(const FAILURE_RECORD* list, bool& endless)
{
    endless = false;
    if (list == nullptr) return 0;
    int n = 0;
    while (n < max_failure_records && list[n].key != 0) ++n;
    // A list of exactly max_failure_records records counts as endless, since the record after them
    // is not looked at.
    endless = n == max_failure_records;
    return n;
}

} // namespace panelhost
