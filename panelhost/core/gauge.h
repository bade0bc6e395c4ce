// gauge.h - one gauge shown on the panel: its lifecycle, the update pass,
// the failure actions, clicks, and what it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "panelhost/core/draw_list.h"
#include "panelhost/core/host.h"

namespace panelhost {

struct WalkFindings;

// What an element shows after the gauge's latest pass.
struct ElementState {
    const ELEMENT_HEADER* element = nullptr;
    uint32_t              flags   = 0;      // the image flags that the pass left
    int                   slots   = 0;      // how many of `values` the kind has
    double values[3] = {0.0, 0.0, 0.0};     // the slots as numbers (a 32-bit integer variable as its signed value)
    int    failure   = FAILURE_ACTION_NONE; // the strongest active failure action on the element
    std::string_view text;                  // string elements: the text buffer, Windows-1252 bytes
    double           angle = 0.0;           // needles: degrees clockwise as drawn (geometry.h), its speed limit kept

    // A slot's value as it is drawn: the pass's result, also under the zero
    // action (its sources were read as 0 and its callbacks ran on them).
    double drawn(int slot) const { return values[slot]; }
};

// Constructing a Gauge installs the gauge (gauge callback code 2 and the
// install phases); destroying it removes it (code 12 and kill). Several
// Gauges of one header may be shown at once: each keeps its own text
// buffers, slot values and image flags.
class Gauge {
public:
    Gauge(Host& host, Module& module, GAUGEHDR& header);
    ~Gauge();
    Gauge(const Gauge&)            = delete;
    Gauge& operator=(const Gauge&) = delete;

    const GAUGEHDR& header() const { return header_; }
    Module&         module() const { return module_; }

    // clang-format off
    void update();              // gauge callback 6, then one update pass
    // clang-format on
    // A mouse event (mouse.h; a left press by default) at dial pixel (x, y):
    // the area that answers it is handed the event's flags, or, without a
    // callback, its event id goes to the host.
    void click(int x, int y, uint32_t event = MOUSE_LEFTSINGLE);
    // The click area that a mouse event at dial pixel (x, y) goes to: the
    // first child rectangle of the mouse list, in list order, whose box holds
    // it and whose mouse flags answer the event (a rectangle that does not
    // answer it lets it through); null where there is none. Event 0 asks for
    // the first that answers any event.
    const MOUSERECT*              area_at(int x, int y, uint32_t event = MOUSE_LEFTSINGLE) const;
    std::vector<const MOUSERECT*> click_areas() const; // every child rectangle, in list order
    int                           dial_width() const;  // the root bitmap's size
    int                           dial_height() const;
    std::vector<ElementState>     elements() const;   // in update order: an element's index is its "pos"
    std::vector<DrawItem>         draw_items() const; // what the painter needs, failures applied

    // The dial size of a gauge without installing it: its root bitmap's size,
    // or, without one, the largest box that its elements reach (at least 1 x 1).
    static void dial_size(const Module& module, const GAUGEHDR& header, int& width, int& height);

private:
    friend struct ServiceTable;

    // The element-list phases that a module's routines ask for.
    enum class Phase { query, install, initialize, update, generate, plot, erase, kill };
    void run_phase(Phase phase, ELEMENT_HEADER* root);
    void bind() const;                   // the shared records take this gauge's buffers and values
    void snapshot();                     // keeps the values and flags that the latest pass left
    void call_gauge(int32_t code) const; // the gauge callback with a service code
    void report_malformed_records(const WalkFindings& found) const;
    // clang-format off
    int mouse_rect_count() const;        // rectangles before the end of the list, at most max_mouse_rects
    // clang-format on

    struct State;
    struct Node;
    class Running; // marks this gauge as the one the module runs for, for the length of a call
    ElementState state_of(const Node& node) const;

    Host&                  host_;
    Module&                module_;
    GAUGEHDR&              header_;
    std::unique_ptr<State> state_;
};

} // namespace panelhost
