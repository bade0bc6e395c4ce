// names.h - how the host matches the module and gauge names that a panel
// folder, a flight, a probe script, a sweep or the live page gives, and how
// its messages write such a name back.
//
// The rule is the simulator's own. A module is a file in its Gauges folder,
// and Windows finds a file by its name in either case, so a module name
// matches in either case. The panel system looks a gauge up by comparing
// the name that panel.cfg gives with the names in the module's gauge header
// list in either case too, so "QR410_Instruments!delta ng" is Delta NG.
// Either case means ASCII letters only, as the simulator's comparison is:
// a byte outside ASCII matches only itself. Where a module holds two
// gauges that differ only in case, the exact spelling is the one meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

class Module;

// Whether two module or gauge names are one name under the rule above.
bool same_name(std::string_view a, std::string_view b);

// A gauge as a script names it: `module!gauge`, or the gauge name alone.
struct GaugeReference {
    std::string module; // empty without a module
    std::string gauge;
};
GaugeReference split_gauge_reference(std::string_view word);

// A name as a script line writes it: in double quotes where it holds a
// blank or is empty ("Delta NG"), else as it stands.
std::string script_word(std::string_view name);

// The header of the gauge that a script word names in the module `module_name`
// (the module file's name without its suffix): GAUGE, or MODULE!GAUGE where
// MODULE is this module. Null with the message: "unknown gauge 'WORD'; did you
// mean ...?", or, for another module, "'WORD' names module M; this is module N".
GAUGEHDR* find_script_gauge(const Module& module, std::string_view module_name, const std::string& word,
                            std::string& error);

} // namespace panelhost
