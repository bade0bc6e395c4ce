// variables.cpp - looking up the catalogue, and the rules by which a user's
// words become tokens, keys and values.
#include "panelhost/core/variables.h"

#include <algorithm>
#include <cmath>

#include "panelhost/core/json.h"

namespace panelhost {

namespace {

// A whole word of decimal digits, at most nine of them, as a number.
bool parse_small_integer(std::string_view word, int32_t& out)
{
    // Nine digits reach at most 999999999, so n cannot overflow an int32_t. A sign is not a digit,
    // so -5 is no number here.
    if (word.empty() || word.size() > 9) return false;
    int32_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

} // namespace

const VariableInfo* find_variable(int32_t token)
{
    // Zero marks the table's last row and so can never be a token.
    if (token == 0) return nullptr;
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v)
        if (v->token == token) return v;
    return nullptr;
}

const VariableInfo* find_variable(std::string_view name)
{
    int32_t token = 0;
    // A word of up to nine digits is settled by token alone and never compared with names; a
    // longer one falls through to the name search.
    if (parse_small_integer(name, token)) return find_variable(token);
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v)
        if (name == v->name) return v;
    return nullptr;
}

const FailureKeyInfo* find_failure_key(int32_t key)
{
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f)
        if (f->key == key) return f;
    return nullptr;
}

const KnobEvent* find_knob_event(uint32_t event)
{
    for (const KnobEvent* k = knob_events; k->event != 0; ++k)
        if (k->event == event) return k;
    return nullptr;
}

double knob_turned(const KnobEvent& knob, double value)
{
    const double v = value + knob.step;
    if (!knob.wraps) return std::clamp(v, knob.min, knob.max);
    const double span = knob.max - knob.min;
    // Held in a double before it is compared: the x87's wider registers
    // would keep 360 - 1e-15 below the top, and the double stored from it
    // would be 360.
    const volatile double wrapped = knob.min + (v - knob.min - span * std::floor((v - knob.min) / span));
    return wrapped >= knob.max ? knob.min : wrapped; // rounding at the top of the range
}

std::vector<std::string> variable_names()
{
    std::vector<std::string> names;
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v) names.emplace_back(v->name);
    return names;
}

std::vector<std::string> failure_key_names()
{
    std::vector<std::string> names;
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f) names.emplace_back(f->name);
    return names;
}

bool int32_pattern(double value, uint32_t& pattern)
{
    // Infinity equals its own trunc, so the finite test has to stand beside the whole-number test.
    if (!std::isfinite(value) || value != std::trunc(value)) return false;
    if (value < -2147483648.0 || value > 4294967295.0) return false;
    // Converting a negative double straight to unsigned is undefined, so it passes through
    // int64_t, whose conversion wraps: -1 becomes 4294967295.
    pattern = value < 0 ? static_cast<uint32_t>(static_cast<int64_t>(value)) : static_cast<uint32_t>(value);
    return true;
}

double start_value(std::string_view token_or_name)
{
    const VariableInfo* v = find_variable(token_or_name);
    return v != nullptr ? v->start : 0.0;
}

bool has_range(const VariableInfo& variable)
{
    return std::isfinite(variable.range.low) || std::isfinite(variable.range.high);
}

// Held at the stops; NaN is left for the gauge.
double held_to_range(const VariableInfo& variable, double value)
{
    if (std::isnan(value)) return value;
    return std::clamp(value, variable.range.low, variable.range.high);
}

std::string range_text(const VariableInfo& variable)
{
    if (!has_range(variable)) return "-";
    return format_number(variable.range.low) + ".." + format_number(variable.range.high);
}

std::string beyond_range_warning(const VariableInfo& variable, double value)
{
    if (std::isnan(value) || held_to_range(variable, value) == value) return "";
    return std::string(variable.name) + " " + format_number(value) + " is beyond its full scale " +
           range_text(variable) + "; the panel holds it at " + format_number(held_to_range(variable, value)) +
           ", as the simulator reports it";
}

int32_t resolve_failure_key(std::string_view word)
{
    int32_t key = 0;
    // A number in range is returned even if the catalogue has no row for it; 0 and 256 give -1
    // without a search by name.
    if (parse_small_integer(word, key)) return key >= 1 && key < failure_key_count ? key : -1;
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f)
        if (word == f->name) return f->key;
    return -1;
}

} // namespace panelhost
