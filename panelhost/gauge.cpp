// gauge.cpp - one gauge on the panel: its lifecycle, the update pass, the
// failure actions, clicks, what is drawn and what the probe prints.
//
// The element records are statics of the module, shared by every instance
// of a gauge. Each Gauge keeps its own text buffers and the slot values of
// its latest pass, and puts them back into the records before it runs the
// module again, so that two instances of one gauge do not see each other's
// values.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "panelhost/geometry.h"
#include "panelhost/host.h"
#include "panelhost/json.h"
#include "panelhost/variables.h"

namespace panelhost {

namespace {

// Limits that keep a malformed module from hanging the host or exhausting
// its stack: the tree is walked without recursion and cut at these sizes.
constexpr std::size_t max_elements = 4096;      // per gauge
constexpr std::size_t max_next_elements = 256;  // per next-element list
constexpr int max_failure_records = 64;         // per failure list
constexpr int max_mouse_rects = 1024;           // per mouse list
constexpr uint32_t string_capacity = 256;       // bytes of each string element's text buffer
constexpr int max_dial_side = 16384;

const char* const kind_names[] = {"static_image", "needle", "string", "slider", "icon", "moving_image", "sprite"};
const char* const action_names[] = {"none", "freeze", "zero", "no_draw"};

bool known_kind(const ELEMENT_HEADER* e)
{
    return e->element_type >= ELEMENT_TYPE_STATIC_IMAGE && e->element_type <= ELEMENT_TYPE_SPRITE;
}

// The value slots of an element in slot order, with whether each has a
// callback: needle [v], string [v1, v2, v3] (the callback gives v1),
// slider [x, y], icon [v], moving image [x, y], sprite [x, y, angle].
struct Slots {
    MODULE_VAR* var[3] = {nullptr, nullptr, nullptr};
    bool callback[3] = {false, false, false};
    int count = 0;

    void add(MODULE_VAR& v, bool has_callback)
    {
        var[count] = &v;
        callback[count] = has_callback;
        ++count;
    }
};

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

// Calls the element's callbacks in slot order; each result replaces its
// slot's value.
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

// A slot's value as a number: a callback's result, or the variable read; a
// 32-bit integer variable that no callback replaced counts as its signed value.
double slot_number(int32_t token, const VAR_VALUE& value, bool has_callback)
{
    if (!has_callback) {
        const VariableInfo* info = find_variable(token);
        if (info != nullptr && info->type == VarType::int32) return double(int32_t(uint32_t(value.bits & 0xFFFFFFFFu)));
    }
    return value.n;
}

// The strongest action among the element's active failures (3 > 2 > 1 > 0).
int failure_action(const Host& host, const ELEMENT_HEADER* e)
{
    int strongest = FAILURE_ACTION_NONE;
    if (e->failures == nullptr) return strongest;
    for (int i = 0; i < max_failure_records && e->failures[i].key != 0; ++i) {
        const FAILURE_RECORD& r = e->failures[i];
        if (r.action > strongest && r.action <= FAILURE_ACTION_NO_DRAW && host.failure_active(r.key)) strongest = r.action;
    }
    return strongest;
}

struct WalkedElement {
    ELEMENT_HEADER* element;
    ELEMENT_HEADER* parent;
    std::size_t root; // index of its root in the header's list
};

// The gauge's elements in update order: depth first from each root of the
// header's list, an element before its next elements, next lists in order.
// An element reached a second time (a cycle) is not visited again.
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

void bitmap_size(const Module& module, int32_t id, int& w, int& h)
{
    w = h = 0;
    if (id < 0) return;
    if (const Image* image = module.bitmap(uint32_t(id))) {
        w = image->width;
        h = image->height;
    }
}

} // namespace

// ---- per-gauge state ---------------------------------------------------------------

struct Gauge::State {
    struct Node {
        ELEMENT_HEADER* element = nullptr;
        ELEMENT_HEADER* parent = nullptr;
        std::size_t root = 0;
        std::unique_ptr<char[]> buffer; // string elements: this gauge's text
        VAR_VALUE value[3] = {};        // the slots after the latest pass
        VAR_VALUE old[3] = {};
        uint32_t flags = 0;             // the image flags after the latest pass
    };
    std::vector<Node> nodes; // in update order; a node's index is its "pos"
    std::vector<ELEMENT_HEADER*> roots;
    int width = 1;
    int height = 1;
    bool in_update = false;
    std::vector<DrawItem>* plot = nullptr; // where the plot phase puts its items, while drawing
};

class Gauge::Running {
public:
    Running(Host& host, const Gauge* gauge) : host_(host), outer_(host.running_)
    {
        host_.running_ = const_cast<Gauge*>(gauge);
    }
    ~Running() { host_.running_ = outer_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    Host& host_;
    Gauge* outer_;
};

void Gauge::dial_size(const Module& module, const GAUGEHDR& header, int& width, int& height)
{
    width = height = 0;
    std::vector<ELEMENT_HEADER*> roots;
    bool cut = false;
    const std::vector<WalkedElement> order = walk_tree(header, roots, cut);
    if (!roots.empty()) bitmap_size(module, roots[0]->resource_id, width, height);
    if (width <= 0 || height <= 0) {
        // No root bitmap: the largest box that the elements reach.
        width = height = 1;
        for (const WalkedElement& w : order) {
            const ELEMENT_HEADER* e = w.element;
            int bw = 0, bh = 0;
            if (e->element_type == ELEMENT_TYPE_STRING) {
                const auto* t = reinterpret_cast<const ELEMENT_STRING*>(e);
                bw = t->box.w;
                bh = t->box.h;
            } else if (e->element_type == ELEMENT_TYPE_SPRITE || e->element_type == ELEMENT_TYPE_MOVING_IMAGE) {
                bitmap_size(module, e->resource_id < INT32_MAX ? e->resource_id + 1 : -1, bw, bh); // the mask
            } else if (known_kind(e)) {
                bitmap_size(module, e->resource_id, bw, bh);
            }
            const int64_t right = int64_t(e->position.x) + std::max(bw, 0);
            const int64_t bottom = int64_t(e->position.y) + std::max(bh, 0);
            width = int(std::clamp<int64_t>(right, width, max_dial_side));
            height = int(std::clamp<int64_t>(bottom, height, max_dial_side));
        }
    }
    width = std::clamp(width, 1, max_dial_side);
    height = std::clamp(height, 1, max_dial_side);
}

// ---- lifecycle -------------------------------------------------------------------

Gauge::Gauge(Host& host, Module& module, GAUGEHDR& header)
    : host_(host), module_(module), header_(header), state_(std::make_unique<State>())
{
    bool cut = false;
    for (const WalkedElement& w : walk_tree(header_, state_->roots, cut)) {
        State::Node node;
        node.element = w.element;
        node.parent = w.parent;
        node.root = w.root;
        state_->nodes.push_back(std::move(node));
    }
    if (cut)
        std::fprintf(stderr, "panelhost: gauge '%s': element tree cut at %zu elements\n", header_.gauge_name,
                     max_elements);

    // Prepare every element: its place in the tree, its failure records
    // pointed at the host's bytes, its slots zeroed, a text buffer for text.
    for (State::Node& node : state_->nodes) {
        ELEMENT_HEADER* e = node.element;
        e->previous_element = node.parent;
        if (e->failures != nullptr)
            for (int i = 0; i < max_failure_records && e->failures[i].key != 0; ++i)
                e->failures[i].active = host_.failure_state(e->failures[i].key);
        const Slots slots = slots_of(e);
        for (int i = 0; i < slots.count; ++i) {
            slots.var[i]->var_value.bits = 0;
            slots.var[i]->var_old.bits = 0;
        }
        if (e->element_type == ELEMENT_TYPE_STRING) node.buffer = std::make_unique<char[]>(string_capacity); // zeroed
    }
    dial_size(module_, header_, state_->width, state_->height);

    for (ELEMENT_HEADER* root : state_->roots) host_.bound_[root] = this;
    bind();
    const Running running(host_, this);
    call_gauge(GAUGE_SERVICE_INSTALL);
    if (header_.query_routine != nullptr) header_.query_routine();
    else run_phase(Phase::query, nullptr);
    if (header_.install_routine != nullptr) header_.install_routine(0);
    else run_phase(Phase::install, nullptr);
    if (header_.initialize_routine != nullptr) header_.initialize_routine();
    else run_phase(Phase::initialize, nullptr);
    snapshot();
}

Gauge::~Gauge()
{
    bind();
    {
        const Running running(host_, this);
        call_gauge(GAUGE_SERVICE_REMOVE);
        if (header_.kill_routine != nullptr) header_.kill_routine();
        else run_phase(Phase::kill, nullptr);
    }
    // The records outlive this gauge: leave no pointer to its buffers in them.
    for (State::Node& node : state_->nodes) {
        if (node.element->element_type != ELEMENT_TYPE_STRING) continue;
        auto* t = reinterpret_cast<ELEMENT_STRING*>(node.element);
        if (t->string == node.buffer.get()) {
            t->string = nullptr;
            t->string_size = 0;
        }
    }
    for (ELEMENT_HEADER* root : state_->roots) {
        const auto bound = host_.bound_.find(root);
        if (bound != host_.bound_.end() && bound->second == this) host_.bound_.erase(bound);
    }
}

void Gauge::call_gauge(int32_t code) const
{
    if (header_.gauge_callback != nullptr) header_.gauge_callback(&header_, code, 0);
}

void Gauge::bind() const
{
    for (const State::Node& node : state_->nodes) {
        if (node.element->element_type != ELEMENT_TYPE_STRING) continue;
        auto* t = reinterpret_cast<ELEMENT_STRING*>(node.element);
        t->string = node.buffer.get();
        t->string_size = string_capacity;
    }
    // Another instance of this gauge ran since our latest pass: put our
    // values back into the records.
    for (std::size_t r = 0; r < state_->roots.size(); ++r) {
        const Gauge*& owner = host_.bound_[state_->roots[r]];
        if (owner == this) continue;
        owner = this;
        for (const State::Node& node : state_->nodes) {
            if (node.root != r) continue;
            const Slots slots = slots_of(node.element);
            for (int i = 0; i < slots.count; ++i) {
                slots.var[i]->var_value = node.value[i];
                slots.var[i]->var_old = node.old[i];
            }
        }
    }
}

void Gauge::snapshot()
{
    for (State::Node& node : state_->nodes) {
        const Slots slots = slots_of(node.element);
        for (int i = 0; i < slots.count; ++i) {
            node.value[i] = slots.var[i]->var_value;
            node.old[i] = slots.var[i]->var_old;
        }
        node.flags = node.element->image_flags;
    }
}

void Gauge::update()
{
    bind();
    const Running running(host_, this);
    call_gauge(GAUGE_SERVICE_PRE_UPDATE);
    if (header_.update_routine != nullptr) header_.update_routine();
    else run_phase(Phase::update, nullptr);
    snapshot();
}

// ---- the phases ----------------------------------------------------------------

void Gauge::run_phase(Phase phase, ELEMENT_HEADER* root)
{
    // A routine names the root that it wants the phase to run over. The
    // helicopter module's shared routines pass its first gauge's root
    // whatever gauge they run for, so a root that is not one of this gauge's
    // own stands for this gauge's own list: the host runs the phase over the
    // tree of the gauge it is calling the routine for.
    std::size_t only_root = state_->roots.size();
    for (std::size_t r = 0; r < state_->roots.size(); ++r)
        if (state_->roots[r] == root) only_root = r;
    auto in_phase = [&](const State::Node& node) { return only_root == state_->roots.size() || node.root == only_root; };

    switch (phase) {
    case Phase::update: {
        if (state_->in_update) return; // a callback that asks for a pass within the pass
        state_->in_update = true;
        for (State::Node& node : state_->nodes) {
            if (!in_phase(node)) continue;
            ELEMENT_HEADER* e = node.element;
            // A frozen element is neither read nor recalculated: it keeps the
            // values of its last pass. Its next elements go on as usual.
            if (failure_action(host_, e) == FAILURE_ACTION_FREEZE) continue;
            const Slots slots = slots_of(e);
            for (int i = 0; i < slots.count; ++i) {
                MODULE_VAR& v = *slots.var[i];
                if (v.id == 0) continue; // keeps its last value: 0, or a callback's result
                v.var_old = v.var_value;
                host_.lookup(v);
            }
            call_callbacks(e);
        }
        state_->in_update = false;
        break;
    }
    case Phase::plot: {
        if (state_->plot == nullptr) return;
        for (const State::Node& node : state_->nodes) {
            if (!in_phase(node) || !known_kind(node.element)) continue;
            const int action = failure_action(host_, node.element);
            if ((node.flags & IMAGE_HIDDEN) != 0 || action == FAILURE_ACTION_NO_DRAW) continue;
            DrawItem item;
            item.element = node.element;
            const Slots slots = slots_of(node.element);
            for (int i = 0; i < slots.count; ++i)
                item.values[i] = action == FAILURE_ACTION_ZERO ? 0.0
                                                               : slot_number(slots.var[i]->id, node.value[i], slots.callback[i]);
            if (node.buffer != nullptr) item.text.assign(node.buffer.get(), strnlen(node.buffer.get(), string_capacity));
            state_->plot->push_back(std::move(item));
        }
        break;
    }
    case Phase::query:      // the host has nothing to ask of the elements,
    case Phase::install:    // prepares them when it installs the gauge,
    case Phase::initialize: // keeps no drawing surfaces to generate or erase,
    case Phase::generate:   // and releases the text buffers when the gauge
    case Phase::erase:      // is removed.
    case Phase::kill: break;
    }
}

// ---- what the gauge shows ----------------------------------------------------------

int Gauge::dial_width() const { return state_->width; }
int Gauge::dial_height() const { return state_->height; }

std::vector<DrawItem> Gauge::draw_items() const
{
    std::vector<DrawItem> items;
    bind();
    const Running running(host_, this);
    state_->plot = &items;
    if (header_.draw_routine != nullptr) header_.draw_routine();
    else const_cast<Gauge*>(this)->run_phase(Phase::plot, nullptr);
    state_->plot = nullptr;
    return items;
}

void Gauge::click(int x, int y)
{
    if (header_.mouse_rect == nullptr) return;
    for (int i = 0; i < max_mouse_rects; ++i) {
        const MOUSERECT& r = header_.mouse_rect[i];
        if (r.rect_type == MOUSE_RECT_EOL) return;
        if (r.rect_type != MOUSE_RECT_CHILD) continue; // parents only carry help ids
        const bool inside = x >= r.box.x && int64_t(x) < int64_t(r.box.x) + r.box.w && y >= r.box.y &&
                            int64_t(y) < int64_t(r.box.y) + r.box.h;
        if (!inside) continue;
        if (r.mouse_function != nullptr) {
            bind();
            const Running running(host_, this);
            PIXPOINT point{x, y};
            r.mouse_function(&point, r.mouse_flags);
        } else if (r.event_id != 0) {
            host_.receive_event(r.event_id);
        }
        return;
    }
}

std::string Gauge::print_json(const std::vector<uint32_t>& events) const
{
    std::string out = "{\"gauge\": ";
    append_json_string(out, utf8_from_cp1252(header_.gauge_name));
    out += ", \"elements\": [";
    for (std::size_t pos = 0; pos < state_->nodes.size(); ++pos) {
        const State::Node& node = state_->nodes[pos];
        const ELEMENT_HEADER* e = node.element;
        const int action = failure_action(host_, e);
        const Slots slots = slots_of(node.element);
        double drawn[3] = {0.0, 0.0, 0.0};
        if (pos > 0) out += ", ";
        out += "{\"pos\": " + std::to_string(pos) + ", \"kind\": ";
        append_json_string(out, known_kind(e) ? kind_names[e->element_type] : "unknown");
        out += ", \"flags\": " + std::to_string(node.flags);
        out += ", \"hidden\": ";
        out += (node.flags & IMAGE_HIDDEN) != 0 ? "true" : "false";
        out += ", \"values\": [";
        for (int i = 0; i < slots.count; ++i) {
            const double v = slot_number(slots.var[i]->id, node.value[i], slots.callback[i]);
            drawn[i] = action == FAILURE_ACTION_ZERO ? 0.0 : v;
            if (i > 0) out += ", ";
            append_json_number(out, v);
        }
        out += "]";
        switch (e->element_type) {
        case ELEMENT_TYPE_NEEDLE:
            out += ", \"angle\": ";
            append_json_number(out, needle_angle(*reinterpret_cast<const ELEMENT_NEEDLE*>(e), drawn[0]));
            break;
        case ELEMENT_TYPE_STRING:
            out += ", \"text\": ";
            append_json_string(out, utf8_from_cp1252(std::string_view(node.buffer.get(), strnlen(node.buffer.get(), string_capacity))));
            break;
        case ELEMENT_TYPE_ICON:
            out += ", \"picture\": " + std::to_string(icon_picture(*reinterpret_cast<const ELEMENT_ICON*>(e), drawn[0]));
            break;
        case ELEMENT_TYPE_MOVING_IMAGE: {
            const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
            out += ", \"fraction\": [";
            append_json_number(out, moving_image_fraction(drawn[0], m->min_x, m->max_x));
            out += ", ";
            append_json_number(out, moving_image_fraction(drawn[1], m->min_y, m->max_y));
            out += "]";
            break;
        }
        default: break;
        }
        out += ", \"failure\": ";
        append_json_string(out, action_names[action]);
        out += "}";
    }
    out += "], \"events\": [";
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(events[i]);
    }
    out += "]}";
    return out;
}

} // namespace panelhost
