// http_client.h - a small HTTP/1.1 client for the serve tests: one
// connection to 127.0.0.1 kept open between requests (opened again where
// the server closed it), answers read by their Content-Length, and raw
// sockets for requests written byte for byte.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_http {

// A socket connected to 127.0.0.1:port (from `from`, another loopback
// address, where given); -1 where it cannot connect.
inline int connect_to(int port, const char* from = nullptr)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != nullptr) {
        sockaddr_in own{};
        own.sin_family = AF_INET;
        inet_pton(AF_INET, from, &own.sin_addr);
        if (::bind(s, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
            ::close(s);
            return -1;
        }
    }
    sockaddr_in to{};
    to.sin_family      = AF_INET;
    to.sin_port        = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

inline bool send_all(int s, const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::send(s, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += std::size_t(n);
    }
    return true;
}

// Waits up to `limit` for the socket to have bytes or its end; false at the limit.
inline bool readable_within(int s, std::chrono::milliseconds limit)
{
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
}

// Whether the server has closed the connection, waiting up to `limit`
// (bytes that come first, an answer, are read and dropped).
inline bool closed_within(int s, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    char       buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (!readable_within(s, left)) return false;
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
    return false;
}

struct Answer {
    int                                              status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string                                      body;

    std::string get_header_value(const std::string& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.size() != name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < key.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(key[i])) ==
                                   std::tolower(static_cast<unsigned char>(name[i]));
            if (same) return value;
        }
        return "";
    }
};

// One answer read from the socket: its head, and its body by its
// Content-Length; nothing where the connection ends first or `limit` passes.
inline std::optional<Answer> read_answer(int s, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    std::string bytes;
    char        buffer[65536];
    std::size_t head_end = std::string::npos, length = 0;
    Answer      answer;
    for (;;) {
        if (head_end == std::string::npos) {
            head_end = bytes.find("\r\n\r\n");
            if (head_end != std::string::npos) {
                const std::string head = bytes.substr(0, head_end + 2);
                if (head.size() < 12 || head.compare(0, 5, "HTTP/") != 0) return std::nullopt;
                answer.status = std::stoi(head.substr(9, 3));
                for (std::size_t at = head.find("\r\n") + 2; at < head.size();) {
                    const std::size_t end   = head.find("\r\n", at);
                    const std::string line  = head.substr(at, end - at);
                    const std::size_t colon = line.find(':');
                    if (colon != std::string::npos)
                        answer.headers.emplace_back(line.substr(0, colon),
                                                    line.substr(line.find_first_not_of(' ', colon + 1)));
                    at = end + 2;
                }
                const std::string l = answer.get_header_value("Content-Length");
                length              = l.empty() ? 0 : std::stoul(l);
            }
        }
        if (head_end != std::string::npos && bytes.size() >= head_end + 4 + length) {
            answer.body = bytes.substr(head_end + 4, length);
            return answer;
        }
        if (!readable_within(s, limit)) return std::nullopt;
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        bytes.append(buffer, std::size_t(n));
    }
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// Requests to 127.0.0.1:port, naming it in their Host header.
class Client {
public:
    Client(const char*, int port) : port_(port) {}
    ~Client() { drop(); }
    Client(const Client&)            = delete;
    Client& operator=(const Client&) = delete;

    void set_read_timeout(int seconds, int) { limit_ = std::chrono::seconds(seconds); }

    std::optional<Answer> Get(const std::string& path) { return exchange("GET", path, {}, "", ""); }
    std::optional<Answer> Post(const std::string& path, const std::string& body, const std::string& type)
    {
        return exchange("POST", path, {}, body, type);
    }
    std::optional<Answer> Post(const std::string& path, const Headers& headers, const std::string& body,
                               const std::string& type)
    {
        return exchange("POST", path, headers, body, type);
    }
    std::optional<Answer> Put(const std::string& path, const std::string& body, const std::string& type)
    {
        return exchange("PUT", path, {}, body, type);
    }

private:
    std::optional<Answer> exchange(const std::string& method, const std::string& path, const Headers& headers,
                                   const std::string& body, const std::string& type)
    {
        std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
        for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
        if (method != "GET")
            request += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        request += "\r\n" + body;
        // A kept connection that the server has closed meanwhile is opened again, once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool reused = socket_ >= 0;
            if (socket_ < 0) socket_ = connect_to(port_);
            if (socket_ < 0) return std::nullopt;
            std::optional<Answer> answer;
            if (send_all(socket_, request)) answer = read_answer(socket_, limit_);
            if (answer) {
                if (answer->get_header_value("Connection") == "close") drop();
                return answer;
            }
            drop();
            if (!reused) return std::nullopt;
        }
        return std::nullopt;
    }

    void drop()
    {
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
    }

    int                       port_;
    int                       socket_ = -1;
    std::chrono::milliseconds limit_  = std::chrono::seconds(10);
};

} // namespace test_http
