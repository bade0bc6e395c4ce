// fuzz_request_reader - libFuzzer harness for serve's HTTP request reader
// and the JSON reader that its actions' bodies go through.
//
// The first byte of an input picks how the rest arrives: in one piece, or
// in pieces of 1 to 255 bytes as a slow or odd client sends it. The reader
// must read the same requests, or refuse at the same place with the same
// status, whatever the pieces; hold every request to its caps; refuse only
// with a status and a message; and every body it takes goes to the JSON
// reader, which takes it or says why not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "panelhost/core/json.h"
#include "panelhost/serve/http_request.h"

namespace {

constexpr std::size_t max_body     = 16 * 1024;
constexpr std::size_t max_requests = 64; // of one input

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz_request_reader: broken invariant: %s\n", what);
    std::abort();
}

// What one way of sending the bytes gave: each request, and the refusal.
struct Reading {
    std::vector<std::string> requests; // method, target, header count and body of each
    int                      refusal = 0;
    std::size_t              used    = 0; // bytes taken before the refusal or the end
};

Reading read_all(std::string_view bytes, std::size_t piece)
{
    Reading                  out;
    panelhost::RequestReader reader(max_body);
    std::size_t              at = 0;
    while (at < bytes.size() && out.requests.size() < max_requests) {
        const std::string_view part = bytes.substr(at, piece == 0 ? bytes.npos : piece);
        const std::size_t      used = reader.feed(part);
        require(used <= part.size(), "the reader takes no more than it is given");
        at += used;
        if (reader.state() == panelhost::RequestReader::State::refused) {
            require(reader.refusal_status() >= 400 && reader.refusal_status() < 600,
                    "a refusal has a 4xx or 5xx status");
            require(!reader.refusal().empty(), "a refusal says why");
            out.refusal = reader.refusal_status();
            break;
        }
        if (reader.state() == panelhost::RequestReader::State::complete) {
            const panelhost::HttpRequest r = reader.take();
            require(r.body.size() <= max_body, "a body within its cap");
            require(r.headers.size() <= panelhost::RequestCaps::max_headers, "headers within their count");
            require(!r.method.empty() && !r.target.empty() && r.target.front() == '/', "a request line was read");
            panelhost::Json json;
            std::string     error;
            if (!panelhost::parse_json(r.body, json, error)) require(!error.empty(), "the JSON reader says why");
            out.requests.push_back(r.method + " " + r.target + " " + std::to_string(r.headers.size()) + " " + r.body);
            continue;
        }
        require(used == part.size(), "a reader still reading takes every byte");
    }
    out.used = at;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Reading          whole  = read_all(bytes, 0);
    const Reading          pieces = read_all(bytes, data[0] == 0 ? 1 : data[0]);
    require(whole.requests == pieces.requests, "the same requests whatever the pieces");
    require(whole.refusal == pieces.refusal, "the same refusal whatever the pieces");
    if (whole.refusal != 0) require(whole.used == pieces.used, "the refusal at the same place");
    return 0;
}
