// panelhost - stands in for the flight simulator's 2D panel system: loads
// gauge module files, runs their gauges, and shows what they show.
//
//   panelhost probe MODULE_FILE [--cwd DIR] [SCRIPT]   run a script against one module
//   panelhost render PANEL_CFG --flight FLIGHT --out DIR  fly a flight against a panel, write frames
//   panelhost info MODULE_FILE                         the module's gauges and resources
//   panelhost vars                                     the variables, failure keys and knob events
//
// Every failure prints "panelhost: message" on standard error and ends with
// a non-zero status.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "panelhost/host.h"
#include "panelhost/probe.h"
#include "panelhost/render_job.h"
#include "panelhost/variables.h"

namespace {

using panelhost::Gauge;
using panelhost::Host;
using panelhost::Module;

const char* const usage =
    "usage: panelhost COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  probe MODULE_FILE [--cwd DIR] [SCRIPT]    run a script against one module's gauges\n"
    "  render PANEL_CFG --flight FLIGHT --out DIR   fly a flight against a panel, write frames\n"
    "  info MODULE_FILE                          show a module's gauges and resources\n"
    "  vars                                      list the variables, failure keys and knob events\n"
    "\n"
    "'panelhost COMMAND --help' tells more about each.\n";

const char* const info_usage =
    "usage: panelhost info MODULE_FILE\n"
    "\n"
    "Loads MODULE_FILE and lists its id and version, its gauges (header version,\n"
    "size on the panel in mm, dial size in pixels) and its resources (type, id,\n"
    "language, size; bitmaps with their dimensions and colour depth), and prints\n"
    "its version resource.\n";

const char* const vars_usage =
    "usage: panelhost vars\n"
    "\n"
    "Lists the simulator variables that scripts may set (token, name, type, unit,\n"
    "meaning), the failure keys, and the knob events that move variables.\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "panelhost: %s\n", message.c_str());
    return 1;
}

bool wants_help(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

uint32_t read_u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Width, height and colour depth from a DIB's info header, as far as the
// data hold it.
bool dib_header(const RESOURCE_ENTRY& r, int32_t& width, int32_t& height, int& bits)
{
    std::size_t at = 0;
    if (r.size >= 2 && r.data[0] == 'B' && r.data[1] == 'M') at = 14;
    if (r.size < at + 16) return false;
    width = int32_t(read_u32(r.data + at + 4));
    height = int32_t(read_u32(r.data + at + 8));
    bits = int(r.data[at + 14] | r.data[at + 15] << 8);
    return true;
}

const char* type_name(uint32_t type)
{
    if (type == RESOURCE_TYPE_BITMAP) return "bitmap";
    if (type == RESOURCE_TYPE_VERSION) return "version";
    return "other";
}

int info_command(const std::vector<std::string>& args)
{
    if (wants_help(args)) {
        std::fputs(info_usage, stdout);
        return 0;
    }
    if (args.size() != 1) return fail("info: needs one module file (see 'panelhost info --help')");
    Host host;
    std::string error;
    Module* module = host.load_module(args[0], error);
    if (module == nullptr) return fail(error);

    const GAUGESLINKAGE& linkage = module->linkage();
    std::printf("module %s\n", args[0].c_str());
    std::printf("  id 0x%X, version 0x%X, flags 0x%X, priority %u\n", linkage.module_id, linkage.module_version,
                linkage.flags, linkage.priority);
    std::printf("gauges\n");
    for (GAUGEHDR* g : module->gauges()) {
        int w = 0, h = 0;
        Gauge::dial_size(*module, *g, w, h);
        std::printf("  \"%s\"  header version %d  size %u x %u mm  dial %d x %d\n", g->gauge_name, g->header_version,
                    g->size_x_mm, g->size_y_mm, w, h);
    }
    const RESOURCE_DIRECTORY* resources = module->resources();
    std::printf("resources\n");
    if (resources == nullptr || resources->count == 0) std::printf("  none\n");
    const char* version_text = nullptr;
    for (uint32_t i = 0; resources != nullptr && i < resources->count; ++i) {
        const RESOURCE_ENTRY& r = resources->entries[i];
        std::printf("  %s %u  language %u  %u bytes", type_name(r.type), r.id, r.language, r.size);
        int32_t w = 0, h = 0;
        int bits = 0;
        if (r.type == RESOURCE_TYPE_BITMAP && r.data != nullptr && dib_header(r, w, h, bits))
            std::printf("  %d x %d, %d bits", w, h < 0 ? -h : h, bits);
        std::printf("\n");
        if (r.type == RESOURCE_TYPE_VERSION && r.data != nullptr && r.size > 0 && r.data[r.size - 1] == '\0')
            version_text = reinterpret_cast<const char*>(r.data);
    }
    if (version_text != nullptr) {
        std::printf("version\n");
        std::string line;
        for (const char* p = version_text;; ++p) {
            if (*p == '\n' || *p == '\0') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) std::printf("  %s\n", line.c_str());
                line.clear();
                if (*p == '\0') break;
            } else {
                line += *p;
            }
        }
    }
    return 0;
}

int vars_command(const std::vector<std::string>& args)
{
    if (wants_help(args)) {
        std::fputs(vars_usage, stdout);
        return 0;
    }
    if (!args.empty()) return fail("vars: takes no arguments (see 'panelhost vars --help')");
    std::printf("variables\n");
    for (const panelhost::VariableInfo* v = panelhost::variable_catalogue; v->token != 0; ++v)
        std::printf("  %4d  %-26s %-6s %-22s %s\n", v->token, v->name, v->type == panelhost::VarType::int32 ? "int32" : "double",
                    v->unit, v->meaning);
    std::printf("failure keys\n");
    for (const panelhost::FailureKeyInfo* f = panelhost::failure_catalogue; f->key != 0; ++f)
        std::printf("  %4d  %-26s %s\n", f->key, f->name, f->meaning);
    std::printf("knob events\n");
    for (const panelhost::KnobEvent* k = panelhost::knob_events; k->event != 0; ++k) {
        const panelhost::VariableInfo* v = panelhost::find_variable(k->token);
        std::printf("  0x%05X  %-20s %+g %s %s %g..%g  %s\n", k->event, v != nullptr ? v->name : "?", k->step,
                    v != nullptr ? v->unit : "", k->wraps ? "round" : "within", k->min, k->max, k->knob);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 1;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (command == "probe") return panelhost::probe_command(args);
    if (command == "render") return panelhost::render_command(args);
    if (command == "info") return info_command(args);
    if (command == "vars") return vars_command(args);
    return fail("unknown command '" + command + "' (see 'panelhost --help')");
}
