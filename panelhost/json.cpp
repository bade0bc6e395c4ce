/*
 * Turns strings and numbers into JSON text and reads JSON text back into a tree of Json values.
 * The writing functions append to a string that the caller builds up piece by piece. For reading,
 * parse_json runs a Reader with a single position that moves through the text: value chooses a
 * method by the first character, and object and array call value again for their contents. A
 * method that fails returns false up the whole chain, and document adds the offset to the first
 * message. Lookups in the finished tree answer with a shared null value when nothing is there, so
 * they can be chained without checks.
 */
#include "panelhost/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace panelhost {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte tells the length and holds the top bits, and each following byte holds six more.
// 0x20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The lookups return references, so a miss needs an object that outlives the call. This one is
// shared and constant.
const Json null_json{};

// A recursive-descent reader; nesting is limited so that a hostile text
// cannot exhaust the stack.
class Reader {
public:
    // Only a view is kept, so the text must outlive the Reader.
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(Json& out, std::string& error)
    {
        // The comma expression skips trailing space before the end is tested, so a second value is
        // an error: "1 2" fails with "unexpected text at offset 2".
        if (!value(out, 0) || (skip_space(), pos_ != text_.size())) {
            error = (message_.empty() ? std::string("unexpected text") : message_) + " at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    // The outermost value has depth 0 and depth 256 still passes, so 257 nested arrays are read
    // and one more fails.
    static constexpr int max_depth = 256;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string message_;

    bool fail(const char* message)
    {
        // The first message is kept, as it is the closest to the cause. The constant false lets
        // callers return the call directly.
        if (message_.empty()) message_ = message;
        return false;
    }

    void skip_space()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word)
    {
        // Near the end of the text substr gives a shorter piece, which simply compares unequal.
        // Letters after the word are left for the caller, so "truex" fails at the x.
        if (text_.substr(pos_, word.size()) != word) return fail("unknown literal");
        pos_ += word.size();
        return true;
    }

    // The kind is set before the content has been read, so after a failure out may be only half
    // filled.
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
            out.kind = Json::Kind::boolean;
            out.boolean = true;
            return literal("true");
        }
        if (c == 'f') {
            out.kind = Json::Kind::boolean;
            out.boolean = false;
            return literal("false");
        }
        if (c == 'n') {
            out.kind = Json::Kind::null;
            return literal("null");
        }
        // Whatever starts no other value lands here, and number rejects a character that it cannot
        // use.
        return number(out);
    }

    // Called with the position on the opening brace, and on success leaves it just past the
    // closing one.
    bool object(Json& out, int depth)
    {
        out.kind = Json::Kind::object;
        ++pos_;
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            // A comma leads back here, where a name is required, so {"a":1,} fails with "expected
            // a member name".
            skip_space();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a member name");
            if (!string(key)) return false;
            skip_space();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            Json member;
            if (!value(member, depth + 1)) return false;
            // If a name occurs twice, the later value replaces the earlier one.
            out.object[key] = std::move(member);
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool array(Json& out, int depth)
    {
        out.kind = Json::Kind::array;
        ++pos_;
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            Json entry;
            // After a comma another value must follow: in [1,] the bracket reaches number and
            // fails as an unexpected character.
            if (!value(entry, depth + 1)) return false;
            out.array.push_back(std::move(entry));
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    // Reads exactly four digits, the highest first, with the length tested beforehand so that the
    // loop needs no bounds check. Either case of letter is accepted.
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

    // Appends to out, so callers pass an empty string. Bytes from 0x80 up are copied unchanged.
    bool string(std::string& out)
    {
        ++pos_; // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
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

    // Collects the run of characters that can occur in a number and leaves the judgement to
    // strtod.
    bool number(Json& out)
    {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' ||
                                       text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ == start) return fail("unexpected character");
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        const std::string digits(text_.substr(start, pos_ - start));
        char* end = nullptr;
        out.kind = Json::Kind::number;
        out.number = std::strtod(digits.c_str(), &end);
        // The whole run must be used up: for "1-2" strtod stops after the 1, and for a lone "-" it
        // converts nothing, so both fail.
        if (end != digits.c_str() + digits.size()) return fail("bad number");
        return true;
    }
};

} // namespace

std::string utf8_from_cp1252(std::string_view bytes)
{
    std::string out;
    // A lower estimate, since bytes from 0x80 up grow to two or three.
    out.reserve(bytes.size());
    for (char b : bytes) {
        // The unsigned value is needed both for the range test and for the table index.
        const unsigned char u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F) append_utf8(out, cp1252_high[u - 0x80]);
        else append_utf8(out, u); // the rest of the code page is Latin-1
    }
    return out;
}

// Adds the quotes itself. Bytes from 0x80 up pass through as they are, so the caller converts code
// page text with utf8_from_cp1252 first.
void append_json_string(std::string& out, std::string_view utf8)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string format_number(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // Without a precision, to_chars writes the shortest form that reads back the same. A double
    // needs at most 24 characters, so the buffer always suffices. No terminator is written, hence
    // the end pointer in the next line.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// JSON has no spelling for NaN or infinity, so the words that format_number gives for them must
// not get into the text.
void append_json_number(std::string& out, double value)
{
    out += std::isfinite(value) ? format_number(value) : std::string("null");
}

// Unlike the map's own operator, this never adds a member. A miss gives a null value whose lookups
// miss in turn, so j["a"]["b"] works even without "a".
const Json& Json::operator[](const std::string& key) const
{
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
    // Clears what an earlier parse left, since the reader adds to arrays and objects and does not
    // empty them.
    out = Json{};
    return Reader(text).document(out, error);
}

} // namespace panelhost
