// print.cpp - a gauge as one line of JSON.
#include "panelhost/core/print.h"

#include "panelhost/core/angles.h"
#include "panelhost/core/elements.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

// What an element's kind adds: for needles the angle as drawn, for strings
// the text, for icons the picture shown, for moving images the fractions.
void write_kind_members(JsonWriter& json, const ElementState& shown)
{
    const ELEMENT_HEADER* e = shown.element;
    // The type decides which larger record the header is cast to, so a cast is sound only under
    // its own case. Kinds without a case add no member.
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: json.key("angle").number(shown.angle); break;
    // Module text is in code page 1252, while JSON needs UTF-8.
    case ELEMENT_TYPE_STRING: json.key("text").string(utf8_from_cp1252(shown.text)); break;
    case ELEMENT_TYPE_ICON:
        json.key("picture").integer(icon_picture(*reinterpret_cast<const ELEMENT_ICON*>(e), shown.drawn(0)));
        break;
    case ELEMENT_TYPE_MOVING_IMAGE: {
        const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
        // Always two numbers, x then y, each placing the drawn value between that axis's own
        // limits.
        json.key("fraction").begin_array();
        json.number(moving_image_fraction(shown.drawn(0), m->min_x, m->max_x));
        json.number(moving_image_fraction(shown.drawn(1), m->min_y, m->max_y));
        json.end_array();
        break;
    }
    default: break;
    }
}

// The variables that the element's record names for its slots, in slot
// order, each once: by the catalogue's name, or by number where the
// catalogue has none.
void write_reads(JsonWriter& json, const ElementState& shown)
{
    json.key("reads").begin_array();
    // slots_of wants a pointer to a mutable record; the slots are just read here.
    const Slots slots = slots_of(const_cast<ELEMENT_HEADER*>(shown.element));
    for (int i = 0; i < slots.count; ++i) {
        const int32_t token        = slots.var[i]->id;
        // Token 0 names no variable, so it is skipped as if already written. Slots with tokens 5,
        // 0, 5, 7 give the variables 5 and 7.
        bool          named_before = token == 0;
        for (int j = 0; j < i && !named_before; ++j) named_before = slots.var[j]->id == token;
        if (named_before) continue;
        const VariableInfo* v = find_variable(token);
        // An unknown token is written as a string too, so that the array holds strings throughout.
        json.string(v != nullptr ? std::string(v->name) : std::to_string(token));
    }
    json.end_array();
}

} // namespace

// Leaves the object open: the caller begins and ends it. The keys come out in the order of these
// calls.
void write_gauge_members(JsonWriter& json, const Gauge& gauge, const std::vector<uint32_t>& events)
{
    json.key("gauge").string(utf8_from_cp1252(gauge.header().gauge_name));
    json.key("elements").begin_array();
    // Taken once, so that all members of a line describe the same state, and "pos" is the index in
    // this list.
    const std::vector<ElementState> elements = gauge.elements();
    for (std::size_t pos = 0; pos < elements.size(); ++pos) {
        const ElementState& shown = elements[pos];
        json.begin_object();
        json.key("pos").integer(static_cast<long long>(pos));
        json.key("kind").string(kind_name(shown.element));
        json.key("flags").integer(shown.flags);
        // Derived from the same flags as the number above, to spare a reader the bit test.
        json.key("hidden").boolean((shown.flags & IMAGE_HIDDEN) != 0);
        json.key("values").begin_array();
        // Writes just the slots that the element uses, so the array may be shorter than the
        // storage behind it.
        for (int i = 0; i < shown.slots; ++i) json.number(shown.values[i]);
        json.end_array();
        write_kind_members(json, shown);
        json.key("failure").string(failure_action_name(shown.failure));
        // A negative id means that the element has no bitmap; 0 is a valid id and is printed as a
        // number.
        if (shown.element->resource_id >= 0) json.key("bitmap").integer(shown.element->resource_id);
        else json.key("bitmap").null();
        write_reads(json, shown);
        json.end_object();
    }
    json.end_array();
    json.key("events").begin_array();
    // Written in the order given, repeats included.
    for (const uint32_t event : events) json.integer(event);
    json.end_array();
}

std::string print_gauge(const Gauge& gauge, const std::vector<uint32_t>& events)
{
    std::string out;
    // The writer appends to `out`, which therefore has to be declared before it and is complete
    // once the object is closed.
    JsonWriter  json(out);
    json.begin_object();
    write_gauge_members(json, gauge, events);
    json.end_object();
    return out;
}

} // namespace panelhost
