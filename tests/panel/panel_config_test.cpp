// Panel configurations: what a good file gives, and the exact message for
// each bad line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/commands/panel.h"

namespace panelhost {
namespace {

// Value-returning functions cannot use ASSERT_*, so a refused text only records a failure here and
// the caller carries on with whatever the parser left in config. Callers therefore check the
// window count with ASSERT before they index.
PanelConfig parse_ok(const std::string& text) {
    PanelConfig config;
    std::string error;
    EXPECT_TRUE(parse_panel(text, "p.cfg", config, error)) << error;
    return config;
}

// Returns the message for a text that must be refused. If the text is accepted, the failure prints
// it in full, and the caller's comparison of the message then normally fails too.
std::string parse_error(const std::string& text) {
    PanelConfig config;
    std::string error;
    EXPECT_FALSE(parse_panel(text, "p.cfg", config, error)) << "accepted:\n" << text;
    return error;
}

TEST(panel_config, full_file_gives_windows_and_placements) {
    // The text mixes what the reader must tolerate: CRLF endings, keys in either case, spaces
    // around '=', ',' and '!', comments after ';' or "//", and sections that are not windows.
    // Window 01 stands before 00, and gauge 02 before 00 and 01, so the order checked below can
    // only come from sorting by number.
    const PanelConfig c = parse_ok(
        "// demo panel\r\n"
        "[Window Titles]\r\n"
        "Window00=Main Panel\r\n"
        "Window01=Radio Stack\r\n"
        "\r\n"
        "[Window01]\r\n"
        "SIZE_MM=300,120\r\n"
        "gauge00=QR410_Instruments!Delta NG, 5, 6, 100 ; trailing comment\r\n"
        "\r\n"
        "[Window00]\r\n"
        "file=panel_background.bmp\r\n"
        "size_mm = 560 , 340\r\n"
        "position=7\r\n"
        "visible=0\r\n"
        "ident=MAIN_PANEL\r\n"
        "window_size_ratio=1.000\r\n"
        "background_color=16,32,48\r\n"
        "gauge02=KVX!display1, 10, 90, 500, 80   // stretched\r\n"
        "gauge00=KVX!select1, 10, 10\r\n"
        "gauge01= qlm_attdir ! attdir , -20 , +30 , 150\r\n"
        "\r\n"
        "[VIEWS]\r\n"
        "VIEW_FORWARD_WINDOWS=MAIN_PANEL\r\n"
        "[Default View]\r\n"
        "X=0\r\n");
    // Must be ASSERT: the references to windows[0] and windows[1] below would reach past the end
    // of a shorter vector.
    ASSERT_EQ(c.windows.size(), 2u);

    const PanelWindow& w0 = c.windows[0];
    EXPECT_EQ(w0.index, 0);
    // A window's line is that of its header, counted from 1 with blank and comment lines included;
    // [Window00] is the tenth line of the text.
    EXPECT_EQ(w0.line, 10);
    EXPECT_EQ(w0.width, 560);
    EXPECT_EQ(w0.height, 340);
    EXPECT_EQ(w0.position, 7);
    EXPECT_FALSE(w0.visible);
    EXPECT_EQ(w0.ident, "MAIN_PANEL");
    EXPECT_EQ(w0.background[0], 16);
    EXPECT_EQ(w0.background[1], 32);
    EXPECT_EQ(w0.background[2], 48);

    struct Expected {
        int number;
        const char* module;
        const char* gauge;
        int x, y, w, h, line;
    };
    // Rows follow the gauge numbers, while the last column keeps the source lines: 19, 20, 18. A
    // size left out is 0: gauge01 gives only a width, so it has 150 and 0, and gauge00 has 0 and
    // 0. The sign in "+30" is accepted and gives 30.
    const Expected placed[] = {
        {0, "KVX",        "select1",  10,  10,   0,  0, 19},
        {1, "qlm_attdir", "attdir",  -20,  30, 150,  0, 20},
        {2, "KVX",        "display1", 10,  90, 500, 80, 18},
    };
    // Stops before the loop, which runs over the expected rows and would index past the end if
    // gauges were missing.
    ASSERT_EQ(w0.gauges.size(), std::size(placed));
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
    }

    const PanelWindow& w1 = c.windows[1];
    EXPECT_EQ(w1.index, 1);
    EXPECT_EQ(w1.width, 300);
    EXPECT_EQ(w1.height, 120);
    // Window 01 sets only its size, so these are the defaults. The -1 lies outside the accepted 0
    // to 8 and so can't be confused with a position from the file.
    EXPECT_EQ(w1.position, -1);
    EXPECT_TRUE(w1.visible);
    EXPECT_EQ(w1.background[0], 0);
    ASSERT_EQ(w1.gauges.size(), 1u);
    EXPECT_EQ(w1.gauges[0].module, "QR410_Instruments");
    // Spaces inside a gauge name survive, while those around each field are trimmed.
    EXPECT_EQ(w1.gauges[0].gauge, "Delta NG");
    EXPECT_EQ(w1.gauges[0].width, 100);
    EXPECT_EQ(w1.gauges[0].height, 0);
}

TEST(panel_config, window_without_gauges_and_single_digit_number) {
    // The header is matched in lower case and with one digit. Both ends of the size range, 8192
    // and 1, are allowed, and a window needs no gauges.
    const PanelConfig c = parse_ok("[window3]\nsize_mm=8192,1\n");
    ASSERT_EQ(c.windows.size(), 1u);
    EXPECT_EQ(c.windows[0].index, 3);
    EXPECT_EQ(c.windows[0].width, 8192);
    EXPECT_EQ(c.windows[0].height, 1);
    EXPECT_TRUE(c.windows[0].gauges.empty());
}

TEST(panel_config, bad_lines_give_file_line_and_reason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string head = "[Window00]\nsize_mm=100,100\n"; // the bad line is line 3
    const Case cases[] = {
        {"gauge00=KVX!select1, 10",              "p.cfg:3: gauge line needs module!gauge, x, y[, w[, h]], got \"KVX!select1, 10\""},
        {"gauge00=KVX!select1, 1, 2, 3, 4, 5",   "p.cfg:3: gauge line needs module!gauge, x, y[, w[, h]], got \"KVX!select1, 1, 2, 3, 4, 5\""},
        {"gauge00=",                             "p.cfg:3: gauge line needs module!gauge, x, y[, w[, h]], got \"\""},
        {"gauge00=KVX select1, 1, 2",            "p.cfg:3: expected module!gauge, got \"KVX select1\""},
        {"gauge00=KVX!, 1, 2",                   "p.cfg:3: gauge name after '!' is empty"},
        {"gauge00=KVX!select1, ten, 2",          "p.cfg:3: x is not a whole number: \"ten\""},
        {"gauge00=KVX!select1, 1, 2.5",          "p.cfg:3: y is not a whole number: \"2.5\""},
        {"gauge00=KVX!select1, 1, ",             "p.cfg:3: y is not a whole number: \"\""},
        {"gauge00=KVX!select1, 1, 2, -5",        "p.cfg:3: width must be positive, got -5"},
        {"gauge00=KVX!select1, 1, 2, 50, 0",     "p.cfg:3: height must be positive, got 0"},
        {"gauge00=KVX!select1, 1, 2, 9000",      "p.cfg:3: width must be 1 to 8192, got 9000"},
        {"gauge00=KVX!select1, 99999, 2",        "p.cfg:3: x must be -8192 to 8192, got 99999"},
        {"gauge00=KVX!select1, 1, 99999999999999999999", "p.cfg:3: y is not a whole number: \"99999999999999999999\""},
        {"gauge00=KVX!select1, 1, 2\ngauge00=KVX!display1, 1, 50", "p.cfg:4: gauge00 is given twice (also on line 3)"},
        {"size_mm=100",                          "p.cfg:3: size_mm needs W,H as whole numbers, got \"100\""},
        {"size_mm=0,5",                          "p.cfg:3: size_mm must be 1 to 8192 on each side, got \"0,5\""},
        {"size_mm=100,9000",                     "p.cfg:3: size_mm must be 1 to 8192 on each side, got \"100,9000\""},
        {"background_color=256,0,0",             "p.cfg:3: background_color needs R,G,B, each 0 to 255, got \"256,0,0\""},
        {"background_color=1,2",                 "p.cfg:3: background_color needs R,G,B, each 0 to 255, got \"1,2\""},
        {"visible=yes",                          "p.cfg:3: visible must be 0 or 1, got \"yes\""},
        {"position=9",                           "p.cfg:3: position must be 0 to 8, got \"9\""},
        {"just words",                           "p.cfg:3: expected KEY=VALUE, got \"just words\""},
        {"[Window01",                            "p.cfg:3: section header without closing ']'"},
        {"[Window100]",                          "p.cfg:3: window number of [Window100] must be 00 to 99"},
        {"[WINDOW00]\nsize_mm=5,5",              "p.cfg:3: [WINDOW00] is given twice (also on line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The whole message is compared, so any change of wording in the parser needs the same
        // change in the table.
        EXPECT_EQ(parse_error(head + c.text + "\n"), c.error);
    }
}

TEST(panel_config, whole_file_errors) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"",                                         "p.cfg: no [WindowNN] section"},
        {"[VIEWS]\nVIEW_FORWARD_WINDOWS=MAIN\n",     "p.cfg: no [WindowNN] section"},
        {"size_mm=10,10\n[Window00]\n",              "p.cfg:1: line outside a section: \"size_mm=10,10\""},
        {"\n[Window00]\ngauge00=KVX!select1, 0, 0\n[Window01]\nsize_mm=5,5\n", "p.cfg:2: [Window00] has no size_mm"},
        {"[Window00]\nsize_mm=5,5\n[Window01]\n",    "p.cfg:3: [Window01] has no size_mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_error(c.text), c.error);
    }
}

TEST(panel_config, module_name_cannot_leave_the_gauges_folder) {
    // Both kinds of slash are refused whatever the platform, and so is ".." even inside a name, as
    // in "a..b". A control character such as a tab is refused too.
    const char* refused[] = {
        "../KVX", "..", ".", "sub/KVX", "/usr/lib/KVX", "sub\\KVX", "..\\..\\KVX", "KVX/..", "a..b", "tab\tname",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_plain_module_name(name));
        // The same name goes through the parser as well, which shows that parse_panel applies the
        // rule and not just the helper.
        EXPECT_EQ(parse_error(std::string("[Window00]\nsize_mm=100,100\ngauge00=") + name + "!select1, 1, 2\n"),
                  std::string("p.cfg:3: module name \"") + name + "\" is not a plain file name in the gauges folder");
    }
    // The space before '!' is trimmed away, leaving an empty module name, which is refused with
    // the same message.
    EXPECT_EQ(parse_error("[Window00]\nsize_mm=100,100\ngauge00= !select1, 1, 2\n"),
              "p.cfg:3: module name \"\" is not a plain file name in the gauges folder");

    // Inner spaces, underscores and a single dot are fine: "v1.2" passes where "a..b" does not.
    const char* accepted[] = {"KVX", "QR410_Instruments", "qlm_attdir", "my gauges", "v1.2"};
    for (const char* name : accepted) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_plain_module_name(name));
    }
}

TEST(panel_config, missing_file_is_named) {
    PanelConfig config;
    std::string error;
    // A file that can't be opened is refused with its path as given and no line number.
    EXPECT_FALSE(load_panel("/nonexistent/panel.cfg", config, error));
    EXPECT_EQ(error, "/nonexistent/panel.cfg: cannot open the panel configuration");
}

} // namespace
} // namespace panelhost
