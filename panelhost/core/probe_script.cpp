// probe_script.cpp - the commands of probe scripts and the words they take.
#include "panelhost/core/probe_script.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "panelhost/core/mouse.h"
#include "panelhost/core/script.h"

namespace panelhost {

namespace {

constexpr char             overlay_option[] = "--overlay";
constexpr std::string_view png_ending       = ".png";

// A render line writes a PNG file and nothing else: its name ends in .png
// (in any case), and a name ending in a slash is a folder's.
bool read_png_name(const std::string& word, std::string& file, std::string& error)
{
    if (!word.empty() && (word.back() == '/' || word.back() == '\\')) {
        error = "render writes a file, and '" + word + "' names a folder";
        return false;
    }
    std::string ending = word.substr(word.size() - std::min(word.size(), png_ending.size()));
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != png_ending) {
        error = "render writes only PNG files, named FILE.png, not '" + word + "'";
        return false;
    }
    file = word;
    return true;
}

// clang-format off
// In the order of ProbeVerb.
const ScriptCommand commands[] = {
    {"set",    3, "set TOKEN_OR_NAME VALUE"},
    {"named",  3, "named NAME VALUE"},
    {"fail",   3, "fail KEY on|off"},
    {"update", 2, "update GAUGE"},
    {"click",  4, "click GAUGE X Y [EVENT]"},
    {"print",  2, "print GAUGE"},
    {"render", 3, "render GAUGE FILE.png [--overlay]"},
    {"remove", 2, "remove GAUGE"},
    {nullptr,  0, nullptr},
};
// clang-format on

} // namespace

bool read_probe_line(std::string_view line, ProbeLine& out, std::string& error)
{
    out = ProbeLine{};
    std::vector<std::string> w;
    if (!split_words(line, w, error)) return false;
    if (w.empty()) return true;
    // --overlay after a render line's file is the line's option, not a word of it.
    out.overlay = w.size() >= 4 && w[0] == "render" && w.back() == overlay_option;
    if (out.overlay) w.pop_back();
    // So does a click line's mouse event after its dial point.
    if (!take_click_event(w, out.event, error)) return false;
    const ScriptCommand* command = match_command(commands, w, error);
    if (command == nullptr) return false;
    out.blank = false;
    out.verb  = ProbeVerb(command - commands);
    out.name  = w[1];
    switch (out.verb) {
    case ProbeVerb::set:
    case ProbeVerb::named: return read_number(w[2], out.value, error);
    case ProbeVerb::fail: return read_on_off(w[2], out.on, error);
    case ProbeVerb::click: return read_pixel(w[2], out.x, error) && read_pixel(w[3], out.y, error);
    case ProbeVerb::render: return read_png_name(w[2], out.file, error);
    case ProbeVerb::update:
    case ProbeVerb::print:
    case ProbeVerb::remove: return true;
    }
    return true;
}

} // namespace panelhost
