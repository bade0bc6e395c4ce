// info.cpp - `panelhost info`: what a module file holds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "panelhost/commands/commands.h"
#include "panelhost/core/areas.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/dib.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/message.h"
#include "panelhost/core/version_resource.h"
#include "panelhost/panel/playback.h"

namespace panelhost {

namespace {

// Printed ahead of the option list. The box it mentions is worked out by default_box, and the
// resource and version lines by info_command; with --areas none of those are printed.
const char info_before[] =
    "usage: panelhost info MODULE_FILE [--areas]\n"
    "\n"
    "Loads MODULE_FILE and lists its id and version, its gauges (header version,\n"
    "default size on the panel, dial size in pixels, and the box that a panel.cfg\n"
    "gauge line without a width gives it) and its resources (type, id, language,\n"
    "size; bitmaps with their dimensions and colour depth), and prints its\n"
    "version resource.\n"
    "\n";

// The syntax ties --areas to the caller's bool, so that variable must outlive the returned syntax.
// info_command declares it first for this reason and reads it only after the command line is
// parsed.
CommandSyntax info_syntax(bool& areas)
{
    return {"info",
            info_before,
            12,
            {{"--areas", nullptr, flag(areas),
              "instead, every gauge's click areas in list order: kind, box in\n"
              "dial pixels (x, y, width, height), cursor, help id and what a\n"
              "click does ('callback', or the event id with the knob it stands\n"
              "for and the variable that the host's event handler moves)"}},
            false,
            ""};
}

// Names only the two types that info_command looks into further; the rest share one word and are
// told apart by their id.
const char* type_name(uint32_t type)
{
    if (type == RESOURCE_TYPE_BITMAP) return "bitmap";
    if (type == RESOURCE_TYPE_VERSION) return "version";
    return "other";
}

// The gauge's box on a panel where its gauge line gives no width, and
// where the header leaves a side to the dial, how.
std::string default_box(const GAUGEHDR& header, int dial_width, int dial_height)
{
    // size_gauge_box works out both sides, and the notes below only explain where they came from.
    // Width is tested first, so a header with both sides 0 gets the width note alone, which
    // already accounts for the height.
    int w = 0, h = 0;
    size_gauge_box(header, dial_width, dial_height, w, h);
    std::string text = "placed without a width: " + std::to_string(w) + " x " + std::to_string(h) + " panel units";
    if (header.size_x_mm == 0) return text + " (width 0: the dial's pixels; the height in the dial's aspect)";
    if (header.size_y_mm == 0) return text + " (height 0: in the dial's aspect)";
    return text;
}

// A parent rectangle takes no clicks: its box (0 x 0 for the whole dial)
// frames its children, and it carries their help id.
std::string area_note(const MOUSERECT& rect)
{
    // A parent with a box of its own, say 40 x 20, gets the shorter note. Only when both sides are
    // 0 is the whole dial meant.
    if (rect.rect_type == MOUSE_RECT_PARENT)
        return rect.box.w == 0 && rect.box.h == 0 ? ": a parent (0 x 0: the whole dial); clicks go to its children"
                                                  : ": a parent; clicks go to its children";
    if (rect.rect_type == MOUSE_RECT_END_PARENT) return ": the end of the list";
    return "";
}

// Prints one table per gauge, its rows in the order mouse_rects gives them. A gauge without areas
// gets "none" and no column heads.
void print_areas(const Module& module)
{
    std::printf("areas\n");
    for (GAUGEHDR* g : module.gauges()) {
        // The name is turned into UTF-8 before it is escaped, so that escaping works on the text
        // as it will be printed.
        std::printf("  \"%s\"\n", escaped(utf8_from_cp1252(g->gauge_name)).c_str());
        const std::vector<const MOUSERECT*> rects = mouse_rects(*g);
        if (rects.empty()) {
            std::printf("    none\n");
            continue;
        }
        std::printf("    %-10s %5s %5s %5s %5s  %-10s %5s  %s\n", "kind", "x", "y", "w", "h", "cursor", "help",
                    "click");
        // The note from area_note follows the click text with no space between, which is why each
        // note begins with its own colon and is empty for ordinary areas.
        for (const MOUSERECT* r : rects)
            std::printf("    %-10s %5d %5d %5d %5d  %-10s %5d  %s%s\n", rect_kind_name(r->rect_type), r->box.x,
                        r->box.y, r->box.w, r->box.h, cursor_name(r->cursor).c_str(), r->help_id,
                        click_action(*r).c_str(), area_note(*r).c_str());
    }
}

} // namespace

// Parses the command line, loads the module, then prints either the click areas or the full
// listing. Usage mistakes and load failures return through different helpers, and nothing is
// printed to stdout before the module has loaded.
int info_command(const std::vector<std::string>& args)
{
    bool                     areas  = false;
    const CommandSyntax      syntax = info_syntax(areas);
    std::vector<std::string> files;
    std::string              error;
    const Parsed             parsed = parse_command_line(syntax, args, files, error);
    if (parsed == Parsed::usage_error) return usage_failed(error);
    // Help is answered before the files are counted, so "info --help" works without a module file.
    if (parsed == Parsed::help) {
        std::fputs(help_text(syntax).c_str(), stdout);
        return 0;
    }
    if (files.size() != 1) return usage_failed("info: needs one module file (see 'panelhost info --help')");
    // The host must stay alive for the whole command: the module is reached through a plain
    // pointer obtained from it, and the linkage, gauge headers and resource data are all read
    // through that module.
    Host    host;
    Module* module = host.load_module(files[0], error);
    if (module == nullptr) return command_failed(error);

    std::printf("module %s\n", escaped(files[0]).c_str());
    if (areas) {
        print_areas(*module);
        return 0;
    }
    const GAUGESLINKAGE& linkage = module->linkage();
    std::printf("  id 0x%X, version 0x%X, flags 0x%X, priority %u\n", linkage.module_id, linkage.module_version,
                linkage.flags, linkage.priority);
    std::printf("gauges\n");
    for (GAUGEHDR* g : module->gauges()) {
        int w = 0, h = 0;
        // The dial size comes from the module and the header alone, so no Gauge has to be created
        // just to list it. The result also feeds default_box.
        Gauge::dial_size(*module, *g, w, h);
        // The name is the module's bytes, in the Windows code page like every gauge text.
        std::printf("  \"%s\"  header version %d  size %u x %u mm  dial %d x %d\n      %s\n",
                    escaped(utf8_from_cp1252(g->gauge_name)).c_str(), g->header_version, g->size_x_mm, g->size_y_mm, w,
                    h, default_box(*g, w, h).c_str());
    }
    const std::vector<RESOURCE_ENTRY> resources = module->resources();
    std::printf("resources\n");
    if (resources.empty()) std::printf("  none\n");
    // Points into the resources vector, which is const and outlives every use. It stays null when
    // the module has no version resource.
    const RESOURCE_ENTRY* version = nullptr;
    for (const RESOURCE_ENTRY& r : resources) {
        // The line is left open here, so that a bitmap's dimensions can be added before the
        // newline below.
        std::printf("  %s %u  language %u  %u bytes", type_name(r.type), r.id, r.language, r.size);
        DibHeader   dib;
        std::string unreadable;
        // A bitmap whose header cannot be read is still listed, just without dimensions. The
        // height may be negative, as it is for bitmaps stored top row first, so -240 prints as
        // 240. Widening before taking the absolute value keeps the lowest int from overflowing.
        if (r.type == RESOURCE_TYPE_BITMAP && r.data != nullptr && read_dib_header(r.data, r.size, dib, unreadable))
            std::printf("  %d x %lld, %u bits", dib.width, std::llabs(static_cast<long long>(dib.height)), dib.bits);
        std::printf("\n");
        // The first version resource wins; later ones, such as the same resource in another
        // language, are listed but not decoded.
        if (r.type == RESOURCE_TYPE_VERSION && version == nullptr) version = &r;
    }
    std::vector<std::string> version_text;
    std::string              unreadable;
    // An unreadable version resource only drops the section. The command still succeeds, because
    // the rest of the listing stands without it.
    if (version != nullptr && version_lines(version->data, version->size, version_text, unreadable)) {
        std::printf("version\n");
        for (const std::string& line : version_text) std::printf("  %s\n", escaped(line).c_str());
    }
    return 0;
}

} // namespace panelhost
