// info.cpp - `panelhost info`: what a module file holds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/dib.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/version_resource.h"
#include "panelhost/core/message.h"

namespace panelhost {

namespace {

const char* const info_usage =
    "usage: panelhost info MODULE_FILE\n"
    "\n"
    "Loads MODULE_FILE and lists its id and version, its gauges (header version,\n"
    "size on the panel in mm, dial size in pixels) and its resources (type, id,\n"
    "language, size; bitmaps with their dimensions and colour depth), and prints\n"
    "its version resource.\n";

const char* type_name(uint32_t type)
{
    if (type == RESOURCE_TYPE_BITMAP) return "bitmap";
    if (type == RESOURCE_TYPE_VERSION) return "version";
    return "other";
}

} // namespace

int info_command(const std::vector<std::string>& args)
{
    if (wants_help(args)) {
        std::fputs(info_usage, stdout);
        return 0;
    }
    if (args.size() != 1) return command_failed("info: needs one module file (see 'panelhost info --help')");
    Host host;
    std::string error;
    Module* module = host.load_module(args[0], error);
    if (module == nullptr) return command_failed(error);

    const GAUGESLINKAGE& linkage = module->linkage();
    std::printf("module %s\n", escaped(args[0]).c_str());
    std::printf("  id 0x%X, version 0x%X, flags 0x%X, priority %u\n", linkage.module_id, linkage.module_version,
                linkage.flags, linkage.priority);
    std::printf("gauges\n");
    for (GAUGEHDR* g : module->gauges()) {
        int w = 0, h = 0;
        Gauge::dial_size(*module, *g, w, h);
        // The name is the module's bytes, in the Windows code page like every gauge text.
        std::printf("  \"%s\"  header version %d  size %u x %u mm  dial %d x %d\n",
                    escaped(utf8_from_cp1252(g->gauge_name)).c_str(), g->header_version, g->size_x_mm, g->size_y_mm, w, h);
    }
    const std::vector<RESOURCE_ENTRY> resources = module->resources();
    std::printf("resources\n");
    if (resources.empty()) std::printf("  none\n");
    const RESOURCE_ENTRY* version = nullptr;
    for (const RESOURCE_ENTRY& r : resources) {
        std::printf("  %s %u  language %u  %u bytes", type_name(r.type), r.id, r.language, r.size);
        DibHeader dib;
        std::string unreadable;
        if (r.type == RESOURCE_TYPE_BITMAP && r.data != nullptr && read_dib_header(r.data, r.size, dib, unreadable))
            std::printf("  %d x %lld, %u bits", dib.width, std::llabs(static_cast<long long>(dib.height)), dib.bits);
        std::printf("\n");
        if (r.type == RESOURCE_TYPE_VERSION && version == nullptr) version = &r;
    }
    std::vector<std::string> version_text;
    std::string unreadable;
    if (version != nullptr && version_lines(version->data, version->size, version_text, unreadable)) {
        std::printf("version\n");
        for (const std::string& line : version_text) std::printf("  %s\n", escaped(line).c_str());
    }
    return 0;
}

} // namespace panelhost
