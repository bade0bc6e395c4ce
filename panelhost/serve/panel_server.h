// panel_server.h - the live panel over HTTP, for `panelhost serve`.
//
// Two kinds of thread. The panel's own thread owns the LivePanel: it runs
// one frame per 1/fps s, and between frames it carries out the actions that
// requests have queued, at most max_actions_per_frame of them. The
// server's handler threads (http_server.h) check each request; what they cannot
// answer from the latest frame they queue for the panel and wait for its
// answer. They run at a lower scheduling priority than the panel, so that a
// flood of requests cannot take the panel's time, and a request that finds
// the queue full is answered at once that the panel is busy.
//
// A request must name this machine in its Host header: one of its names or
// addresses, or a name that the user allowed (a page elsewhere that renames
// itself to this address is refused, whatever address the server listens
// on). The page is the one embedded at build time (serve_page.h); no request
// reaches the file system. Every answer but the page and the frames is
// JSON; every refusal is {"error": MESSAGE} with a 4xx or 5xx status. The
// calls are listed in README.md ("A live panel in the browser").
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "panelhost/serve/frame_tiles.h"
#include "panelhost/serve/http_server.h"
#include "panelhost/serve/live_panel.h"

namespace panelhost {

// What the server holds to, and how long it waits.
struct ServerLimits {
    static constexpr std::size_t max_waiting_actions   = 16; // queued for the panel; more are refused as busy
    static constexpr std::size_t max_actions_per_frame = 16; // carried out between two frames
    static constexpr std::size_t handler_threads       = 24;
    static constexpr std::size_t max_body_bytes        = 16 * 1024;
    static constexpr int         handler_niceness      = 10;      // the handlers' priority below the panel's
    static constexpr std::chrono::milliseconds answer_wait{2000}; // for the panel's answer to an action
    static constexpr std::chrono::milliseconds frame_wait{2000};  // for a frame asked for ahead of the latest
    // clang-format off
    static constexpr long long max_frames_ahead = 2;              // how far ahead of the latest a frame may be asked for
    static constexpr std::size_t kept_frames = 120;               // whose changed tiles are known
    // clang-format on
};

// Whether a request from `peer` (its address as text, as HttpRequest::peer
// gives it) comes from this machine: a loopback address (127.0.0.0/8, ::1,
// either in IPv6's IPv4 form) or one of `own`, this machine's addresses in
// the form the Host check keeps them (lower case, IPv6 in brackets).
bool comes_from(const std::string& peer, const std::set<std::string>& own);

class PanelServer {
public:
    // The panel is open already.
    PanelServer(LivePanel& panel, int fps);
    ~PanelServer(); // stops
    PanelServer(const PanelServer&)            = delete;
    PanelServer& operator=(const PanelServer&) = delete;

    // Listens on address:port (port 0: any free one) and starts the panel's
    // frames. False with a message when the address cannot be had. Requests
    // may name this machine, or one of `allowed_hosts` (names or addresses).
    bool start(const std::string& address, int port, std::string& error,
               const std::vector<std::string>& allowed_hosts = {});
    int  port() const { return port_; }

    // Blocks until request_stop() or until the panel fails; false with the
    // panel's message where it failed.
    bool wait(std::string& error);
    void request_stop();

    // Stops listening and the frames; returns once every thread has ended,
    // whatever the clients do, within about answer_wait.
    void stop();

private:
    struct Action;
    // A window of a published frame: its pixels, and its PNG once a request asks for it.
    struct WindowFrame {
        std::shared_ptr<const WindowPicture> picture; // one frame's, or the same for frames that show the same
        std::once_flag                       png_once;
        std::string                          png;
        std::string                          png_error;
    };
    struct Published {
        long long                                 number = -1;
        double                                    time   = 0.0;
        std::vector<std::shared_ptr<WindowFrame>> windows;
        std::vector<int>                          numbers; // each window's NN, as requests name it
    };

    // The server's settings and guards, and its routes, one handler each.
    void route(const HttpRequest& req, HttpResponse& res);
    bool guard(const HttpRequest& req, HttpResponse& res) const;
    bool names_this_machine(const std::string& host) const;
    bool from_this_machine(const HttpRequest& req, HttpResponse& res) const; // or answers the refusal
    void get_page(const HttpRequest& req, HttpResponse& res);
    void get_panel(const HttpRequest& req, HttpResponse& res);
    void get_state(const HttpRequest& req, HttpResponse& res);
    void get_gauges(const HttpRequest& req, HttpResponse& res);
    void get_events(const HttpRequest& req, HttpResponse& res);
    void get_at(const HttpRequest& req, HttpResponse& res);
    void get_frame(const HttpRequest& req, HttpResponse& res);
    void post_variable(const HttpRequest& req, HttpResponse& res);
    void post_named(const HttpRequest& req, HttpResponse& res);
    void post_failure(const HttpRequest& req, HttpResponse& res);
    void post_click(const HttpRequest& req, HttpResponse& res);
    void post_flight(const HttpRequest& req, HttpResponse& res);
    // The layout's calls (with --edit).
    void  get_layout(const HttpRequest& req, HttpResponse& res);
    void  post_edit(const HttpRequest& req, HttpResponse& res);
    void  post_undo(const HttpRequest& req, HttpResponse& res);
    void  post_redo(const HttpRequest& req, HttpResponse& res);
    void  post_save(const HttpRequest& req, HttpResponse& res);
    void  post_reload(const HttpRequest& req, HttpResponse& res);
    void  get_catalogue(const HttpRequest& req, HttpResponse& res);
    void  get_thumbnail(const HttpRequest& req, HttpResponse& res);
    void  get_bitmaps(const HttpRequest& req, HttpResponse& res);
    void  post_layout_call(const HttpRequest& req, HttpResponse& res, Reply (LivePanel::*call)());
    void  panel_loop();
    Reply ask(std::function<Reply(LivePanel&)> work);
    bool  frame_at(std::size_t window, long long from, Published& out);

    LivePanel&                  panel_;
    const int                   fps_;
    std::unique_ptr<HttpServer> http_;
    std::set<std::string>       hosts_; // the names a request may address, lower case, IPv6 addresses in brackets
    std::set<std::string>       own_;   // this machine's own names and addresses, in the same form
    int                         port_ = 0;

    std::mutex                          mutex_;       // guards everything below
    std::string                         description_; // /api/panel's answer, made again after each change of the layout
    long long                           described_revision_ = 0;
    std::condition_variable             wake_panel_;  // actions waiting, or stopping
    std::condition_variable             frame_drawn_; // a new frame, or stopping
    std::condition_variable             ended_;       // stopping, or the panel failed
    std::deque<std::shared_ptr<Action>> actions_;
    Published                           latest_;
    // The tiles that each of the latest frames changed, per window: what a
    // viewer that has one of them is sent. The pixels are the latest frame's alone.
    std::vector<TileHistory> history_;
    double                   measured_fps_     = 0.0; // frames drawn in the last second
    double                   measured_work_ms_ = 0.0; // what a frame takes, a running mean
    bool                     stopping_         = false;
    bool                     failed_           = false;
    std::string              failure_;

    std::thread panel_thread_;
};

} // namespace panelhost
