// vars.cpp - `panelhost vars`: the host's catalogue.
#include <cstdio>
#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/variables.h"

namespace panelhost {

namespace {

const char* const vars_usage =
    "usage: panelhost vars\n"
    "\n"
    "Lists the simulator variables that scripts may set (token, name, type, unit,\n"
    "meaning), the failure keys, and the knob events that move variables.\n";

} // namespace

int vars_command(const std::vector<std::string>& args)
{
    if (wants_help(args)) {
        std::fputs(vars_usage, stdout);
        return 0;
    }
    if (!args.empty()) return command_failed("vars: takes no arguments (see 'panelhost vars --help')");
    std::printf("variables\n");
    for (const VariableInfo* v = variable_catalogue; v->token != 0; ++v)
        std::printf("  %4d  %-26s %-6s %-22s %s\n", v->token, v->name, v->type == VarType::int32 ? "int32" : "double",
                    v->unit, v->meaning);
    std::printf("failure keys\n");
    for (const FailureKeyInfo* f = failure_catalogue; f->key != 0; ++f)
        std::printf("  %4d  %-26s %s\n", f->key, f->name, f->meaning);
    std::printf("knob events\n");
    for (const KnobEvent* k = knob_events; k->event != 0; ++k) {
        const VariableInfo* v = find_variable(k->token);
        std::printf("  0x%05X  %-20s %+g %s %s %g..%g  %s\n", k->event, v != nullptr ? v->name : "?", k->step,
                    v != nullptr ? v->unit : "", k->wraps ? "round" : "within", k->min, k->max, k->knob);
    }
    return 0;
}

} // namespace panelhost
