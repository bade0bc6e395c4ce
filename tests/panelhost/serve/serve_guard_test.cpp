// What clients cannot do to `panelhost serve`: idle and slow connections
// that would hold it, headers and bodies that would swell it, a stop that
// they would delay, pages elsewhere that address it by another name, a frame
// asked for too far ahead; and a panel too large to serve, refused before it
// is served. Each attack is a few lines of a raw socket client on the
// loopback address, bounded in count and time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "panelhost/commands/serve_options.h"
#include "panelhost/core/json.h"
#include "panelhost/serve/http_server.h"
#include "panelhost/serve/live_panel.h"
#include "panelhost/serve/panel_server.h"
#include "tests/panelhost/serve/http_client.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using panelhost::ConnectionLimits;
using test_http::Answer;

// The demo panel served on a free port of `address`.
struct Served {
    // The server keeps working on the panel it is given by reference, so the panel is made and
    // opened first. Port 0 lets the system choose a free port, so tests can run side by side. The
    // checks here are EXPECTs because a constructor cannot return early through ASSERT; each test
    // therefore asserts `started` before it goes on.
    explicit Served(const std::string&              address = panelhost::loopback_address,
                    const std::vector<std::string>& allowed = {})
    {
        panelhost::LivePanelSettings o;
        o.panel  = (fs::path(test_support::source_dir()) / "panels/demo/panel.cfg").string();
        o.gauges = test_support::gauges_dir();
        o.fps    = panelhost::default_serve_fps;
        panel    = std::make_unique<panelhost::LivePanel>(o);
        std::string error;
        opened = panel->open(error);
        EXPECT_TRUE(opened) << error;
        server  = std::make_unique<panelhost::PanelServer>(*panel, o.fps);
        // When the panel failed to open, the server is not started and `error` keeps the reason
        // from open().
        started = opened && server->start(address, 0, error, allowed);
        EXPECT_TRUE(started) << error;
    }
    // Tears down in the reverse order of the constructor: the server goes before the panel it
    // refers to.
    ~Served()
    {
        server->stop();
        server.reset();
        panel.reset();
    }
    int port() const { return server->port(); }

    // Declared before the server, so that the panel would outlive it by member order too.
    std::unique_ptr<panelhost::LivePanel>   panel;
    std::unique_ptr<panelhost::PanelServer> server;
    bool                                    opened = false, started = false;
};

std::string get_request(int port, const std::string& path, const std::string& host = "")
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) +
           "\r\n\r\n";
}

// The answer to bytes sent on a connection of their own.
std::optional<Answer> exchange(int port, const std::string& bytes)
{
    // A failed connect or send leaves the answer empty, and the caller's ASSERT_TRUE reports it.
    // The socket is closed on both the sent and the unsent path.
    const int             s = test_http::connect_to(port);
    std::optional<Answer> answer;
    if (s >= 0 && test_http::send_all(s, bytes)) answer = test_http::read_answer(s);
    if (s >= 0) ::close(s);
    return answer;
}

// The "error" text of a JSON answer. A body that does not parse comes back inside the returned
// string, so that a failing comparison prints what the server really sent.
std::string error_of(const Answer& answer)
{
    panelhost::Json j;
    std::string     why;
    if (!panelhost::parse_json(answer.body, j, why)) return "not JSON: " + answer.body;
    return j["error"].string;
}

TEST(serve_guard, idle_connections_beyond_the_bound_leave_the_page_answered)
{
    Served served;
    ASSERT_TRUE(served.started);
    // More connections that send nothing than the server holds.
    std::vector<int> idle;
    // Goes 44 past the bound, so the server has to turn away or drop some of these before the page
    // below can be answered.
    for (std::size_t i = 0; i < ConnectionLimits::max_connections + 44; ++i) {
        const int s = test_http::connect_to(served.port());
        ASSERT_GE(s, 0);
        idle.push_back(s);
    }
    test_http::Client page(panelhost::loopback_address, served.port());
    const auto        state = page.Get("/api/state");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200) << state->body;
    const auto frame = page.Get("/api/frame?window=0&format=tiles");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->status, 200) << frame->body;
    for (const int s : idle) ::close(s);
}

TEST(serve_guard, a_client_at_its_bound_gives_way_with_its_oldest_idle_connection)
{
    Served served;
    ASSERT_TRUE(served.started);
    // One client, another loopback address, holds more than its share.
    constexpr const char* other  = "127.0.0.2";
    // Eight over the share. With the asking connection below, the client has opened max_per_client
    // + 9, so nine have to give way.
    const std::size_t     opened = ConnectionLimits::max_per_client + 8;
    std::vector<int>      idle;
    for (std::size_t i = 0; i < opened; ++i) {
        const int s = test_http::connect_to(served.port(), other);
        ASSERT_GE(s, 0);
        idle.push_back(s);
    }
    // Its next request is answered; the first ones it opened were closed for it.
    const int asking = test_http::connect_to(served.port(), other);
    ASSERT_GE(asking, 0);
    ASSERT_TRUE(test_http::send_all(asking, get_request(served.port(), "/api/state")));
    // The answer is read before anything is counted: once it has come, the server has surely taken
    // this last connection and made room for it.
    const auto answer = test_http::read_answer(asking);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    std::size_t closed = 0;
    // The loop covers the oldest connections, idle[0] to idle[8], and adds one for each that is
    // closed. That the newest stays open is checked separately, since a server that dropped them
    // all would pass this count.
    for (std::size_t i = 0; i < opened + 1 - ConnectionLimits::max_per_client; ++i)
        closed += test_http::closed_within(idle[i], 2s);
    EXPECT_EQ(closed, opened + 1 - ConnectionLimits::max_per_client);
    // A connection opened last is still open.
    EXPECT_FALSE(test_http::closed_within(idle.back(), 100ms));
    for (const int s : idle) ::close(s);
    ::close(asking);
}

TEST(serve_guard, a_connection_that_sends_no_whole_request_in_time_is_closed)
{
    Served served;
    ASSERT_TRUE(served.started);
    constexpr auto bound = 3 * ConnectionLimits::request_time; // generous: the server's own clock decides
    // Silent: closed without an answer.
    const int silent = test_http::connect_to(served.port());
    ASSERT_GE(silent, 0);
    // Slow: a header line every 100 ms, as long as the connection is open.
    const int slow = test_http::connect_to(served.port());
    ASSERT_GE(slow, 0);
    // The request line is complete, but the blank line that ends the headers is never sent, so the
    // request stays unfinished however many lines follow.
    ASSERT_TRUE(test_http::send_all(slow, "GET /api/state HTTP/1.1\r\n"));
    std::optional<Answer> answer;
    // At most 100 lines of 100 ms, about 10 s, so the test ends even if the server never cuts the
    // client off. In the 3 s that the answer names, only some 30 lines go out, fewer than the 64
    // header lines allowed, so the time bound decides here and not the header cap.
    for (int line = 0; line < 100 && !answer; ++line) {
        // A failed send means the connection is gone. If no answer was read by then, the assertion
        // after the loop fails.
        if (!test_http::send_all(slow, "X-Slow-" + std::to_string(line) + ": 1\r\n")) break;
        // This wait also sets the pace of the slow client: it lasts the full 100 ms unless an
        // answer or a close arrives.
        if (test_http::readable_within(slow, 100ms)) answer = test_http::read_answer(slow, 1s);
    }
    ASSERT_TRUE(answer) << "the slow request was never cut off";
    EXPECT_EQ(answer->status, 408);
    EXPECT_EQ(error_of(*answer), "the request did not come whole within 3 s");
    EXPECT_TRUE(test_http::closed_within(slow, bound));
    EXPECT_TRUE(test_http::closed_within(silent, bound));
    ::close(slow);
    ::close(silent);
}

TEST(serve_guard, headers_and_bodies_beyond_their_caps_are_refused)
{
    Served served;
    ASSERT_TRUE(served.started);
    // The right Host for this server, so that a refusal over the name cannot take the place of the
    // status each case expects.
    const std::string host         = "Host: 127.0.0.1:" + std::to_string(served.port()) + "\r\n";
    const std::string post         = "POST /api/variable HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n";
    std::string       many_headers = "GET /api/state HTTP/1.1\r\n" + host;
    // Together with Host that makes 101 header lines, against the 64 allowed.
    for (int i = 0; i < 100; ++i) many_headers += "X-" + std::to_string(i) + ": 1\r\n";
    std::string many_chunks = post + "Transfer-Encoding: chunked\r\n\r\n";
    // 3e8 is hexadecimal for 1000. Sixteen chunks make 16000 bytes and fit; the seventeenth passes
    // 16384. No closing chunk is sent, so the refusal cannot wait for the end of the body.
    for (int i = 0; i < 20; ++i) many_chunks += "3e8\r\n" + std::string(1000, ' ') + "\r\n";
    // 29 bytes long. The last case sends it as chunks of 10 (a) and 19 (13 in hexadecimal), cut
    // inside the JSON, so it parses only if the server joins them.
    const std::string value = R"({"name": "pitch", "value": 4})";
    // Several requests stop where the refusal is due: the Content-Length of 20000 comes with no
    // body, and the single huge chunk with only its size line. Their answers have to follow from
    // the announced size.
    struct Case {
        const char* what;
        std::string request;
        int         status;
        std::string error;
    };
    // clang-format off
    const Case cases[] = {
        {"too many header lines", many_headers + "\r\n", 431, "the request has more than 64 header lines"},
        {"one header too large", "GET /api/state HTTP/1.1\r\n" + host + "X-Big: " + std::string(20000, 'a') + "\r\n\r\n",
         431, "the request's headers are larger than 16384 bytes"},
        {"a length too large", post + "Content-Length: 20000\r\n\r\n", 413, "the body is larger than 16384 bytes"},
        {"chunks that add up too large", many_chunks, 413, "the body is larger than 16384 bytes"},
        {"one chunk too large", post + "Transfer-Encoding: chunked\r\n\r\nfffffffffff\r\n", 413,
         "the body is larger than 16384 bytes"},
        {"a length and chunks", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400,
         "a malformed HTTP request: both a Content-Length and chunks"},
        {"another coding", post + "Transfer-Encoding: gzip\r\n\r\n", 501, "only the chunked transfer coding is taken"},
        {"another version", "GET /api/state HTTP/2.0\r\n" + host + "\r\n", 505, "only HTTP/1.0 and HTTP/1.1 are spoken here"},
        {"a request line too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n", 414,
         "the request line is longer than 8192 bytes"},
        {"a chunked action within the cap", post + "Transfer-Encoding: chunked\r\n\r\n" + "a\r\n" + value.substr(0, 10) +
         "\r\n13\r\n" + value.substr(10) + "\r\n0\r\n\r\n", 200, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own connection, so what one refused request leaves unread cannot spill
        // into the next.
        const auto answer = exchange(served.port(), c.request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status) << answer->body;
        if (c.status != 200) {
            EXPECT_EQ(error_of(*answer), c.error);
        }
    }
    test_http::Client page(panelhost::loopback_address, served.port());
    const auto        state = page.Get("/api/state");
    ASSERT_TRUE(state);
    // Shows that the server still answers after the refusals and that the chunked action took
    // effect. The comma in the searched text keeps values such as 4.5 or 40 from matching.
    EXPECT_NE(state->body.find("\"pitch\": 4,"), std::string::npos) << state->body;
}

TEST(serve_guard, a_stop_ends_whatever_the_clients_do)
{
    // Held by pointer so that the teardown can be run and timed at a chosen point.
    auto served = std::make_unique<Served>();
    ASSERT_TRUE(served->started);
    // Copied out, though the connections below are all made while the server still runs.
    const int port = served->port();
    // An idle connection, a frame asked for ahead, and a slow client that goes on sending.
    const int idle    = test_http::connect_to(port);
    const int waiting = test_http::connect_to(port);
    ASSERT_TRUE(test_http::send_all(waiting, get_request(port, "/api/frame?window=0&from=1000000")));
    const int slow = test_http::connect_to(port);
    ASSERT_TRUE(test_http::send_all(slow, "GET /api/state HTTP/1.1\r\n"));
    std::atomic<bool> done{false};
    // From here to the join only EXPECT checks may be used: an ASSERT that returned early would
    // destroy a joinable thread and terminate the whole test program.
    std::thread       sender([&] {
        // Ends by itself after about 5 s, even if `done` is never set and the sends go on
        // succeeding.
        for (int line = 0; line < 100 && !done; ++line) {
            if (!test_http::send_all(slow, "X-Slow: 1\r\n")) break;
            std::this_thread::sleep_for(50ms);
        }
    });
    // Gives the server time to take the three connections, so that the stop meets them in use.
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    // Runs the destructor of Served, so the measured time covers the stop and the destruction of
    // both server and panel.
    served.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    // Set only after the clock is read, so the slow client goes on sending during the stop. The
    // join comes before the sockets are closed, because the thread still writes to `slow`.
    done            = true;
    sender.join();
    EXPECT_LT(took, 4s); // the promise is 2 s; the bound is generous for a loaded machine
    for (const int s : {idle, waiting, slow}) {
        EXPECT_TRUE(test_http::closed_within(s, 1s));
        ::close(s);
    }
}

TEST(serve_guard, only_this_machines_names_and_the_allowed_ones_are_answered_on_every_bind)
{
    // Zero-filled, with one byte held back from gethostname, so the name stays terminated even if
    // it is cut short.
    char own[256] = "";
    ASSERT_EQ(gethostname(own, sizeof own - 1), 0);
    for (const char* bind : {"127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(bind);
        // Allowed in mixed case and asked for below in lower case: host names compare without
        // regard to case.
        Served served(bind, {"Panel.Example"});
        ASSERT_TRUE(served.started);
        const std::string port = ":" + std::to_string(served.port());
        struct Case {
            std::string host;
            int         status;
        };
        // The refused names pin down the match: the wildcard address is no name even when the
        // server is bound to it, an allowed name does not cover longer names that begin with it,
        // and a right name with another port fails.
        const Case cases[] = {
            {"127.0.0.1" + port, 200},
            {"localhost" + port, 200},
            {std::string(own) + port, 200},
            {"panel.example" + port, 200},
            {"attacker.example" + port, 403},
            {"0.0.0.0" + port, 403},
            {"panel.example.attacker" + port, 403},
            {"panel.example:1", 403},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.host);
            const auto answer = exchange(served.port(), get_request(served.port(), "/api/state", c.host));
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, c.status) << answer->body;
        }
    }
}

// The layout calls write panel.cfg: only a page on this machine may make
// them, whatever address serve listens on and whatever the Host says.
TEST(serve_guard, only_a_client_on_this_machine_may_change_the_layout)
{
    // IPv6 addresses stand in brackets here, as in a Host header, while the peers below come
    // without them, so comes_from has to bridge the two forms.
    const std::set<std::string> own = {"127.0.0.1", "localhost", "[::1]", "192.168.1.20", "[fe80::1]"};
    struct Case {
        const char* peer;
        bool        this_machine;
    };
    const Case cases[] = {
        {"127.0.0.1", true},           {"127.4.5.6", true},     {"::1", true},
        {"::ffff:127.0.0.1", true},    {"192.168.1.20", true},  {"FE80::1", true},
        {"::ffff:192.168.1.20", true}, {"192.168.1.21", false}, {"::ffff:10.0.0.1", false},
        {"10.127.0.1", false},         {"fe80::2", false},      {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(panelhost::comes_from(c.peer, own), c.this_machine);
    }
}

TEST(serve_guard, a_frame_ten_ahead_of_the_latest_is_refused)
{
    Served served;
    ASSERT_TRUE(served.started);
    test_http::Client page(panelhost::loopback_address, served.port());
    const auto        latest = page.Get("/api/frame?window=0&format=tiles");
    ASSERT_TRUE(latest);
    // The header carries the number of the frame just answered. If it reads 120, the next request
    // asks from 130.
    const long long frame = std::stoll(latest->get_header_value("X-Frame"));
    const auto      ahead = page.Get("/api/frame?window=0&from=" + std::to_string(frame + 10));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->status, 422);
    // rfind with position 0 tests for a prefix. The number of the latest frame is left out of the
    // comparison, since the panel may have moved on between the two requests.
    EXPECT_EQ(error_of(*ahead).rfind("frame " + std::to_string(frame + 10) + " is not near; the latest is ", 0), 0u)
        << ahead->body;
}

TEST(serve_guard, a_panel_too_large_to_hold_is_refused_before_it_is_served)
{
    const test_support::TempFolder folder("serve_guard");
    std::string                    cfg = "[Window Titles]\n";
    // Two digits each, window00 to window98, to match the section names written below.
    for (int w = 0; w < 99; ++w) cfg += "window" + std::string(w < 10 ? "0" : "") + std::to_string(w) + "=big\n";
    for (int w = 0; w < 99; ++w)
        cfg += "\n[Window" + std::string(w < 10 ? "0" : "") + std::to_string(w) + "]\nsize_mm=8192,8192\n";
    // The file name holds a raw escape character, which the message must show as the visible text
    // \x1B and not send to the terminal.
    const fs::path             panel = folder.write("big\x1b.cfg", cfg);
    const test_support::Result run =
        test_support::run_panelhost({"serve", panel.string(), "--gauges", test_support::gauges_dir(), "--port", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string shown = (folder.path() / "big\\x1B.cfg").string();
    // 99 windows of 8192 by 8192 make 6643777536 pixels, more than 32 bits can hold, so the sum
    // has to be made in a wider type. The expected 106301 MB comes to about 16 bytes a pixel.
    EXPECT_NE(run.err.find("panelhost: serve: " + shown +
                           ": 99 windows of 6643777536 pixels in all would hold about "
                           "106301 MB while served; the limit is 2048 MB\n"),
              std::string::npos)
        << run.err;
}

} // namespace
