// gauge.cpp - one gauge on the panel: its lifecycle, the update pass, the
// failure actions, the element-list phases, clicks and what it shows.
//
// The element records are statics of the module, shared by every instance
// of a gauge. Each Gauge keeps its own text buffers and the slot values and
// image flags of its latest pass, and puts the values back into the records
// before it runs the module again, so that two instances of one gauge do not
// see each other's values.
#include "panelhost/core/gauge.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "panelhost/core/angles.h"
#include "panelhost/core/areas.h"
#include "panelhost/core/elements.h"
#include "panelhost/core/message.h"
#include "panelhost/core/supervisor.h"

namespace panelhost {

namespace {

constexpr uint32_t string_capacity = 256; // bytes of each string element's text buffer
constexpr int      max_dial_side   = 16384;

// The strongest action among the element's active failures (3 > 2 > 1 > 0).
int failure_action(const Host& host, const ELEMENT_HEADER* e)
{
    int       strongest = FAILURE_ACTION_NONE;
    bool      endless   = false;
    const int records   = failure_list_length(e->failures, endless);
    for (int i = 0; i < records; ++i) {
        const FAILURE_RECORD& r = e->failures[i];
        if (r.action > strongest && r.action <= FAILURE_ACTION_NO_DRAW && host.failure_active(r.key))
            strongest = r.action;
    }
    return strongest;
}

const ELEMENT_NEEDLE* as_needle(const ELEMENT_HEADER* e) { return reinterpret_cast<const ELEMENT_NEEDLE*>(e); }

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

struct Gauge::Node {
    ELEMENT_HEADER*         element = nullptr;
    ELEMENT_HEADER*         parent  = nullptr;
    std::size_t             root    = 0;
    std::unique_ptr<char[]> buffer;        // string elements: this gauge's text
    VAR_VALUE               value[3] = {}; // the slots after the latest pass
    VAR_VALUE               old[3]   = {};
    // clang-format off
    uint32_t flags = 0;             // the image flags after the latest pass
    double angle = 0.0;             // needles with a speed limit: the angle drawn after the latest pass
    // clang-format on
};

struct Gauge::State {
    std::vector<Node>            nodes; // in update order; a node's index is its "pos"
    std::vector<ELEMENT_HEADER*> roots;
    int                          width     = 1;
    int                          height    = 1;
    bool                         in_update = false;
    std::vector<DrawItem>*       plot      = nullptr; // where the plot phase puts its items, while drawing
};

class Gauge::Running {
public:
    Running(Host& host, const Gauge* gauge) : host_(host), outer_(host.running_)
    {
        host_.running_ = const_cast<Gauge*>(gauge);
    }
    ~Running() { host_.running_ = outer_; }
    Running(const Running&)            = delete;
    Running& operator=(const Running&) = delete;

private:
    Host&  host_;
    Gauge* outer_;
};

void Gauge::dial_size(const Module& module, const GAUGEHDR& header, int& width, int& height)
{
    width = height = 0;
    std::vector<ELEMENT_HEADER*>     roots;
    WalkFindings                     found;
    const std::vector<WalkedElement> order = walk_tree(header, roots, found);
    if (!roots.empty()) bitmap_size(module, roots[0]->resource_id, width, height);
    if (width <= 0 || height <= 0) {
        // No root bitmap: the largest box that the elements reach.
        width = height = 1;
        for (const WalkedElement& w : order) {
            const ELEMENT_HEADER* e  = w.element;
            int                   bw = 0, bh = 0;
            if (e->element_type == ELEMENT_TYPE_STRING) {
                const auto* t = reinterpret_cast<const ELEMENT_STRING*>(e);
                bw            = t->box.w;
                bh            = t->box.h;
            } else if (e->element_type == ELEMENT_TYPE_SPRITE || e->element_type == ELEMENT_TYPE_MOVING_IMAGE) {
                bitmap_size(module, e->resource_id < INT32_MAX ? e->resource_id + 1 : -1, bw, bh); // the mask
            } else if (known_kind(e)) {
                bitmap_size(module, e->resource_id, bw, bh);
            }
            const int64_t right  = int64_t(e->position.x) + std::max(bw, 0);
            const int64_t bottom = int64_t(e->position.y) + std::max(bh, 0);
            width                = int(std::clamp<int64_t>(right, width, max_dial_side));
            height               = int(std::clamp<int64_t>(bottom, height, max_dial_side));
        }
    }
    width  = std::clamp(width, 1, max_dial_side);
    height = std::clamp(height, 1, max_dial_side);
}

// ---- lifecycle -------------------------------------------------------------------

Gauge::Gauge(Host& host, Module& module, GAUGEHDR& header)
    : host_(host), module_(module), header_(header), state_(std::make_unique<State>())
{
    WalkFindings found;
    for (const WalkedElement& w : walk_tree(header_, state_->roots, found)) {
        Node node;
        node.element = w.element;
        node.parent  = w.parent;
        node.root    = w.root;
        state_->nodes.push_back(std::move(node));
    }
    report_malformed_records(found);

    // Prepare every element: its place in the tree, its failure records
    // pointed at the host's bytes, its slots zeroed, a text buffer for text.
    for (Node& node : state_->nodes) {
        ELEMENT_HEADER* e   = node.element;
        e->previous_element = node.parent;
        bool      endless   = false;
        const int records   = failure_list_length(e->failures, endless);
        for (int i = 0; i < records; ++i) e->failures[i].active = host_.failure_state(e->failures[i].key);
        const Slots slots = slots_of(e);
        for (int i = 0; i < slots.count; ++i) {
            slots.var[i]->var_value.bits = 0;
            slots.var[i]->var_old.bits   = 0;
        }
        if (e->element_type == ELEMENT_TYPE_STRING) node.buffer = std::make_unique<char[]>(string_capacity); // zeroed
        if (e->element_type == ELEMENT_TYPE_NEEDLE) node.angle = needle_angle(*as_needle(e), 0.0); // its slot is 0
    }
    dial_size(module_, header_, state_->width, state_->height);

    for (ELEMENT_HEADER* root : state_->roots) host_.bound_[root] = this;
    bind();
    const Running running(host_, this);
    call_gauge(GAUGE_SERVICE_INSTALL);
    if (header_.query_routine != nullptr) {
        const ModuleCall call(module_, ModuleCallKind::query_routine, &header_);
        header_.query_routine();
    } else {
        run_phase(Phase::query, nullptr);
    }
    if (header_.install_routine != nullptr) {
        const ModuleCall call(module_, ModuleCallKind::install_routine, &header_);
        header_.install_routine(0);
    } else {
        run_phase(Phase::install, nullptr);
    }
    if (header_.initialize_routine != nullptr) {
        const ModuleCall call(module_, ModuleCallKind::initialize_routine, &header_);
        header_.initialize_routine();
    } else {
        run_phase(Phase::initialize, nullptr);
    }
    snapshot();
}

Gauge::~Gauge()
{
    bind();
    {
        const Running running(host_, this);
        call_gauge(GAUGE_SERVICE_REMOVE);
        if (header_.kill_routine != nullptr) {
            const ModuleCall call(module_, ModuleCallKind::kill_routine, &header_);
            header_.kill_routine();
        } else {
            run_phase(Phase::kill, nullptr);
        }
    }
    // The records outlive this gauge: leave no pointer to its buffers in them.
    for (Node& node : state_->nodes) {
        if (node.element->element_type != ELEMENT_TYPE_STRING) continue;
        auto* t = reinterpret_cast<ELEMENT_STRING*>(node.element);
        if (t->string == node.buffer.get()) {
            t->string      = nullptr;
            t->string_size = 0;
        }
    }
    for (ELEMENT_HEADER* root : state_->roots) {
        const auto bound = host_.bound_.find(root);
        if (bound != host_.bound_.end() && bound->second == this) host_.bound_.erase(bound);
    }
}

void Gauge::report_malformed_records(const WalkFindings& found) const
{
    // Said once, when the gauge is installed: what of the module's records
    // the host does not take as they stand.
    const std::string gauge = "gauge '" + std::string(header_.gauge_name) + "': ";
    if (found.cut) say(gauge + "element tree cut at " + std::to_string(max_elements) + " elements");
    if (found.loops) say(gauge + "element tree leads back to elements already in it; each is taken once");
    if (found.endless_list)
        say(gauge + "an element list has no end within " + std::to_string(max_next_elements) +
            " entries; the rest is not read");
    bool endless = false;
    for (const Node& node : state_->nodes) {
        bool this_one = false;
        failure_list_length(node.element->failures, this_one);
        endless = endless || this_one;
    }
    if (endless)
        say(gauge + "a failure list has no end within " + std::to_string(max_failure_records) +
            " records; the rest is not read");
    const bool long_table = std::any_of(state_->nodes.begin(), state_->nodes.end(), [](const Node& node) {
        return node.element->element_type == ELEMENT_TYPE_NEEDLE && as_needle(node.element)->nonlinearity != nullptr &&
               as_needle(node.element)->nonlinearity_count > max_nonlinearity_entries;
    });
    if (long_table)
        say(gauge + "a needle's nonlinearity table claims more than " + std::to_string(max_nonlinearity_entries) +
            " entries; the rest is not read");
    if (mouse_rect_count() == max_mouse_rects)
        say(gauge + "the mouse list has no end within " + std::to_string(max_mouse_rects) +
            " rectangles; the rest is not read");
}

int Gauge::mouse_rect_count() const { return static_cast<int>(mouse_rects(header_).size()); }

void Gauge::call_gauge(int32_t code) const
{
    if (header_.gauge_callback == nullptr) return;
    const ModuleCall call(module_, ModuleCallKind::gauge_callback, &header_, code);
    header_.gauge_callback(&header_, code, 0);
}

void Gauge::bind() const
{
    for (const Node& node : state_->nodes) {
        if (node.element->element_type != ELEMENT_TYPE_STRING) continue;
        auto* t        = reinterpret_cast<ELEMENT_STRING*>(node.element);
        t->string      = node.buffer.get();
        t->string_size = string_capacity;
    }
    // Another instance of this gauge ran since our latest pass: put our
    // values back into the records.
    for (std::size_t r = 0; r < state_->roots.size(); ++r) {
        const Gauge*& owner = host_.bound_[state_->roots[r]];
        if (owner == this) continue;
        owner = this;
        for (const Node& node : state_->nodes) {
            if (node.root != r) continue;
            const Slots slots = slots_of(node.element);
            for (int i = 0; i < slots.count; ++i) {
                slots.var[i]->var_value = node.value[i];
                slots.var[i]->var_old   = node.old[i];
            }
        }
    }
}

void Gauge::snapshot()
{
    for (Node& node : state_->nodes) {
        const Slots slots = slots_of(node.element);
        for (int i = 0; i < slots.count; ++i) {
            node.value[i] = slots.var[i]->var_value;
            node.old[i]   = slots.var[i]->var_old;
        }
        node.flags = node.element->image_flags;
        // A needle with a maximum speed moves toward its value's angle by at most that much a pass.
        if (node.element->element_type == ELEMENT_TYPE_NEEDLE) {
            const ELEMENT_NEEDLE& needle = *as_needle(node.element);
            node.angle =
                needle_step(node.angle, needle_angle(needle, state_of(node).drawn(0)), needle_speed_limit(needle));
        }
    }
}

void Gauge::update()
{
    bind();
    const Running running(host_, this);
    call_gauge(GAUGE_SERVICE_PRE_UPDATE);
    if (header_.update_routine != nullptr) {
        const ModuleCall call(module_, ModuleCallKind::update_routine, &header_);
        header_.update_routine();
    } else {
        run_phase(Phase::update, nullptr);
    }
    snapshot();
}

// ---- the phases ----------------------------------------------------------------

void Gauge::run_phase(Phase phase, ELEMENT_HEADER* root)
{
    // A routine names the root that it wants the phase to run over: one of
    // this gauge's roots runs that root's tree. Any other root, or none,
    // stands for this gauge's whole list, since the host runs a routine for
    // one gauge at a time and a module may share one set of routines among
    // its gauges whatever root they pass.
    std::size_t only_root = state_->roots.size();
    for (std::size_t r = 0; r < state_->roots.size(); ++r)
        if (state_->roots[r] == root) only_root = r;
    auto in_phase = [&](const Node& node) { return only_root == state_->roots.size() || node.root == only_root; };

    switch (phase) {
    case Phase::update: {
        if (state_->in_update) return; // a callback that asks for a pass within the pass
        state_->in_update = true;
        for (Node& node : state_->nodes) {
            if (!in_phase(node)) continue;
            ELEMENT_HEADER* e = node.element;
            // A frozen element is neither read nor recalculated: it keeps the
            // values of its last pass. Its next elements go on as usual.
            // Under the zero action its source variables read as 0 and its
            // callbacks run on them: the element shows what its own scale
            // shows for nothing, and a callback's own failure rule still acts.
            const int action = failure_action(host_, e);
            if (action == FAILURE_ACTION_FREEZE) continue;
            const Slots slots = slots_of(e);
            for (int i = 0; i < slots.count; ++i) {
                MODULE_VAR& v = *slots.var[i];
                if (v.id == 0) continue; // keeps its last value: 0, or a callback's result
                v.var_old = v.var_value;
                if (action == FAILURE_ACTION_ZERO) v.var_value.bits = 0; // 0.0, or the integer 0
                else host_.lookup(v);
            }
            const ModuleCall call(module_, ModuleCallKind::element_callback, &header_,
                                  int32_t(&node - state_->nodes.data()));
            call_callbacks(e);
        }
        state_->in_update = false;
        break;
    }
    case Phase::plot: {
        if (state_->plot == nullptr) return;
        for (const Node& node : state_->nodes) {
            if (!in_phase(node) || !known_kind(node.element)) continue;
            const ElementState shown = state_of(node);
            if ((shown.flags & IMAGE_HIDDEN) != 0 || shown.failure == FAILURE_ACTION_NO_DRAW) continue;
            DrawItem item;
            item.element = node.element;
            item.flags   = shown.flags;
            for (int i = 0; i < shown.slots; ++i) item.values[i] = shown.drawn(i);
            item.text.assign(shown.text);
            item.angle = shown.angle;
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

ElementState Gauge::state_of(const Node& node) const
// clang-format off
{
    ElementState shown;
    shown.element = node.element;
    shown.flags = node.flags;
    shown.failure = failure_action(host_, node.element);
    const Slots slots = slots_of(node.element);
    shown.slots = slots.count;
    for (int i = 0; i < slots.count; ++i) shown.values[i] = slot_number(slots.var[i]->id, node.value[i], slots.has_callback(i));
    if (node.buffer != nullptr) shown.text = std::string_view(node.buffer.get(), strnlen(node.buffer.get(), string_capacity));
    if (node.element->element_type == ELEMENT_TYPE_NEEDLE) {
        const ELEMENT_NEEDLE& needle = *as_needle(node.element);
        shown.angle = needle_speed_limit(needle) > 0.0 ? node.angle : needle_angle(needle, shown.drawn(0));
    }
    return shown;
}
// clang-format on

std::vector<ElementState> Gauge::elements() const
{
    std::vector<ElementState> shown;
    shown.reserve(state_->nodes.size());
    for (const Node& node : state_->nodes) shown.push_back(state_of(node));
    return shown;
}

std::vector<DrawItem> Gauge::draw_items() const
{
    std::vector<DrawItem> items;
    bind();
    const Running running(host_, this);
    state_->plot = &items;
    if (header_.draw_routine != nullptr) {
        const ModuleCall call(module_, ModuleCallKind::draw_routine, &header_);
        header_.draw_routine();
    } else {
        const_cast<Gauge*>(this)->run_phase(Phase::plot, nullptr);
    }
    state_->plot = nullptr;
    return items;
}

const MOUSERECT* Gauge::area_at(int x, int y, uint32_t event) const { return answering_area(header_, x, y, event); }

std::vector<const MOUSERECT*> Gauge::click_areas() const
{
    std::vector<const MOUSERECT*> areas;
    for (const MOUSERECT* rect : mouse_rects(header_)) {
        if (rect->rect_type == MOUSE_RECT_CHILD) areas.push_back(rect);
    }
    return areas;
}

void Gauge::click(int x, int y, uint32_t event)
{
    const MOUSERECT* r = event != 0 ? area_at(x, y, event) : nullptr;
    if (r == nullptr) return;
    if (r->mouse_function != nullptr) {
        bind();
        const Running                       running(host_, this);
        PIXPOINT                            point{x, y};
        const std::vector<const MOUSERECT*> list  = mouse_rects(header_);
        const auto                          place = std::find(list.begin(), list.end(), r) - list.begin();
        const ModuleCall                    call(module_, ModuleCallKind::mouse_callback, &header_, int32_t(place));
        r->mouse_function(&point, event);
    } else if (r->event_id != 0) {
        host_.receive_event(r->event_id);
    }
}

} // namespace panelhost
