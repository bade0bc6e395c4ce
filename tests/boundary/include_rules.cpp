// include_rules.cpp - reading #include lines and judging them by the rules
// of include_rules.h.
#include "tests/boundary/include_rules.h"

#include <regex>
#include <set>
#include <sstream>

namespace boundary {

namespace fs = std::filesystem;

namespace {

// clang-format off
// The headers of the C++20 standard library, with the C headers it carries.
const std::set<std::string> standard_headers = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "compare", "complex",
    "concepts", "condition_variable", "coroutine", "deque", "exception", "execution", "filesystem", "format",
    "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd", "iostream",
    "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator",
    "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token",
    "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits",
    "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
    "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath", "csetjmp",
    "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar",
    "cwctype",
    "assert.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h", "limits.h", "locale.h",
    "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdbool.h", "stddef.h", "stdint.h", "stdio.h",
    "stdlib.h", "string.h", "time.h", "uchar.h", "wchar.h", "wctype.h",
};
// clang-format on

// The folders of the tree that hold a module's code. The first that a path
// starts with is its folder; heli/ is the helicopter module's top, whose
// own files share heli/frame's place.
// clang-format off
struct Folder {
    const char* path;  // with its trailing slash
    bool        module;
};

const Folder module_folders[] = {
    {"kvx/", true},          {"attdir/", true},      {"heli/frame/", true},
    {"heli/engine/", true},  {"heli/flight/", true}, {"heli/", true},
    {"tests/fixture/", false}, // the fixture module: the host may not include it either
};
// clang-format on

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The panel host's layers, each on the ones it names; a file at the top of
// panelhost/ (main.cpp) stands with the commands.
// clang-format off
struct Layer {
    const char*              path;     // with its trailing slash
    std::vector<std::string> below;    // the layers it may include besides its own
    bool                     drawless; // no drawing library either
};

const Layer panelhost_layers[] = {
    {"panelhost/core/",     {},                                                             true},
    {"panelhost/panel/",    {"core"},                                                       true},
    {"panelhost/draw/",     {"core"},                                                       false},
    {"panelhost/compose/",  {"core", "panel", "draw"},                                      false},
    {"panelhost/output/",   {"core", "panel", "draw", "compose"},                           false},
    {"panelhost/serve/",    {"core", "panel", "draw", "compose", "output"},                 false},
    {"panelhost/commands/", {"core", "panel", "draw", "compose", "output", "serve"},        false},
    {"panelhost/",          {"core", "panel", "draw", "compose", "output", "serve", "commands"}, false},
};

// The drawing, picture and server libraries that the drawless layers keep
// out: a name that starts with one of these, or a FreeType header's macro.
const char* const drawing_libraries[] = {
    "cairo", "ft2build.h", "freetype", "fontconfig", "png.h", "webp/", "httplib.h",
};
// clang-format on

const Layer& layer_of(const std::string& panelhost_file)
{
    for (const Layer& l : panelhost_layers)
        if (starts_with(panelhost_file, l.path)) return l;
    return panelhost_layers[std::size(panelhost_layers) - 1];
}

bool is_drawing_library(const Include& include)
{
    if (include.form == Include::Form::macro) return starts_with(include.name, "FT_");
    if (include.form != Include::Form::angled) return false;
    for (const char* library : drawing_libraries)
        if (starts_with(include.name, library)) return true;
    return false;
}

// The module folder a path lies in, or null.
const Folder* folder_of(const std::string& path)
{
    for (const Folder& f : module_folders)
        if (starts_with(path, f.path)) return &f;
    return nullptr;
}

// The folders that the code of a module folder may include besides host/
// and its own.
std::vector<std::string> also_allowed(const std::string& folder)
{
    if (folder == "heli/engine/" || folder == "heli/flight/" || folder == "heli/") return {"heli/frame/"};
    return {};
}

// Whether a tree file lies in the folder of the including code: the folder
// and below, but for heli/, whose subfolders are parts of their own.
bool in_own_folder(const std::string& target, const std::string& own)
{
    if (!starts_with(target, own.c_str())) return false;
    return own != "heli/" || target.find('/', own.size()) == std::string::npos;
}

std::string spelled(const Include& include)
{
    switch (include.form) {
    case Include::Form::quoted: return "\"" + include.name + "\"";
    case Include::Form::angled: return "<" + include.name + ">";
    case Include::Form::macro: return include.name;
    }
    return include.name;
}

bool is_tree_file(const fs::path& tree, const fs::path& relative)
{
    std::error_code ec;
    return !relative.empty() && *relative.begin() != ".." && fs::is_regular_file(tree / relative, ec);
}

} // namespace

std::vector<Include> includes_in(const std::string& text)
{
    static const std::regex delimited(R"(^\s*#\s*include\s*(["<])([^">]*)[">])");
    static const std::regex macro(R"(^\s*#\s*include\s+([A-Za-z_][A-Za-z_0-9]*))");
    std::vector<Include>    out;
    std::istringstream      lines(text);
    std::string             line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (std::regex_search(line, m, delimited))
            out.push_back({m[1] == "\"" ? Include::Form::quoted : Include::Form::angled, m[2], number});
        else if (std::regex_search(line, m, macro)) out.push_back({Include::Form::macro, m[1], number});
    }
    return out;
}

std::string tree_file(const fs::path& tree, const std::string& from_file, const Include& include)
{
    if (include.form == Include::Form::macro) return {};
    if (include.form == Include::Form::quoted) {
        const fs::path beside = (fs::path(from_file).parent_path() / include.name).lexically_normal();
        if (is_tree_file(tree, beside)) return beside.generic_string();
    }
    const fs::path from_top = fs::path(include.name).lexically_normal();
    return is_tree_file(tree, from_top) ? from_top.generic_string() : std::string();
}

std::string broken_rule(const std::string& from_file, const Include& include, const std::string& target)
{
    const std::string what = from_file + ":" + std::to_string(include.line) + " includes " + spelled(include);

    if (starts_with(from_file, "panelhost/")) {
        const Folder* module = folder_of(target.empty() ? include.name : target);
        if (module != nullptr) return what + ": the panel host meets " + module->path + " only through its module file";
        const Layer& own = layer_of(from_file);
        if (own.drawless && is_drawing_library(include)) return what + ": " + own.path + " uses no drawing library";
        if (!starts_with(target, "panelhost/")) return {};
        const Layer& other = layer_of(target);
        if (&other == &own) return {};
        for (const std::string& below : own.below)
            if (other.path == "panelhost/" + below + "/") return {};
        return what + ": " + own.path + " includes only its own layer and those below it, not " + other.path;
    }

    const Folder* own = folder_of(from_file);
    if (own == nullptr || !own->module) return {};

    const std::string only = what + ": module code includes only host/, the standard library and its own folder";
    if (include.form == Include::Form::macro) return what + ": module code includes no file named by a macro";
    if (target.empty()) {
        if (include.form == Include::Form::angled && standard_headers.count(include.name) != 0) return {};
        // Not a file of the tree: refused, and named for the folder it would be in.
        if (starts_with(from_file, "heli/") && starts_with(include.name, "heli/"))
            return what + ": the helicopter's halves meet only in heli/frame";
        return only;
    }
    if (starts_with(target, "host/") || in_own_folder(target, own->path)) return {};
    for (const std::string& allowed : also_allowed(own->path))
        if (starts_with(target, allowed.c_str())) return {};
    if (starts_with(target, "heli/") && starts_with(from_file, "heli/"))
        return what + ": the helicopter's halves meet only in heli/frame";
    return only;
}

} // namespace boundary
