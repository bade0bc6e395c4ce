// The layout calls of `panelhost serve --edit`, through HTTP on a small panel
// folder of two windows: each edit changes the layout and, once saved, only
// its own lines of panel.cfg; undo and redo; what is refused (without
// --edit, from another origin, without JSON, a bitmap by a path, a name
// Windows-1252 cannot hold, a save over a file changed on disk); the frames
// after an edit against a render of the saved file; the catalogue of the
// gauges folder, thumbnails and bitmaps.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "panelhost/commands/serve_options.h"
#include "panelhost/core/json.h"
#include "panelhost/serve/live_panel.h"
#include "panelhost/serve/panel_server.h"
#include "tests/panelhost/serve/http_client.h"
#include "tests/support/file_bytes.h"
#include "tests/support/probe_runner.h"

// Named, not anonymous: the unity build puts the serve tests into one file.
namespace edit_calls {

namespace fs = std::filesystem;

using panelhost::Json;

// Written with CR LF ends, as a panel folder from Windows has them.
// clang-format off
const std::vector<std::string> panel_lines = {
    "// a panel laid out in the browser",      //  1
    "[Window00]",                              //  2
    "size_mm=400,300",                         //  3
    "background_color=10,10,10",               //  4
    "gauge00=KVX!select1, 10, 10, 250, 40   ; the selector", //  5
    "gauge01=KVX!display1, 10, 60, 250, 40",   //  6
    "gauge02=qlm_attdir!attdir, 270, 100, 120", //  7
    "",                                        //  8
    "[Window01]",                              //  9
    "size_mm=200,100",                         // 10
    "gauge00=KVX!display2, 0, 0, 200, 40",     // 11
};
// clang-format on

std::string crlf_text(const std::vector<std::string>& lines)
{
    // Every line gets its ending, the last one too, and an empty entry becomes a bare CR LF.
    // Expected files are built in the same way, so they compare byte for byte.
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

void write_file(const fs::path& path, const std::string& bytes)
{
    // Binary mode keeps the line ends as given. An existing file is replaced, and the stream
    // closes on return, so the bytes are there for the next reader.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A panel folder: panel.cfg, KVX's data file, and two bitmaps.
struct PanelFolder {
    test_support::TempFolder folder{"serve_edit"};
    // Filled in by the constructor. Tests hand it to `Served` and read the same path back after a
    // save.
    fs::path                 cfg;

    explicit PanelFolder(const std::string& text)
    {
        cfg                 = folder.path() / "panel.cfg";
        const fs::path demo = fs::path(test_support::source_dir()) / "panels/demo";
        write_file(cfg, text);
        fs::copy_file(demo / "kvx.dat", folder.path() / "kvx.dat");
        // Both bitmaps hold the same picture under two names, which is enough for the tests that
        // look at the name an edit writes.
        fs::copy_file(demo / "demo_panel.bmp", folder.path() / "day.bmp");
        fs::copy_file(demo / "demo_panel.bmp", folder.path() / "night.bmp");
    }
};

// The panel served in this process on a free loopback port.
class Served {
public:
    // `edit` is what separates a server that takes layout calls from one that refuses them. A
    // constructor cannot use the ASSERT macros, which return, so failures are recorded with
    // EXPECT.
    Served(const fs::path& cfg, bool edit, const fs::path& flight = {})
    {
        panelhost::LivePanelSettings o;
        o.panel  = cfg.string();
        o.flight = flight.string();
        o.gauges = test_support::gauges_dir();
        o.fps    = panelhost::default_serve_fps;
        o.edit   = edit;
        panel_   = std::make_unique<panelhost::LivePanel>(o);
        std::string error;
        EXPECT_TRUE(panel_->open(error)) << error;
        server_ = std::make_unique<panelhost::PanelServer>(*panel_, o.fps);
        EXPECT_TRUE(server_->start(panelhost::loopback_address, 0, error)) << error;
        // The system chose the port, so the client can be made only after the server has started.
        client_ = std::make_unique<test_http::Client>(panelhost::loopback_address, server_->port());
        client_->set_read_timeout(10, 0);
    }
    // The client goes first and the server is stopped before the members are destroyed.
    // Destruction then runs in the reverse of their declaration, so the server goes before the
    // panel it was built on.
    ~Served()
    {
        client_.reset();
        server_->stop();
    }

    // When there is no answer, the failure is recorded and a default Answer returned, so callers
    // can look at the result without testing for its presence.
    test_http::Answer get(const std::string& path)
    {
        auto a = client_->Get(path);
        EXPECT_TRUE(a.has_value()) << path;
        return a.value_or(test_http::Answer{});
    }
    // `headers` and `type` are open to the caller because the refusal tests need a foreign Origin
    // or a body that is not declared as JSON. The defaults make an ordinary action.
    test_http::Answer post(const std::string& path, const std::string& body, const test_http::Headers& headers = {},
                           const std::string& type = "application/json")
    {
        auto a = client_->Post(path, headers, body, type);
        EXPECT_TRUE(a.has_value()) << path;
        return a.value_or(test_http::Answer{});
    }

    // The answer's JSON, after checking its status.
    static Json json(const test_http::Answer& a, int status)
    {
        // The body is parsed whatever the status is, since refusals answer in JSON as well.
        EXPECT_EQ(a.status, status) << a.body;
        Json        j;
        std::string error;
        EXPECT_TRUE(panelhost::parse_json(a.body, j, error)) << error << " in " << a.body;
        return j;
    }
    // A successful edit answers with the whole new layout, so the result can go straight to
    // `gauge_of`. For a refusal the caller passes the expected status and gets the error object.
    Json edit(const std::string& body, int status = 200) { return json(post("/api/edit", body), status); }
    Json layout() { return json(get("/api/layout"), 200); }

private:
    // The order matters: the server is built on the panel and has to be destroyed before it.
    std::unique_ptr<panelhost::LivePanel>   panel_;
    std::unique_ptr<panelhost::PanelServer> server_;
    std::unique_ptr<test_http::Client>      client_;
};

// `window` and `gauge` are positions in the answer's lists, not the numbers used in calls: in a
// panel with two windows and [Vcockpit01], the cockpit is at position 2 but is called by the
// number 101.
const Json& gauge_of(const Json& layout, std::size_t window, std::size_t gauge)
{
    return layout["windows"][window]["gauges"][gauge];
}

// The file's lines with line N (1-based) replaced, or taken out where the
// text is empty; and lines put in after line N.
struct LineChange {
    // Counts from 1, in the lines before the change. In the list of insertions it is the line
    // after which the text goes.
    int                        line = 0;
    std::optional<std::string> text; // none: the line goes
};
// The line numbers refer to the file before the edit, so the work goes from what shifts nothing to
// what does: replacements first, then insertions and removals from the back. Both lists must be in
// ascending order for that, and the cases here do not mix insertions with removals.
std::vector<std::string> changed_lines(std::vector<std::string> lines, const std::vector<LineChange>& replaced,
                                       const std::vector<LineChange>& inserted)
{
    for (const LineChange& c : replaced)
        if (c.text) lines[std::size_t(c.line - 1)] = *c.text;
    for (auto c = inserted.rbegin(); c != inserted.rend(); ++c) lines.insert(lines.begin() + c->line, *c->text);
    for (auto c = replaced.rbegin(); c != replaced.rend(); ++c)
        if (!c->text) lines.erase(lines.begin() + (c->line - 1));
    return lines;
}

// One edit with its effect given twice: as changes to the file's lines, and as a check on the
// layout answer.
struct EditCase {
    const char*                      name;
    const char*                      body;
    std::vector<LineChange>          replaced;
    std::vector<LineChange>          inserted;
    // Run on the edit's own answer and again on a fresh layout call, so it must look at nothing
    // that differs between the two.
    std::function<void(const Json&)> shows; // what the layout answer shows of the edit
};

// Each case follows one path: edit, check the answer, check that the file is untouched, save, and
// compare the whole file. Comparing all bytes is what proves that the other lines, the trailing
// comment and the line ends were kept.
TEST(serve_edit, each_edit_changes_the_layout_and_on_save_only_its_lines)
{
    const std::vector<EditCase> cases = {
        {"move",
         R"({"op": "move", "window": 0, "gauge": 1, "x": 20, "y": 70})",
         {{6, "gauge01=KVX!display1, 20, 70, 250, 40"}},
         {},
         [](const Json& l) {
             // `x` is the number written in the gauge's line. `box` holds left, top, width and
             // height as laid out, so index 1 is the top edge.
             EXPECT_EQ(gauge_of(l, 0, 1)["x"].number, 20);
             EXPECT_EQ(gauge_of(l, 0, 1)["box"][1].number, 70);
         }},
        {"size",
         R"({"op": "size", "window": 0, "gauge": 0, "w": 200, "h": 32})",
         {{5, "gauge00=KVX!select1, 10, 10, 200, 32   ; the selector"}},
         {},
         [](const Json& l) {
             EXPECT_EQ(gauge_of(l, 0, 0)["box"][2].number, 200);
             EXPECT_EQ(gauge_of(l, 0, 0)["box"][3].number, 32);
         }},
        {"add",
         R"({"op": "add", "window": 1, "module": "KVX", "name": "select1", "x": 0, "y": 50})",
         {},
         {{11, "gauge01=KVX!select1, 0, 50"}},
         [](const Json& l) {
             // An ASSERT, because the lines below index the second gauge. In a lambda it leaves
             // just the lambda, and the case goes on.
             ASSERT_EQ(l["windows"][1]["gauges"].size(), 2u);
             EXPECT_EQ(gauge_of(l, 1, 1)["name"].string, "select1");
             // The added line gives no size, which the layout reports as 0. The box then takes its
             // width from the gauge's default size.
             EXPECT_EQ(gauge_of(l, 1, 1)["w"].number, 0);
             EXPECT_EQ(gauge_of(l, 1, 1)["box"][2].number, gauge_of(l, 1, 1)["default_size"][0].number);
         }},
        {"remove",
         R"({"op": "remove", "window": 0, "gauge": 0})",
         {{5, std::nullopt},
          {6, "gauge00=KVX!display1, 10, 60, 250, 40"},
          {7, "gauge01=qlm_attdir!attdir, 270, 100, 120"}},
         {},
         [](const Json& l) {
             // Gauge numbers stay without gaps: with gauge00 gone, gauge01 becomes gauge00 and
             // gauge02 becomes gauge01, which is why two further lines change in the file.
             ASSERT_EQ(l["windows"][0]["gauges"].size(), 2u);
             EXPECT_EQ(gauge_of(l, 0, 0)["name"].string, "display1");
         }},
        {"order",
         R"({"op": "order", "window": 0, "order": [1, 0, 2]})",
         {{5, "gauge01=KVX!select1, 10, 10, 250, 40   ; the selector"}, {6, "gauge00=KVX!display1, 10, 60, 250, 40"}},
         {},
         [](const Json& l) {
             // `order` lists the old numbers in their new sequence, so [1, 0, 2] makes display1
             // the first. In the file the lines stay in their places and just their gauge numbers
             // are exchanged.
             EXPECT_EQ(gauge_of(l, 0, 0)["name"].string, "display1");
             EXPECT_EQ(gauge_of(l, 0, 1)["name"].string, "select1");
         }},
        {"window size",
         R"({"op": "window_size", "window": 1, "w": 300, "h": 120})",
         {{10, "size_mm=300,120"}},
         {},
         [](const Json& l) {
             EXPECT_EQ(l["windows"][1]["width"].number, 300);
             EXPECT_EQ(l["windows"][1]["height"].number, 120);
         }},
        {"window position",
         R"({"op": "window_position", "window": 1, "position": 3})",
         {},
         {{10, "position=3"}},
         [](const Json& l) { EXPECT_EQ(l["windows"][1]["position"].number, 3); }},
        {"background",
         R"({"op": "background", "window": 0, "file": "night.bmp"})",
         {},
         {{4, "file=night.bmp"}},
         [](const Json& l) { EXPECT_EQ(l["windows"][0]["background"].string, "night.bmp"); }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and server for each case, so that every edit starts from the same file and
        // is the first revision.
        PanelFolder folder(crlf_text(panel_lines));
        Served      served(folder.cfg, true);
        const Json  answer = served.edit(c.body);
        EXPECT_EQ(answer["revision"].number, 1);
        EXPECT_TRUE(answer["edited"].boolean);
        EXPECT_TRUE(answer["can_undo"].boolean);
        EXPECT_GE(answer["frame"].number, 0);
        // The second check, on a separate call, shows that the edit was kept by the server and not
        // merely described in its answer.
        c.shows(answer);
        c.shows(served.layout());
        EXPECT_EQ(file_bytes(folder.cfg), crlf_text(panel_lines)) << "an edit writes nothing before it is saved";
        const Json saved = Served::json(served.post("/api/save", "{}"), 200);
        EXPECT_TRUE(saved["saved"].boolean);
        // Saving brings the file level with the layout, so nothing counts as edited afterwards.
        EXPECT_FALSE(saved["edited"].boolean);
        EXPECT_EQ(file_bytes(folder.cfg), crlf_text(changed_lines(panel_lines, c.replaced, c.inserted)));
    }
}

TEST(serve_edit, the_layout_answer_gives_units_lines_and_warnings)
{
    // The third gauge overlaps the second and reaches outside the window.
    PanelFolder folder(
        "[Window00]\nsize_mm=400,300\n"
        "gauge00=KVX!select1, 10, 10, 250, 40\n"
        "gauge01=KVX!display1, 10, 60, 250, 40\n"
        "gauge02=KVX!display2, 200, 70, 250, 40\n");
    Served     served(folder.cfg, true);
    const Json l = served.layout();
    ASSERT_EQ(l["windows"].size(), 1u);
    const Json& w = l["windows"][0];
    EXPECT_EQ(w["section"].string, "Window00");
    // Worked out from two other members of the answer: the window's width in the file's units
    // divided by its width in pixels. The cast keeps the division from dropping a fraction.
    EXPECT_EQ(w["units_per_pixel"][0].number, double(w["size_mm"][0].number) / w["width"].number);
    // The line is given as it stands in the file, so the page can show what a save would hold.
    EXPECT_EQ(gauge_of(l, 0, 2)["line"].string, "gauge02=KVX!display2, 200, 70, 250, 40");
    // display1 covers x 10 to 260 and y 60 to 100, and display2 covers x 200 to 450 and y 70 to
    // 110. They share x 200 to 260, and 450 is past the window's 400. Moved to (10, 200), display2
    // ends at 260 and 240, clear of both.
    ASSERT_EQ(l["warnings"].size(), 2u) << served.get("/api/layout").body;
    EXPECT_EQ(l["warnings"][0]["text"].string, "display1 and display2 overlap");
    // Gauges are named by their numbers in the window, so the page can find the two boxes that a
    // warning is about.
    EXPECT_EQ(l["warnings"][0]["gauges"][0].number, 1);
    EXPECT_EQ(l["warnings"][0]["gauges"][1].number, 2);
    EXPECT_EQ(l["warnings"][1]["text"].string, "display2 reaches outside the window");
    // Moved apart and inside, the warnings go.
    EXPECT_EQ(served.edit(R"({"op": "move", "window": 0, "gauge": 2, "x": 10, "y": 200})")["warnings"].size(), 0u);
}

TEST(serve_edit, undo_and_redo_walk_the_changes_and_a_new_edit_drops_the_redo)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    // An empty history is a conflict with the present state, hence 409, and the call leaves the
    // revision alone, as the count further down shows.
    EXPECT_EQ(Served::json(served.post("/api/undo", "{}"), 409)["error"].string, "nothing to undo");
    served.edit(R"({"op": "move", "window": 0, "gauge": 0, "x": 1, "y": 2})");
    served.edit(R"({"op": "move", "window": 0, "gauge": 0, "x": 3, "y": 4})");
    // Undo answers with the layout it went back to, so x is that of the first move.
    Json l = Served::json(served.post("/api/undo", "{}"), 200);
    EXPECT_EQ(gauge_of(l, 0, 0)["x"].number, 1);
    EXPECT_TRUE(l["can_redo"].boolean);
    l = Served::json(served.post("/api/redo", "{}"), 200);
    EXPECT_EQ(gauge_of(l, 0, 0)["x"].number, 3);
    EXPECT_FALSE(l["can_redo"].boolean);
    // The redo has been used up, so a second one finds nothing.
    EXPECT_EQ(Served::json(served.post("/api/redo", "{}"), 409)["error"].string, "nothing to redo");
    // Puts one change back on the redo side, so that the next edit has something to drop.
    served.post("/api/undo", "{}");
    l = served.edit(R"({"op": "remove", "window": 1, "gauge": 0})");
    EXPECT_FALSE(l["can_redo"].boolean);
    // Undo and redo raise the revision like edits do, so a viewer that compares revisions notices
    // them. The two refused calls did not count.
    EXPECT_EQ(l["revision"].number, 6); // two edits, undo, redo, undo, this edit
    // After the new edit the history holds the first move and the removal, so two undos reach the
    // file's own text.
    Served::json(served.post("/api/undo", "{}"), 200);
    l = Served::json(served.post("/api/undo", "{}"), 200);
    EXPECT_FALSE(l["can_undo"].boolean);
    EXPECT_FALSE(l["edited"].boolean) << "every change undone: the text is the file's";
    // The removal was undone as well, and the gauge is back in the second window.
    EXPECT_EQ(gauge_of(l, 1, 0)["name"].string, "display2");
}

// The edit is undone by its opposite rather than by undo, so the history is not what brings the
// text back: the two edits themselves must leave no trace in it.
TEST(serve_edit, add_then_remove_leaves_the_file_as_it_was)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    Json l = served.edit(R"({"op": "add", "window": 0, "module": "qlm_attdir", "name": "attdir", "x": 5, "y": 5,
                              "w": 60})");
    ASSERT_EQ(l["windows"][0]["gauges"].size(), 4u);
    // The window had gauges 0 to 2, so the added one is number 3. Removing the last gauge means
    // that no other line has to be renumbered.
    l = served.edit(R"({"op": "remove", "window": 0, "gauge": 3})");
    // "edited" follows the text and not the number of changes made: two edits that cancel out
    // leave nothing to save.
    EXPECT_FALSE(l["edited"].boolean);
    // A save with nothing changed is still answered with 200, and the comparison below shows the
    // same bytes.
    Served::json(served.post("/api/save", "{}"), 200);
    EXPECT_EQ(file_bytes(folder.cfg), crlf_text(panel_lines));
}

TEST(serve_edit, without_edit_every_layout_call_is_refused_and_the_panel_says_so)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, false);
    // The page learns from this member whether to offer its layout tools. The call itself works
    // without --edit.
    EXPECT_FALSE(Served::json(served.get("/api/panel"), 200)["editable"].boolean);
    struct Call {
        const char* method;
        const char* path;
        const char* body;
    };
    const Call calls[] = {
        {"GET", "/api/layout", ""},
        {"POST", "/api/edit", R"({"op": "move", "window": 0, "gauge": 0, "x": 1, "y": 2})"},
        {"POST", "/api/undo", "{}"},
        {"POST", "/api/redo", "{}"},
        {"POST", "/api/save", "{}"},
        {"POST", "/api/reload", "{}"},
        {"GET", "/api/catalogue", ""},
        {"GET", "/api/thumbnail?module=KVX&name=select1", ""},
        {"GET", "/api/bitmaps", ""},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.path);
        // The POSTs carry a JSON content type and no Origin, so the 403 cannot come from the other
        // checks on actions.
        const test_http::Answer a = std::string(c.method) == "GET" ? served.get(c.path) : served.post(c.path, c.body);
        // Another origin is refused with 403 as well. Looking for the text makes sure that this is
        // the refusal for the missing option.
        EXPECT_NE(Served::json(a, 403)["error"].string.find("without --edit"), std::string::npos);
    }
    EXPECT_EQ(file_bytes(folder.cfg), crlf_text(panel_lines));
}

TEST(serve_edit, an_edit_from_another_origin_or_without_json_is_refused)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    // A valid edit, so a refusal can come just from how it is sent.
    const char  move[] = R"({"op": "move", "window": 0, "gauge": 0, "x": 1, "y": 2})";
    const Json  origin = Served::json(served.post("/api/edit", move, {{"Origin", "http://elsewhere.example"}}), 403);
    EXPECT_NE(origin["error"].string.find("another origin"), std::string::npos);
    // No Origin this time, so the 415 belongs to the content type alone.
    Served::json(served.post("/api/edit", move, {}, "text/plain"), 415);
    Served::json(served.post("/api/save", "{}", {{"Origin", "http://elsewhere.example"}}), 403);
    // Neither the edits nor the save did anything: the layout is at its first revision and the
    // file holds its first bytes.
    EXPECT_EQ(served.layout()["revision"].number, 0);
    EXPECT_EQ(file_bytes(folder.cfg), crlf_text(panel_lines));
}

// The statuses fall into three groups: 400 for a body that is malformed or names a bitmap by more
// than a plain name, 404 for a window, gauge or bitmap that is not there, and 422 for a
// well-formed edit whose values cannot stand.
TEST(serve_edit, malformed_and_impossible_edits_are_refused_and_change_nothing)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    struct Refused {
        const char* body;
        int         status;
    };
    // Window 0 has gauges 0 to 2, so gauge 3 is the first one missing, and the order [0, 0, 1]
    // repeats 0 and leaves out 2. kvx.dat does lie in the folder, but is not found as a bitmap.
    const Refused cases[] = {
        {R"({"op": "fly", "window": 0})", 400},
        {R"({"op": "move", "window": 0, "gauge": 0, "x": 1})", 400},
        {R"({"op": "move", "window": 0, "gauge": 0, "x": 1, "y": 2, "w": 3})", 400},
        {R"({"op": "move", "window": 7, "gauge": 0, "x": 1, "y": 2})", 404},
        {R"({"op": "move", "window": 0, "gauge": 3, "x": 1, "y": 2})", 404},
        {R"({"op": "add", "window": 0, "module": "KVX", "name": "select9", "x": 1, "y": 2})", 404},
        {R"({"op": "add", "window": 0, "module": "nowhere", "name": "select1", "x": 1, "y": 2})", 404},
        // A name that Windows-1252 has no byte for cannot go into panel.cfg.
        {R"({"op": "add", "window": 0, "module": "KVX", "name": "select\u4e00", "x": 1, "y": 2})", 422},
        {R"({"op": "order", "window": 0, "order": [0, 0, 1]})", 422},
        {R"({"op": "size", "window": 0, "gauge": 0, "w": 9000, "h": 0})", 422},
        {R"({"op": "window_position", "window": 0, "position": 9})", 422},
        // Bitmaps by their plain names only.
        {R"({"op": "background", "window": 0, "file": "../panel.cfg"})", 400},
        {R"({"op": "background", "window": 0, "file": "sub/day.bmp"})", 400},
        {R"({"op": "background", "window": 0, "file": "sub\\day.bmp"})", 400},
        {R"({"op": "background", "window": 0, "file": ".."})", 400},
        {R"({"op": "background", "window": 0, "file": "kvx.dat"})", 404},
        {R"({"op": "background", "window": 0, "file": "missing.bmp"})", 404},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.body);
        // The exact wording is left open here; what counts is the status and that some reason is
        // given.
        EXPECT_FALSE(served.edit(c.body, c.status)["error"].string.empty());
    }
    // One look after the whole table is enough, since a single accepted edit would have raised the
    // revision.
    const Json l = served.layout();
    EXPECT_EQ(l["revision"].number, 0);
    EXPECT_FALSE(l["edited"].boolean);
}

TEST(serve_edit, a_save_over_a_file_changed_on_disk_is_refused_and_writes_nothing)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    served.edit(R"({"op": "move", "window": 0, "gauge": 0, "x": 1, "y": 2})");
    // Adds a comment line after the panel's own text, so the gauges are unchanged and the
    // difference lies just in the file's bytes.
    const std::string theirs = crlf_text(panel_lines) + "// changed in another editor\r\n";
    write_file(folder.cfg, theirs);
    const Json refused = Served::json(served.post("/api/save", "{}"), 409);
    // A member of its own lets the page tell this conflict from other refusals without reading the
    // message.
    EXPECT_TRUE(refused["changed_on_disk"].boolean);
    EXPECT_NE(refused["error"].string.find("changed on disk"), std::string::npos);
    EXPECT_EQ(file_bytes(folder.cfg), theirs);
    // Reloading takes their text and drops the edit and its history.
    const Json reloaded = Served::json(served.post("/api/reload", "{}"), 200);
    // Their text still has the selector at x 10, so a value of 10 shows that the edit to x 1 is
    // gone from the layout.
    EXPECT_EQ(gauge_of(reloaded, 0, 0)["x"].number, 10);
    EXPECT_FALSE(reloaded["can_undo"].boolean);
    EXPECT_FALSE(reloaded["edited"].boolean);
}

// What the gauges print of themselves, without the frame and time it was
// asked at, and without the elements' source values: KVX's strings pass a
// value that its callbacks change on their own as the clock runs, so two
// prints a second apart differ there whatever the edits kept.
std::string gauges_printed(Served& served)
{
    const std::string body    = served.get("/api/gauges").body;
    // Where "gauges" is missing, find gives npos, the largest value. Taking the smaller of that
    // and the body's size makes substr return an empty string instead of throwing.
    const std::string printed = body.substr(std::min(body.size(), body.find("\"gauges\"")));
    // The pattern runs from `"values": [` to the first closing bracket, so `"values": [1, 2]`
    // becomes `"values": []` while the elements' other members stay to be compared.
    return std::regex_replace(printed, std::regex(R"("values": \[[^\]]*\])"), "\"values\": []");
}

// The texts that KVX's selector shows: the point selected.
std::string selector_texts(Served& served)
{
    const Json  printed = Served::json(served.get("/api/gauges"), 200);
    // Each text is followed by a bar, the empty ones too, so the same words spread differently
    // over the elements give different strings.
    std::string texts;
    for (const Json& g : printed["gauges"].array)
        if (g["gauge"].string == "select1")
            for (const Json& e : g["elements"].array) texts += e["text"].string + "|";
    return texts;
}

// Brings the selector into a state that a freshly installed gauge would not have, then checks
// after each edit that the state is still there.
TEST(serve_edit, gauges_keep_their_state_through_edits_that_keep_them)
{
    PanelFolder       folder(crlf_text(panel_lines));
    Served            served(folder.cfg, true);
    const std::string first = selector_texts(served);
    // KVX's selector at (10, 10), 250 x 40 units of one pixel: its next point.
    ASSERT_EQ(served.post("/api/click", R"({"window": 0, "x": 243, "y": 24})").status, 200);
    // Read after the click has been answered, so the texts are those of the newly selected point.
    const std::string next = selector_texts(served);
    // If the click had changed nothing, the comparisons below would hold for a freshly installed
    // gauge as well and prove nothing.
    ASSERT_NE(next, first);
    const std::string selected = gauges_printed(served);
    const char*       edits[]  = {
               R"({"op": "move", "window": 0, "gauge": 0, "x": 20, "y": 20})",
               R"({"op": "size", "window": 0, "gauge": 0, "w": 200, "h": 0})",
               R"({"op": "order", "window": 0, "order": [2, 1, 0]})",
               R"({"op": "window_size", "window": 0, "w": 500, "h": 300})",
               R"({"op": "background", "window": 0, "file": "day.bmp"})",
    };
    // The edits build on each other. After the order [2, 1, 0], the selector is gauge 2 of its
    // window and attdir gauge 0, and the later steps rely on that.
    for (const char* e : edits) {
        SCOPED_TRACE(e);
        served.edit(e);
        // Compared with the print from before the first edit, not from the previous one. The
        // change of order must not show either, so the print does not follow the drawing order.
        EXPECT_EQ(gauges_printed(served), selected);
    }
    // An added gauge is installed beside them, and goes again with its removal.
    served.edit(R"({"op": "add", "window": 1, "module": "qlm_attdir", "name": "attdir", "x": 0, "y": 0, "w": 40})");
    EXPECT_NE(gauges_printed(served).find("attdir"), std::string::npos);
    // Takes the added gauge out again. Window 1 had one gauge, so the added one was number 1.
    served.edit(R"({"op": "remove", "window": 1, "gauge": 1})");
    served.edit(R"({"op": "remove", "window": 0, "gauge": 0})"); // attdir, drawn first since the order
    EXPECT_EQ(gauges_printed(served).find("attdir"), std::string::npos);
    // Undoes the removal of window 0's attdir, which was the last edit.
    Served::json(served.post("/api/undo", "{}"), 200);
    EXPECT_NE(gauges_printed(served).find("attdir"), std::string::npos);
    EXPECT_EQ(selector_texts(served), next) << "the selector as it was";
}

// Removing the gauge would leave the flight with a click that has no target, so the edit is
// refused, while a move of the same gauge goes through.
TEST(serve_edit, a_gauge_that_the_flight_clicks_cannot_be_removed)
{
    PanelFolder    folder(crlf_text(panel_lines));
    const fs::path flight =
        folder.folder.write("flight.txt", "at 0\n  set pitch 0\nat 1\n  click KVX!select1 243 24\n");
    Served     served(folder.cfg, true, flight);
    // 422, as the request is well formed and names a gauge that exists; it is the loaded flight
    // that stands in the way.
    const Json refused = served.edit(R"({"op": "remove", "window": 0, "gauge": 0})", 422);
    EXPECT_NE(refused["error"].string.find("the flight clicks it"), std::string::npos) << refused["error"].string;
    const Json l = served.layout();
    EXPECT_EQ(l["revision"].number, 0);
    EXPECT_EQ(gauge_of(l, 0, 0)["name"].string, "select1");
    // Moved, it stays the flight's.
    EXPECT_EQ(served.edit(R"({"op": "move", "window": 0, "gauge": 0, "x": 12, "y": 12})")["revision"].number, 1);
}

// Calls the check directly on a panel made up in memory, so the sizes need no gauges, no files and
// no frames of that size.
TEST(serve_edit, windows_beyond_what_serving_holds_are_refused)
{
    // The sum of the areas decides, not the number of windows: 8192 with two of 4096 makes 67 + 2
    // x 17 = 101 million pixels and fits, while 8192 with 8000 makes 131 million and does not.
    const struct {
        std::vector<int> sides; // each window square, its side in frame pixels
        bool             fits;
    } cases[] = {
        {{640}, true},         {{8192}, true},
        {{8192, 8192}, false}, // 2 x 67 million pixels at 16 bytes each
        {{8192, 8000}, false}, {{8192, 4096, 4096}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sides.size());
        panelhost::PanelConfig panel;
        for (const int side : c.sides) {
            panelhost::PanelWindow w;
            // Just the frame's width and height are set; the other members keep their defaults.
            w.frame_width = w.frame_height = side;
            panel.windows.push_back(w);
        }
        std::string error;
        EXPECT_EQ(panelhost::fits_in_memory(panel, "panel.cfg", error), c.fits) << error;
        // Checks the message both ways: it must name the limit on a refusal and must not where the
        // panel fits.
        EXPECT_EQ(error.find("the limit is 2048 MB") != std::string::npos, !c.fits) << error;
    }
}

// ---- frames --------------------------------------------------------------------------

// The pixels of a PNG file as 0xRRGGBB; empty where it does not read.
std::vector<uint32_t> png_pixels(const fs::path& file, int& width, int& height)
{
    std::vector<uint32_t> out;
    // cairo does not return null here: a file that cannot be read gives a surface in an error
    // state. So the status is what has to be checked, and the surface is destroyed in either case.
    cairo_surface_t*      s = cairo_image_surface_create_from_png(file.string().c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // cairo asks for a flush before a surface's memory is read directly.
        cairo_surface_flush(s);
        width                       = cairo_image_surface_get_width(s);
        height                      = cairo_image_surface_get_height(s);
        const unsigned char* data   = cairo_image_surface_get_data(s);
        // A row may take more bytes than 4 x width, so rows are found by the stride and not by the
        // width.
        const int            stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t v = 0;
                // A pixel is one 32-bit number in the machine's own byte order, with red above
                // green above blue. Copying it whole gives 0xRRGGBB after the mask on either byte
                // order, and memcpy asks for no alignment.
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                out.push_back(v & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(s);
    return out;
}

std::vector<uint32_t> rgba_pixels(const std::string& rgba)
{
    std::vector<uint32_t> out;
    // Written as `i + 3 < size` because the size is unsigned: `size - 3` would wrap around on an
    // empty string. An incomplete pixel at the end is left out, as is each alpha byte.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(uint32_t(uint8_t(rgba[i])) << 16 | uint32_t(uint8_t(rgba[i + 1])) << 8 | uint8_t(rgba[i + 2]));
    return out;
}

// Saves the panel, renders the saved file and checks that served window
// `number`, from frame `from` on, has the pixels of render's `file`; gives
// the rendered picture's size.
void expect_frame_as_rendered(Served& served, const PanelFolder& folder, const fs::path& flight, int number,
                              const std::string& from, const std::string& file, int& width, int& height)
{
    // The save comes first because render reads the file and not the server's layout. The function
    // returns void so that it can use ASSERT; its callers then have to check HasFatalFailure.
    ASSERT_EQ(Served::json(served.post("/api/save", "{}"), 200)["saved"].boolean, true);
    // `from` is the first frame that shows the edit, so an older picture cannot be compared by
    // mistake.
    const test_http::Answer frame =
        served.get("/api/frame?window=" + std::to_string(number) + "&from=" + from + "&format=rgba");
    ASSERT_EQ(frame.status, 200);
    const fs::path             out = folder.folder.path() / "out";
    // Render is given a flight file even where the server runs without one. The gauges used with
    // this function hold still, so the first picture can be compared with any later frame of the
    // server.
    const test_support::Result render =
        test_support::run_panelhost({"render", folder.cfg.string(), "--flight", flight.string(), "--out", out.string(),
                                     "--gauges", test_support::gauges_dir(), "--fps", "1"});
    ASSERT_EQ(render.status, 0) << render.err;
    const auto rendered = png_pixels(out / file, width, height);
    EXPECT_EQ(frame.get_header_value("X-Width"), std::to_string(width));
    EXPECT_EQ(frame.get_header_value("X-Height"), std::to_string(height));
    const std::vector<uint32_t> shown = rgba_pixels(frame.body);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(shown.size(), rendered.size());
    std::size_t differ = 0, first = 0;
    // `differ++` is reached only for a differing pixel, and is 0 just for the first of them, so
    // `first` keeps that pixel's index while `differ` goes on counting.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != rendered[i] && differ++ == 0) first = i;
    // Turns the index back into a place: in a picture 200 wide, index 1003 is column 3 of row 5.
    EXPECT_EQ(differ, 0u) << "pixels differ from the render of the saved file, the first at (" << first % width << ", "
                          << first / width << "): " << std::hex << shown[first] << " against " << rendered[first];
}

TEST(serve_edit, the_frames_after_an_edit_show_what_a_render_of_the_saved_file_shows)
{
    // The fixture's gauges hold still without a flight: the same pixels at any pass.
    PanelFolder folder(
        "[Window00]\nsize_mm=200,120\nbackground_color=20,40,60\n"
        "gauge00=fixture!Dial, 10, 10, 80, 80\n"
        "gauge01=fixture!Bare, 50, 50, 60, 30\n"
        "[Window01]\nsize_mm=100,60\ngauge00=fixture!Bare, 0, 0, 40, 20\n");
    const fs::path flight = folder.folder.write("flight.txt", "at 0\n  set pitch 0\n");
    Served         served(folder.cfg, true);
    // A null `body` means that nothing is edited, so the picture before the first edit is compared
    // too. `window` is the one whose frame the step looks at.
    struct Step {
        const char* body;
        int         window;
    };
    // The steps add up on one server, so each is saved and compared together with those before it.
    const Step steps[] = {
        {nullptr, 0}, // the panel as it was read
        {R"({"op": "move", "window": 0, "gauge": 0, "x": 100, "y": 40})", 0},
        {R"({"op": "size", "window": 0, "gauge": 1, "w": 80, "h": 0})", 0},
        // The two overlap: the one drawn last is on top.
        {R"({"op": "order", "window": 0, "order": [1, 0]})", 0},
        {R"({"op": "window_size", "window": 1, "w": 150, "h": 90})", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.body != nullptr ? s.body : "before any edit");
        // Taken before the edit, because the tiles asked for later are measured against this
        // frame.
        const std::string frame_before =
            served.get("/api/frame?window=" + std::to_string(s.window)).get_header_value("X-Frame");
        // Both answers carry the frame from which the layout they describe is shown, so the rest
        // of the step is the same with or without an edit.
        const Json        edited = s.body != nullptr ? served.edit(s.body) : served.layout();
        const std::string from   = std::to_string(static_cast<long long>(edited["frame"].number));
        const std::string at     = "/api/frame?window=" + std::to_string(s.window) + "&from=" + from;
        int               width = 0, height = 0;
        expect_frame_as_rendered(served, folder, flight, s.window, from,
                                 "window0" + std::to_string(s.window) + "_0000.png", width, height);
        // A failed ASSERT in the helper ends the helper alone. Without this the step would go on
        // with width and height that may never have been set.
        if (HasFatalFailure()) return;
        // A viewer that has the frame before the edit is sent every tile that differs
        // since: every tile where the window changed its size.
        const test_http::Answer tiles = served.get(at + "&format=tiles&have=" + frame_before);
        ASSERT_EQ(tiles.status, 200);
        if (s.body == nullptr) {
            // Nothing was edited and the gauges hold still, so any tile here would be a difference
            // that is not there.
            EXPECT_EQ(tiles.get_header_value("X-Tiles"), "0");
        } else if (std::string(s.body).find("window_size") != std::string::npos) {
            // The whole window as one rectangle: its place and size, then its pixels.
            EXPECT_EQ(tiles.get_header_value("X-Tiles"), "1");
            // The size of 150 x 90 gives 8 + 150 x 90 x 4 = 54,008 bytes. Tiles of the old window
            // could not be fitted to the new one, so the whole picture is sent.
            EXPECT_EQ(tiles.body.size(), 8u + std::size_t(width) * std::size_t(height) * 4u);
        } else {
            // How many tiles differ depends on the gauges' drawing, so the test asks just that
            // there are some.
            EXPECT_NE(tiles.get_header_value("X-Tiles"), "0");
        }
    }
    // /api/panel follows the layout.
    const Json described = Served::json(served.get("/api/panel"), 200);
    EXPECT_TRUE(described["editable"].boolean);
    EXPECT_EQ(described["windows"][1]["width"].number, 150);
    // After the order [1, 0] the gauge that was second in the file comes first here as well.
    EXPECT_EQ(described["windows"][0]["gauges"][0]["gauge"].string, "fixture!Bare");
}

TEST(serve_edit, a_virtual_cockpit_is_served_as_render_draws_it_and_its_edits_land_in_its_section)
{
    // A window and a virtual cockpit of the same number, told apart by the
    // served numbers 1 and 101.
    const std::string windows =
        "[Window00]\nsize_mm=100,60\n"
        "[Window01]\nsize_mm=200,120\nbackground_color=20,40,60\n"
        "gauge00=fixture!Dial, 10, 10, 80, 80\n";
    PanelFolder    folder(windows +
                          "[Vcockpit01]\nsize_mm=128,128\npixel_size=256,256\nbackground_color=0,0,40\n"
                             "gauge00=fixture!Bare, 0, 0, 60, 30\n"
                             "gauge01=fixture!Dial, 64, 64\n");
    const fs::path flight = folder.folder.write("flight.txt", "at 0\n  set pitch 0\n");
    Served         served(folder.cfg, true);
    const Json     layout = served.layout();
    // The cockpit comes after the two windows in the list, at position 2.
    ASSERT_EQ(layout["windows"].array.size(), 3u);
    EXPECT_EQ(layout["windows"][1]["window"].number, 1);
    EXPECT_FALSE(layout["windows"][1]["vcockpit"].boolean);
    // The served number is the section's own number plus an offset, which keeps [Window01] and
    // [Vcockpit01] apart as 1 and 101.
    EXPECT_EQ(layout["windows"][2]["window"].number, panelhost::vcockpit_numbers + 1);
    EXPECT_EQ(layout["windows"][2]["section"].string, "Vcockpit01");
    EXPECT_TRUE(layout["windows"][2]["vcockpit"].boolean);
    const Json described = Served::json(served.get("/api/panel"), 200);
    EXPECT_EQ(described["windows"][2]["index"].number, panelhost::vcockpit_numbers + 1);
    EXPECT_TRUE(described["windows"][2]["vcockpit"].boolean);

    const std::string vc = std::to_string(panelhost::vcockpit_numbers + 1);
    struct Step {
        const char* body;
        const char* line; // the line of the saved file that shows it
    };
    // Kept as strings in this scope because the table below holds just pointers into them.
    const std::string moved   = R"({"op": "move", "window": )" + vc + R"(, "gauge": 1, "x": 100, "y": 90})";
    const std::string sized   = R"({"op": "pixel_size", "window": )" + vc + R"(, "w": 192, "h": 128})";
    const Step        steps[] = {
               {nullptr, "gauge01=fixture!Dial, 64, 64"},
               {moved.c_str(), "gauge01=fixture!Dial, 100, 90"},
               {sized.c_str(), "pixel_size=192,128"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.body != nullptr ? s.body : "before any edit");
        const Json edited = s.body != nullptr ? served.edit(s.body) : served.layout();
        int        width = 0, height = 0;
        // The render's file is named after the section's own number, 01, while the frame call
        // takes the served number 101.
        expect_frame_as_rendered(served, folder, flight, panelhost::vcockpit_numbers + 1,
                                 std::to_string(static_cast<long long>(edited["frame"].number)), "vcockpit01_0000.png",
                                 width, height);
        if (HasFatalFailure()) return;
        // The line stands in the virtual cockpit's section, and the window's is as it was.
        const std::string text    = file_bytes(folder.cfg);
        const std::size_t section = text.find("[Vcockpit01]");
        ASSERT_NE(section, std::string::npos);
        EXPECT_GT(text.find(s.line), section) << text;
        // Everything before the cockpit's section must be the same bytes as at the start. An edit
        // that landed in [Window01], which has the same number, would show here.
        EXPECT_EQ(text.substr(0, section), windows);
    }
    // The window of the same number is a frame of its own.
    EXPECT_EQ(served.get("/api/frame?window=1").get_header_value("X-Width"),
              std::to_string(static_cast<long long>(layout["windows"][1]["width"].number)));
    // The offset is taken off again in the message: 102 is reported as [Vcockpit02], in the terms
    // of the file.
    EXPECT_EQ(Served::json(served.post("/api/click", R"({"window": 102, "x": 1, "y": 1})"), 404)["error"].string,
              "the panel has no [Vcockpit02]");
}

// ---- what the page lays the panel out with ----------------------------------------------

TEST(serve_edit, the_catalogue_lists_every_gauge_of_the_three_modules_with_default_sizes)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    const Json  catalogue = Served::json(served.get("/api/catalogue"), 200);
    // `one` is a gauge that must be in the module's list; the count guards the rest.
    struct Expected {
        const char* module;
        std::size_t gauges;
        const char* one;
    };
    const Expected expected[] = {
        {"KVX", 3, "select1"}, {"qlm_attdir", 1, "attdir"}, {"QR410_Instruments", 22, "Clock"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.module);
        // Points into `catalogue`, which stays alive and unchanged to the end of the test. It
        // remains null if the module is not listed, and the ASSERT below stops before it is used.
        const Json* module = nullptr;
        for (const Json& m : catalogue["modules"].array)
            if (m["module"].string == e.module) module = &m;
        ASSERT_NE(module, nullptr) << served.get("/api/catalogue").body;
        EXPECT_EQ((*module)["gauges"].size(), e.gauges);
        bool named = false;
        for (const Json& g : (*module)["gauges"].array) {
            named = named || g["name"].string == e.one;
            // The two sizes are read by index right after, so their number is checked with an
            // ASSERT.
            ASSERT_EQ(g["default_size"].size(), 2u) << g["name"].string;
            EXPECT_GT(g["default_size"][0].number, 0);
            EXPECT_GT(g["default_size"][1].number, 0);
        }
        EXPECT_TRUE(named) << e.one;
    }
    // The sizes are those the layout gives a gauge placed without one.
    const Json added =
        served.edit(R"({"op": "add", "window": 0, "module": "KVX", "name": "display2", "x": 0, "y": 0})");
    // Stays 0 if the gauge is not found, which cannot pass for the width of a gauge that was laid
    // out.
    double listed = 0;
    for (const Json& m : catalogue["modules"].array)
        for (const Json& g : m["gauges"].array)
            if (m["module"].string == "KVX" && g["name"].string == "display2") listed = g["default_size"][0].number;
    // The window had three gauges, so the added one is number 3. Its line gives no size, so the
    // width of its box is the default.
    EXPECT_EQ(listed, gauge_of(added, 0, 3)["box"][2].number);
}

// A PNG's width and height from its IHDR; false where it is not a PNG.
bool png_size(const std::string& png, uint32_t& width, uint32_t& height)
{
    // 24 bytes reach to the end of the height field. The length is checked first, so the
    // comparisons and the reads below stay inside the string, and width and height are left alone
    // on failure.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return false;
    const auto be32 = [&png](std::size_t at) {
        // High byte first, as PNG stores its numbers. The step through uint8_t keeps bytes from
        // 0x80 up from being widened as negative values.
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width starts at 16
    // and the height at 20.
    width  = be32(16);
    height = be32(20);
    return true;
}

TEST(serve_edit, a_thumbnail_is_a_png_within_96_pixels_on_its_long_side)
{
    PanelFolder folder(crlf_text(panel_lines));
    Served      served(folder.cfg, true);
    // On the panel and not on it, wide and square, larger and smaller than 96 px.
    const char* gauges[] = {"module=KVX&name=select1", "module=QR410_Instruments&name=Clock",
                            "module=fixture&name=Bare", "module=qlm_attdir&name=attdir"};
    for (const char* g : gauges) {
        SCOPED_TRACE(g);
        // Asked for twice, so that an answer the server may have kept from the first time has to
        // pass the same checks.
        for (int again = 0; again < 2; ++again) {
            const test_http::Answer a = served.get(std::string("/api/thumbnail?") + g);
            ASSERT_EQ(a.status, 200) << a.body;
            EXPECT_EQ(a.get_header_value("Content-Type"), "image/png");
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(png_size(a.body, w, h));
            // A long, narrow gauge scaled down to 96 pixels must still keep at least one pixel on
            // its short side.
            EXPECT_GE(std::min(w, h), 1u);
            EXPECT_LE(std::max(w, h), 96u);
        }
    }
    // A module name with a path in it is answered like an unknown one, with 404.
    const char* unknown[] = {"module=KVX&name=select9", "module=nowhere&name=select1", "module=../KVX&name=select1"};
    for (const char* g : unknown) {
        SCOPED_TRACE(g);
        EXPECT_FALSE(Served::json(served.get(std::string("/api/thumbnail?") + g), 404)["error"].string.empty());
    }
}

TEST(serve_edit, bitmaps_are_the_panel_folders_bmp_files_by_name)
{
    PanelFolder folder(crlf_text(panel_lines));
    // Made before the panel is served. Its name ends like a bitmap's, so a listing that went by
    // the name alone would take it in.
    fs::create_directory(folder.folder.path() / "sub.bmp"); // a folder, not a bitmap
    Served     served(folder.cfg, true);
    const Json b = Served::json(served.get("/api/bitmaps"), 200);
    // The folder also holds panel.cfg and kvx.dat, so a count of two shows that the other files
    // and the directory were left out.
    ASSERT_EQ(b["bitmaps"].size(), 2u) << served.get("/api/bitmaps").body;
    // The list is in order of name, so the page can show it as it comes.
    EXPECT_EQ(b["bitmaps"][0].string, "day.bmp");
    EXPECT_EQ(b["bitmaps"][1].string, "night.bmp");
}

} // namespace edit_calls
