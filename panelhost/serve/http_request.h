// http_request.h - the HTTP/1.1 request reader of `panelhost serve`.
//
// A RequestReader takes the bytes of one connection as they arrive and
// builds one request at a time: the request line, the header lines and the
// body, sent with a Content-Length or chunked. It holds nothing beyond its
// caps: a request line longer than max_line is refused with 414, more header
// lines than max_headers or more header bytes than max_header_bytes with
// 431 (the trailers of a chunked body count with the headers), a body
// longer than the server takes with 413, whether its length is announced or
// its chunks add up to it. Anything else that is not HTTP/1.0 or 1.1 is
// refused with 400 (or 505 for another version, 501 for a transfer coding
// other than chunked). A refusal ends the connection: the reader takes no
// more bytes.
//
// It reads no socket: the server feeds it, and the fuzz harness does too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace panelhost {

// What one request may hold.
struct RequestCaps {
    static constexpr std::size_t max_line         = 8 * 1024;  // the request line, or one chunk-size line
    static constexpr std::size_t max_headers      = 64;        // header lines, trailers included
    static constexpr std::size_t max_header_bytes = 16 * 1024; // every header line together, trailers included
};

struct HttpRequest {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // the target's path, percent-decoded
    Fields      query;   // its query parameters, decoded, in order
    Fields      headers; // as sent, names compared without regard to case
    std::string body;
    bool        keep_alive       = true;
    bool        expects_continue = false; // Expect: 100-continue, with a body to come
    std::string peer;                     // the address the request came from, as text (the server sets it)

    // The first header of that name; empty where there is none.
    std::string header(std::string_view name) const;
    bool        has_param(std::string_view name) const;
    std::string param(std::string_view name) const; // the first of that name; empty where there is none
};

class RequestReader {
public:
    enum class State { reading, complete, refused };

    explicit RequestReader(std::size_t max_body) : max_body_(max_body) {}

    // Takes bytes as they arrive; returns how many it used. It stops at the
    // end of a request (complete: the rest belongs to the next one) and at a
    // refusal.
    std::size_t feed(std::string_view bytes);

    State state() const { return state_; }
    bool  started() const { return started_; } // a byte of a request has come (blank lines before it aside)
    // Where the head is read and the body is yet to come: whether the
    // client waits for "100 Continue" before it sends the body.
    bool               waits_for_continue() const { return phase_ > Phase::headers && request_.expects_continue; }
    int                refusal_status() const { return refusal_status_; }
    const std::string& refusal() const { return refusal_; }

    // The complete request; the reader starts on the next one.
    HttpRequest take();

private:
    enum class Phase { request_line, headers, length_body, chunk_size, chunk_data, chunk_end, trailers, done };

    bool refuse(int status, std::string message);
    bool line_done(); // a whole line in line_; false where it refused
    bool request_line();
    bool header_line(bool trailer);
    bool headers_done();
    bool chunk_size_line();

    const std::size_t max_body_;
    State             state_   = State::reading;
    Phase             phase_   = Phase::request_line;
    bool              started_ = false;
    std::string       line_;
    std::size_t       header_count_ = 0;
    std::size_t       header_bytes_ = 0;
    std::size_t       body_left_    = 0; // of the announced length, or of the chunk
    HttpRequest       request_;
    int               refusal_status_ = 0;
    std::string       refusal_;
};

} // namespace panelhost
