// http_request.cpp - the request reader: lines to their caps, the head,
// and the body by its length or its chunks.
#include "panelhost/serve/http_request.h"

#include <algorithm>
#include <cctype>

namespace panelhost {

namespace {

// Turns the bytes of a connection into HttpRequest values, one at a time. feed gathers a line byte
// by byte, or copies body bytes in bulk, and line_done hands each whole line to the method for the
// current phase, which checks it, fills request_ and sets the next phase. headers_done decides how
// the body is framed: by its length, by chunks or not at all. A failed check goes through refuse,
// after which feed takes nothing more. A complete request also stops feed, until take moves it out
// and resets the reader.
constexpr std::size_t max_length_digits = 18; // a Content-Length beyond this is no length we take
// Fifteen hexadecimal digits are 60 bits, so the sum in chunk_size_line cannot overflow a 64-bit
// size.
constexpr std::size_t max_chunk_digits  = 15; // leading zeros aside

// The casts to unsigned char are needed because tolower is undefined for negative values other
// than EOF, which a plain char above 0x7F may give.
bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The characters of a method or a header name.
bool is_token(std::string_view text)
{
    static constexpr std::string_view marks = "!#$%&'*+-.^_`|~";
    // The empty text is tested apart, since all_of is true for it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || marks.find(c) != std::string_view::npos;
    });
}

// Control characters other than the tab, and DEL.
bool has_control(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7F;
    });
}

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Gives -1 for any other character, so callers test for >= 0 before they use the value.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded (a % without two hex digits stands as it is); in a query, + is a space.
std::string decoded(std::string_view text, bool query)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" becomes A, while a "%4" at the end is copied
        // unchanged. The text is decoded once, so "%2541" gives "%41" and not A.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += query && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The query is split at & and = before anything is decoded, so an encoded separator stays part of
// its value: "a=b%26c&d" gives a with "b&c" and d with an empty value.
HttpRequest::Fields query_fields(std::string_view query)
{
    HttpRequest::Fields fields;
    while (!query.empty()) {
        const std::size_t      amp  = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query                       = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Doubled or trailing & signs add no field.
        if (part.empty()) continue;
        // Only the first = separates, so "a=b=c" gives a the value "b=c".
        const std::size_t eq = part.find('=');
        fields.emplace_back(decoded(part.substr(0, eq), true),
                            eq == std::string_view::npos ? std::string() : decoded(part.substr(eq + 1), true));
    }
    return fields;
}

// Each comma-separated word of a header value, lower case.
bool lists_word(std::string_view value, std::string_view word)
{
    // Whole words are compared after trimming, so "close" is found in "keep-alive, close" but not
    // in "closed".
    while (true) {
        const std::size_t comma = value.find(',');
        if (same_name(trimmed(value.substr(0, comma)), word)) return true;
        if (comma == std::string_view::npos) return false;
        value.remove_prefix(comma + 1);
    }
}

// The pointer leads into `fields` and is lost when they change; null tells a missing field from an
// empty one. Header names are compared without regard to case, query names exactly.
const std::string* find_field(const HttpRequest::Fields& fields, std::string_view name, bool names_fold)
{
    for (const auto& [key, value] : fields)
        if (names_fold ? same_name(key, name) : key == name) return &value;
    return nullptr;
}

} // namespace

std::string HttpRequest::header(std::string_view name) const
{
    const std::string* value = find_field(headers, name, true);
    return value != nullptr ? *value : std::string();
}

// Tells a parameter with an empty value from a missing one, which param cannot.
bool HttpRequest::has_param(std::string_view name) const { return find_field(query, name, false) != nullptr; }

std::string HttpRequest::param(std::string_view name) const
{
    const std::string* value = find_field(query, name, false);
    return value != nullptr ? *value : std::string();
}

// Returns false so that a parsing step can end with "return refuse(...)".
bool RequestReader::refuse(int status, std::string message)
{
    state_          = State::refused;
    refusal_status_ = status;
    refusal_        = std::move(message);
    return false;
}

std::size_t RequestReader::feed(std::string_view bytes)
{
    std::size_t used = 0;
    while (used < bytes.size() && state_ == State::reading) {
        if (phase_ == Phase::length_body || phase_ == Phase::chunk_data) {
            // Body bytes are taken in one piece, but not beyond the announced size: what follows
            // belongs to the chunk's end or to the next request.
            const std::size_t n = std::min(body_left_, bytes.size() - used);
            request_.body.append(bytes.substr(used, n));
            used += n;
            body_left_ -= n;
            if (body_left_ > 0) continue;
            if (phase_ == Phase::length_body) {
                phase_ = Phase::done;
                state_ = State::complete;
            } else {
                // The line end after a chunk's data is not counted in its size and is checked as a
                // line of its own.
                phase_ = Phase::chunk_end;
            }
            continue;
        }
        const char c = bytes[used++];
        // A line ends at the line feed; line_done removes a carriage return before it, so both
        // line endings are read.
        if (c == '\n') {
            line_done();
            continue;
        }
        if (phase_ == Phase::request_line && !started_ && c == '\r') continue; // blank lines before a request
        started_ = true;
        line_ += c;
        const bool head = phase_ == Phase::headers || phase_ == Phase::trailers;
        // Tested at each byte, so that a line without an end cannot grow line_ beyond the cap. The
        // header lines share one budget: after 16000 bytes of earlier lines, the next may reach
        // 384.
        if (head && header_bytes_ + line_.size() > RequestCaps::max_header_bytes)
            refuse(431,
                   "the request's headers are larger than " + std::to_string(RequestCaps::max_header_bytes) + " bytes");
        else if (!head && line_.size() > RequestCaps::max_line)
            refuse(phase_ == Phase::request_line ? 414 : 400,
                   phase_ == Phase::request_line
                       ? "the request line is longer than " + std::to_string(RequestCaps::max_line) + " bytes"
                       : "a malformed HTTP request: a chunk's size line is too long");
    }
    return used;
}

bool RequestReader::line_done()
{
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    bool ok = true;
    switch (phase_) {
    case Phase::request_line:
        // Without this, a bare line end between two requests would be parsed as a request line and
        // refused.
        if (!started_) return true; // a blank line before the request
        ok = request_line();
        break;
    case Phase::headers:
    case Phase::trailers: ok = header_line(phase_ == Phase::trailers); break;
    case Phase::chunk_size: ok = chunk_size_line(); break;
    case Phase::chunk_end:
        // Only the line end may follow a chunk's data; anything else means that the size and the
        // data disagree.
        if (!line_.empty()) ok = refuse(400, "a malformed HTTP request: a chunk does not end where its size says");
        else phase_ = Phase::chunk_size;
        break;
    default: break;
    }
    // Cleared only after the phase's method is done, since those methods work on views into line_.
    line_.clear();
    return ok;
}

bool RequestReader::request_line()
{
    const std::size_t first  = line_.find(' ');
    // Exactly two spaces are allowed. In "GET /a HTTP/1.1" they are at 3 and 6, which gives the
    // target two characters from 4 and the version from 7.
    const std::size_t second = first == std::string::npos ? first : line_.find(' ', first + 1);
    if (second == std::string::npos || line_.find(' ', second + 1) != std::string::npos)
        return refuse(400, "a malformed HTTP request: the request line is not METHOD /PATH HTTP/1.1");
    const std::string_view line    = line_;
    const std::string_view method  = line.substr(0, first);
    const std::string_view target  = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    // has_control lets the tab pass, as header values may hold it, so the target is tested for
    // tabs separately.
    if (!is_token(method) || target.empty() || target.front() != '/' || has_control(target) ||
        target.find('\t') != std::string_view::npos)
        return refuse(400, "a malformed HTTP request: the request line is not METHOD /PATH HTTP/1.1");
    // The version sets the default for keeping the connection; a Connection header may change it
    // in headers_done.
    if (version == "HTTP/1.1") request_.keep_alive = true;
    else if (version == "HTTP/1.0") request_.keep_alive = false;
    else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" &&
             std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.' &&
             std::isdigit(static_cast<unsigned char>(version[7])))
        return refuse(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
    else return refuse(400, "a malformed HTTP request: the request line is not METHOD /PATH HTTP/1.1");
    request_.method            = std::string(method);
    request_.target            = std::string(target);
    const std::size_t question = target.find('?');
    // Cut at the raw question mark before decoding, so an encoded %3F remains part of the path.
    request_.path              = decoded(target.substr(0, question), false);
    if (question != std::string_view::npos) request_.query = query_fields(target.substr(question + 1));
    phase_ = Phase::headers;
    return true;
}

bool RequestReader::header_line(bool trailer)
{
    if (line_.empty()) {
        // The empty line ends the head, or, after the last chunk, the trailers and with them the
        // request.
        if (!trailer) return headers_done();
        phase_ = Phase::done;
        state_ = State::complete;
        return true;
    }
    // The two added bytes stand for the line end, which line_ no longer holds.
    header_bytes_ += line_.size() + 2;
    if (++header_count_ > RequestCaps::max_headers)
        return refuse(431, "the request has more than " + std::to_string(RequestCaps::max_headers) + " header lines");
    const std::size_t      colon = line_.find(':');
    const std::string_view line  = line_;
    const std::string_view name  = line.substr(0, colon);
    // A name with a space in or before it is no token. That also refuses a line that continues the
    // header above it by starting with a blank.
    if (colon == std::string::npos || !is_token(name))
        return refuse(400, "a malformed HTTP request: a header line is not NAME: VALUE");
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (has_control(value)) return refuse(400, "a malformed HTTP request: a header holds a control character");
    // Trailers are checked and counted like headers, but not kept.
    if (!trailer) request_.headers.emplace_back(std::string(name), std::string(value));
    return true;
}

bool RequestReader::headers_done()
{
    std::size_t        hosts = 0, lengths = 0;
    // These point into request_.headers, which must not grow while they are in use.
    const std::string* length = nullptr;
    const std::string* coding = nullptr;
    for (const auto& [name, value] : request_.headers) {
        if (same_name(name, "Host")) ++hosts;
        if (same_name(name, "Content-Length")) {
            ++lengths;
            length = &value;
        }
        if (same_name(name, "Transfer-Encoding")) {
            if (coding != nullptr) return refuse(501, "only the chunked transfer coding is taken");
            coding = &value;
        }
        if (same_name(name, "Connection")) {
            if (lists_word(value, "close")) request_.keep_alive = false;
            else if (lists_word(value, "keep-alive")) request_.keep_alive = true;
        }
        if (same_name(name, "Expect") && same_name(value, "100-continue")) request_.expects_continue = true;
    }
    if (hosts > 1) return refuse(400, "a malformed HTTP request: more than one Host header");
    if (coding != nullptr) {
        // The two would give different ends for the same body, and the bytes between could be
        // taken for another request.
        if (lengths > 0) return refuse(400, "a malformed HTTP request: both a Content-Length and chunks");
        if (lower(*coding) != "chunked") return refuse(501, "only the chunked transfer coding is taken");
        phase_ = Phase::chunk_size;
        return true;
    }
    if (lengths > 1) return refuse(400, "a malformed HTTP request: more than one Content-Length");
    std::size_t size = 0;
    if (length != nullptr) {
        // Signs, blanks and lists are refused as well. At most 18 digits fit into 64 bits, so
        // stoull cannot throw.
        if (length->empty() || length->size() > max_length_digits ||
            !std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(400, "a malformed HTTP request: the Content-Length is not a number");
        size = std::stoull(*length);
    }
    if (size > max_body_) return refuse(413, "the body is larger than " + std::to_string(max_body_) + " bytes");
    if (size == 0) {
        // With no body to come there is nothing to ask the client for.
        request_.expects_continue = false;
        phase_                    = Phase::done;
        state_                    = State::complete;
        return true;
    }
    body_left_ = size;
    phase_     = Phase::length_body;
    return true;
}

bool RequestReader::chunk_size_line()
{
    std::string_view line = line_;
    while (line.size() > 1 && line.front() == '0' && hex_digit(line[1]) >= 0) line.remove_prefix(1);
    std::size_t digits = 0, size = 0;
    while (digits < line.size() && hex_digit(line[digits]) >= 0) {
        if (digits == max_chunk_digits)
            return refuse(413, "the body is larger than " + std::to_string(max_body_) + " bytes");
        size = size * 16 + std::size_t(hex_digit(line[digits]));
        ++digits;
    }
    // What follows the digits, such as an extension after a semicolon, is accepted and ignored.
    const std::string_view rest = line.substr(digits);
    if (digits == 0 || (!rest.empty() && rest.front() != ';' && rest.front() != ' ' && rest.front() != '\t'))
        return refuse(400, "a malformed HTTP request: a chunk's size is not a hexadecimal number");
    // Written as a subtraction so that it cannot overflow; the body never exceeds max_body_, so it
    // does not wrap. With a cap of 100 and 60 bytes held, "28" (40) is taken and "29" (41)
    // refused.
    if (size > max_body_ - request_.body.size())
        return refuse(413, "the body is larger than " + std::to_string(max_body_) + " bytes");
    if (size == 0) {
        phase_ = Phase::trailers;
        return true;
    }
    body_left_ = size;
    phase_     = Phase::chunk_data;
    return true;
}

// Resets what belongs to a single request, so that the same reader can go on with bytes sent
// behind it. Meant for a complete request: the refusal's status and text are not reset.
HttpRequest RequestReader::take()
{
    HttpRequest out = std::move(request_);
    request_        = HttpRequest();
    state_          = State::reading;
    phase_          = Phase::request_line;
    started_        = false;
    line_.clear();
    header_count_ = 0;
    header_bytes_ = 0;
    body_left_    = 0;
    return out;
}

} // namespace panelhost
