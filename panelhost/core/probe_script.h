// probe_script.h - the lines of a probe script read into what they ask,
// before anything runs: the command, its words and its numbers. What the
// names mean (a variable, a gauge of the module) is the probe's to find.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace panelhost {

enum class ProbeVerb { set, named, fail, update, click, print, render, remove };

struct ProbeLine {
    // clang-format off
    bool        blank = true;        // nothing but blanks or a comment: nothing to do
    ProbeVerb   verb = ProbeVerb::set;
    std::string name;                // the variable, named variable, failure key or gauge
    double      value = 0.0;         // set, named
    bool        on = false;          // fail
    int         x = 0, y = 0;        // click: dial pixels
    uint32_t    event = 0;           // click: the mouse event (mouse.h), a left press by default
    std::string file;                // render: the PNG file, as written
    bool        overlay = false;     // render: --overlay, the gauge's box and click areas drawn over it
    // clang-format on
};

// One line of a script (script.h's grammar); false with the message that
// follows "FILE:LINE: ".
bool read_probe_line(std::string_view line, ProbeLine& out, std::string& error);

} // namespace panelhost
