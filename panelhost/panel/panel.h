// panel.h - panel configurations in the simulator's panel.cfg form, as an
// aircraft's panel folder holds them.
//
//     [Window Titles]
//     Window00=Main Panel
//
//     [Window00]
//     file=panel_background.bmp    // the window's background, in the panel folder
//     size_mm=1024                 // its units: 1024 across, the height in the bitmap's aspect
//     background_color=16,16,16
//     gauge00=KVX!select1, 10, 10                // the gauge header's default width
//     gauge01=qlm_attdir!attdir, 270, 20, 297    // 297 units wide, height in the dial's aspect
//     gauge02=QR410_Instruments!Delta NG, 10, 60, 120, 120
//
//     [Vcockpit01]
//     size_mm=512,512
//     pixel_size=512,512           // the texture the 3D cockpit shows
//     texture=$VC01
//     gauge00=QR410_Instruments!Clock, 0, 0, 128
//
// The file is read as the simulator reads it: section and key names are
// case-insensitive, "//" and ";" start a comment anywhere on a line, and of
// a section or key given twice the first counts. Windows are [Window00] to
// [Window99] and virtual cockpits [Vcockpit01] to [Vcockpit99], numbers of
// two digits. With [Window Titles] the windows made are those it names,
// from Window00 up to the first number missing; without it, [Window00]
// onward up to the first section missing; virtual cockpits from [Vcockpit01]
// up to the first missing. A window's gauges are gauge00 onward up to the
// first number missing.
//
// Nothing a real folder holds stops the reading. Every line is either used,
// accepted (a key of the format that does not change what a frame shows:
// window_pos, window_size, zorder, the [Views] section, ...), or reported
// once as a warning that names the file and line ("panel.cfg:7: ..."): a
// key or section that the format does not have, a malformed value (the line
// is not used), a window or gauge after a gap in the numbering. Only a file
// that cannot be read, or one that makes no window at all, is an error.
//
// Sizes and positions here are in the window's own units (size_mm); the
// panel folder (panel_folder.h) turns them into frames of pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panelhost/core/dib.h"

namespace panelhost {

// One gaugeNN line: a gauge of a module placed in its window.
struct PanelGauge {
    // clang-format off
    int number = 0;         // NN of gaugeNN
    std::string module;     // "KVX"
    std::string gauge;      // "select1"; may hold spaces
    int x = 0;              // window units; may be negative (the window cuts the gauge off)
    // clang-format on
    int         y      = 0;
    int         width  = 0; // 0: the gauge header's default width
    int         height = 0; // 0: the header's default height, else from the width in the dial's aspect
    std::string parameters; // what follows the height, for gauges that take parameters; unused here
    int         line = 0;   // where the gauge line stands
};

// A background bitmap named by file= (resolution 0) or file_N=.
struct PanelBitmapFile {
    int         resolution = 0; // the N of file_N: the screen width it is drawn for
    std::string name;           // as written, relative to the panel folder
    int         line = 0;
};

enum class PanelWindowKind { window, vcockpit };

struct PanelWindow {
    PanelWindowKind kind = PanelWindowKind::window;
    // clang-format off
    int index = 0;       // NN of [WindowNN] or [VcockpitNN]
    std::string title;   // from [Window Titles]
    int line = 0;        // where the section header stands

    // As the section gives them; 0 where it does not.
    int size_mm_width = 0;      // size_mm=W[,H]
    int size_mm_height = 0;
    int size_line = 0;
    int pixel_width = 0;        // pixel_size=W,H
    // clang-format on
    int                          pixel_height = 0;
    std::vector<PanelBitmapFile> files;           // file= and file_N=, in file order
    int                          position = -1;   // position=, -1 when not given (the host does not move windows)
    bool                         visible  = true; // visible= (accepted; every window is drawn)
    std::string                  ident;           // ident=
    uint8_t                      background[3] = {0, 0, 0}; // background_color=R,G,B
    std::vector<PanelGauge>      gauges;                    // gauge00 up to the first number missing

    // clang-format off
    // Filled by the panel folder (panel_folder.h).
    int width = 0;              // units across and down
    int height = 0;
    int own_width = 0;          // the window's own pixels: one a unit; a virtual cockpit's pixel_size
    int own_height = 0;
    int frame_width = 0;        // the frame drawn: own pixels times the frame scale
    // clang-format on
    int                          frame_height = 0;
    std::shared_ptr<const Image> bitmap;      // the background bitmap; null where there is none
    std::string                  bitmap_name; // the file it came from
};

struct PanelConfig {
    std::vector<PanelWindow> windows;  // the windows by number, then the virtual cockpits
    std::vector<std::string> warnings; // "FILE:LINE: message", in the order of the file
};

// The largest window or gauge side accepted, in units or pixels.
constexpr int max_panel_side = 8192;

// A name as the panel's files compare it (sections, file names, gauge
// names): its ASCII letters in lower case.
std::string lower_case(std::string name);

// The text without the blanks at its ends.
std::string trimmed(const std::string& s);

// A window or gauge number as the files write it: at least two digits.
std::string two_digits(int n);

// Where a line's comment starts: its first "//" or ";" (npos where none).
std::size_t panel_comment_start(const std::string& line);

// True if `key` (any case) is a window key that the host accepts without
// drawing by it: window_pos, window_size, zorder, texture, ...
bool is_accepted_window_key(const std::string& key);

// "Window00" or "Vcockpit01": the section of a window, for messages and names.
std::string window_section(const PanelWindow& window);

// Parses the text of a configuration; file_name is used in messages only.
// False, with error = "FILE: message", only when no window is made.
bool parse_panel(const std::string& text, const std::string& file_name, PanelConfig& out, std::string& error);

// Reads and parses a configuration file.
bool load_panel(const std::string& path, PanelConfig& out, std::string& error);

// True if name can only mean a file directly inside the gauges folder: not
// empty, no '/' or '\\', no "..", not ".", no control characters.
bool is_plain_module_name(const std::string& name);

} // namespace panelhost
