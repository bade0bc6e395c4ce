// fuzz_panel_config - libFuzzer harness for the panel configuration reader.
//
// Each input is the whole panel.cfg. The reader must accept it (with its
// warnings) or refuse it with a message naming the file, and what it
// accepts must keep the shape that the panel folder and the render command
// rely on: windows, then virtual cockpits, each numbered 00 to 99 in order
// and once, every size as given within the panel's limit, every gauge's box
// within the limit. Whether a module or gauge name can be loaded is the panel
// folder's question (a placeholder where it cannot), not the reader's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "panelhost/panel/panel.h"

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
    const std::string      text(reinterpret_cast<const char*>(data), size);
    panelhost::PanelConfig panel;
    std::string            error;
    if (!panelhost::parse_panel(text, "fuzz.cfg", panel, error)) {
        require(error.rfind("fuzz.cfg:", 0) == 0, "a refusal names the file");
        return 0;
    }
    require(!panel.windows.empty(), "a panel has a window");
    int                        previous = -1;
    panelhost::PanelWindowKind kind     = panelhost::PanelWindowKind::window;
    const auto                 within   = [](int v, int low) { return v >= low && v <= panelhost::max_panel_side; };
    for (const panelhost::PanelWindow& w : panel.windows) {
        if (w.kind != kind) {
            require(kind == panelhost::PanelWindowKind::window, "windows first, then virtual cockpits");
            kind     = w.kind;
            previous = -1;
        }
        require(w.index > previous && w.index <= 99, "each kind numbered 00 to 99, in order, each once");
        previous = w.index;
        require(within(w.size_mm_width, 0) && within(w.size_mm_height, 0), "size_mm within the limit");
        require(within(w.pixel_width, 0) && within(w.pixel_height, 0), "pixel_size within the limit");
        for (const panelhost::PanelGauge& g : w.gauges) {
            require(within(g.width, 0) && within(g.height, 0), "a gauge's box within the limit");
        }
    }
    return 0;
}
