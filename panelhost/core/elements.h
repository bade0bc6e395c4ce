// elements.h - the element records of a gauge as the host walks them: their
// kinds, their value slots, the callbacks that fill the slots, and the order
// of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

// clang-format off
// Limits that keep a malformed module from hanging the host or exhausting
// its stack: the tree is walked without recursion and cut at these sizes,
// and the host says so when it installs the gauge.
constexpr std::size_t max_elements = 4096;      // per gauge
constexpr std::size_t max_next_elements = 256;  // per next-element list, and roots of a header
constexpr int max_failure_records = 64;         // per failure list
constexpr int max_mouse_rects = 1024;           // per mouse list
constexpr int max_nonlinearity_entries = 256;   // of a needle's table, whatever its count claims

bool known_kind(const ELEMENT_HEADER* e);
const char* kind_name(const ELEMENT_HEADER* e);  // "static_image", "needle", ...; "unknown"
const char* failure_action_name(int action);     // "none", "freeze", "zero", "no_draw"
// clang-format on

// The value slots of an element in slot order, each with its callback if
// it has one: needle [v], string [v1, v2, v3] (the callback gives v1),
// slider [x, y], icon [v], moving image [x, y], sprite [x, y, angle].
struct Slots {
    using Call = double (*)(ELEMENT_HEADER* element); // calls the slot's callback with its element

    MODULE_VAR* var[3]  = {nullptr, nullptr, nullptr};
    Call        call[3] = {nullptr, nullptr, nullptr};
    int         count   = 0;

    bool has_callback(int slot) const { return call[slot] != nullptr; }
};

Slots slots_of(ELEMENT_HEADER* e);

// Calls the element's callbacks in slot order; each result replaces its
// slot's value.
void call_callbacks(ELEMENT_HEADER* e);

// A slot's value as a number: a callback's result, or the variable read; a
// 32-bit integer variable that no callback replaced counts as its signed value.
double slot_number(int32_t token, const VAR_VALUE& value, bool has_callback);

struct WalkedElement {
    ELEMENT_HEADER* element;
    ELEMENT_HEADER* parent;
    std::size_t     root; // index of its root in the header's list
};

// What a walk of a tree met that a sound module does not have.
struct WalkFindings {
    bool cut          = false; // more than max_elements: the walk stopped there
    bool loops        = false; // an element reached a second time: taken once
    bool endless_list = false; // a list without its end within max_next_elements: read that far
};

// The gauge's elements in update order: depth first from each root of the
// header's list, an element before its next elements, next lists in order.
// An element reached a second time (a cycle) is not visited again; the walk
// stops at max_elements. `found` says what it met.
std::vector<WalkedElement> walk_tree(const GAUGEHDR& header, std::vector<ELEMENT_HEADER*>& roots, WalkFindings& found);

// The number of records of a failure list before its end (key 0), at most
// max_failure_records; `endless` says that the list had no end within them.
int failure_list_length(const FAILURE_RECORD* list, bool& endless);

} // namespace panelhost
