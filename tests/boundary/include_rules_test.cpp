// The module boundary as the sources keep it: the rules of include_rules.h
// on a table of includes, the reading of #include lines, and then every
// include of kvx/, attdir/, heli/ and panelhost/ in this tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/boundary/include_rules.h"

namespace {

namespace fs = std::filesystem;
using boundary::Include;
using Form = Include::Form;

// Each row hands broken_rule its target ready-made, so the table tests the rule alone and doesn't
// depend on which files are on disk. The row that spells "../kvx/navigation.h" from attdir/
// carries the target "kvx/navigation.h" and must be refused: the verdict goes by the file reached,
// not by how the include spells it.
TEST(include_rules, module_code_includes_host_the_standard_library_and_its_own_folder)
{
    // clang-format off
    struct Case {
        const char* from;
        Form        form;
        const char* name;
        const char* target; // the tree file it names, "" for none
        bool        allowed;
    };
    // With no tree file behind it, a name passes only as an angled standard header. <cmath> and
    // <stdint.h> are allowed, <cairo.h> and <windows.h> are refused though they are angled too,
    // and "cmath" in quotes is refused because the form counts as well as the name. A macro is
    // refused outright, since the line doesn't show which header it stands for.
    const Case cases[] = {
        {"kvx/kvx_gauges.cpp",        Form::quoted, "host/gauges.h",            "host/gauges.h",            true},
        {"kvx/kvx_gauges.cpp",        Form::quoted, "host/records.h",           "host/records.h",           true},
        {"kvx/kvx_gauges.cpp",        Form::quoted, "kvx/navigation.h",         "kvx/navigation.h",         true},
        {"kvx/navigation.cpp",        Form::angled, "cmath",                    "",                         true},
        {"attdir/attdir.h",           Form::angled, "stdint.h",                 "",                         true},
        {"kvx/kvx_gauges.cpp",        Form::quoted, "attdir/attdir.h",          "attdir/attdir.h",          false},
        {"attdir/attdir_layout.cpp",  Form::quoted, "kvx/kvx_geometry.h",       "kvx/kvx_geometry.h",       false},
        {"attdir/attdir_layout.cpp",  Form::quoted, "../kvx/navigation.h",      "kvx/navigation.h",         false},
        {"kvx/kvx_gauges.cpp",        Form::quoted, "panelhost/json.h",         "panelhost/json.h",         false},
        {"attdir/attdir_update.cpp",  Form::quoted, "tools/artwork/draw.h",     "tools/artwork/draw.h",     false},
        {"kvx/kvx_gauges.cpp",        Form::quoted, "tests/support/fake_host.h", "tests/support/fake_host.h", false},
        {"kvx/navigation.cpp",        Form::angled, "cairo.h",                  "",                         false},
        {"kvx/navigation.cpp",        Form::angled, "windows.h",                "",                         false},
        {"kvx/navigation.cpp",        Form::quoted, "cmath",                    "",                         false}, // not a file here
        {"kvx/navigation.cpp",        Form::macro,  "KVX_HEADER",               "",                         false},
        {"heli/frame/frame.cpp",      Form::quoted, "heli/frame/frame.h",       "heli/frame/frame.h",       true},
        {"heli/frame/frame.h",        Form::quoted, "host/records.h",           "host/records.h",           true},
        {"heli/frame/frame.cpp",      Form::quoted, "attdir/attdir.h",          "attdir/attdir.h",          false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // When a forbidden include slips through, the verdict is empty and prints nothing, so this
        // trace is what identifies the row.
        SCOPED_TRACE(std::string(c.from) + " includes " + c.name);
        const std::string verdict = boundary::broken_rule(c.from, Include{c.form, c.name, 1}, c.target);
        // Only emptiness is compared, so the wording of a verdict can change without touching the
        // table.
        EXPECT_EQ(verdict.empty(), c.allowed) << verdict;
    }
}

// Here the rule for a module's own folder is narrower than for kvx/ or attdir/: sharing the top
// folder heli/ is not enough. The name doubles as the target, since each row spells its path from
// the top of the tree.
TEST(include_rules, helicopter_halves_meet_only_in_heli_frame)
{
    // clang-format off
    struct Case {
        const char* from;
        const char* target;
        bool        allowed;
    };
    // The halves are tried in both directions, because a check written for engine to flight alone
    // would miss flight to engine. heli/module.cpp lies in neither half nor in the frame, yet it
    // may reach heli/frame only. The last row shows that the ban on other modules still holds
    // inside a half.
    const Case cases[] = {
        {"heli/engine/torque.cpp",    "heli/frame/frame.h",        true},
        {"heli/flight/clock.cpp",     "heli/frame/frame.h",        true},
        {"heli/engine/torque.cpp",    "heli/engine/engine_art.h",  true},
        {"heli/flight/hsi.cpp",       "heli/flight/compass.h",     true},
        {"heli/engine/torque.cpp",    "heli/flight/compass.h",     false},
        {"heli/flight/clock.cpp",     "heli/engine/delta_ng.h",    false},
        {"heli/frame/linkage.cpp",    "heli/engine/delta_ng.h",    false},
        {"heli/frame/linkage.cpp",    "heli/flight/compass.h",     false},
        {"heli/module.cpp",           "heli/frame/frame.h",        true},
        {"heli/module.cpp",           "heli/engine/delta_ng.h",    false},
        {"heli/engine/torque.cpp",    "kvx/navigation.h",          false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " includes " + c.target);
        const std::string verdict = boundary::broken_rule(c.from, Include{Form::quoted, c.target, 1}, c.target);
        EXPECT_EQ(verdict.empty(), c.allowed) << verdict;
    }
}

TEST(include_rules, panel_host_includes_no_module_folder)
{
    // clang-format off
    struct Case {
        Form        form;
        const char* name;
        const char* target;
        bool        allowed;
    };
    // Both the name and the target have to be examined. "../heli/frame/frame.h" doesn't begin with
    // a module's folder and is caught through its target, while "heli/engine/torque.h" has an
    // empty target and is caught through its name.
    const Case cases[] = {
        {Form::quoted, "host/gauges.h",            "host/gauges.h",            true},
        {Form::quoted, "panelhost/core/json.h",    "panelhost/core/json.h",    true},
        {Form::angled, "cairo.h",                  "",                         true},
        {Form::macro,  "FT_FREETYPE_H",            "",                         true}, // a library's own header
        {Form::quoted, "kvx/reporting_file.h",     "kvx/reporting_file.h",     false},
        {Form::angled, "attdir/attdir_geometry.h", "attdir/attdir_geometry.h", false},
        {Form::quoted, "../heli/frame/frame.h",    "heli/frame/frame.h",       false},
        {Form::quoted, "heli/engine/torque.h",     "",                         false}, // not written yet: the name decides
        {Form::quoted, "tests/fixture/fixture.h",  "",                         false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string verdict =
            boundary::broken_rule("panelhost/draw/render.cpp", Include{c.form, c.name, 1}, c.target);
        EXPECT_EQ(verdict.empty(), c.allowed) << verdict;
    }
}

// The layers don't form one straight line. panel/ and draw/ both stand on core/ and neither may
// include the other, so comparing positions in a single ordered list would let one of those two
// directions through.
TEST(include_rules, panel_host_layers_include_only_the_layers_below)
{
    // clang-format off
    struct Case {
        const char* from;
        Form        form;
        const char* name; // the tree file it names where quoted
        bool        allowed;
    };
    // core/ may include a platform header such as <dlfcn.h>, unlike module code, which is refused
    // <windows.h>. The macro FT_FREETYPE_H is refused from panel/, although the same macro passes
    // from draw/ in the table before.
    const Case cases[] = {
        {"panelhost/core/probe.cpp",         Form::quoted, "panelhost/core/script.h",          true},
        {"panelhost/core/probe.cpp",         Form::quoted, "panelhost/panel/flight.h",         false},
        {"panelhost/core/probe.cpp",         Form::quoted, "panelhost/draw/png.h",             false},
        {"panelhost/core/probe.cpp",         Form::angled, "dlfcn.h",                          true},
        {"panelhost/core/probe.cpp",         Form::angled, "cairo.h",                          false},
        {"panelhost/panel/playback.cpp",     Form::quoted, "panelhost/core/gauge.h",           true},
        {"panelhost/panel/playback.cpp",     Form::quoted, "panelhost/draw/render.h",          false},
        {"panelhost/panel/playback.cpp",     Form::quoted, "panelhost/compose/compositing.h",  false},
        {"panelhost/panel/playback.cpp",     Form::angled, "cairo.h",                          false},
        {"panelhost/panel/playback.cpp",     Form::angled, "png.h",                            false},
        {"panelhost/panel/playback.cpp",     Form::macro,  "FT_FREETYPE_H",                    false},
        {"panelhost/draw/render.cpp",        Form::angled, "cairo.h",                          true},
        {"panelhost/draw/render.cpp",        Form::quoted, "panelhost/panel/panel.h",          false},
        {"panelhost/compose/compositing.cpp", Form::quoted, "panelhost/panel/playback.h",      true},
        {"panelhost/compose/compositing.cpp", Form::quoted, "panelhost/draw/text.h",           true},
        {"panelhost/compose/compositing.cpp", Form::quoted, "panelhost/output/frame_encoder_pool.h", false},
        {"panelhost/compose/compositing.cpp", Form::quoted, "panelhost/serve/live_panel.h",    false},
        {"panelhost/output/window_frame_files.cpp", Form::quoted, "panelhost/compose/compositing.h", true},
        {"panelhost/output/window_frame_files.cpp", Form::quoted, "panelhost/serve/frame_tiles.h",  false},
        {"panelhost/output/frame_encoder_pool.cpp", Form::quoted, "panelhost/commands/render_options.h", false},
        {"panelhost/serve/live_panel.cpp",   Form::quoted, "panelhost/output/frame_encoder_pool.h",  true},
        {"panelhost/serve/live_panel.cpp",   Form::quoted, "panelhost/compose/compositing.h",  true},
        {"panelhost/serve/live_panel.cpp",   Form::quoted, "panelhost/commands/serve_options.h", false},
        {"panelhost/commands/serve.cpp",     Form::quoted, "panelhost/serve/live_panel.h",     true},
        {"panelhost/main.cpp",               Form::quoted, "panelhost/commands/commands.h",    true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " includes " + c.name);
        // Quoted rows spell the path from the top, so the name serves as the target too. Angled
        // and macro rows get an empty target; without this choice "cairo.h" would be passed off as
        // a file at the top of the tree.
        const std::string target  = c.form == Form::quoted ? c.name : "";
        const std::string verdict = boundary::broken_rule(c.from, Include{c.form, c.name, 1}, target);
        EXPECT_EQ(verdict.empty(), c.allowed) << verdict;
    }
}

TEST(include_rules, other_code_is_not_bound)
{
    // The includer decides: this same header is refused from attdir/ in the first table. The path
    // tests/kvx/gauges_test.cpp has a folder kvx/ inside it but not at its start, so a module's
    // folder counts only at the top of the tree.
    for (const char* from : {"tools/artwork/kvx_art.cpp", "tests/kvx/gauges_test.cpp", "tests/fixture/fixture.cpp"})
        EXPECT_EQ(boundary::broken_rule(from, Include{Form::quoted, "kvx/kvx_geometry.h", 1}, "kvx/kvx_geometry.h"), "")
            << from;
}

TEST(include_lines, each_form_is_read_with_its_line)
{
    const std::string text =
        "// gauges.h - #include \"not/this.h\" in a comment\n"
        "#include \"host/gauges.h\"\n"
        "  #  include <cmath>\n"
        "#include FT_FREETYPE_H\n"
        "#include<vector>\n"
        "#define X 1\n"
        "#if defined(_WIN32)\n"
        "#include <windows.h> // a platform header\n"
        "#endif\n";
    const std::vector<Include> got = boundary::includes_in(text);
    // clang-format off
    struct Expected {
        Form        form;
        const char* name;
        int         line;
    };
    const Expected expected[] = {
        {Form::quoted, "host/gauges.h", 2},
        {Form::angled, "cmath", 3},
        {Form::macro, "FT_FREETYPE_H", 4},
        {Form::angled, "vector", 5},
        {Form::angled, "windows.h", 8},
    };
    // clang-format on
    ASSERT_EQ(got.size(), std::size(expected));
    // The sizes were asserted equal just before, and a failed ASSERT leaves the test, so
    // expected[i] stays within its array.
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].form, expected[i].form) << i;
        EXPECT_EQ(got[i].name, expected[i].name) << i;
        EXPECT_EQ(got[i].line, expected[i].line) << i;
    }
}

// "navigation.h" from kvx/ is found when quoted, but the same name angled from panelhost/ gives
// nothing, as the includer's folder doesn't count there. "../kvx/navigation.h" must come back
// without its dots, because broken_rule takes paths from the top. A name that climbs out of the
// tree gives an empty result.
TEST(include_lines, quoted_names_are_found_beside_the_file_first_then_from_the_top)
{
    // These rows look at the real source tree, so moving or renaming kvx/navigation.h means
    // changing them.
    const fs::path tree = SOURCE_TREE;
    struct Case {
        const char* from;
        Form        form;
        const char* name;
        const char* file;
    };
    // clang-format off
    const Case cases[] = {
        {"kvx/kvx_gauges.cpp",     Form::quoted, "navigation.h",        "kvx/navigation.h"},
        {"kvx/kvx_gauges.cpp",     Form::quoted, "kvx/navigation.h",    "kvx/navigation.h"},
        {"attdir/attdir_layout.cpp", Form::quoted, "../kvx/navigation.h", "kvx/navigation.h"},
        {"panelhost/render.cpp",   Form::angled, "kvx/navigation.h",    "kvx/navigation.h"},
        {"panelhost/render.cpp",   Form::angled, "navigation.h",        ""},
        {"kvx/navigation.cpp",     Form::angled, "cmath",               ""},
        {"kvx/navigation.cpp",     Form::quoted, "../../outside.h",     ""},
        {"kvx/navigation.cpp",     Form::macro,  "KVX_HEADER",          ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(boundary::tree_file(tree, c.from, Include{c.form, c.name, 1}), c.file) << c.from << " " << c.name;
}

// ---- the tree ------------------------------------------------------------------------------

TEST(module_boundary, every_include_of_the_modules_and_the_panel_host_keeps_the_rules)
{
    const fs::path tree  = SOURCE_TREE;
    // The totals guard against a pass that comes from having read nothing.
    int            files = 0, includes = 0;
    // Only the folders listed here are walked, so a new module's folder must be added to be
    // checked.
    for (const char* top : {"kvx", "attdir", "heli", "panelhost"}) {
        // Counted for each folder, since a single total would hide one empty folder behind the
        // others.
        int files_here = 0;
        // The iterator throws if the folder is missing, which fails the test before the count
        // below is reached.
        for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
            const std::string ext = entry.path().extension().string();
            // Files with other extensions are passed over, so a new kind of source file has to be
            // added to this list.
            if (!entry.is_regular_file() ||
                (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".inc"))
                continue;
            // The rules compare paths written with forward slashes from the top, such as
            // "heli/frame/frame.cpp"; generic_string gives that form on Windows as well.
            const std::string from = entry.path().lexically_relative(tree).generic_string();
            // Binary mode keeps the bytes as stored, so a carriage return at a line's end reaches
            // includes_in.
            std::ifstream     in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const Include& include : boundary::includes_in(text.str())) {
                ++includes;
                const std::string verdict =
                    boundary::broken_rule(from, include, boundary::tree_file(tree, from, include));
                // EXPECT lets the walk go on, so one run reports each broken include. No trace is
                // set here; the verdict's own text has to tell which one it was.
                EXPECT_EQ(verdict, "");
            }
            ++files_here;
        }
        EXPECT_GT(files_here, 0) << "no source under " << (tree / top);
        files += files_here;
    }
    // Read something: each module file includes at least the boundary header.
    EXPECT_GE(includes, files);
}

} // namespace
