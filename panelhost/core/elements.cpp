// elements.cpp - kinds, slots, callbacks and the walk of a gauge's tree.
#include "panelhost/core/elements.h"

#include <unordered_set>

#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

const char* const kind_names[] = {"static_image", "needle", "string", "slider", "icon", "moving_image", "sprite"};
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

Slots slots_of(ELEMENT_HEADER* e)
{
    Slots s;
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
        s.add(n->source_var, n->update_cb != nullptr);
        break;
    }
    case ELEMENT_TYPE_STRING: {
        auto* t = reinterpret_cast<ELEMENT_STRING*>(e);
        s.add(t->source_var[0], t->update_cb != nullptr);
        s.add(t->source_var[1], false);
        s.add(t->source_var[2], false);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* l = reinterpret_cast<ELEMENT_SLIDER*>(e);
        s.add(l->source_x, l->update_x_cb != nullptr);
        s.add(l->source_y, l->update_y_cb != nullptr);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
        s.add(i->source_var, i->update_cb != nullptr);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
        s.add(m->source_x, m->update_x_cb != nullptr);
        s.add(m->source_y, m->update_y_cb != nullptr);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* p = reinterpret_cast<ELEMENT_SPRITE*>(e);
        s.add(p->source_x, p->update_x_cb != nullptr);
        s.add(p->source_y, p->update_y_cb != nullptr);
        s.add(p->source_angle, p->update_angle_cb != nullptr);
        break;
    }
    default: break;
    }
    return s;
}

void call_callbacks(ELEMENT_HEADER* e)
{
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
        if (n->update_cb != nullptr) n->source_var.var_value.n = n->update_cb(n);
        break;
    }
    case ELEMENT_TYPE_STRING: {
        auto* t = reinterpret_cast<ELEMENT_STRING*>(e);
        if (t->update_cb != nullptr) t->source_var[0].var_value.n = t->update_cb(t);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* l = reinterpret_cast<ELEMENT_SLIDER*>(e);
        if (l->update_x_cb != nullptr) l->source_x.var_value.n = l->update_x_cb(l);
        if (l->update_y_cb != nullptr) l->source_y.var_value.n = l->update_y_cb(l);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
        if (i->update_cb != nullptr) i->source_var.var_value.n = i->update_cb(i);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
        if (m->update_x_cb != nullptr) m->source_x.var_value.n = m->update_x_cb(m);
        if (m->update_y_cb != nullptr) m->source_y.var_value.n = m->update_y_cb(m);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* p = reinterpret_cast<ELEMENT_SPRITE*>(e);
        if (p->update_x_cb != nullptr) p->source_x.var_value.n = p->update_x_cb(p);
        if (p->update_y_cb != nullptr) p->source_y.var_value.n = p->update_y_cb(p);
        if (p->update_angle_cb != nullptr) p->source_angle.var_value.n = p->update_angle_cb(p);
        break;
    }
    default: break;
    }
}

double slot_number(int32_t token, const VAR_VALUE& value, bool has_callback)
{
    if (!has_callback) {
        const VariableInfo* info = find_variable(token);
        if (info != nullptr && info->type == VarType::int32) return double(int32_t(uint32_t(value.bits & 0xFFFFFFFFu)));
    }
    return value.n;
}

std::vector<WalkedElement> walk_tree(const GAUGEHDR& header, std::vector<ELEMENT_HEADER*>& roots, bool& cut)
{
    std::vector<WalkedElement> order;
    std::unordered_set<const ELEMENT_HEADER*> seen;
    cut = false;
    roots.clear();
    if (header.elements == nullptr) return order;
    for (std::size_t r = 0; r < max_next_elements && header.elements[r] != nullptr; ++r) roots.push_back(header.elements[r]);

    for (std::size_t r = 0; r < roots.size(); ++r) {
        std::vector<WalkedElement> stack{{roots[r], nullptr, r}};
        while (!stack.empty()) {
            const WalkedElement w = stack.back();
            stack.pop_back();
            if (!seen.insert(w.element).second) continue;
            if (order.size() == max_elements) {
                cut = true;
                return order;
            }
            order.push_back(w);
            ELEMENT_LIST* next = w.element->next_element;
            if (next == nullptr) continue;
            std::size_t n = 0;
            while (n < max_next_elements && next[n] != nullptr) ++n;
            for (std::size_t k = n; k-- > 0;)
                if (seen.count(next[k]) == 0) stack.push_back({next[k], w.element, r});
        }
    }
    return order;
}

} // namespace panelhost
