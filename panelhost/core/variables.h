// variables.h - the host's catalogue: the simulator variables that the
// gauges read, the failure keys that their failure lists name, and the knob
// events that move variables; and the rules by which a user's words become
// tokens, keys and values.
//
// Every table ends with a sentinel row whose first column is 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

enum class VarType {
    real,  // a double in the value field
    int32, // a 32-bit pattern in the low half of the value field, the upper half zero
};

// The values a variable is held within, both included.
struct VariableRange {
    double low;
    double high;
};
// A variable that the simulator reports whatever its value.
constexpr VariableRange no_range = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};

struct VariableInfo {
    // clang-format off
    int32_t       token;
    const char*   name;
    const char*   unit;
    VarType       type;
    double        start;  // its value on a ready aircraft on the ground
    VariableRange range;  // what the simulator never reports beyond, or no_range
    // clang-format on
    const char* meaning;
};

struct FailureKeyInfo {
    int32_t     key;
    const char* name;
    const char* meaning;
};

// A knob half that the host turns: the event moves `token` by `step`; the
// result is held to [min, max], or with `wraps` taken round into [min, max).
struct KnobEvent {
    uint32_t    event;
    int32_t     token;
    double      step;
    double      min;
    double      max;
    bool        wraps;
    const char* knob;
};

extern const VariableInfo   variable_catalogue[];
extern const FailureKeyInfo failure_catalogue[];
extern const KnobEvent      knob_events[];

constexpr int failure_key_count = 256; // keys 0..255; 0 ends a failure list

// The panel lights: with them on (any value but 0) the panel takes its night
// look, and gauges that have lit drawing choose it.
constexpr int32_t panel_lights_token = 10;

// clang-format off
const VariableInfo* find_variable(int32_t token);          // null if not in the catalogue
const VariableInfo* find_variable(std::string_view name);  // by name or by token number
const FailureKeyInfo* find_failure_key(int32_t key);       // null if the catalogue has no name for it
// clang-format on
const KnobEvent* find_knob_event(uint32_t event);

// The knob's variable after its event, from `value`: value + step, held to
// [min, max], or with `wraps` taken round into [min, max), a result that
// rounds to max (a hair below min, turned down) taken as min.
double knob_turned(const KnobEvent& knob, double value);

// The catalogue's names, in its order: what a message offers for a name it
// does not know.
std::vector<std::string> variable_names();
std::vector<std::string> failure_key_names();

// A whole number within the signed or the unsigned 32-bit range, as its
// 32-bit pattern (4294967295 and -1 give the same pattern).
bool int32_pattern(double value, uint32_t& pattern);

// A variable's start value, by catalogue name or token number; 0 for one
// the catalogue does not have.
double start_value(std::string_view token_or_name);

// Whether the variable has a range, and the value held within it (a value
// that is not a number passes as it is: the gauges' own handling decides).
bool   has_range(const VariableInfo& variable);
double held_to_range(const VariableInfo& variable, double value);
// The range as "LOW..HIGH", or "-" for none.
std::string range_text(const VariableInfo& variable);
// What a flight is told when it asks a variable for `value` beyond its
// range; empty where the value is within it.
std::string beyond_range_warning(const VariableInfo& variable, double value);

// A failure key by number (1..255) or by catalogue name; -1 if neither.
int32_t resolve_failure_key(std::string_view word);

} // namespace panelhost
