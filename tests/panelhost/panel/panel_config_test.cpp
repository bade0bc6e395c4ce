// Panel configurations as panel folders hold them: what a real file gives,
// which windows and gauges the numbering makes, and the exact warning for
// each line that the reader does not take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/panel/panel.h"
#include "tests/panelhost/panel/text_reader.h"

namespace panelhost {
namespace {

// Feeds panel configuration text to parse_panel and compares the windows, gauges and warnings it
// yields, or its refusal, with exact expected values. Each test writes its input as a string,
// hands it to panel_from when the text should be accepted or to panel_refusal when it should not,
// and checks the returned value. Both helpers parse under the name p.cfg, which is why the
// expected messages start with it. made reduces a configuration to its section names, so one
// comparison covers kind, number and order. The last two tests call is_plain_module_name and
// load_panel directly.
PanelConfig panel_from(const std::string& text) { return panel_test::taken<PanelConfig, parse_panel>(text, "p.cfg"); }
std::string panel_refusal(const std::string& text)
{
    // The same reader under the same file name, but here the result is the error text, so a test
    // can compare the whole message.
    return panel_test::refused<PanelConfig, parse_panel>(text, "p.cfg");
}

// "Window00", "Vcockpit01", ... of the windows made, in order.
std::vector<std::string> made(const PanelConfig& c)
{
    // Names are rebuilt from each window rather than copied from the input, so [window00] in the
    // text is expected as "Window00" here.
    std::vector<std::string> names;
    for (const PanelWindow& w : c.windows) names.push_back(window_section(w));
    return names;
}

using Lines = std::vector<std::string>;

// One text holds many spellings at once: a byte order mark, CRLF line ends, both comment styles,
// mixed case in keys, and gauges out of order. Keys with no field checked below, such as zorder or
// nomenu, still matter, because an unknown key would add a warning.
TEST(panel_config, every_key_of_a_real_folder_is_taken_without_a_warning)
{
    const PanelConfig c = panel_from(
        "\xEF\xBB\xBF// panel of a light helicopter\r\n"
        "[Window Titles]\r\n"
        "Window00=Main Panel\r\n"
        "WINDOW01=Overhead\r\n"
        "\r\n"
        "[Window00]\r\n"
        "file=panel_background.bmp\r\n"
        "file_1024=panel_background_1024.bmp\r\n"
        "size_mm=640                ; the height comes from the bitmap\r\n"
        "position=7\r\n"
        "visible=1\r\n"
        "ident=MAIN_PANEL\r\n"
        "window_size_ratio=1.000\r\n"
        "window_pos=0.0,0.55\r\n"
        "window_size=1.0,0.45\r\n"
        "zorder=2\r\n"
        "nomenu=0\r\n"
        "render_3d_window=0\r\n"
        "child_3d=1\r\n"
        "background_color=16,32,48\r\n"
        "gauge02=KVX!display1, 10, 90, 500, 80   // stretched\r\n"
        "gauge00=KVX!select1, 10, 10\r\n"
        "gauge01= qlm_attdir ! attdir , -20 , +30 , 150\r\n"
        "gauge03=QR410_Instruments!Clock, 300, 5, , 40, needle=red\r\n"
        "\r\n"
        "[Window01]\r\n"
        "SIZE_MM=300,120\r\n"
        "type=special\r\n"
        "pixel_size=300,120\r\n"
        "Gauge00=QR410_Instruments!Delta NG, 5, 6, 100\r\n"
        "\r\n"
        "[Vcockpit01]\r\n"
        "Background_color=0,0,0\r\n"
        "size_mm=512,512\r\n"
        "visible=0\r\n"
        "pixel_size=512,512\r\n"
        "texture=$VC01\r\n"
        "gauge00=QR410_Instruments!Attitude, 0, 0, 256\r\n"
        "\r\n"
        "[Views]\r\n"
        "VIEW_FORWARD_WINDOWS=MAIN_PANEL\r\n"
        "VIEW_FORWARD_DIR=10.000, 0.000, 0.000\r\n"
        "VIEW_LEFT_WINDOWS=OVERHEAD\r\n"
        "[Color]\r\n"
        "Day=255,255,255\r\n"
        "Night=223,170,115\r\n"
        "Luminous=209,96,96\r\n"
        "[Default View]\r\n"
        "X=0\r\n"
        "Y=0\r\n"
        "SIZE_X=8192\r\n"
        "SIZE_Y=2400\r\n");
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // unexpected warnings themselves.
    EXPECT_EQ(c.warnings, Lines{});
    // Has to stop the test on a mismatch, since the code below indexes windows 0 to 2 directly.
    ASSERT_EQ(made(c), (Lines{"Window00", "Window01", "Vcockpit01"}));

    const PanelWindow& w0 = c.windows[0];
    // The title comes from [Window Titles], not from the window's own section, so this checks that
    // the two are joined by number.
    EXPECT_EQ(w0.title, "Main Panel");
    EXPECT_EQ(w0.line, 6);
    EXPECT_EQ(w0.size_mm_width, 640);
    // size_mm=640 gives a width only, and 0 marks the height as not given.
    EXPECT_EQ(w0.size_mm_height, 0);
    EXPECT_EQ(w0.size_line, 9);
    EXPECT_EQ(w0.position, 7);
    EXPECT_TRUE(w0.visible);
    EXPECT_EQ(w0.ident, "MAIN_PANEL");
    EXPECT_EQ(w0.background[0], 16);
    EXPECT_EQ(w0.background[1], 32);
    EXPECT_EQ(w0.background[2], 48);
    ASSERT_EQ(w0.files.size(), 2u);
    // A plain file= key gets resolution 0, while file_1024= takes its number from the key's
    // suffix. The entries are expected in file order.
    EXPECT_EQ(w0.files[0].resolution, 0);
    EXPECT_EQ(w0.files[0].name, "panel_background.bmp");
    EXPECT_EQ(w0.files[0].line, 7);
    EXPECT_EQ(w0.files[1].resolution, 1024);
    EXPECT_EQ(w0.files[1].name, "panel_background_1024.bmp");

    struct Expected {
        int         number;
        const char* module;
        const char* gauge;
        int         x, y, w, h, line;
        const char* parameters;
    };
    // clang-format off
    const Expected placed[] = {
        // n  module               gauge       x    y    w    h   line parameters
        {0, "KVX",               "select1",   10,  10,   0,   0, 22, ""},
        {1, "qlm_attdir",        "attdir",   -20,  30, 150,   0, 23, ""},
        {2, "KVX",               "display1",  10,  90, 500,  80, 21, ""},
        {3, "QR410_Instruments", "Clock",    300,   5,   0,  40, 24, "needle=red"},
    };
    // clang-format on
    ASSERT_EQ(w0.gauges.size(), std::size(placed));
    // The size check above must come first: with fewer gauges than rows this loop would read past
    // the end of the vector.
    for (std::size_t i = 0; i < std::size(placed); ++i) {
        const PanelGauge& g = w0.gauges[i];
        SCOPED_TRACE(placed[i].gauge);
        EXPECT_EQ(g.number, placed[i].number);
        EXPECT_EQ(g.module, placed[i].module);
        EXPECT_EQ(g.gauge, placed[i].gauge);
        EXPECT_EQ(g.x, placed[i].x);
        EXPECT_EQ(g.y, placed[i].y);
        EXPECT_EQ(g.width, placed[i].w);
        EXPECT_EQ(g.height, placed[i].h);
        EXPECT_EQ(g.line, placed[i].line);
        EXPECT_EQ(g.parameters, placed[i].parameters);
    }

    const PanelWindow& w1 = c.windows[1];
    // The title key is written WINDOW01 and the size key SIZE_MM, so these values arrive only if
    // keys are matched without regard to case.
    EXPECT_EQ(w1.title, "Overhead");
    EXPECT_EQ(w1.size_mm_width, 300);
    EXPECT_EQ(w1.size_mm_height, 120);
    // No position line in this section, so the field keeps -1, which lies outside the accepted 0
    // to 8.
    EXPECT_EQ(w1.position, -1);
    EXPECT_EQ(w1.background[0], 0);
    EXPECT_TRUE(w1.files.empty());
    ASSERT_EQ(w1.gauges.size(), 1u);
    // A space inside a gauge name is kept; only those around the name are dropped.
    EXPECT_EQ(w1.gauges[0].gauge, "Delta NG");
    EXPECT_EQ(w1.gauges[0].width, 100);

    const PanelWindow& vc = c.windows[2];
    EXPECT_EQ(vc.kind, PanelWindowKind::vcockpit);
    EXPECT_EQ(vc.index, 1);
    // visible=0 only clears the flag. The cockpit is still made and its gauges are still read.
    EXPECT_FALSE(vc.visible);
    EXPECT_EQ(vc.pixel_width, 512);
    EXPECT_EQ(vc.pixel_height, 512);
    ASSERT_EQ(vc.gauges.size(), 1u);
    EXPECT_EQ(vc.gauges[0].gauge, "Attitude");
}

// Without [Window Titles], windows count up from 00 for as long as sections exist. With it, the
// titles set where counting stops, and a title lacking its section is skipped with a warning:
// titles 00, 01 and 02 with sections 00 and 02 make two windows. Virtual cockpits count from 01 on
// their own.
TEST(panel_config, windows_are_made_up_to_the_first_gap)
{
    struct Case {
        const char* what;
        std::string text;
        Lines       windows;
        Lines       warnings;
    };
    const Case cases[] = {
        {"sections without titles stop at the first missing number",
         "[Window00]\nsize_mm=9,9\n[Window01]\nsize_mm=9,9\n[Window03]\nsize_mm=9,9\n",
         {"Window00", "Window01"},
         {"p.cfg:5: [Window03] is not made: the windows stop at [Window02], which is missing"}},
        {"titles stop at the first missing title",
         "[Window Titles]\nWindow00=Main\nWindow01=Radio\nWindow03=GPS\n"
         "[Window00]\nsize_mm=9,9\n[Window01]\nsize_mm=9,9\n[Window02]\nsize_mm=9,9\n[Window03]\nsize_mm=9,9\n",
         {"Window00", "Window01"},
         {"p.cfg:9: [Window02] is not made: [Window Titles] stops before Window02",
          "p.cfg:11: [Window03] is not made: [Window Titles] stops before Window02"}},
        {"a title without its section makes nothing, the next title still counts",
         "[Window Titles]\nWindow00=Main\nWindow01=Radio\nWindow02=GPS\n"
         "[Window00]\nsize_mm=9,9\n[Window02]\nsize_mm=9,9\n",
         {"Window00", "Window02"},
         {"p.cfg:3: [Window Titles] names Window01, but there is no [Window01]"}},
        {"virtual cockpits from 01 up to the first gap",
         "[Vcockpit02]\nsize_mm=9,9\n[Vcockpit01]\nsize_mm=9,9\n[VCockpit04]\nsize_mm=9,9\n",
         {"Vcockpit01", "Vcockpit02"},
         {"p.cfg:5: [VCockpit04] is not made: the virtual cockpits stop at [Vcockpit03], which is missing"}},
        {"windows by number, then virtual cockpits, in any file order",
         "[Vcockpit01]\nsize_mm=9,9\n[Window01]\nsize_mm=9,9\n[window00]\nsize_mm=9,9\n",
         {"Window00", "Window01", "Vcockpit01"},
         {}},
        {"numbers written otherwise are not windows",
         "[Window00]\nsize_mm=9,9\n[Window 01]\n[Window0A]\n[Window1]\n[Window001]\n[Window100]\n[Vcockpit00]\n"
         "[Vcockpit1]\n",
         {"Window00"},
         {"p.cfg:3: [Window 01] is not a window: windows are [Window00] to [Window99]; not read",
          "p.cfg:4: [Window0A] is not a window: windows are [Window00] to [Window99]; not read",
          "p.cfg:5: [Window1] is not a window: windows are [Window00] to [Window99]; not read",
          "p.cfg:6: [Window001] is not a window: windows are [Window00] to [Window99]; not read",
          "p.cfg:7: [Window100] is not a window: windows are [Window00] to [Window99]; not read",
          "p.cfg:8: [Vcockpit00] is not a virtual cockpit: they are [Vcockpit01] to [Vcockpit99]; not read",
          "p.cfg:9: [Vcockpit1] is not a virtual cockpit: they are [Vcockpit01] to [Vcockpit99]; not read"}},
    };
    // The cases share these checks, so the trace is what tells a reader which one failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelConfig config = panel_from(c.text);
        EXPECT_EQ(made(config), c.windows);
        EXPECT_EQ(config.warnings, c.warnings);
    }
}

// gauge00 and gauge01 are taken although written in reverse order, and the missing gauge02 cuts
// off gauge03. The other three keys break the numbering form: one digit is too short, 002 has a
// needless leading zero, and 10000 is past the top.
TEST(panel_config, gauges_are_read_up_to_the_first_gap_in_their_numbers)
{
    const PanelConfig c = panel_from(
        "[Window00]\n"
        "size_mm=100,100\n"
        "gauge01=KVX!display1, 0, 50\n"
        "gauge00=KVX!select1, 0, 0\n"
        "gauge03=KVX!display2, 0, 100\n"
        "gauge4=KVX!display2, 0, 150\n"
        "gauge002=KVX!display2, 0, 150\n"
        "gauge10000=KVX!display2, 0, 150\n");
    ASSERT_EQ(c.windows.size(), 1u);
    ASSERT_EQ(c.windows[0].gauges.size(), 2u);
    EXPECT_EQ(c.windows[0].gauges[0].gauge, "select1");
    EXPECT_EQ(c.windows[0].gauges[1].gauge, "display1");
    // The whole list is compared, so an extra warning or a different order fails as well. The
    // expected order follows the lines of the text.
    EXPECT_EQ(c.warnings,
              (Lines{
                  "p.cfg:5: gauge03 is not shown: the gauges of [Window00] stop at gauge02, which is missing",
                  "p.cfg:6: gauge4 is not read: gauges are numbered gauge00, gauge01, ... up to gauge9999",
                  "p.cfg:7: gauge002 is not read: gauges are numbered gauge00, gauge01, ... up to gauge9999",
                  "p.cfg:8: gauge10000 is not read: gauges are numbered gauge00, gauge01, ... up to gauge9999",
              }));
}

// A bad line costs only itself: each case appends it to a valid window, expects one exact message,
// and checks that the window survives unchanged.
TEST(panel_config, each_line_it_does_not_take_is_one_warning_and_the_window_stays)
{
    struct Case {
        const char* text;
        const char* warning;
    };
    const std::string head = "[Window00]\nsize_mm=100,100\n"; // the line looked at is line 3
    // clang-format off
    const Case cases[] = {
        {"gauge00=KVX!select1, 10",            "p.cfg:3: gauge00: a gauge line needs module!gauge, x, y[, w[, h]], got \"KVX!select1, 10\"; the gauge is not shown"},
        {"gauge00=",                           "p.cfg:3: gauge00: a gauge line needs module!gauge, x, y[, w[, h]], got \"\"; the gauge is not shown"},
        {"gauge00=KVX select1, 1, 2",          "p.cfg:3: gauge00: expected module!gauge, got \"KVX select1\"; the gauge is not shown"},
        {"gauge00=KVX!select1, ten, 2",        "p.cfg:3: gauge00: x is not a whole number: \"ten\"; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, 2.5",        "p.cfg:3: gauge00: y is not a whole number: \"2.5\"; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, ",           "p.cfg:3: gauge00: y is not a whole number: \"\"; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, 2, -5",      "p.cfg:3: gauge00: width must be positive, got -5; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, 2, 50, 0",   "p.cfg:3: gauge00: height must be positive, got 0; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, 2, 9000",    "p.cfg:3: gauge00: width must be 1 to 8192, got 9000; the gauge is not shown"},
        {"gauge00=KVX!select1, 99999, 2",      "p.cfg:3: gauge00: x must be -8192 to 8192, got 99999; the gauge is not shown"},
        {"gauge00=KVX!select1, 1, 99999999999999999999", "p.cfg:3: gauge00: y is not a whole number: \"99999999999999999999\"; the gauge is not shown"},
        {"size_mm=100,100,100",                "p.cfg:3: size_mm is given again in [Window00] (first on line 2); this one is not read"},
        {"SIZE_MM=1,2",                        "p.cfg:3: SIZE_MM is given again in [Window00] (first on line 2); this one is not read"},
        {"pixel_size=512",                     "p.cfg:3: pixel_size needs W,H, whole numbers 1 to 8192, got \"512\"; not used"},
        {"background_color=256,0,0",           "p.cfg:3: background_color needs R,G,B, each 0 to 255, got \"256,0,0\"; not used"},
        {"background_color=1,2",               "p.cfg:3: background_color needs R,G,B, each 0 to 255, got \"1,2\"; not used"},
        {"visible=yes",                        "p.cfg:3: visible must be 0 or 1, got \"yes\"; not used"},
        {"position=9",                         "p.cfg:3: position must be 0 to 8, got \"9\"; not used"},
        {"file=",                              "p.cfg:3: file names no file; not used"},
        {"file_huge=a.bmp",                    "p.cfg:3: unknown key \"file_huge\" in [Window00]; not read"},
        {"hud_color=0,255,0",                  "p.cfg:3: unknown key \"hud_color\" in [Window00]; not read"},
        {"just words",                         "p.cfg:3: expected KEY=VALUE, got \"just words\"; not read"},
        {"[Window01",                          "p.cfg:3: section header without closing ']'; the lines up to the next section are not read"},
        {"[WINDOW00]\nsize_mm=5,5",            "p.cfg:3: [WINDOW00] is given again (first on line 1); this one is not read"},
        {"[Fancy Gauges]\nshow=1",             "p.cfg:3: unknown section [Fancy Gauges]; not read"},
        {"[Views]\nVIEW_SIDEWAYS_WINDOWS=MAIN", "p.cfg:4: unknown key \"VIEW_SIDEWAYS_WINDOWS\" in [Views]; not read"},
        {"[Color]\nTwilight=1,2,3",            "p.cfg:4: unknown key \"Twilight\" in [Color]; not read"},
        {"[Default View]\nZOOM=2",             "p.cfg:4: unknown key \"ZOOM\" in [Default View]; not read"},
        {"[Window Titles]\nWindow00=Main\nTitle=x", "p.cfg:5: unknown key \"Title\" in [Window Titles]; not read"},
        {"[fltsim]\nalias=Other Aircraft\\panel", "p.cfg:4: alias=Other Aircraft\\panel makes this panel another folder's; it is not followed"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PanelConfig config = panel_from(head + c.text + "\n");
        // A list of exactly one entry also shows that a refused line sets off no further message,
        // for instance that a rejected gauge00 is not reported again as a gap.
        EXPECT_EQ(config.warnings, Lines{c.warning});
        // A failure here leaves the whole test, so later cases do not run; without it the next
        // lines could index an empty list.
        ASSERT_EQ(made(config), Lines{"Window00"});
        EXPECT_EQ(config.windows[0].size_mm_width, 100); // the first size_mm counts
        // clang-format off
        EXPECT_EQ(config.windows[0].background[0], 0);    // a malformed colour is not half taken
        // clang-format on
    }
}

// The early size_mm=10,10 belongs to no section, so it gets a warning and does not count as the
// first size of [Window00].
TEST(panel_config, comments_of_both_kinds_and_lines_outside_sections)
{
    const PanelConfig c = panel_from(
        "; written by hand\n"
        "size_mm=10,10\n"
        "[Window00] // the only window\n"
        "size_mm=120,80 ; units\n"
        "// gauge01=KVX!display1, 0, 50\n"
        "gauge00=KVX!select1, 1, 2 // KVX\n");
    EXPECT_EQ(c.warnings, Lines{"p.cfg:2: line outside a section: \"size_mm=10,10\"; not read"});
    ASSERT_EQ(c.windows.size(), 1u);
    EXPECT_EQ(c.windows[0].size_mm_width, 120);
    EXPECT_EQ(c.windows[0].size_mm_height, 80);
    // Only one gauge is expected because the gauge01 line is commented out. Had it been read,
    // there would be two.
    ASSERT_EQ(c.windows[0].gauges.size(), 1u);
    EXPECT_EQ(c.windows[0].gauges[0].y, 2);
}

// An empty text, a text with only view settings, and windows that start at 01 all leave nothing to
// draw. In the last case [Window00] does exist, but the titles begin at Window01, so counting
// stops before the first window.
TEST(panel_config, a_file_that_makes_no_window_is_an_error)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"",                                     "p.cfg: no window to draw (windows start at [Window00], virtual cockpits at [Vcockpit01])"},
        {"[VIEWS]\nVIEW_FORWARD_WINDOWS=MAIN\n", "p.cfg: no window to draw (windows start at [Window00], virtual cockpits at [Vcockpit01])"},
        {"[Window01]\nsize_mm=9,9\n",            "p.cfg: no window to draw (windows start at [Window00], virtual cockpits at [Vcockpit01])"},
        {"[Window Titles]\nWindow01=Radio\n[Window00]\nsize_mm=9,9\n",
                                                 "p.cfg: no window to draw (windows start at [Window00], virtual cockpits at [Vcockpit01])"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(panel_refusal(c.text), c.error);
    }
}

// Names with a slash or backslash, two dots in a row, a lone dot, a control character or no
// characters are refused. A single dot inside a name is fine, so v1.2 passes while a..b does not.
TEST(panel_config, module_name_cannot_leave_the_gauges_folder)
{
    const char* refused[] = {
        "../KVX", "..", ".", "sub/KVX", "/usr/lib/KVX", "sub\\KVX", "..\\..\\KVX", "KVX/..", "a..b", "tab\tname", "",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_plain_module_name(name));
    }
    const char* accepted[] = {"KVX", "QR410_Instruments", "qlm_attdir", "my gauges", "v1.2"};
    for (const char* name : accepted) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_plain_module_name(name));
    }
}

// Uses load_panel because the parsing helpers never open a file. The end of the message is the
// system's own text for a missing file, so the comparison depends on the platform's wording.
TEST(panel_config, missing_file_is_named)
{
    PanelConfig config;
    std::string error;
    EXPECT_FALSE(load_panel("/nonexistent/panel.cfg", config, error));
    EXPECT_EQ(error, "/nonexistent/panel.cfg: cannot open the panel configuration: No such file or directory");
}

} // namespace
} // namespace panelhost
