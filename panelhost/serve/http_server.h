// http_server.h - the HTTP/1.1 server of `panelhost serve`: one thread that
// accepts and reads every connection (poll), and a few handler threads.
//
// No client can hold it: connections are bounded in all and for each client
// address, and a connection that has not sent a whole request within
// request_time is closed (a request begun gets 408). Where a bound is
// reached, a new connection takes the place of the one that has waited
// longest without a request of the client that holds the most, so that a
// page that asks gets its answer however many idle connections others keep
// open; a kept connection that had its answer a moment ago is in use and
// does not give way, and only where none can is a new one turned away. A connection is read only while it has no answer
// due, so that nothing piles up; each request is read to the caps of RequestReader, and a refusal ends its connection.
// Answers go out as far as the client takes them; one that takes nothing for write_stall is closed.
//
// A stop closes every connection at once and waits only for the handlers
// that are running, which the caller bounds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "panelhost/serve/http_request.h"

namespace panelhost {

struct ConnectionLimits {
    static constexpr std::size_t               max_connections = 256;
    static constexpr std::size_t               max_per_client  = 64; // of one client address
    static constexpr std::chrono::milliseconds request_time{3000};   // for a whole request
    static constexpr std::chrono::seconds      keep_alive_said{2}; // what answers tell clients, less than request_time
    static constexpr std::chrono::milliseconds kept_in_use{2000};  // a kept connection idle no longer is not given way
    static constexpr std::chrono::milliseconds write_stall{5000};  // an answer that the client stops taking
    static constexpr std::chrono::milliseconds stalled_answer{1000}; // one that may give way to a new connection
    static constexpr std::chrono::milliseconds refusal_linger{1000}; // what follows a refusal is read and dropped
    static constexpr std::size_t               refusal_linger_bytes = 1024 * 1024; // at most this long, and this much
    static constexpr std::size_t               read_size            = 16 * 1024;   // taken from a connection at a time
    static constexpr int                       listen_backlog       = 256;
};

struct HttpResponse {
    int                 status = 200;
    std::string         content_type;
    std::string         body;
    HttpRequest::Fields headers;

    void set_header(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void set_content(std::string content, std::string type)
    {
        body         = std::move(content);
        content_type = std::move(type);
    }
};

struct HttpServerSettings {
    std::size_t         max_body         = 0;
    std::size_t         handler_threads  = 1;
    int                 handler_niceness = 0; // of the handler threads and the connections' thread
    HttpRequest::Fields every_reply;          // headers that every answer carries
};

class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // The answer to a request that the reader refused or that timed out, or to one whose handler threw.
    using Refuser = std::function<void(int status, const std::string& message, HttpResponse&)>;

    HttpServer(Handler handle, Refuser refuse, HttpServerSettings settings);
    ~HttpServer(); // stops
    HttpServer(const HttpServer&)            = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds address:port (0: any free port); false with a message. Then start() serves.
    bool listen(const std::string& address, int port, std::string& error);
    int  port() const { return port_; }
    void start();
    void stop();

private:
    using clock = std::chrono::steady_clock;
    struct Connection;
    struct Job {
        unsigned long long connection;
        HttpRequest        request;
    };
    struct Done {
        unsigned long long connection;
        std::string        head;
        std::string        body;
        bool               close;
    };

    void serve_connections();
    void handle_requests();
    void accept_new(clock::time_point now);
    bool make_room(const std::string& client, clock::time_point now);
    void read_from(Connection& c, clock::time_point now);
    void take_input(Connection& c, clock::time_point now);
    void write_to(Connection& c, clock::time_point now);
    void answer_now(Connection& c, int status, const std::string& message, clock::time_point now);
    void close_connection(unsigned long long id);
    Done reply(unsigned long long id, const HttpRequest* request, const HttpResponse& response) const;
    void wake();

    const Handler                                             handle_;
    const Refuser                                             refuse_;
    const HttpServerSettings                                  settings_;
    int                                                       listener_  = -1;
    int                                                       port_      = 0;
    int                                                       wake_read_ = -1, wake_write_ = -1;
    std::map<unsigned long long, std::unique_ptr<Connection>> connections_; // by the order they came in
    std::map<std::string, std::size_t>                        per_client_;
    unsigned long long                                        next_id_ = 1;

    std::mutex               mutex_; // guards the jobs, the answers and stopping_
    std::condition_variable  job_ready_;
    std::deque<Job>          jobs_;
    std::deque<Done>         done_;
    bool                     stopping_ = false;
    std::thread              connection_thread_;
    std::vector<std::thread> handler_threads_;
};

} // namespace panelhost
