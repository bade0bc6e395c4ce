// The panel.cfg editor: each edit written back changes only its own lines,
// spaced as the author spaced them, and the file reads back to the panel the
// edit makes; a file changed on disk is not overwritten, and a write that
// fails leaves no temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "panelhost/panel/panel_editor.h"
#include "tests/support/file_bytes.h"
#include "tests/support/probe_runner.h"

namespace panelhost {
namespace {

namespace fs = std::filesystem;

// A helicopter's folder as an author keeps it on Windows: CR LF, comments of
// both kinds, a Windows-1252 title and comment, keys the host only accepts,
// an unknown key and section, gauges without sizes, an empty width.
const std::string helicopter =
    "// panel of a light helicopter\r\n"                            // 1
    "; made by hand\r\n"                                            // 2
    "[Window Titles]\r\n"                                           // 3
    "Window00=Tableau principal \xE9t\xE9\r\n"                      // 4
    "Window01=Overhead\r\n"                                         // 5
    "\r\n"                                                          // 6
    "[Window00]\r\n"                                                // 7
    "file=panel.bmp    // the background\r\n"                       // 8
    "size_mm=640          ; the height from the bitmap\r\n"         // 9
    "window_size_ratio=1.000\r\n"                                   // 10
    "window_pos=0.0,0.55\r\n"                                       // 11
    "gauge00=KVX!select1, 30, 110    // H\xF6he, default size\r\n"  // 12
    "gauge01=qlm_attdir!attdir, 322, 66, 297\r\n"                   // 13
    "gauge02=QR410_Instruments!Clock, 300, 5, , 40, needle=red\r\n" // 14
    "unknown_key=kept\r\n"                                          // 15
    "\r\n"                                                          // 16
    "[Window01]\r\n"                                                // 17
    "SIZE_MM=300,120\r\n"                                           // 18
    "Gauge00 = QR410_Instruments!Delta NG , 5 , 6 , 100\r\n"        // 19
    "\r\n"                                                          // 20
    "[Vcockpit01]\r\n"                                              // 21
    "pixel_size=512,512\r\n"                                        // 22
    "texture=$VC01\r\n"                                             // 23
    "gauge00=KVX!display1, 0, 0, 256\r\n"                           // 24
    "\r\n"                                                          // 25
    "[Sound]\r\n"                                                   // 26
    "engine=turbine.wav\r\n";                                       // 27

// One written on Linux: LF, no spaces, tabs, a window without gauges, and a
// last line without a line end.
const std::string tabbed =
    "[Window00]\n"                                // 1
    "// gauges without sizes\n"                   // 2
    "file=main.bmp\n"                             // 3
    "gauge00=KVX!select1,10,10\n"                 // 4
    "gauge01=KVX!select2,\t60,\t10\t\t; tabbed\n" // 5
    "gauge02=KVX!display1,110,10\n"               // 6
    "\n"                                          // 7
    "[Window01]\n"                                // 8
    "size_mm=200,100\n"                           // 9
    "; no gauges yet\n"                           // 10
    "[Vcockpit01]\n"                              // 11
    "pixel_size=256,256\n"                        // 12
    "gauge00=KVX!select1, 0, 0, 128";             // 13

// The lines of a text, each with its line end.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t              start = 0;
    while (start < text.size()) {
        const std::size_t lf  = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// A line of the original, by number, replaced, removed, or followed by a new one.
struct Change {
    enum Kind { replace, remove, insert_after } kind;
    int         line;
    std::string text; // with its line end
};

std::vector<std::string> changed(const std::string& original, std::vector<Change> changes)
{
    std::vector<std::string> lines = lines_of(original);
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.line > b.line; });
    for (const Change& c : changes) {
        const auto at = lines.begin() + (c.line - 1);
        if (c.kind == Change::replace) *at = c.text;
        if (c.kind == Change::remove) lines.erase(at);
        if (c.kind == Change::insert_after) lines.insert(at + 1, c.text);
    }
    return lines;
}

// The panel as a reader of it sees it: windows, their keys and gauges.
std::string layout(const PanelConfig& c)
{
    std::ostringstream out;
    for (const PanelWindow& w : c.windows) {
        out << window_section(w) << " \"" << w.title << "\" size_mm " << w.size_mm_width << "," << w.size_mm_height
            << " pixel_size " << w.pixel_width << "," << w.pixel_height << " position " << w.position;
        for (const PanelBitmapFile& f : w.files) out << " file_" << f.resolution << "=" << f.name;
        out << "\n";
        for (const PanelGauge& g : w.gauges) {
            out << "  gauge" << g.number << " " << g.module << "!" << g.gauge << " " << g.x << "," << g.y << " "
                << g.width << "x" << g.height << " [" << g.parameters << "]\n";
        }
    }
    return out.str();
}

PanelConfig parsed(const std::string& text)
{
    PanelConfig c;
    std::string error;
    EXPECT_TRUE(parse_panel(text, "panel.cfg", c, error)) << error;
    return c;
}

std::vector<std::string> folder_names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Edit  = std::function<bool(PanelEditor&, std::string&)>;
using Model = std::function<void(PanelConfig&)>;

struct EditCase {
    const char*         name;
    const std::string&  file;
    Edit                edit;
    std::vector<Change> changes; // the written file is the original with these
    Model               model;   // and reads back as the original panel with this
};

// clang-format off
const EditCase edit_cases[] = {
    {"move a gauge without sizes; the comment keeps its column", helicopter,
     [](PanelEditor& e, std::string& err) { return e.move_gauge(0, 0, -5, 1100, err); },
     {{Change::replace, 12, "gauge00=KVX!select1, -5, 1100   // H\xF6he, default size\r\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[0].x = -5; c.windows[0].gauges[0].y = 1100; }},
    {"a gauge without sizes gets a width when sized", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(0, 0, 120, 0, err); },
     {{Change::replace, 12, "gauge00=KVX!select1, 30, 110, 120 // H\xF6he, default size\r\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[0].width = 120; }},
    {"size fills an empty width and keeps the parameters", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(0, 2, 64, 64, err); },
     {{Change::replace, 14, "gauge02=QR410_Instruments!Clock, 300, 5, 64, 64, needle=red\r\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[2].width = 64; c.windows[0].gauges[2].height = 64; }},
    {"size keeps spaces on both sides of each comma", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(1, 0, 150, 150, err); },
     {{Change::replace, 19, "Gauge00 = QR410_Instruments!Delta NG , 5 , 6 , 150 , 150\r\n"}},
     [](PanelConfig& c) { c.windows[1].gauges[0].width = 150; c.windows[1].gauges[0].height = 150; }},
    {"move keeps spaces on both sides of each comma", helicopter,
     [](PanelEditor& e, std::string& err) { return e.move_gauge(1, 0, 7, 8, err); },
     {{Change::replace, 19, "Gauge00 = QR410_Instruments!Delta NG , 7 , 8 , 100\r\n"}},
     [](PanelConfig& c) { c.windows[1].gauges[0].x = 7; c.windows[1].gauges[0].y = 8; }},
    {"unsizing a spaced gauge leaves no space at the end", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(1, 0, 0, 0, err); },
     {{Change::replace, 19, "Gauge00 = QR410_Instruments!Delta NG , 5 , 6\r\n"}},
     [](PanelConfig& c) { c.windows[1].gauges[0].width = 0; }},
    {"unsizing a gauge leaves its sizes to the header", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(0, 1, 0, 0, err); },
     {{Change::replace, 13, "gauge01=qlm_attdir!attdir, 322, 66\r\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[1].width = 0; }},
    {"a new gauge takes the next number after the last gauge line", helicopter,
     [](PanelEditor& e, std::string& err) { return e.add_gauge(0, "KVX", "select2", 10, 20, 50, 0, err); },
     {{Change::insert_after, 14, "gauge03=KVX!select2, 10, 20, 50\r\n"}},
     [](PanelConfig& c) {
         PanelGauge g; g.number = 3; g.module = "KVX"; g.gauge = "select2"; g.x = 10; g.y = 20; g.width = 50;
         c.windows[0].gauges.push_back(g);
     }},
    {"removing a gauge renumbers the gauges after it", helicopter,
     [](PanelEditor& e, std::string& err) { return e.remove_gauge(0, 0, err); },
     {{Change::remove, 12, ""},
      {Change::replace, 13, "gauge00=qlm_attdir!attdir, 322, 66, 297\r\n"},
      {Change::replace, 14, "gauge01=QR410_Instruments!Clock, 300, 5, , 40, needle=red\r\n"}},
     [](PanelConfig& c) {
         auto& g = c.windows[0].gauges;
         g.erase(g.begin());
         g[0].number = 0; g[1].number = 1;
     }},
    {"a new drawing order renumbers only the gauges that move", helicopter,
     [](PanelEditor& e, std::string& err) { return e.order_gauges(0, {1, 0, 2}, err); },
     {{Change::replace, 12, "gauge01=KVX!select1, 30, 110    // H\xF6he, default size\r\n"},
      {Change::replace, 13, "gauge00=qlm_attdir!attdir, 322, 66, 297\r\n"}},
     [](PanelConfig& c) {
         auto& g = c.windows[0].gauges;
         std::swap(g[0], g[1]);
         g[0].number = 0; g[1].number = 1;
     }},
    {"a window's size_mm changes where it stands", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_window(0, 1024, 768, err); },
     {{Change::replace, 9, "size_mm=1024,768     ; the height from the bitmap\r\n"}},
     [](PanelConfig& c) { c.windows[0].size_mm_width = 1024; c.windows[0].size_mm_height = 768; }},
    {"a window's size_mm keeps the key's spelling", helicopter,
     [](PanelEditor& e, std::string& err) { return e.size_window(1, 320, 0, err); },
     {{Change::replace, 18, "SIZE_MM=320\r\n"}},
     [](PanelConfig& c) { c.windows[1].size_mm_width = 320; c.windows[1].size_mm_height = 0; }},
    {"a new background keeps the comment after one space", helicopter,
     [](PanelEditor& e, std::string& err) { return e.set_background(0, "panel_night.bmp", err); },
     {{Change::replace, 8, "file=panel_night.bmp // the background\r\n"}},
     [](PanelConfig& c) { c.windows[0].files[0].name = "panel_night.bmp"; }},
    {"a key the host only accepts is changed as written", helicopter,
     [](PanelEditor& e, std::string& err) { return e.set_window_key(0, "Window_Pos", "0.0,0.60", err); },
     {{Change::replace, 11, "window_pos=0.0,0.60\r\n"}},
     [](PanelConfig&) {}},
    {"a key not given is added before the window's gauges", helicopter,
     [](PanelEditor& e, std::string& err) { return e.set_window_position(1, 7, err); },
     {{Change::insert_after, 18, "position=7\r\n"}},
     [](PanelConfig& c) { c.windows[1].position = 7; }},
    {"a virtual cockpit's pixel_size", helicopter,
     [](PanelEditor& e, std::string& err) { return e.set_pixel_size(2, 1024, 1024, err); },
     {{Change::replace, 22, "pixel_size=1024,1024\r\n"}},
     [](PanelConfig& c) { c.windows[2].pixel_width = 1024; c.windows[2].pixel_height = 1024; }},
    {"move keeps tabs", tabbed,
     [](PanelEditor& e, std::string& err) { return e.move_gauge(0, 1, 65, 15, err); },
     {{Change::replace, 5, "gauge01=KVX!select2,\t65,\t15\t\t; tabbed\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[1].x = 65; c.windows[0].gauges[1].y = 15; }},
    {"size keeps a line without spaces without them", tabbed,
     [](PanelEditor& e, std::string& err) { return e.size_gauge(0, 0, 40, 40, err); },
     {{Change::replace, 4, "gauge00=KVX!select1,10,10,40,40\n"}},
     [](PanelConfig& c) { c.windows[0].gauges[0].width = 40; c.windows[0].gauges[0].height = 40; }},
    {"a window's first gauge stands after its keys", tabbed,
     [](PanelEditor& e, std::string& err) { return e.add_gauge(1, "KVX", "select1", 5, 5, 0, 0, err); },
     {{Change::insert_after, 9, "gauge00=KVX!select1, 5, 5\n"}},
     [](PanelConfig& c) {
         PanelGauge g; g.module = "KVX"; g.gauge = "select1"; g.x = 5; g.y = 5;
         c.windows[1].gauges.push_back(g);
     }},
    {"a gauge added after the last line, which has no line end", tabbed,
     [](PanelEditor& e, std::string& err) { return e.add_gauge(2, "KVX", "select2", 10, 10, 0, 0, err); },
     {{Change::replace, 13, "gauge00=KVX!select1, 0, 0, 128\n"},
      {Change::insert_after, 13, "gauge01=KVX!select2, 10, 10"}},
     [](PanelConfig& c) {
         PanelGauge g; g.number = 1; g.module = "KVX"; g.gauge = "select2"; g.x = 10; g.y = 10;
         c.windows[2].gauges.push_back(g);
     }},
    {"removing the last line leaves the one before without a line end", tabbed,
     [](PanelEditor& e, std::string& err) { return e.remove_gauge(2, 0, err); },
     {{Change::replace, 12, "pixel_size=256,256"}, {Change::remove, 13, ""}},
     [](PanelConfig& c) { c.windows[2].gauges.clear(); }},
    {"removing a middle gauge", tabbed,
     [](PanelEditor& e, std::string& err) { return e.remove_gauge(0, 1, err); },
     {{Change::remove, 5, ""}, {Change::replace, 6, "gauge01=KVX!display1,110,10\n"}},
     [](PanelConfig& c) {
         auto& g = c.windows[0].gauges;
         g.erase(g.begin() + 1);
         g[1].number = 1;
     }},
    {"the last gauge drawn first", tabbed,
     [](PanelEditor& e, std::string& err) { return e.order_gauges(0, {2, 0, 1}, err); },
     {{Change::replace, 4, "gauge01=KVX!select1,10,10\n"},
      {Change::replace, 5, "gauge02=KVX!select2,\t60,\t10\t\t; tabbed\n"},
      {Change::replace, 6, "gauge00=KVX!display1,110,10\n"}},
     [](PanelConfig& c) {
         auto& g = c.windows[0].gauges;
         std::rotate(g.begin(), g.begin() + 2, g.end());
         for (std::size_t i = 0; i < g.size(); ++i) g[i].number = static_cast<int>(i);
     }},
};
// clang-format on

TEST(panel_editor, an_edit_written_back_changes_only_its_lines_and_reads_back_as_made)
{
    for (const EditCase& c : edit_cases) {
        SCOPED_TRACE(c.name);
        test_support::TempFolder folder("panel_editor");
        const fs::path           cfg = folder.write("panel.cfg", c.file);
        PanelEditor              editor;
        std::string              error;
        ASSERT_TRUE(editor.load(cfg, error)) << error;
        ASSERT_TRUE(c.edit(editor, error)) << error;
        ASSERT_EQ(editor.save(error), SaveOutcome::saved) << error;

        const std::string written = file_bytes(cfg);
        EXPECT_EQ(lines_of(written), changed(c.file, c.changes));
        PanelConfig expected = parsed(c.file);
        c.model(expected);
        EXPECT_EQ(layout(parsed(written)), layout(expected));
        EXPECT_EQ(layout(editor.panel()), layout(expected));
        EXPECT_EQ(folder_names(folder.path()), std::vector<std::string>{"panel.cfg"});
    }
}

TEST(panel_editor, a_byte_order_mark_stays_before_the_first_line)
{
    const std::string text = "\xEF\xBB\xBF[Window00]\r\nsize_mm=100,100\r\ngauge00=KVX!select1, 1, 2\r\n";
    PanelEditor       editor;
    std::string       error;
    ASSERT_TRUE(editor.read(text, "panel.cfg", error)) << error;
    ASSERT_TRUE(editor.move_gauge(0, 0, 3, 4, error)) << error;
    EXPECT_EQ(editor.text(), "\xEF\xBB\xBF[Window00]\r\nsize_mm=100,100\r\ngauge00=KVX!select1, 3, 4\r\n");
}

TEST(panel_editor, an_edit_refused_leaves_the_text_as_it_was)
{
    const std::string gap = "[Window00]\nsize_mm=100,100\ngauge00=KVX!select1, 0, 0\ngauge02=KVX!select2, 9, 9\n";
    struct Refusal {
        const char*        name;
        const std::string& file;
        Edit               edit;
    };
    // clang-format off
    const Refusal refusals[] = {
        {"a gauge after a gap would show too", gap,
         [](PanelEditor& e, std::string& err) { return e.add_gauge(0, "KVX", "select3", 0, 0, 0, 0, err); }},
        {"no such window", helicopter,
         [](PanelEditor& e, std::string& err) { return e.move_gauge(3, 0, 0, 0, err); }},
        {"no such gauge", helicopter,
         [](PanelEditor& e, std::string& err) { return e.remove_gauge(1, 1, err); }},
        {"x beyond the largest side", helicopter,
         [](PanelEditor& e, std::string& err) { return e.move_gauge(0, 0, max_panel_side + 1, 0, err); }},
        {"a height without a width", helicopter,
         [](PanelEditor& e, std::string& err) { return e.size_gauge(0, 0, 0, 40, err); }},
        {"a comment in a gauge name", helicopter,
         [](PanelEditor& e, std::string& err) { return e.add_gauge(0, "KVX", "sel;ect", 0, 0, 0, 0, err); }},
        {"a comma in a gauge name", helicopter,
         [](PanelEditor& e, std::string& err) { return e.add_gauge(0, "KVX", "a,b", 0, 0, 0, 0, err); }},
        {"a '!' in a module name", helicopter,
         [](PanelEditor& e, std::string& err) { return e.add_gauge(0, "K!VX", "select1", 0, 0, 0, 0, err); }},
        {"an order that names a gauge twice", helicopter,
         [](PanelEditor& e, std::string& err) { return e.order_gauges(0, {0, 0, 1}, err); }},
        {"an order of too few gauges", helicopter,
         [](PanelEditor& e, std::string& err) { return e.order_gauges(0, {1, 0}, err); }},
        {"a position beyond 8", helicopter,
         [](PanelEditor& e, std::string& err) { return e.set_window_position(0, 9, err); }},
        {"a key the host draws by, through the accepted keys' door", helicopter,
         [](PanelEditor& e, std::string& err) { return e.set_window_key(0, "size_mm", "10", err); }},
        {"a line break in a value", helicopter,
         [](PanelEditor& e, std::string& err) { return e.set_window_key(0, "zorder", "1\n[Window05]", err); }},
    };
    // clang-format on
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        PanelEditor editor;
        std::string error;
        ASSERT_TRUE(editor.read(r.file, "panel.cfg", error)) << error;
        EXPECT_FALSE(r.edit(editor, error));
        EXPECT_NE(error.find("panel.cfg"), std::string::npos) << error;
        EXPECT_EQ(editor.text(), r.file);
        EXPECT_FALSE(editor.edited());
    }
}

TEST(panel_editor, a_file_changed_on_disk_is_not_overwritten)
{
    test_support::TempFolder folder("panel_editor");
    const fs::path           cfg = folder.write("panel.cfg", helicopter);
    PanelEditor              editor;
    std::string              error;
    ASSERT_TRUE(editor.load(cfg, error)) << error;
    ASSERT_TRUE(editor.move_gauge(0, 0, 1, 2, error)) << error;

    // Another editor changes a number, keeping the file's size.
    std::string theirs = helicopter;
    theirs.replace(theirs.find("322"), 3, "323");
    folder.write("panel.cfg", theirs);
    EXPECT_EQ(editor.save(error), SaveOutcome::changed_on_disk);
    EXPECT_NE(error.find("changed on disk"), std::string::npos) << error;
    EXPECT_EQ(file_bytes(cfg), theirs);
    EXPECT_EQ(folder_names(folder.path()), std::vector<std::string>{"panel.cfg"});

    // Reloaded, the edit is made on their text.
    ASSERT_TRUE(editor.load(cfg, error)) << error;
    ASSERT_TRUE(editor.move_gauge(0, 0, 1, 2, error)) << error;
    ASSERT_EQ(editor.save(error), SaveOutcome::saved) << error;
    EXPECT_EQ(parsed(file_bytes(cfg)).windows[0].gauges[1].x, 323);
}

TEST(panel_editor, saves_one_after_another_are_each_written)
{
    test_support::TempFolder folder("panel_editor");
    const fs::path           cfg = folder.write("panel.cfg", tabbed);
    PanelEditor              editor;
    std::string              error;
    ASSERT_TRUE(editor.load(cfg, error)) << error;
    ASSERT_TRUE(editor.move_gauge(0, 0, 11, 12, error)) << error;
    ASSERT_EQ(editor.save(error), SaveOutcome::saved) << error;
    EXPECT_FALSE(editor.edited());
    ASSERT_TRUE(editor.move_gauge(0, 0, 13, 14, error)) << error;
    ASSERT_EQ(editor.save(error), SaveOutcome::saved) << error;
    const PanelGauge g = parsed(file_bytes(cfg)).windows[0].gauges[0];
    EXPECT_EQ(g.x, 13);
    EXPECT_EQ(g.y, 14);
}

TEST(panel_editor, a_text_not_read_from_a_file_is_not_saved)
{
    PanelEditor editor;
    std::string error;
    ASSERT_TRUE(editor.read(tabbed, "panel.cfg", error)) << error;
    EXPECT_EQ(editor.save(error), SaveOutcome::failed);
    EXPECT_NE(error.find("not read from a file"), std::string::npos) << error;
}

TEST(panel_editor, a_failed_write_leaves_no_temporary_file)
{
    // A folder that is not empty stands where the file would go: the rename fails.
    test_support::TempFolder folder("panel_editor");
    folder.write("panel.cfg/kept.txt", "kept");
    std::string error;
    EXPECT_FALSE(replace_file(folder.path() / "panel.cfg", tabbed, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(folder_names(folder.path()), std::vector<std::string>{"panel.cfg"});
    EXPECT_EQ(file_bytes(folder.path() / "panel.cfg" / "kept.txt"), "kept");
}

TEST(panel_editor, a_written_file_replaces_the_old_one_whole)
{
    test_support::TempFolder folder("panel_editor");
    const fs::path           cfg = folder.write("panel.cfg", helicopter);
    std::string              error;
    ASSERT_TRUE(replace_file(cfg, tabbed, error)) << error;
    EXPECT_EQ(file_bytes(cfg), tabbed);
    EXPECT_EQ(folder_names(folder.path()), std::vector<std::string>{"panel.cfg"});
}

} // namespace
} // namespace panelhost
