// include_rules.h - who may include what across the module boundary.
//
//   module code   kvx/, attdir/ and heli/ include only host/, the standard
//                 library and their own folder; the helicopter's halves,
//                 heli/engine and heli/flight, meet only in heli/frame: each
//                 may include heli/frame, neither the other, and heli/frame
//                 neither of them.
//   panel host    panelhost/ includes no module's folder (kvx/, attdir/,
//                 heli/, the fixture module's tests/fixture/): it meets the
//                 modules only through their module files. Within it each
//                 layer includes only itself and the layers below it:
//                 core/ none of the others; panel/ the core; draw/ the
//                 core; compose/ the panel and the drawing; output/ and
//                 serve/ what is below them (serve the output too);
//                 commands/ and main.cpp stand on top. core/ and panel/
//                 include no drawing library (cairo, FreeType, fontconfig,
//                 libpng, libwebp, the HTTP library) either.
//
// Everything else in the tree is not bound by these rules.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace boundary {

// One #include line as written.
struct Include {
    enum class Form { quoted, angled, macro };
    Form        form;
    std::string name; // what stands between the quotes or brackets, or the macro's name
    int         line;
};

// The #include lines of a source text, in order.
std::vector<Include> includes_in(const std::string& text);

// What an include names, as a path from the top of the source tree
// ("kvx/navigation.h") where it names a file of the tree, else empty: a
// quoted name is looked up beside the including file first, then from the
// top (the one include folder of the build); an angled name from the top.
std::string tree_file(const std::filesystem::path& tree, const std::string& from_file, const Include& include);

// Why `from_file` (a path from the top of the tree) may not include it,
// where `target` is what tree_file found; empty when it may.
std::string broken_rule(const std::string& from_file, const Include& include, const std::string& target);

} // namespace boundary
