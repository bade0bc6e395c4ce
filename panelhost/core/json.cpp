// json.cpp - the one JSON writer of the host, and the reader of its lines.
#include "panelhost/core/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "panelhost/core/encoding.h"

namespace panelhost {

namespace {

// Writes JSON text piece by piece and parses it back into a tree. The writer appends directly to
// the caller's string and keeps one flag per open container to decide where a comma goes. The
// reader moves a single position forward through the text: value() looks at one character and
// picks the function for that kind, and containers call value() again for their contents. Failures
// return false up the whole chain, with the first message kept and the position left where reading
// stopped. Lookups that find nothing return a reference to the shared null_json.
const Json null_json{};

// A recursive-descent reader; nesting is limited so that a hostile text
// cannot exhaust the stack.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(Json& out, std::string& error)
    {
        // The comma expression skips trailing space before the end test, so "1 " is accepted while
        // "1 2" fails as unexpected text at offset 2.
        if (!value(out, 0) || (skip_space(), pos_ != text_.size())) {
            error =
                (message_.empty() ? std::string("unexpected text") : message_) + " at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    // The outermost value has depth 0, so a value inside 256 containers is still read and one
    // inside 257 is refused.
    static constexpr int max_depth = 256;

    std::string_view text_;
    std::size_t      pos_ = 0;
    std::string      message_;

    bool fail(const char* message)
    {
        // The first message is the most specific one, so later failures do not replace it.
        if (message_.empty()) message_ = message;
        return false;
    }

    void skip_space()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word) return fail("unknown literal");
        pos_ += word.size();
        return true;
    }

    bool value(Json& out, int depth)
    {
        if (depth > max_depth) return fail("nested too deeply");
        skip_space();
        if (pos_ >= text_.size()) return fail("unexpected end");
        const char c = text_[pos_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.kind = Json::Kind::string;
            return string(out.string);
        }
        if (c == 't') {
            out.kind    = Json::Kind::boolean;
            out.boolean = true;
            return literal("true");
        }
        if (c == 'f') {
            out.kind    = Json::Kind::boolean;
            out.boolean = false;
            return literal("false");
        }
        if (c == 'n') {
            out.kind = Json::Kind::null;
            return literal("null");
        }
        return number(out);
    }

    // Past the opening bracket: true when the container closes at once.
    bool empty(char close)
    {
        ++pos_;
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == close) {
            ++pos_;
            return true;
        }
        return false;
    }

    // After an entry: ',' for another one (more), or the closing bracket.
    bool next_entry(char close, bool& more, const char* expected)
    {
        skip_space();
        // Both ',' and the closing bracket are consumed; more tells the caller's loop which of
        // them it was.
        more = pos_ < text_.size() && text_[pos_] == ',';
        if (more || (pos_ < text_.size() && text_[pos_] == close)) {
            ++pos_;
            return true;
        }
        return fail(expected);
    }

    bool object(Json& out, int depth)
    {
        out.kind = Json::Kind::object;
        if (empty('}')) return true;
        // A comma always leads to another round, so a trailing comma as in {"a": 1,} fails on the
        // missing name.
        for (bool more = true; more;) {
            skip_space();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a member name");
            if (!string(key)) return false;
            skip_space();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            Json member;
            if (!value(member, depth + 1)) return false;
            // When a name occurs twice, the later member replaces the earlier one.
            out.object[key] = std::move(member);
            if (!next_entry('}', more, "expected ',' or '}'")) return false;
        }
        return true;
    }

    bool array(Json& out, int depth)
    {
        out.kind = Json::Kind::array;
        if (empty(']')) return true;
        for (bool more = true; more;) {
            Json entry;
            if (!value(entry, depth + 1)) return false;
            out.array.push_back(std::move(entry));
            if (!next_entry(']', more, "expected ',' or ']'")) return false;
        }
        return true;
    }

    // Reads exactly four digits, high digit first: "00e9" builds 0x0, 0x0, 0xE and then 0xE9.
    bool hex4(uint32_t& out)
    {
        if (pos_ + 4 > text_.size()) return fail("short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') out |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= uint32_t(c - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }

    bool string(std::string& out)
    {
        ++pos_; // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (pos_ >= text_.size()) break;
            const char e = text_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t c1 = 0;
                if (!hex4(c1)) return false;
                if (c1 >= 0xD800 && c1 < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                    pos_ += 2;
                    uint32_t c2 = 0;
                    if (!hex4(c2)) return false;
                    if (c2 < 0xDC00 || c2 >= 0xE000) return fail("bad surrogate pair");
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                }
                append_utf8(out, c1);
                break;
            }
            default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }

    bool number(Json& out)
    {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' || text_[pos_] == 'e' ||
                text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ == start) return fail("unexpected character");
        const std::string digits(text_.substr(start, pos_ - start));
        char*             end = nullptr;
        out.kind              = Json::Kind::number;
        out.number            = std::strtod(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size()) return fail("bad number");
        return true;
    }
};

} // namespace

std::string format_number(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char       buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ---- the writer ------------------------------------------------------------------

void JsonWriter::entry()
{
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ", ";
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::open(char bracket)
{
    // The separator belongs to the enclosing container, so it is settled before the new
    // container's flag is pushed.
    entry();
    out_ += bracket;
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket)
{
    out_ += bracket;
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    entry();
    write_string(name);
    out_ += ": ";
    // Makes the next entry() leave out the separator, so the value directly follows ": ".
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view utf8)
{
    entry();
    write_string(utf8);
    return *this;
}

JsonWriter& JsonWriter::number(double value)
{
    entry();
    // JSON has no notation for infinities or NaN, so the names that format_number gives them must
    // not reach the output.
    out_ += std::isfinite(value) ? format_number(value) : std::string("null");
    return *this;
}

JsonWriter& JsonWriter::integer(long long value)
{
    entry();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    entry();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    entry();
    out_ += "null";
    return *this;
}

void JsonWriter::write_string(std::string_view utf8)
{
    static const char hex[] = "0123456789abcdef";
    out_ += '"';
    for (char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out_ += "\\u00";
                out_ += hex[u >> 4];
                out_ += hex[u & 0xF];
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

// ---- the reader --------------------------------------------------------------------

const Json& Json::operator[](const std::string& key) const
{
    // Returning null_json instead of failing lets lookups be chained: in a["x"]["y"] a missing x
    // gives a null value, whose own lookup gives null again. It also means that a missing member
    // and one that is null look alike.
    if (kind != Kind::object) return null_json;
    const auto it = object.find(key);
    return it == object.end() ? null_json : it->second;
}

const Json& Json::operator[](std::size_t index) const
{
    return kind == Kind::array && index < array.size() ? array[index] : null_json;
}

bool parse_json(std::string_view text, Json& out, std::string& error)
{
    // Clears what an earlier parse left in out. After a failure, out may hold the part read up to
    // the error.
    out = Json{};
    return Reader(text).document(out, error);
}

} // namespace panelhost
