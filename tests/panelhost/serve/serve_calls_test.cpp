// The HTTP calls of `panelhost serve`, in this process, on the demo panel:
// the page and the frames, every refusal of bad input with its status and
// message, requests that do not name this machine or come from another
// origin, and a flood of requests that leaves the panel running.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cairo.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "panelhost/commands/serve_options.h"
#include "panelhost/core/json.h"
#include "panelhost/serve/live_panel.h"
#include "panelhost/serve/panel_server.h"
#include "tests/panelhost/serve/http_client.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using panelhost::Json;

// The demo panel (KVX and the attitude director, one window of 640 x 380)
// served on a free port of the loopback address.
class ServedDemo : public ::testing::Test {
protected:
    // The panel is opened before the server is built, because the server is constructed from
    // `*panel_`, and the client comes last because it needs the port. Where an ASSERT here fails,
    // GoogleTest skips the test's body but still runs TearDown.
    void SetUp() override
    {
        panelhost::LivePanelSettings o;
        o.panel  = (fs::path(test_support::source_dir()) / "panels/demo/panel.cfg").string();
        o.gauges = test_support::gauges_dir();
        o.fps    = panelhost::default_serve_fps;
        panel_   = std::make_unique<panelhost::LivePanel>(o);
        std::string error;
        ASSERT_TRUE(panel_->open(error)) << error;
        server_ = std::make_unique<panelhost::PanelServer>(*panel_, o.fps);
        // Port 0 lets the system choose a free port, so tests can run side by side. The number is
        // known only after the start, which is why the tests read it from `server_->port()`.
        ASSERT_TRUE(server_->start(panelhost::loopback_address, 0, error)) << error;
        client_ = std::make_unique<test_http::Client>(panelhost::loopback_address, server_->port());
        // The time limit turns a call that gets no answer into a failed test instead of one that
        // hangs.
        client_->set_read_timeout(10, 0);
    }

    // Takes things down in the reverse of SetUp's order: the client's connection first, then the
    // server, and last the panel that the server was built on.
    void TearDown() override
    {
        client_.reset();
        // `server_` is still null when SetUp failed at opening the panel, and TearDown runs in
        // that case too.
        if (server_) server_->stop();
        server_.reset();
        panel_.reset();
    }

    // The answer's JSON; a failure where it is not JSON.
    static Json json_of(const std::optional<test_http::Answer>& r)
    {
        // The checks here are EXPECT and ADD_FAILURE because the ASSERT macros return without a
        // value, which a function that gives back a Json cannot do. After a failure the caller
        // gets `j` as it stands and goes on to its own checks.
        Json        j;
        std::string error;
        if (!r) {
            ADD_FAILURE() << "no answer";
            return j;
        }
        // Error answers come through here as well, so this also holds the refusals to the JSON
        // content type.
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << r->body;
        EXPECT_TRUE(panelhost::parse_json(r->body, j, error)) << error << " in " << r->body;
        return j;
    }

    // The status is not checked here. Callers compare members of the answer, so a refused action
    // shows up there as a missing or different value.
    Json post(const std::string& path, const std::string& body)
    {
        return json_of(client_->Post(path.c_str(), body, "application/json"));
    }

    // The number of the latest frame, through the frame call.
    long long latest_frame()
    {
        // Without `from` the call gives a frame without asking for one ahead. No answer, or a
        // status other than 200, becomes -1, below any number the tests accept: they check for 0
        // or more, or for more than an earlier frame.
        const auto r = client_->Get("/api/frame?window=0");
        if (!r || r->status != 200) return -1;
        return std::stoll(r->get_header_value("X-Frame"));
    }

    // Declared in the order they depend on each other. Members are destroyed in reverse, so the
    // server would go before its panel even without TearDown.
    std::unique_ptr<panelhost::LivePanel>   panel_;
    std::unique_ptr<panelhost::PanelServer> server_;
    std::unique_ptr<test_http::Client>      client_;
};

// A request written byte for byte on a connection of its own; the answer,
// its head and as much body as its Content-Length gives.
std::string raw_exchange(int port, const std::string& request)
{
    // A negative descriptor stands for a failed connection. In that case, and when sending fails,
    // the result is an empty string, which the callers' status checks then reject.
    const int   s = test_http::connect_to(port);
    std::string answer;
    if (s >= 0 && test_http::send_all(s, request)) {
        char buffer[4096];
        // recv gives 0 when the server closes the connection and a negative value on an error, and
        // both end the loop with whatever has arrived so far.
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) {
            answer.append(buffer, std::size_t(n));
            // Both are searched again after each read, since the head can arrive in pieces and a
            // header can be split between two reads.
            const std::size_t head   = answer.find("\r\n\r\n");
            const std::size_t length = answer.find("Content-Length: ");
            // Keeps reading until the blank line after the head is there. A "Content-Length: "
            // found beyond that line belongs to the body and does not count as the header.
            if (head == std::string::npos || length == std::string::npos || length > head) continue;
            // "Content-Length: " is 16 characters long and the blank line's marker 4. With the
            // head ending at offset 100 and a length of 40, reading stops at 144 bytes. Without
            // this stop the loop would wait on a connection that the server keeps open.
            if (answer.size() >= head + 4 + std::stoul(answer.substr(length + 16))) break;
        }
    }
    if (s >= 0) ::close(s);
    return answer;
}

// Looks at the served text and its headers, not at a page run in a browser: no `src` may point to
// an http address, and the policy header must match to the letter, so that loosening it later
// needs a change here.
TEST_F(ServedDemo, the_page_is_one_embedded_document_that_runs_no_outside_code)
{
    const auto r = client_->Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(r->body.find("<title>panelhost serve</title>"), std::string::npos);
    EXPECT_EQ(r->body.find("src=\"http"), std::string::npos);
    // With `default-src 'none'`, a kind of content that is not listed is blocked. Inline script
    // and style are allowed because the page carries its own, and `blob:` lets it show pictures
    // that it makes from fetched bytes.
    EXPECT_EQ(r->get_header_value("Content-Security-Policy"),
              "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src 'self' blob:; "
              "connect-src 'self'");
    // DENY keeps browsers from showing the page inside a frame of another site.
    EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY");
}

// Asks for a frame two ahead of the latest, then reads the PNG's own header, so the size is
// checked in the picture's bytes and not just in what the answer claims.
TEST_F(ServedDemo, frames_are_pngs_of_the_window_numbered_as_drawn)
{
    const long long first = latest_frame();
    // Also catches the -1 that `latest_frame` gives on a failed call, before the number goes into
    // the next request.
    ASSERT_GE(first, 0);
    // A frame asked for ahead waits until it is drawn.
    const auto r = client_->Get(("/api/frame?window=0&from=" + std::to_string(first + 2)).c_str());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
    // At least, not exactly: the panel goes on drawing while the answer is on its way, so a later
    // frame is right too.
    EXPECT_GE(std::stoll(r->get_header_value("X-Frame")), first + 2);
    // The fixture loads no flight, so the time stays at 0 however many frames have been drawn.
    EXPECT_EQ(r->get_header_value("X-Time"), "0");
    // A PNG begins with 8 bytes of signature, then 4 of chunk length, 4 of chunk type, 4 of width
    // and 4 of height: 24 in all. Checking this first keeps the reads at 16 and 20 inside the
    // body.
    ASSERT_GT(r->body.size(), 24u);
    EXPECT_EQ(r->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The size in the header chunk: 640 x 380.
    const auto be32 = [&](std::size_t at) {
        // PNG stores numbers with the high byte first: 640 is 00 00 02 80, that is 2 x 256 + 128.
        // Reading through unsigned char keeps 0x80 from turning negative before the shift.
        const auto* b = reinterpret_cast<const unsigned char*>(r->body.data() + at);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 380u);
}

// PNG bytes as 0xRRGGBB pixels, row by row; empty where they are not a PNG.
std::vector<uint32_t> png_pixels(const std::string& bytes, int& width, int& height)
{
    // The mask below drops the alpha byte, so that the result compares directly with colours put
    // together from RGBA bytes.
    const test_support::Picture picture = test_support::Picture::from_png(bytes);
    width                               = picture.width();
    height                              = picture.height();
    std::vector<uint32_t> rgb;
    for (const uint32_t argb : picture.argb()) rgb.push_back(argb & 0xFFFFFF);
    return rgb;
}

// Compares two encodings of the window pixel by pixel. The two requests may be answered from
// different frames, so the test rests on a picture that does not change between them.
TEST_F(ServedDemo, the_frame_unpacked_holds_the_pixels_of_the_png)
{
    // Nothing moves on the demo panel without a flight: two frames show the same.
    const auto png = client_->Get("/api/frame?window=0");
    const auto raw = client_->Get("/api/frame?window=0&format=rgba");
    ASSERT_TRUE(png && raw);
    ASSERT_EQ(raw->status, 200) << raw->body;
    EXPECT_EQ(raw->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(raw->get_header_value("X-Width"), "640");
    EXPECT_EQ(raw->get_header_value("X-Height"), "380");
    // 640 x 380 x 4 is 972,800 bytes. This has to hold before the loop below indexes the body, and
    // an ASSERT stops the test if it does not.
    ASSERT_EQ(raw->body.size(), 640u * 380u * 4u);
    int                         width = 0, height = 0;
    const std::vector<uint32_t> decoded = png_pixels(png->body, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 380);
    // Differences are counted and checked once after the loop. An expectation per pixel could
    // print up to 243,200 failures.
    std::size_t differing = 0, not_opaque = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // The bytes stand as red, green, blue, alpha. Since char may be signed, the step through
        // unsigned char keeps 0xCE from becoming a large 32-bit value.
        const auto b = [&](std::size_t k) { return uint32_t(static_cast<unsigned char>(raw->body[4 * i + k])); };
        // For bytes 8A AC CE the right side is 0x8AACCE, the same form that `png_pixels` gives.
        // The shifts bind tighter than the bars, so no inner parentheses are needed.
        differing += decoded[i] != (b(0) << 16 | b(1) << 8 | b(2));
        // Alpha is checked on its own, because `png_pixels` has already masked it out of the PNG's
        // side.
        not_opaque += b(3) != 0xFF;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(not_opaque, 0u);
    EXPECT_EQ(decoded[0], 0x8AACCEu); // the background's windscreen: the outside view
}

// Goes through the answers a viewer can get: the whole window when it has no frame, nothing when
// nothing changed, some tiles after a change, and the whole window again when the frame it claims
// cannot be compared with.
TEST_F(ServedDemo, tiles_carry_only_what_changed_since_the_frame_the_viewer_has)
{
    // `have` is the frame the viewer already shows, and `from` the earliest frame it will take as
    // an answer.
    const auto tiles_since = [&](long long have, long long from) {
        return client_->Get(
            ("/api/frame?format=tiles&window=0&from=" + std::to_string(from) + "&have=" + std::to_string(have))
                .c_str());
    };
    // -1 says that the viewer has no frame yet, so there is nothing to compare with and the whole
    // window comes as one rectangle.
    const auto whole = tiles_since(-1, 0);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200) << whole->body;
    EXPECT_EQ(whole->get_header_value("X-Tiles"), "1");
    // One rectangle is 8 bytes that give its place and size, then 4 bytes a pixel: 8 + 972,800 =
    // 972,808.
    EXPECT_EQ(whole->body.size(), 8u + 640u * 380u * 4u);
    const long long have = std::stoll(whole->get_header_value("X-Frame"));

    // Nothing moves on the demo panel without a flight.
    const auto same = tiles_since(have, have + 1);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->get_header_value("X-Tiles"), "0");
    // With no tiles the body is quite empty, without even the 8 bytes that go before a rectangle.
    EXPECT_EQ(same->body, "");

    // The night look changes most of the window, not the outside view.
    const Json lit   = post("/api/variable", R"({"name": "panel_lights", "value": 1})");
    // The action's answer names the frame from which its effect shows. Asking from that number on
    // keeps the test from catching a frame drawn before the lights changed.
    const auto night = tiles_since(have, static_cast<long long>(lit["frame"].number));
    ASSERT_TRUE(night);
    // Counted in the header, so the test need not unpack the rectangles in the body.
    const int count = std::stoi(night->get_header_value("X-Tiles"));
    EXPECT_GT(count, 20);
    // The tiles are 32 pixels square: 640 / 32 is 20, and 380 / 32 is 11.9, so a twelfth row holds
    // the remaining 28 pixels. Staying below 240 shows that the unchanged outside view was left
    // out.
    EXPECT_LT(count, 20 * 12); // 640 x 380 is 20 x 12 tiles
    // A viewer that claims a frame not drawn yet gets the whole window.
    const long long latest = latest_frame();
    // The claimed frame lies 100 ahead of the latest, while `from` asks for one that is already
    // there, so the call does not wait.
    EXPECT_EQ(tiles_since(latest + 100, latest)->get_header_value("X-Tiles"), "1");
}

// Sends one action of each kind, then reads the state in a separate call, so that a value merely
// echoed in an answer but not kept would be noticed.
TEST_F(ServedDemo, actions_answer_and_show_in_the_state)
{
    const Json set = post("/api/variable", R"({"name": "pitch", "value": 7.5})");
    EXPECT_EQ(set["name"].string, "pitch");
    EXPECT_EQ(set["value"].number, 7.5);
    const Json by_token = post("/api/variable", R"({"name": 80, "value": -12})");
    // A variable can also be given by number: 80 is answered with its name, "bank", and the state
    // below lists it under that name.
    EXPECT_EQ(by_token["name"].string, "bank");
    const Json named = post("/api/named", R"({"name": "radalt_adi", "value": 250})");
    EXPECT_EQ(named["value"].number, 250.0);
    const Json fail = post("/api/failure", R"({"key": "panel_electrical", "active": true})");
    // The reverse holds for failures: the key was sent as a name and comes back as the number 20,
    // which is also how the state lists it.
    EXPECT_EQ(fail["key"].number, 20.0);
    EXPECT_TRUE(fail["active"].boolean);
    const Json click = post("/api/click", R"({"window": 0, "x": 263, "y": 124})");
    // The click names a window pixel and no gauge. The answer tells which gauge was found under
    // the pixel (263, 124).
    EXPECT_EQ(click["gauge"].string, "KVX!select1");

    const Json state = json_of(client_->Get("/api/state"));
    EXPECT_EQ(state["variables"]["pitch"].number, 7.5);
    EXPECT_EQ(state["variables"]["bank"].number, -12.0);
    EXPECT_EQ(state["named"]["radalt_adi"].number, 250.0);
    // The fixture builds a fresh panel for each test, so the one failure set above is the whole
    // list.
    ASSERT_EQ(state["failures"].size(), 1u);
    EXPECT_EQ(state["failures"][0].number, 20.0);
}

struct BadRequest {
    const char* method;
    const char* path;
    // Used for POST and PUT; the GET cases leave it empty.
    const char* content_type;
    std::string body;
    int         status;
    // The whole message expected, or just its beginning where the text ends in a space. It must
    // not be empty, since the loop looks at its last character.
    std::string error;
};

// The brackets are balanced, so that depth alone can be the reason for a refusal: `deep_array(2)`
// gives "[[]]".
std::string deep_array(int depth)
{
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

TEST_F(ServedDemo, bad_requests_get_a_clear_json_error_and_change_nothing)
{
    const std::string json = "application/json";
    // clang-format off
    const std::vector<BadRequest> cases = {
        // variables
        {"POST", "/api/variable", "application/json", R"({"name": "no_such", "value": 1})", 404, "unknown variable 'no_such'"},
        {"POST", "/api/variable", "application/json", R"({"name": 99999, "value": 1})", 404, "unknown variable '99999'"},
        {"POST", "/api/variable", "application/json", R"({"name": "\u0001pitch", "value": 1})", 404, "unknown variable '\\x01pitch'; did you mean 'pitch'?"},
        {"POST", "/api/variable", "application/json", R"({"name": "pich", "value": 1})", 404, "unknown variable 'pich'; did you mean 'pitch'?"},
        {"POST", "/api/variable", "application/json", R"({"name": "gyro_flag_word", "value": 1.5})", 422,
         "variable 'gyro_flag_word' takes a whole number within the 32-bit range, not 1.5"},
        {"POST", "/api/variable", "application/json", R"({"name": "gyro_flag_word", "value": 4294967296})", 422,
         "variable 'gyro_flag_word' takes a whole number within the 32-bit range, not 4294967296"},
        {"POST", "/api/variable", "application/json", R"({"name": "pitch", "value": 1e999})", 422,
         "\"value\" is beyond the range of a double"},
        {"POST", "/api/variable", "application/json", R"({"name": "pitch", "value": "5"})", 400, "\"value\" must be a number"},
        {"POST", "/api/variable", "application/json", R"({"name": "pitch", "value": null})", 400, "\"value\" must be a number"},
        {"POST", "/api/variable", "application/json", R"({"name": "pitch"})", 400, "\"value\" is missing"},
        {"POST", "/api/variable", "application/json", R"({"name": true, "value": 1})", 400,
         "\"name\" must be a name or a whole number"},
        {"POST", "/api/variable", "application/json", R"({"name": "pitch", "value": 1, "vaule": 2})", 400,
         "unknown member \"vaule\" (the call takes \"name\", \"value\")"},
        {"POST", "/api/variable", "application/json", R"({"name": )", 400, "the body is not JSON: unexpected end at offset 9"},
        {"POST", "/api/variable", "application/json", "", 400, "the body is not JSON: unexpected end at offset 0"},
        {"POST", "/api/variable", "application/json", "[1, 2]", 400, "the body must be a JSON object"},
        {"POST", "/api/variable", "application/json", deep_array(300), 400, "the body is not JSON: nested too deeply at offset 257"},
        {"POST", "/api/variable", "text/plain", R"({"name": "pitch", "value": 1})", 415,
         "an action's body must be JSON (Content-Type: application/json)"},
        {"POST", "/api/variable", "text/plain; charset=application/json", R"({"name": "pitch", "value": 1})", 415,
         "an action's body must be JSON (Content-Type: application/json)"},
        {"POST", "/api/variable", "application/jsonp", R"({"name": "pitch", "value": 1})", 415,
         "an action's body must be JSON (Content-Type: application/json)"},
        {"POST", "/api/variable", "application/json", "{\"name\": \"" + std::string(20000, 'a') + "\", \"value\": 1}", 413,
         "the body is larger than 16384 bytes"},
        // named variables
        {"POST", "/api/named", "application/json", R"({"name": "no_such", "value": 1})", 404, "unknown named variable 'no_such'"},
        {"POST", "/api/named", "application/json", R"({"name": "radalt", "value": 1})", 404, "unknown named variable 'radalt'; did you mean 'radalt_adi'?"},
        {"POST", "/api/named", "application/json", R"({"name": "radalt_adi", "value": 1e10})", 422,
         "named variable 'radalt_adi' takes a whole number within the 32-bit range, not 1e+10"},
        // failures
        {"POST", "/api/failure", "application/json", R"({"key": 0, "active": true})", 404, "unknown failure key '0'"},
        {"POST", "/api/failure", "application/json", R"({"key": 256, "active": true})", 404, "unknown failure key '256'"},
        {"POST", "/api/failure", "application/json", R"({"key": "no_such", "active": true})", 404, "unknown failure key 'no_such'"},
        {"POST", "/api/failure", "application/json", R"({"key": "pitot", "active": true})", 404, "unknown failure key 'pitot'; did you mean 'pitot_static'?"},
        {"POST", "/api/failure", "application/json", R"({"key": 20, "active": "yes"})", 400, "\"active\" must be true or false"},
        {"POST", "/api/failure", "application/json", R"({"key": 20.5, "active": true})", 400,
         "\"key\" must be a name or a whole number"},
        // clicks
        {"POST", "/api/click", "application/json", R"({"window": 0, "x": 5, "y": 300})", 422,
         "window pixel (5, 300) of [Window00] is on no gauge"},
        {"POST", "/api/click", "application/json", R"({"window": 0, "x": 640, "y": 0})", 422,
         "window pixel (640, 0) is outside [Window00] (640 x 380)"},
        {"POST", "/api/click", "application/json", R"({"window": 7, "x": 1, "y": 1})", 404, "the panel has no [Window07]"},
        {"POST", "/api/click", "application/json", R"({"window": 200, "x": 1, "y": 1})", 422, "\"window\" must be 0 to 199, not 200"},
        {"POST", "/api/click", "application/json", R"({"window": 101, "x": 1, "y": 1})", 404, "the panel has no [Vcockpit01]"},
        {"POST", "/api/click", "application/json", R"({"window": 0, "x": 1.5, "y": 1})", 400, "\"x\" must be a whole number"},
        {"POST", "/api/click", "application/json", R"({"window": 0, "x": 1e12, "y": 1})", 422,
         "\"x\" must be -2147483648 to 2147483647, not 1e+12"},
        {"POST", "/api/click", "application/json", R"({"window": 0, "x": 1})", 400, "\"y\" is missing"},
        // the flight
        {"POST", "/api/flight", "application/json", R"({"action": "play"})", 409,
         "no flight is loaded (serve PANEL_CFG --flight FLIGHT)"},
        {"POST", "/api/flight", "application/json", R"({"action": "fly"})", 400,
         "\"action\" must be \"play\", \"pause\" or \"step\""},
        // reading
        {"GET", "/api/frame?window=abc", "", "", 400, "the query parameter window must be a whole number, not \"abc\""},
        {"GET", "/api/frame", "", "", 400, "the query parameter window is missing"},
        {"GET", "/api/frame?window=3", "", "", 404, "the panel has no [Window03]"},
        {"GET", "/api/frame?window=0&format=jpeg", "", "", 400, "the query parameter format must be png, rgba or tiles, not \"jpeg\""},
        {"GET", "/api/frame?window=0&from=-1", "", "", 422, "the query parameter from must be 0 to 9223372036854775807"},
        {"GET", "/api/frame?window=0&from=99999999999", "", "", 422, "frame 99999999999 is not near; the latest is "},
        {"GET", "/api/frame?window=0&format=tiles&have=x", "", "", 400, "the query parameter have must be a whole number, not \"x\""},
        {"GET", "/api/at?window=0&x=1", "", "", 400, "the query parameter y is missing"},
        {"GET", "/api/at?window=0&x=1&y=99999999999", "", "", 422, "the query parameter y must be -2147483648 to 2147483647"},
        {"GET", "/api/at?window=0&x=640&y=1", "", "", 422, "window pixel (640, 1) is outside [Window00] (640 x 380)"},
        {"GET", "/api/events?from=x", "", "", 400, "the query parameter from must be a whole number, not \"x\""},
        // no such call, and no path to a file
        {"GET", "/api/nothing", "", "", 404, "no such call: GET /api/nothing (see the README)"},
        {"GET", "/../../../../etc/passwd", "", "", 404, "no such call: GET /../../../../etc/passwd (see the README)"},
        {"GET", "/panel.cfg", "", "", 404, "no such call: GET /panel.cfg (see the README)"},
        {"GET", "/kvx.dat", "", "", 404, "no such call: GET /kvx.dat (see the README)"},
        {"PUT", "/api/variable", "application/json", R"({"name": "pitch", "value": 1})", 404,
         "no such call: PUT /api/variable (see the README)"},
        {"GET", "/api/variable", "", "", 404, "no such call: GET /api/variable (see the README)"},
    };
    // clang-format on
    const long long   before       = latest_frame();
    // Taken before the first bad request and compared after the last one, so a change made by any
    // of them shows up in the end.
    const std::string state_before = client_->Get("/api/state")->body;
    for (const BadRequest& c : cases) {
        // Names the request in the failure text. The body is cut to 80 characters because one case
        // sends a name of 20,000 letters.
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body.substr(0, 80));
        // Whatever is neither GET nor PUT goes out as POST, so a case with another method would
        // need a branch here.
        const auto r = std::string(c.method) == "GET"   ? client_->Get(c.path)
                       : std::string(c.method) == "PUT" ? client_->Put(c.path, c.body, c.content_type)
                                                        : client_->Post(c.path, c.body, c.content_type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << r->body;
        const Json j = json_of(r);
        // Must hold before the text is compared: an answer without a string under "error" ends the
        // test here.
        ASSERT_EQ(j["error"].kind, Json::Kind::string) << r->body;
        // Applies to "frame 99999999999 is not near; the latest is ", which goes on with a number
        // that grows while the test runs.
        if (c.error.back() == ' ') { // the rest names a frame number that is not known here
            EXPECT_EQ(j["error"].string.substr(0, c.error.size()), c.error);
        } else {
            EXPECT_EQ(j["error"].string, c.error);
        }
    }
    // Nothing moved: the variables, named variables and failures are as
    // they were, and the panel has gone on drawing frames.
    Json        was, now;
    std::string error;
    ASSERT_TRUE(panelhost::parse_json(state_before, was, error));
    now = json_of(client_->Get("/api/state"));
    // The loop below goes through the names known before, so the count is what would catch a
    // variable that a bad request had added.
    EXPECT_EQ(now["variables"].object.size(), was["variables"].object.size());
    for (const auto& [name, value] : was["variables"].object)
        EXPECT_EQ(now["variables"][name].number, value.number) << name;
    EXPECT_EQ(now["named"]["radalt_adi"].number, was["named"]["radalt_adi"].number);
    // No failure was active at the start, so an empty list means that no refused call set one.
    EXPECT_EQ(now["failures"].size(), 0u);
    // Strictly greater: the panel must have drawn at least one more frame since the table was
    // begun.
    EXPECT_GT(latest_frame(), before);
}

// The requests are written by hand, so that the Host and Origin headers can hold what each case
// needs or be missing altogether.
TEST_F(ServedDemo, requests_for_another_host_or_from_another_origin_are_refused)
{
    // The port differs from run to run, and it is part of both the requests and the expected
    // messages.
    const std::string port = std::to_string(server_->port());
    struct Case {
        const char* method;
        std::string host;
        // Empty for a request sent without an Origin header, as in the GET cases, which are
        // refused for their Host alone.
        std::string origin;
        int         status;
        std::string error;
    };
    // The part that the Host refusals share. Each case adds the quoted name that it sent, which is
    // a bare pair of quotes when it sent none.
    const std::string names_this = "this panel answers only requests addressed to 127.0.0.1:" + port +
                                   ", localhost:" + port +
                                   " or another name of this machine (--allow-host NAME adds one), not ";
    // clang-format off
    const Case cases[] = {
        {"GET",  "attacker.example:" + port, "", 403, names_this + "\"attacker.example:" + port + "\""},
        {"GET",  "127.0.0.1:1", "", 403, names_this + "\"127.0.0.1:1\""},
        {"GET",  "", "", 403, names_this + "\"\""},
        {"POST", "127.0.0.1:" + port, "http://attacker.example", 403,
         "actions from another origin (\"http://attacker.example\") are refused"},
        {"POST", "localhost:" + port, "http://127.0.0.1:" + port, 403,
         "actions from another origin (\"http://127.0.0.1:" + port + "\") are refused"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " " + c.origin);
        std::string request = std::string(c.method) + " /api/" +
                              (std::string(c.method) == "GET" ? "state" : "variable") +
                              " HTTP/1.1\r\nConnection: close\r\n";
        // An empty host means that the header is left out, not that it is sent empty.
        if (!c.host.empty()) request += "Host: " + c.host + "\r\n";
        if (!c.origin.empty()) request += "Origin: " + c.origin + "\r\n";
        const std::string body = R"({"name": "pitch", "value": 3})";
        if (std::string(c.method) == "POST")
            request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        // The blank line ends the head. It has to come after the last header and before the body,
        // whose 29 bytes the server finds through Content-Length.
        request += "\r\n";
        if (std::string(c.method) == "POST") request += body;
        const std::string answer = raw_exchange(server_->port(), request);
        // "HTTP/1.1 403" is 12 characters: 8 for the version, a space and 3 for the status.
        ASSERT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << answer;
        const std::size_t at = answer.find("\r\n\r\n");
        ASSERT_NE(at, std::string::npos);
        Json        j;
        std::string error;
        ASSERT_TRUE(panelhost::parse_json(answer.substr(at + 4), j, error)) << answer;
        EXPECT_EQ(j["error"].string, c.error);
    }
    // The refused POSTs asked for a pitch of 3, so a value of 0 shows that none of them was
    // carried out.
    EXPECT_EQ(json_of(client_->Get("/api/state"))["variables"]["pitch"].number, 0.0);
    // The same action from this origin goes through.
    test_http::Headers origin{{"Origin", "http://127.0.0.1:" + port}};
    // Differs from the refused actions in that its Origin is the very address the client talks to,
    // which shows that the refusals came from the mismatch and not from the header being there.
    const auto r = client_->Post("/api/variable", origin, R"({"name": "pitch", "value": 3})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
}

// The ordinary client cannot send such a line, so it goes out as raw bytes. Even without a usable
// method or path, the answer keeps the JSON form of the other errors.
TEST_F(ServedDemo, a_malformed_http_request_gets_a_json_error)
{
    const std::string answer = raw_exchange(server_->port(), "NONSENSE\r\n\r\n");
    ASSERT_EQ(answer.substr(0, 12), "HTTP/1.1 400") << answer;
    EXPECT_NE(answer.find("{\"error\": \"a malformed HTTP request: the request line is not METHOD /PATH HTTP/1.1\"}"),
              std::string::npos)
        << answer;
    // A further call on another connection shows that the server outlived the malformed one.
    EXPECT_GE(latest_frame(), 0);
}

TEST_F(ServedDemo, a_second_server_on_the_same_port_is_refused)
{
    // The fixture's server holds this port for the whole test, so the command below is sure to
    // find it taken.
    const std::string port = std::to_string(server_->port());
    // clang-format off
    const test_support::Result run = test_support::run_panelhost(
        {"serve", (fs::path(test_support::source_dir()) / "panels/demo/panel.cfg").string(), "--gauges",
         test_support::gauges_dir(), "--port", port});
    // clang-format on
    EXPECT_EQ(run.status, 1);
    // The whole of both outputs is compared, so nothing may be printed as if serving had begun
    // before the port was found taken.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "panelhost: serve: cannot listen on 127.0.0.1:" + port +
                           " (is another program using the port? --port 0 takes a free one)\n");
    // The first server must still answer after the second one has given up.
    EXPECT_GE(latest_frame(), 0);
}

TEST_F(ServedDemo, a_flood_of_requests_is_answered_and_the_panel_goes_on)
{
    // Bounded: so many threads, so many requests each, good and bad mixed.
    constexpr int                         threads       = 32;
    constexpr int                         requests_each = 60;
    // The threads write these counters at the same time, so they are atomic. The set below is not,
    // and needs the mutex.
    std::atomic<int>                      answered{0}, not_json{0};
    std::mutex                            seen_mutex;
    // A set keeps one entry for each distinct pair, so 1,920 answers shrink to the few different
    // outcomes.
    std::set<std::pair<int, std::string>> seen; // status and error
    const long long                       before = latest_frame();
    std::vector<std::thread>              flood;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference and outlives the threads, which are joined before the test leaves
        // this scope.
        flood.emplace_back([&, t] {
            // A client for each thread, so the requests arrive on separate connections and no
            // client is shared.
            test_http::Client c(panelhost::loopback_address, server_->port());
            c.set_read_timeout(10, 0);
            for (int i = 0; i < requests_each; ++i) {
                // One request in three is good. With t = 0 those are i = 0, 3, 6 and so on, 20 of
                // 60. Adding `t` shifts the pattern between threads, so good and bad requests mix.
                const bool        good = (i + t) % 3 == 0;
                const std::string body = good ? R"({"name": "bank", "value": 5})" : R"({"name": "bnak", "value": 5})";
                const auto        r    = c.Post("/api/variable", body, "application/json");
                if (!r) {
                    const std::lock_guard<std::mutex> lock(seen_mutex);
                    // -1 is in none of the allowed outcomes, so a lost request also appears in the
                    // final check with its text.
                    seen.insert({-1, "no answer"});
                    continue;
                }
                // Counted before parsing: an answer that is not JSON still counts as an answer and
                // is reported through its own counter.
                ++answered;
                Json        j;
                std::string error;
                if (!panelhost::parse_json(r->body, j, error)) {
                    ++not_json;
                    continue;
                }
                const std::lock_guard<std::mutex> lock(seen_mutex);
                // A successful answer has no "error" member, which leaves the text empty and gives
                // the pair {200, ""}.
                seen.insert({r->status, j["error"].string});
            }
        });
    }
    // After the joins no thread touches the counters or the set any more, so they are read below
    // without the lock.
    for (std::thread& t : flood) t.join();
    // 32 x 60 = 1,920. A request turned away with 503 counts too, because being told to try again
    // is an answer.
    EXPECT_EQ(answered.load(), threads * requests_each);
    EXPECT_EQ(not_json.load(), 0);
    // Each answer is one of these three.
    const std::set<std::pair<int, std::string>> allowed = {
        {200, ""},
        {404, "unknown variable 'bnak'; did you mean 'bank'?"},
        {503, "the panel has 16 requests waiting already; try again"},
    };
    for (const auto& s : seen) EXPECT_TRUE(allowed.count(s)) << s.first << " " << s.second;
    // At least one bad name must have got as far as the lookup. Neither 200 nor 503 is demanded,
    // since how many requests are turned away depends on timing.
    EXPECT_TRUE(seen.count({404, "unknown variable 'bnak'; did you mean 'bank'?"}));
    // The panel still draws and still takes actions.
    EXPECT_GT(latest_frame(), before);
    // 9 differs from the 5 that the flood sent, so finding it in the state proves that this action
    // took effect after the flood.
    const Json set = post("/api/variable", R"({"name": "bank", "value": 9})");
    EXPECT_EQ(set["value"].number, 9.0);
    EXPECT_EQ(json_of(client_->Get("/api/state"))["variables"]["bank"].number, 9.0);
}

} // namespace
