#include "tests/kvx/probe_client.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kvx_test {

namespace {

const Json null_json;

class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    bool document(Json& v, std::string& error)
    {
        if (!value(v, 0)) {
            error = error_.empty() ? "bad JSON" : error_;
            return false;
        }
        space();
        if (i_ != s_.size()) {
            error = "text after the JSON value at " + std::to_string(i_);
            return false;
        }
        return true;
    }

private:
    bool fail(const std::string& what)
    {
        if (error_.empty()) error_ = what + " at " + std::to_string(i_);
        return false;
    }

    void space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

    bool literal(const char* word)
    {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return fail("expected " + w);
        i_ += w.size();
        return true;
    }

    bool value(Json& v, int depth)
    {
        if (depth > 64) return fail("nested too deeply");
        space();
        if (i_ >= s_.size()) return fail("unexpected end");
        const char c = s_[i_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.kind = Json::Kind::string;
            return string(v.string);
        }
        if (c == 't' || c == 'f') {
            v.kind = Json::Kind::boolean;
            v.boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            v.kind = Json::Kind::null;
            return literal("null");
        }
        return number(v);
    }

    bool number(Json& v)
    {
        const std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                                  s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
            ++i_;
        if (i_ == start) return fail("expected a value");
        const std::string text = s_.substr(start, i_ - start);
        char* end = nullptr;
        v.kind = Json::Kind::number;
        v.number = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size()) return fail("bad number " + text);
        return true;
    }

    static void utf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(unsigned long& cp)
    {
        if (i_ + 4 > s_.size()) return fail("short \\u escape");
        const std::string h = s_.substr(i_, 4);
        char* end = nullptr;
        cp = std::strtoul(h.c_str(), &end, 16);
        if (end != h.c_str() + 4) return fail("bad \\u escape");
        i_ += 4;
        return true;
    }

    bool string(std::string& out)
    {
        ++i_; // opening quote
        out.clear();
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) break;
            const char e = s_[i_++];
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
                unsigned long cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00 && s_.compare(i_, 2, "\\u") == 0) {
                    i_ += 2;
                    unsigned long low = 0;
                    if (!hex4(low)) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                utf8(out, cp);
                break;
            }
            default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }

    bool array(Json& v, int depth)
    {
        v.kind = Json::Kind::array;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return true;
        }
        for (;;) {
            Json item;
            if (!value(item, depth + 1)) return false;
            v.array.push_back(std::move(item));
            space();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') {
                ++i_;
                return true;
            }
            return fail("expected , or ]");
        }
    }

    bool object(Json& v, int depth)
    {
        v.kind = Json::Kind::object;
        ++i_;
        space();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return true;
        }
        for (;;) {
            space();
            if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a key");
            std::string key;
            if (!string(key)) return false;
            space();
            if (i_ >= s_.size() || s_[i_] != ':') return fail("expected :");
            ++i_;
            Json item;
            if (!value(item, depth + 1)) return false;
            v.object[key] = std::move(item);
            space();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') {
                ++i_;
                return true;
            }
            return fail("expected , or }");
        }
    }

    const std::string& s_;
    std::size_t i_ = 0;
    std::string error_;
};

std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : std::string(fallback);
}

} // namespace

std::string source_dir() { return env("SOURCE_DIR", KVX_TEST_SOURCE_DIR); }

const Json& Json::operator[](const std::string& key) const
{
    const auto it = object.find(key);
    return it == object.end() ? null_json : it->second;
}

const Json& Json::operator[](std::size_t index) const { return index < array.size() ? array[index] : null_json; }

bool parse_json(const std::string& text, Json& value, std::string& error)
{
    value = Json{};
    return Parser(text).document(value, error);
}

Folder::Folder()
{
    char pattern[] = "/tmp/kvx_probe_XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
}

Folder::~Folder()
{
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void Folder::write(const std::string& name, const std::string& text) const
{
    std::ofstream(path_ / name, std::ios::binary) << text;
}

ProbeRun run_probe(const Folder& folder, const std::string& script)
{
    ProbeRun run;
    const std::string panelhost = env("PANELHOST", KVX_TEST_PANELHOST), gauges = env("GAUGES_DIR", KVX_TEST_GAUGES_DIR);
    if (panelhost.empty() || gauges.empty() || folder.path().empty()) {
        run.errors = "PANELHOST and GAUGES_DIR must name the built panel host and module folder";
        return run;
    }
    // The script stands beside the folder, not in it, so that nothing but
    // what the test writes is in the module's working directory.
    const std::filesystem::path script_file = folder.path().string() + ".script";
    const std::filesystem::path error_file = folder.path().string() + ".stderr";
    std::ofstream(script_file, std::ios::binary) << script;

    const std::string command = quoted(panelhost) + " probe " + quoted(gauges + "/KVX.so") + " --cwd " +
                                quoted(folder.path().string()) + " " + quoted(script_file.string()) + " 2>" +
                                quoted(error_file.string());
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        run.errors = "cannot start " + panelhost;
        return run;
    }
    std::string out;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::ifstream errors(error_file, std::ios::binary);
    std::stringstream buffer;
    buffer << errors.rdbuf();
    run.errors = buffer.str();
    std::error_code ignored;
    std::filesystem::remove(script_file, ignored);
    std::filesystem::remove(error_file, ignored);

    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        Json value;
        std::string error;
        if (!parse_json(line, value, error)) {
            run.errors += "unreadable output line: " + line + " (" + error + ")\n";
            run.status = -1;
            continue;
        }
        run.prints.push_back(std::move(value));
    }
    return run;
}

std::string set_position(double lat_deg, double lon_east_deg)
{
    char text[160];
    std::snprintf(text, sizeof text, "set 71 %.17g\nset 72 %.17g\n", lat_deg / 360.0 * 40007000.0,
                  lon_east_deg / 360.0 * 281474976710656.0);
    return text;
}

std::vector<std::string> texts(const Json& print)
{
    std::vector<std::string> out;
    for (const auto& e : print["elements"].array)
        if (e["kind"].string == "string") out.push_back(e["text"].string);
    return out;
}

} // namespace kvx_test
