// fuzz_panel_config - libFuzzer harness for the panel configuration reader.
//
// Each input is the whole panel.cfg. The reader must accept or refuse it
// with a message, and what it accepts must keep the shape that the render
// command relies on: windows 00 to 99 in order, each once, sizes within the
// panel's limit, module names that stay inside the gauges folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "panelhost/commands/panel.h"

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz_panel_config: broken invariant: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    panelhost::PanelConfig panel;
    std::string error;
    if (!panelhost::parse_panel(text, "fuzz.cfg", panel, error)) {
        require(error.rfind("fuzz.cfg:", 0) == 0, "a refusal names the file");
        return 0;
    }
    require(!panel.windows.empty(), "a panel has a window");
    int previous = -1;
    for (const panelhost::PanelWindow& w : panel.windows) {
        require(w.index > previous && w.index <= 99, "windows 00 to 99, in order, each once");
        previous = w.index;
        require(w.width >= 1 && w.height >= 1 && w.width <= panelhost::max_panel_side &&
                    w.height <= panelhost::max_panel_side,
                "a window's size within the limit");
        for (const panelhost::PanelGauge& g : w.gauges) {
            require(panelhost::is_plain_module_name(g.module), "module names stay in the gauges folder");
            require(!g.gauge.empty(), "a gauge has a name");
            require(g.width >= 0 && g.height >= 0 && g.width <= panelhost::max_panel_side &&
                        g.height <= panelhost::max_panel_side,
                    "a gauge's box within the limit");
        }
    }
    return 0;
}
