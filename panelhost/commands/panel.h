// panel.h - panel configurations in the simulator's panel.cfg form.
//
//     [Window00]
//     size_mm=560,340              // the window's size; in this host, pixels
//     background_color=16,16,16
//     gauge00=KVX!select1, 10, 10          // at (10, 10), the gauge's dial size
//     gauge01=qlm_attdir!attdir, 270, 20, 297   // 297 wide, height kept in aspect
//     gauge02=QR410_Instruments!Delta NG, 10, 60, 120, 120
//
// Sections [Window00] to [Window99] describe windows; every other section
// ([Window Titles], [VIEWS], [Default View], ...) is accepted and skipped.
// Keys are case-insensitive. Unknown keys of a window are skipped; a known
// key with a malformed value, and any malformed gauge line, is an error that
// names the file and line ("panel.cfg:7: ..."). "//" and ";" start a comment
// anywhere on a line.
//
// A module name is a plain file name: the module is looked up as NAME.so in
// the gauges folder, and a name that could reach outside that folder ("..",
// a path, an empty name) is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

// One gaugeNN line: a gauge of a module placed in its window.
struct PanelGauge {
    int number = 0;      // NN of gaugeNN
    std::string module;  // "KVX"
    std::string gauge;   // "select1"; may hold spaces
    int x = 0;           // window pixels; may be negative (the window cuts the gauge off)
    int y = 0;
    int width = 0;       // 0 = the dial's width (and height)
    int height = 0;      // 0 = from the width, in the dial's aspect
    int line = 0;        // where the gauge line stands
};

struct PanelWindow {
    int index = 0;       // NN of [WindowNN]
    int width = 0;       // size_mm, pixels here
    int height = 0;
    int position = -1;   // position=, -1 when not given (the host does not move windows)
    bool visible = true; // visible= (accepted; every window is drawn)
    std::string ident;   // ident=
    uint8_t background[3] = {0, 0, 0}; // background_color=R,G,B
    std::vector<PanelGauge> gauges;    // by gauge number
    int line = 0;        // where the section header stands
};

struct PanelConfig {
    std::vector<PanelWindow> windows; // by window index
};

// The largest window or gauge side accepted, in pixels.
constexpr int max_panel_side = 8192;

// Parses the text of a configuration; file_name is used in messages only.
// On error returns false with error = "FILE:LINE: message".
bool parse_panel(const std::string& text, const std::string& file_name, PanelConfig& out, std::string& error);

// Reads and parses a configuration file.
bool load_panel(const std::string& path, PanelConfig& out, std::string& error);

// True if name can only mean a file directly inside the gauges folder: not
// empty, no '/' or '\\', no "..", not ".", no control characters.
bool is_plain_module_name(const std::string& name);

} // namespace panelhost
