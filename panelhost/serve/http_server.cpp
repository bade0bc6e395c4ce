// http_server.cpp - the connections' thread (accept, read, write, the
// bounds and the deadlines) and the handler threads.
#include "panelhost/serve/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace panelhost {

namespace {

// Serves HTTP with one thread that owns the sockets and several that run the handler.
// serve_connections polls, reads and feeds each connection's reader; a whole request goes into
// jobs_, a handler thread puts its answer into done_, and a byte in the wake pipe brings the poll
// loop round to send it. mutex_ guards both queues and stopping_. The connections belong to the
// polling thread alone, so the other threads name them by id. listen must succeed before start,
// and stop joins the threads before the descriptors are closed.
constexpr int max_poll_ms         = 1000;
// Bounds one pass of accept_new, so that a rush of new clients does not keep the open connections
// waiting.
constexpr int max_accepts_at_once = 64;

const char* reason_of(int status)
{
    // clang-format off
    static constexpr struct { int status; const char* reason; } reasons[] = {
        {200, "OK"},                   {400, "Bad Request"},
        {403, "Forbidden"},            {404, "Not Found"},
        {408, "Request Timeout"},      {409, "Conflict"},
        {413, "Content Too Large"},    {414, "URI Too Long"},
        {415, "Unsupported Media Type"}, {422, "Unprocessable Content"},
        {431, "Request Header Fields Too Large"}, {500, "Internal Server Error"},
        {501, "Not Implemented"},      {503, "Service Unavailable"},
        {505, "HTTP Version Not Supported"},
    };
    // clang-format on
    for (const auto& r : reasons)
        if (r.status == status) return r.reason;
    // An unlisted status still gets some reason text, so reply has no null to handle.
    return "Status";
}

// The text also serves as the key by which connections are counted per client. Other address
// families give an empty text.
std::string peer_address(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
    return text;
}

void lower_priority(int niceness)
{
    // Only this thread: Linux gives each thread its own niceness.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness);
}

} // namespace

// One client socket with its reader and the answer being sent. It moves from reading to handling
// to writing and back, or ends after writing, with a time of lingering if the request was refused.
struct HttpServer::Connection {
    enum class State { reading, handling, writing, lingering };

    Connection(unsigned long long number, int socket, std::string from, std::size_t max_body)
        : id(number), fd(socket), client(std::move(from)), reader(max_body)
    {}
    // The object owns the socket, so erasing it from connections_ is what closes the connection.
    ~Connection() { ::close(fd); }

    unsigned long long id;
    int                fd;
    std::string        client;
    State              state = State::reading;
    RequestReader      reader;
    std::string        in; // read, not yet taken by the reader (the next request's start)
    std::string        head, body;
    // Counts from the start of head and on into body. head may therefore be appended to while it
    // is being sent, but not cleared without setting this to 0.
    std::size_t        sent        = 0; // of head and body together
    bool               close_after = false;
    bool               continued   = false; // "100 Continue" is queued or sent for this request
    bool               answered    = false; // it has had an answer, and is kept for the next request
    clock::time_point  since;               // of the state: the wait for a request, the last write, the linger
    std::size_t        lingered = 0;
};

HttpServer::HttpServer(Handler handle, Refuser refuse, HttpServerSettings settings)
    : handle_(std::move(handle)), refuse_(std::move(refuse)), settings_(std::move(settings))
{}

HttpServer::~HttpServer()
{
    // The threads must have ended before the pipe is closed, since a handler thread may still
    // write to it.
    stop();
    if (listener_ >= 0) ::close(listener_);
    if (wake_read_ >= 0) ::close(wake_read_);
    if (wake_write_ >= 0) ::close(wake_write_);
}

bool HttpServer::listen(const std::string& address, int port, std::string& error)
{
    addrinfo hints{};
    hints.ai_family   = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags    = AI_PASSIVE;
    addrinfo* found   = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        error = "no such address";
        return false;
    }
    // The addresses are tried in turn until one can be bound and listened on; a socket that fails
    // is closed at once.
    for (const addrinfo* a = found; a != nullptr && listener_ < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        // The port is this panel's alone: no SO_REUSEPORT, which would let a
        // second server share it and take half of the requests.
        const int yes = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(s, a->ai_addr, a->ai_addrlen) == 0 && ::listen(s, ConnectionLimits::listen_backlog) == 0)
            listener_ = s;
        else ::close(s);
    }
    freeaddrinfo(found);
    if (listener_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Asks for the port really bound, which matters where port 0 let the system choose one.
    sockaddr_storage bound{};
    socklen_t        size = sizeof bound;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                              : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    int ends[2];
    // Neither end blocks: a write to a full pipe returns at once, and the poll loop can read until
    // the pipe is empty.
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    wake_read_  = ends[0];
    wake_write_ = ends[1];
    return true;
}

void HttpServer::start()
{
    for (std::size_t i = 0; i < settings_.handler_threads; ++i)
        handler_threads_.emplace_back([this] { handle_requests(); });
    connection_thread_ = std::thread([this] { serve_connections(); });
}

// Can be called again, as the destructor does: threads already joined are skipped. A handler that
// is running is waited for, but its answer is dropped.
void HttpServer::stop()
{
    {
        // stopping_ is set under the lock, so that a handler thread cannot miss the notification
        // between testing the condition and going to sleep.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    job_ready_.notify_all();
    // poll does not see the condition variable; the byte in the pipe ends its wait.
    wake();
    if (connection_thread_.joinable()) connection_thread_.join();
    for (std::thread& t : handler_threads_)
        if (t.joinable()) t.join();
    handler_threads_.clear();
}

void HttpServer::wake()
{
    if (wake_write_ < 0) return;
    const char                     byte = 1;
    [[maybe_unused]] const ssize_t n    = ::write(wake_write_, &byte, 1); // full: a wake is pending anyway
}

// ---- the handler threads ----------------------------------------------------------------

void HttpServer::handle_requests()
{
    lower_priority(settings_.handler_niceness);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            job_ready_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
            // Tested before the queue, so a stop does not wait for further jobs.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response;
        try {
            handle_(job.request, response);
        } catch (const std::exception&) {
            // Starts afresh, so that nothing the handler had filled in before it threw gets into
            // the error answer.
            response = HttpResponse();
            refuse_(500, "the request could not be carried out", response);
        }
        // Built outside the lock, so that copying a large body does not hold up the other threads.
        Done done = reply(job.connection, &job.request, response);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            done_.push_back(std::move(done));
        }
        wake();
    }
}

// Without a request, as for a refusal, the connection is to be closed. With one, its keep_alive
// decides.
HttpServer::Done HttpServer::reply(unsigned long long id, const HttpRequest* request,
                                   const HttpResponse& response) const
{
    const bool  close = request == nullptr || !request->keep_alive;
    std::string head  = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_of(response.status) + "\r\n";
    if (!response.content_type.empty()) head += "Content-Type: " + response.content_type + "\r\n";
    // The exact length lets the client find the end of the body on a connection that stays open.
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : settings_.every_reply) head += name + ": " + value + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    // A kept connection waits request_time for the next request: a shorter
    // time is said, so that a client gives up on it before, rather than
    // send into its close.
    if (close) head += "Connection: close\r\n";
    else
        head += "Connection: keep-alive\r\nKeep-Alive: timeout=" +
                std::to_string(ConnectionLimits::keep_alive_said.count()) + "\r\n";
    head += "\r\n";
    return {id, std::move(head), response.body, close};
}

// ---- the connections' thread --------------------------------------------------------------

void HttpServer::serve_connections()
{
    lower_priority(settings_.handler_niceness);
    std::vector<pollfd>             polled;
    std::vector<unsigned long long> ids;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        auto now = clock::now();
        polled.assign({{wake_read_, POLLIN, 0}, {listener_, POLLIN, 0}});
        // Two placeholders for the pipe and the listener, so that ids[i] belongs to polled[i].
        ids.assign(2, 0);
        auto soonest = now + std::chrono::milliseconds(max_poll_ms);
        for (const auto& [id, c] : connections_) {
            // A connection being handled is not read: further requests wait in the socket until
            // the answer is out. It may still have part of "100 Continue" to write.
            short events = 0;
            if (c->state == Connection::State::reading || c->state == Connection::State::lingering) events |= POLLIN;
            if (c->sent < c->head.size() + c->body.size()) events |= POLLOUT;
            // A connection being handled falls into the last case, but the next test leaves it
            // out, since a handler has no deadline here.
            const auto limit = c->state == Connection::State::reading   ? ConnectionLimits::request_time
                               : c->state == Connection::State::writing ? ConnectionLimits::write_stall
                                                                        : ConnectionLimits::refusal_linger;
            if (c->state != Connection::State::handling) soonest = std::min(soonest, c->since + limit);
            polled.push_back({c->fd, events, 0});
            ids.push_back(id);
        }
        // The cast drops fractions of a millisecond, so one is added back: with 2.7 ms left the
        // wait is 3 and not 2, which would wake the loop before the deadline. A deadline already
        // past gives a wait of 0.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count();
        ::poll(polled.data(), polled.size(), static_cast<int>(std::clamp<long long>(wait + 1, 0, max_poll_ms)));
        now = clock::now();

        char drained[64];
        // Emptied before done_ is taken. An answer queued after the swap then leaves its byte in
        // the pipe for the next poll and is not overlooked.
        while (::read(wake_read_, drained, sizeof drained) > 0) {
        }
        std::deque<Done> answers;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // The swap keeps the lock short; sending happens without it.
            answers.swap(done_);
        }
        for (Done& d : answers) {
            const auto found = connections_.find(d.connection);
            if (found == connections_.end()) continue; // it went away meanwhile
            Connection& c = *found->second;
            // With all 25 bytes of "100 Continue" sent, head still holds them and sent is 25, so
            // the answer starts at the right byte.
            c.head.append(d.head); // after whatever of "100 Continue" is still unsent
            c.body        = std::move(d.body);
            c.close_after = d.close;
            c.state       = Connection::State::writing;
            c.since       = now;
            // Tried at once rather than after another poll. It may close the connection, so c must
            // not be used after it.
            write_to(c, now);
        }

        for (std::size_t i = 2; i < polled.size(); ++i) {
            // Looked up again by id, because sending the answers above may have closed connections
            // that were polled.
            const auto found = connections_.find(ids[i]);
            if (found == connections_.end() || polled[i].revents == 0) continue;
            Connection& c = *found->second;
            if (polled[i].revents & (POLLERR | POLLNVAL)) {
                close_connection(ids[i]);
                continue;
            }
            if (polled[i].revents & POLLOUT) write_to(c, now);
            // write_to may have destroyed c, so the id is checked before c.state is read. The
            // state is tested too, as it may have changed since the poll. A hang-up is also read,
            // so that recv reports the end.
            if (connections_.count(ids[i]) && (polled[i].revents & (POLLIN | POLLHUP)) &&
                (c.state == Connection::State::reading || c.state == Connection::State::lingering))
                read_from(c, now);
        }
        if (polled[1].revents & POLLIN) accept_new(now);

        // The deadlines.
        std::vector<unsigned long long> expired;
        // The ids are collected first, since closing a connection while walking the map would
        // invalidate the iterator. While reading, the time runs from the accept or the last write,
        // and incoming bytes do not extend it.
        for (const auto& [id, c] : connections_) {
            if (c->state == Connection::State::reading && now - c->since >= ConnectionLimits::request_time)
                expired.push_back(id);
            else if (c->state == Connection::State::writing && now - c->since >= ConnectionLimits::write_stall)
                expired.push_back(id);
            else if (c->state == Connection::State::lingering && now - c->since >= ConnectionLimits::refusal_linger)
                expired.push_back(id);
        }
        for (const unsigned long long id : expired) {
            Connection& c = *connections_.at(id);
            // Only a client that has begun a request is told why; an idle connection is closed
            // without a word.
            if (c.state == Connection::State::reading && c.reader.started())
                answer_now(c, 408,
                           "the request did not come whole within " +
                               std::to_string(ConnectionLimits::request_time.count() / 1000) + " s",
                           now);
            else close_connection(c.id);
        }
    }
    // Closes the sockets through the destructors, on the thread that owns them.
    connections_.clear();
    per_client_.clear();
}

void HttpServer::accept_new(clock::time_point now)
{
    for (int i = 0; i < max_accepts_at_once; ++i) {
        sockaddr_storage peer{};
        socklen_t        size = sizeof peer;
        const int s = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s < 0) return; // none waiting, or out of descriptors: the backlog holds them
        std::string client = peer_address(peer);
        // Must come before the connection is added, so that the bounds hold with the new one
        // included.
        if (!make_room(client, now)) {
            ::close(s); // every connection is being answered
            continue;
        }
        const int yes = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes); // a frame's head and body go out at once
        auto c   = std::make_unique<Connection>(next_id_++, s, client, settings_.max_body);
        c->since = now;
        // Closing a connection in make_room may have removed this client's entry; the access then
        // creates it again at zero.
        ++per_client_[client];
        connections_.emplace(c->id, std::move(c));
    }
}

// Where a bound is reached, the connection that has waited longest without
// a request (or whose answer the client has stopped taking), of the client
// that holds the most, is closed; false where none can give way.
bool HttpServer::make_room(const std::string& client, clock::time_point now)
{
    // A client at its own bound can only displace its own connections, not those of others.
    const bool client_full = per_client_[client] >= ConnectionLimits::max_per_client;
    if (!client_full && connections_.size() < ConnectionLimits::max_connections) return true;
    // 0 stands for no victim yet, so it must not be the id of a connection.
    unsigned long long victim       = 0;
    std::size_t        victim_holds = 0;
    clock::time_point  victim_since{};
    for (const auto& [id, c] : connections_) {
        // A request in a handler never gives way, nor does an answer that is still moving. A kept
        // connection that was answered a short while ago is spared too, as its client is likely to
        // use it again.
        const bool yields =
            (c->state == Connection::State::reading &&
             (!c->answered || c->reader.started() || now - c->since >= ConnectionLimits::kept_in_use)) ||
            c->state == Connection::State::lingering ||
            (c->state == Connection::State::writing && now - c->since >= ConnectionLimits::stalled_answer);
        if (!yields || (client_full && c->client != client)) continue;
        const std::size_t holds = per_client_[c->client];
        // If one client holds 5 connections and another 3, one of the 5 goes; among equals it is
        // the one whose `since` is oldest.
        if (victim == 0 || holds > victim_holds || (holds == victim_holds && c->since < victim_since)) {
            victim       = id;
            victim_holds = holds;
            victim_since = c->since;
        }
    }
    if (victim == 0) return false;
    close_connection(victim);
    return true;
}

// Destroys the Connection, so a caller's reference to it is dead afterwards. An unknown id does
// nothing.
void HttpServer::close_connection(unsigned long long id)
{
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    const auto count = per_client_.find(found->second->client);
    // Done before the erase, which frees the client's name. Entries at zero are removed, so that
    // the map does not grow with each address once seen.
    if (count != per_client_.end() && --count->second == 0) per_client_.erase(count);
    connections_.erase(found);
}

void HttpServer::read_from(Connection& c, clock::time_point now)
{
    char          buffer[ConnectionLimits::read_size];
    // One read per pass, so that a fast sender does not hold up the others; poll reports the
    // socket again while bytes remain.
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // 0 means that the client has ended its side, which also ends a linger in the ordinary way.
    if (n <= 0) {
        close_connection(c.id);
        return;
    }
    if (c.state == Connection::State::lingering) {
        // The bytes are counted and dropped. The bound ends a linger in which the client keeps
        // sending before the time is up.
        c.lingered += std::size_t(n);
        if (c.lingered > ConnectionLimits::refusal_linger_bytes) close_connection(c.id);
        return;
    }
    c.in.append(buffer, std::size_t(n));
    take_input(c, now);
}

// What has come goes to the reader: a whole request to a handler, a refusal answered.
void HttpServer::take_input(Connection& c, clock::time_point now)
{
    const std::size_t used = c.reader.feed(c.in);
    // Bytes behind a complete request stay in c.in until its answer has been sent.
    c.in.erase(0, used);
    if (c.reader.state() == RequestReader::State::refused) {
        answer_now(c, c.reader.refusal_status(), c.reader.refusal(), now);
        return;
    }
    if (c.reader.state() == RequestReader::State::complete) {
        // Set before the job is queued; from here on the connection waits for its Done and is not
        // read.
        c.state     = Connection::State::handling;
        c.continued = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({c.id, c.reader.take()});
            // Still under the lock, so no handler can take the job before the address is set.
            jobs_.back().request.peer = c.client;
        }
        job_ready_.notify_one();
        return;
    }
    // Reached only while the body is incomplete, so a client that sent it without waiting is not
    // asked for it. The flag keeps a further read from queueing the line twice.
    if (c.reader.waits_for_continue() && !c.continued) {
        c.continued = true;
        c.head.append("HTTP/1.1 100 Continue\r\n\r\n");
        write_to(c, now);
    }
}

// A refusal from this thread: answered, then what the client goes on sending is dropped a while.
void HttpServer::answer_now(Connection& c, int status, const std::string& message, clock::time_point now)
{
    HttpResponse response;
    refuse_(status, message, response);
    // The id is left at 0 because this Done does not pass through the queue; its parts go straight
    // into c.
    Done done = reply(0, nullptr, response);
    c.head.append(done.head);
    c.body        = std::move(done.body);
    c.close_after = true;
    c.state       = Connection::State::writing;
    c.since       = now;
    write_to(c, now);
}

void HttpServer::write_to(Connection& c, clock::time_point now)
{
    // Called with whatever is queued and sends until all is out or the socket is full, in which
    // case poll waits for POLLOUT. May close the connection.
    const std::size_t total = c.head.size() + c.body.size();
    while (c.sent < total) {
        iovec parts[2];
        int   count = 0;
        if (c.sent < c.head.size()) parts[count++] = {c.head.data() + c.sent, c.head.size() - c.sent};
        // With a head of 120 bytes and 300 sent, 180 of the body are out and only the body's rest
        // is passed on. Otherwise both parts go in one call.
        const std::size_t into_body = c.sent > c.head.size() ? c.sent - c.head.size() : 0;
        if (into_body < c.body.size()) parts[count++] = {c.body.data() + into_body, c.body.size() - into_body};
        msghdr message{};
        message.msg_iov    = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it, SIGPIPE
        // would by default end the process.
        const ssize_t n    = ::sendmsg(c.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close_connection(c.id);
            return;
        }
        c.sent += std::size_t(n);
        // Each write that makes progress restarts the time, so write_stall measures a standstill
        // and not the whole transfer. Sending "100 Continue" likewise gives the body a fresh
        // request time.
        c.since = now;
    }
    if (c.state != Connection::State::writing) return; // "100 Continue" went out; the body is still to come
    c.head.clear();
    c.body.clear();
    c.sent = 0;
    if (c.close_after) {
        // A reader that did not refuse, as after a 408 or "Connection: close", has its connection
        // closed at once below.
        if (c.reader.state() == RequestReader::State::refused) {
            // The rest of a refused request is read and dropped a while, so
            // that the client reads the answer before the connection resets.
            ::shutdown(c.fd, SHUT_WR);
            // Only the sending side is shut; the connection remains in the map until the client
            // closes or a linger bound is reached.
            c.state = Connection::State::lingering;
            c.since = now;
            return;
        }
        close_connection(c.id);
        return;
    }
    c.state    = Connection::State::reading;
    c.since    = now;
    // From now on make_room spares this connection for a while when it is idle.
    c.answered = true;
    // These bytes have already left the socket, so poll would not report them and the request
    // would wait until its deadline.
    if (!c.in.empty()) take_input(c, now); // a request sent behind the last one
}

} // namespace panelhost
