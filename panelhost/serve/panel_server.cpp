// panel_server.cpp - the routes of `panelhost serve`, the checks of each
// request and the panel's thread.
#include "panelhost/serve/panel_server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <future>

#include "panelhost/core/encoding.h"
#include "panelhost/core/json.h"
#include "panelhost/core/message.h"
#include "panelhost/core/mouse.h"
#include "panelhost/core/nearest.h"
#include "panelhost/core/variables.h"
#include "panelhost/draw/png.h"
#include "panelhost/serve/serve_page.h"

namespace panelhost {

namespace {

using Limits = ServerLimits;

constexpr std::size_t max_name_shown = 64; // of a name that a request gave, in a message

// ---- answers ---------------------------------------------------------------------------

int status_of(Refusal why)
{
    // Two refusals share 409: no_flight and conflict both say that the panel's present state
    // stands in the way of a well-formed request. The switch has no default, so a compiler that
    // warns about unhandled enumerators points here when Refusal grows; a value outside the list
    // falls through to 500.
    switch (why) {
    case Refusal::none: return 200;
    case Refusal::malformed: return 400;
    case Refusal::unknown: return 404;
    case Refusal::no_flight: return 409;
    case Refusal::not_accepted: return 422;
    case Refusal::busy: return 503;
    case Refusal::forbidden: return 403;
    case Refusal::conflict: return 409;
    case Refusal::failed: return 500;
    }
    return 500;
}

// The common way out of the handlers: the refusal picks the HTTP status and the reply's JSON is
// the body, for a success and a refusal alike. A reply with Refusal::none therefore goes out as
// 200.
void answer(HttpResponse& res, const Reply& reply)
{
    res.status = status_of(reply.refusal);
    res.set_content(reply.json, "application/json");
}

// For errors whose status has no Refusal of its own, such as 415, and for those that the HTTP
// server itself reports. Only the JSON of the refusal is borrowed, so that clients read one form
// of error; the status is the caller's, not the 400 that malformed would give.
void answer_error(HttpResponse& res, int status, const std::string& message)
{
    res.status = status;
    res.set_content(refused(Refusal::malformed, message).json, "application/json");
}

// A name as a request gave it, for a message: escaped as every message
// shows outside bytes, cut short.
std::string shown(std::string_view name)
{
    // The cut comes before the escaping, so it cannot split an escape sequence in two. The limit
    // counts the request's bytes, and the escaped text may be longer than 64 characters. A name of
    // 70 bytes shows its first 64 and then "...".
    std::string out = escaped(name.substr(0, max_name_shown));
    if (name.size() > max_name_shown) out += "...";
    return out;
}

// Whether an Accept-Encoding header takes deflate: named, and not with q=0.
bool accepts_deflate(std::string_view header)
{
    // Each turn takes one item off the front. "gzip, deflate;q=0.5" first gives "gzip", which is
    // passed over, then "deflate" with the rest "q=0.5". The first item named deflate decides; a
    // header without one gives false and the body goes out unpacked.
    while (!header.empty()) {
        const std::size_t comma     = header.find(',');
        // Without a comma, find gives npos and substr takes all that is left; the next line then
        // empties the header, which ends the loop.
        std::string_view  item      = header.substr(0, comma);
        header                      = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        std::string_view  name      = item.substr(0, semicolon);
        std::string_view  rest = semicolon == std::string_view::npos ? std::string_view() : item.substr(semicolon + 1);
        const auto        trim = [](std::string_view v) {
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
            return v;
        };
        name = trim(name);
        rest = trim(rest);
        // The length is compared first because this form of std::equal reads as many characters of
        // "deflate" as the name has; a longer name would read past the literal. Only the header's
        // side is lowered, the literal being in lower case already.
        if (name.size() != 7 || !std::equal(name.begin(), name.end(), "deflate", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            continue;
        // q=0, q=0.0, q=0.000: refused
        if (rest.size() >= 3 && (rest[0] == 'q' || rest[0] == 'Q') && rest[1] == '=') {
            // A weight of zero has nothing but zeros and points: "0.000" leaves nothing to find
            // and refuses, while "0.5" stops at the 5 and accepts. No number is parsed.
            const std::string_view q = rest.substr(2);
            return q.find_first_not_of("0.") != std::string_view::npos;
        }
        return true;
    }
    return false;
}

// ---- reading requests -----------------------------------------------------------------

// A request's JSON object with the members that the call takes. Each
// getter gives false with a message (a malformed request) where the member
// is missing or of the wrong kind.
class Body {
public:
    // Parses the body; false with the refusal in `reply`.
    bool read(const HttpRequest& req, std::initializer_list<const char*> members, Reply& reply)
    {
        std::string why;
        // The getters below look into json_, so they are of use only after read has returned true.
        if (!parse_json(req.body, json_, why)) {
            reply = refused(Refusal::malformed, "the body is not JSON: " + why);
            return false;
        }
        if (json_.kind != Json::Kind::object) {
            reply = refused(Refusal::malformed, "the body must be a JSON object");
            return false;
        }
        // A member that the call doesn't know is refused rather than passed over, so that a
        // misspelt optional one cannot change the meaning. A click with "mous": "right" would
        // otherwise count as a left press. The list says what is allowed, not what is required: a
        // missing member shows up when its getter is called.
        for (const auto& [name, value] : json_.object) {
            bool known = false;
            for (const char* m : members) known = known || name == m;
            if (!known) {
                std::string list;
                for (const char* m : members) list += std::string(list.empty() ? "" : ", ") + "\"" + m + "\"";
                reply =
                    refused(Refusal::malformed, "unknown member \"" + shown(name) + "\" (the call takes " + list + ")");
                return false;
            }
        }
        return true;
    }

    // For optional members: the caller asks this first and leaves the getter out, since a getter
    // refuses a member that is missing.
    bool has(const char* name) const { return json_.object.count(name) != 0; }

    // The pointer leads into json_, so it holds as long as this Body lives and is not read again.
    // Null means that the refusal is already in `reply`.
    const Json* member(const char* name, Reply& reply) const
    {
        const auto found = json_.object.find(name);
        if (found == json_.object.end()) {
            reply = refused(Refusal::malformed, std::string("\"") + name + "\" is missing");
            return nullptr;
        }
        return &found->second;
    }

    // A number that is finite.
    bool number(const char* name, double& out, Reply& reply) const
    {
        const Json* j = member(name, reply);
        if (j == nullptr) return false;
        if (j->kind != Json::Kind::number) {
            reply = refused(Refusal::malformed, std::string("\"") + name + "\" must be a number");
            return false;
        }
        // The wrong kind is a malformed request (400), while a number of the right kind that a
        // double cannot hold is one that is not accepted (422). What passes here can be compared
        // and rounded without a check for infinity or NaN.
        if (!std::isfinite(j->number)) {
            reply = refused(Refusal::not_accepted, std::string("\"") + name + "\" is beyond the range of a double");
            return false;
        }
        out = j->number;
        return true;
    }

    // A whole number within [low, high].
    bool whole(const char* name, long long low, long long high, long long& out, Reply& reply) const
    {
        double v = 0.0;
        if (!number(name, v, reply)) return false;
        // 2.5 is refused as malformed, 3.0 passes as 3: what counts is the value and not how the
        // JSON wrote it.
        if (v != std::floor(v)) {
            reply = refused(Refusal::malformed, std::string("\"") + name + "\" must be a whole number");
            return false;
        }
        // The range is compared while the value is still a double, because casting a double that
        // the integer type cannot hold is undefined. On a refusal `out` keeps what the caller put
        // there.
        if (v < double(low) || v > double(high)) {
            reply = refused(Refusal::not_accepted, std::string("\"") + name + "\" must be " + std::to_string(low) +
                                                       " to " + std::to_string(high) + ", not " + format_number(v));
            return false;
        }
        out = static_cast<long long>(v);
        return true;
    }

    // A name, or a number that stands for one (a token, a failure key).
    bool word(const char* name, std::string& out, Reply& reply) const
    {
        const Json* j = member(name, reply);
        if (j == nullptr) return false;
        if (j->kind == Json::Kind::string) {
            out = j->string;
            return true;
        }
        // Below 1e15 a double holds each whole number exactly, so the text is the number that was
        // sent. The way through long long gives "66" for 66, where std::to_string of a double
        // would give "66.000000". 2.5 falls through to the refusal.
        if (j->kind == Json::Kind::number && std::isfinite(j->number) && j->number == std::floor(j->number) &&
            std::fabs(j->number) < 1e15) {
            out = std::to_string(static_cast<long long>(j->number));
            return true;
        }
        reply = refused(Refusal::malformed, std::string("\"") + name + "\" must be a name or a whole number");
        return false;
    }

    bool boolean(const char* name, bool& out, Reply& reply) const
    {
        // Only the JSON words true and false are taken; 0, 1 and "true" are refused.
        const Json* j = member(name, reply);
        if (j == nullptr) return false;
        if (j->kind != Json::Kind::boolean) {
            reply = refused(Refusal::malformed, std::string("\"") + name + "\" must be true or false");
            return false;
        }
        out = j->boolean;
        return true;
    }

private:
    Json json_;
};

// The body {"name": NAME, "value": NUMBER} that sets a variable (NAME or
// its token) or writes a named variable.
bool read_name_and_value(const HttpRequest& req, std::string& name, double& value, Reply& reply)
{
    Body body;
    // The chain stops at the first failure, so `reply` holds the first refusal and `name` may be
    // filled although the whole returned false. Callers use the two values only on true.
    return body.read(req, {"name", "value"}, reply) && body.word("name", name, reply) &&
           body.number("value", value, reply);
}

// A query parameter that is a whole number within [low, high]; `fallback`
// where it is absent and the call lets it be.
bool query_number(const HttpRequest& req, const char* name, long long low, long long high, long long& out, Reply& reply,
                  const long long* fallback = nullptr)
{
    if (!req.has_param(name)) {
        // The fallback goes out as it is, without the range check, so a caller must pass one that
        // its own code can take, as the -1 of "have" in get_frame.
        if (fallback != nullptr) {
            out = *fallback;
            return true;
        }
        reply = refused(Refusal::malformed, std::string("the query parameter ") + name + " is missing");
        return false;
    }
    const std::string text = req.param(name);
    long long         v    = 0;
    // from_chars takes a minus but no leading space and no plus, and it stops at the first
    // character that is not a digit. The comparison of `end` therefore refuses "5x", and a number
    // too long for long long arrives as an error in `ec`; both are answered as malformed.
    const auto [end, ec]   = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        reply = refused(Refusal::malformed, std::string("the query parameter ") + name +
                                                " must be a whole number, not \"" + shown(text) + "\"");
        return false;
    }
    if (v < low || v > high) {
        reply = refused(Refusal::not_accepted, std::string("the query parameter ") + name + " must be " +
                                                   std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    out = v;
    return true;
}

std::string lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for a negative value, which
    // a byte above 0x7F is where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A host name as a Host header writes it: lower case, an IPv6 address in brackets.
std::string host_form(const std::string& name)
{
    // "::1" becomes "[::1]", "[::1]" keeps its brackets and "LocalHost" becomes "localhost". A
    // name is taken for an IPv6 address when it has a colon, so a name passed here must come
    // without its port. front() is read only once a colon was found, so an empty name does no
    // harm.
    return name.find(':') != std::string::npos && name.front() != '[' ? "[" + lower(name) + "]" : lower(name);
}

// This machine's own names: the loopback ones, its host name, the
// addresses of its interfaces.
std::set<std::string> this_machine()
{
    // The names are kept in the form that host_form gives, since the lookups compare whole
    // strings. The set is filled once, when the server starts; an address that the machine gets
    // later is not in it.
    std::set<std::string> names     = {"127.0.0.1", "localhost", "[::1]"};
    char                  name[256] = "";
    // One byte less than the array is offered, so that the last zero stays even where gethostname
    // cuts a long name without ending it.
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') names.insert(host_form(name));
    ifaddrs* interfaces = nullptr;
    // Without the list of interfaces the loopback names and the host name still serve, so this is
    // no reason to fail.
    if (getifaddrs(&interfaces) != 0) return names;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        // An interface without an address is listed with a null pointer here.
        if (i->ifa_addr == nullptr) continue;
        // Emptied for each interface: other address families and a failed conversion leave it
        // empty, and the entry is skipped below.
        char text[INET6_ADDRSTRLEN] = "";
        if (i->ifa_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        else if (i->ifa_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr, text, sizeof text);
        if (text[0] != '\0') names.insert(host_form(text));
    }
    freeifaddrs(interfaces);
    return names;
}

// An action's body is JSON: the media type application/json, with or without parameters.
bool is_json_type(const std::string& type)
{
    // "Application/JSON; charset=utf-8" is cut at the semicolon and lowered to "application/json".
    // Without a semicolon the whole text is taken.
    const std::string media = lower(type.substr(0, type.find(';')));
    const auto        first = media.find_first_not_of(" \t");
    const auto        last  = media.find_last_not_of(" \t");
    // A missing header gives an empty text, where `first` is npos; that is tested before the
    // substr, which could not start there.
    return first != std::string::npos && media.substr(first, last - first + 1) == "application/json";
}

// The whole range of a window pixel, as the host takes it.
constexpr long long pixel_low  = INT32_MIN;
constexpr long long pixel_high = INT32_MAX;

// ---- reading edits -----------------------------------------------------------------------

// The members that each edit takes beside "op" (see README.md).
struct EditForm {
    const char*                        op;
    LayoutEdit::Op                     kind;
    // An initializer_list does not own its elements. These stay valid because edit_forms is a
    // static array, and the lists written in it live as long as it does.
    std::initializer_list<const char*> members;
};
// clang-format off
const EditForm edit_forms[] = {
    {"move",            LayoutEdit::Op::move,            {"op", "window", "gauge", "x", "y"}},
    {"size",            LayoutEdit::Op::size,            {"op", "window", "gauge", "w", "h"}},
    {"add",             LayoutEdit::Op::add,             {"op", "window", "module", "name", "x", "y", "w", "h"}},
    {"remove",          LayoutEdit::Op::remove,          {"op", "window", "gauge"}},
    {"order",           LayoutEdit::Op::order,           {"op", "window", "order"}},
    {"window_size",     LayoutEdit::Op::window_size,     {"op", "window", "w", "h"}},
    {"pixel_size",      LayoutEdit::Op::pixel_size,      {"op", "window", "w", "h"}},
    {"window_position", LayoutEdit::Op::window_position, {"op", "window", "position"}},
    {"background",      LayoutEdit::Op::background,      {"op", "window", "file"}},
};
// clang-format on

constexpr long long max_gauges_named    = 9999; // a gauge's place in its window, and the entries of an order
constexpr long long max_window_position = 8;

// A name from the page (UTF-8) as panel.cfg writes it (Windows-1252).
bool read_name(const Body& body, const char* member, std::string& out, Reply& reply)
{
    std::string utf8, why;
    // word also takes a whole number, so a gauge named 12 may come as 12 or as "12". A missing
    // member is malformed (400); an empty name, or one with a character that Windows-1252 lacks,
    // is not accepted (422).
    if (!body.word(member, utf8, reply)) return false;
    if (utf8.empty() || !cp1252_from_utf8(utf8, out, why)) {
        reply = refused(Refusal::not_accepted,
                        std::string("\"") + member + "\": " + (utf8.empty() ? std::string("an empty name") : why));
        return false;
    }
    return true;
}

// A bitmap's name: a plain file name, no folder in it, nothing that leaves the panel folder.
bool plain_file_name(const std::string& name)
{
    // "back.bmp" passes, while "textures/back.bmp", ".." and "c:back.bmp" do not. The control
    // characters are compared as unsigned char, because a byte of a UTF-8 name above 0x7F could be
    // negative as a char and would be taken for one.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Reads the body twice. The probe allows the members of all edits, just to find "op"; the second
// read allows only those of that edit, so an "x" in a "remove" is refused with the list that fits.
// On false `edit` may be partly filled and is to be dropped.
bool read_edit(const HttpRequest& req, LayoutEdit& edit, Reply& reply)
{
    Body probe;
    if (!probe.read(req, {"op", "window", "gauge", "x", "y", "w", "h", "module", "name", "order", "position", "file"},
                    reply))
        return false;
    const Json* op = probe.member("op", reply);
    if (op == nullptr) return false;
    const EditForm* form = nullptr;
    std::string     ops;
    // The loop runs to its end even after a match, since it also collects the list of names for
    // the refusal.
    for (const EditForm& f : edit_forms) {
        if (op->kind == Json::Kind::string && op->string == f.op) form = &f;
        ops += std::string(ops.empty() ? "" : ", ") + "\"" + f.op + "\"";
    }
    if (form == nullptr) {
        reply = refused(Refusal::malformed, "\"op\" must be one of " + ops);
        return false;
    }
    Body body;
    if (!body.read(req, form->members, reply)) return false;
    edit.op           = form->kind;
    long long  window = 0, gauge = 0, x = 0, y = 0, w = 0, h = 0, position = 0;
    // Compared as text: two const char* would compare addresses, and equal literals need not share
    // one.
    const auto takes = [form](const char* member) {
        return std::any_of(form->members.begin(), form->members.end(),
                           [member](const char* m) { return std::string_view(m) == member; });
    };
    // Sizes are optional only where an add leaves them to the header.
    const auto size = [&](const char* member, long long& out) {
        // True when there is nothing to refuse: the edit has no such member, an add left it out,
        // or it is in range. An add without "w" goes on with w = 0, while a "size" without "w" is
        // refused by whole as missing.
        return !takes(member) || (edit.op == LayoutEdit::Op::add && !body.has(member)) ||
               body.whole(member, 0, max_panel_side, out, reply);
    };
    // A member is read only where the edit takes it, and the others stay 0. A move with gauge 2, x
    // 10 and y -5 fills those three and the window, and leaves w, h and position at 0. The ||
    // stops at the first refusal, which is then the one in `reply`.
    if (!body.whole("window", 0, max_served_number, window, reply) ||
        (takes("gauge") && !body.whole("gauge", 0, max_gauges_named, gauge, reply)) ||
        (takes("x") && !body.whole("x", -max_panel_side, max_panel_side, x, reply)) ||
        (takes("y") && !body.whole("y", -max_panel_side, max_panel_side, y, reply)) || !size("w", w) || !size("h", h) ||
        (takes("position") && !body.whole("position", 0, max_window_position, position, reply)) ||
        (takes("module") && !read_name(body, "module", edit.module, reply)) ||
        (takes("name") && !read_name(body, "name", edit.name, reply)))
        return false;
    // The narrowing comes after the range checks above, which is why it needs none of its own.
    edit.window   = int(window);
    edit.gauge    = std::size_t(gauge);
    edit.x        = int(x);
    edit.y        = int(y);
    edit.w        = int(w);
    edit.h        = int(h);
    edit.position = int(position);
    if (takes("file")) {
        const Json* file = body.member("file", reply);
        if (file == nullptr) return false;
        // The kind is tested here rather than read with word, which would turn a number into a
        // name. The text is kept as the JSON gave it, without the conversion to Windows-1252 that
        // the module and the name of a gauge go through.
        if (file->kind != Json::Kind::string || !plain_file_name(file->string)) {
            reply = refused(Refusal::malformed,
                            "\"file\" must be the name of a bitmap in the panel folder (see /api/bitmaps), not a path");
            return false;
        }
        edit.file = file->string;
    }
    if (takes("order")) {
        const Json* order = body.member("order", reply);
        if (order == nullptr) return false;
        // Only the form is judged: an array of bounded length, and in it whole numbers from 0 to
        // the highest place. An empty array and repeated places pass this test. The checks also
        // make the cast to size_t below well defined.
        const bool whole_numbers = order->kind == Json::Kind::array &&
                                   order->array.size() <= std::size_t(max_gauges_named) &&
                                   std::all_of(order->array.begin(), order->array.end(), [](const Json& j) {
                                       return j.kind == Json::Kind::number && j.number >= 0 &&
                                              j.number <= max_gauges_named && j.number == std::floor(j.number);
                                   });
        if (!whole_numbers) {
            reply = refused(Refusal::malformed, "\"order\" must be an array of the gauges' places (0, 1, ...)");
            return false;
        }
        for (const Json& j : order->array) edit.order.push_back(std::size_t(j.number));
    }
    return true;
}

} // namespace

// Judges the address of the connection itself, not a name that the request gives. `own` must hold
// names as host_form writes them.
bool comes_from(const std::string& peer, const std::set<std::string>& own)
{
    std::string address = peer;
    if (address.rfind("::ffff:", 0) == 0 && address.find('.') != std::string::npos)
        address = address.substr(7); // an IPv4 address in IPv6's form
    if (address.empty()) return false;
    // The whole 127 network is loopback, not just 127.0.0.1. An IPv6 peer such as "fe80::1" is
    // looked up in brackets, as this_machine stored it.
    return address.rfind("127.", 0) == 0 || address == "::1" || own.count(host_form(address)) != 0;
}

// ---- the panel's thread ----------------------------------------------------------------

struct PanelServer::Action {
    // Runs on the panel's thread, possibly after the handler that asked has given up and returned.
    // What it captures must therefore be values or shared pointers, never references to the
    // handler's locals.
    std::function<Reply(LivePanel&)> work;
    // Set exactly once, either by the loop that ran the work or by the clearing of the queue when
    // the loop ends. A second set_value would throw.
    std::promise<Reply>              answer;
};

// Keeps a reference, so the panel must outlive the server. Nothing runs before start. fps must be
// above 0, since the loop divides by it.
PanelServer::PanelServer(LivePanel& panel, int fps) : panel_(panel), fps_(fps) {}

// Joins the panel's thread through stop; a std::thread that is still joinable when destroyed ends
// the program.
PanelServer::~PanelServer() { stop(); }

// Hands work from an HTTP thread to the panel's thread and waits for its reply. The handlers reach
// the panel through here, so it needs no lock of its own; the exceptions are editable() and the
// refusal that layout() gives when editing is off, which are read directly.
Reply PanelServer::ask(std::function<Reply(LivePanel&)> work)
{
    // Shared between this call and the queue: after a timeout this call returns and lets go, and
    // the queue's copy keeps the promise alive until the work has run.
    auto action                 = std::make_shared<Action>();
    action->work                = std::move(work);
    std::future<Reply> answered = action->answer.get_future();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the mutex that guards the queue. Once either flag is set nothing more gets
        // in, so the clearing at the end of panel_loop finds every action that still waits.
        if (stopping_ || failed_) return refused(Refusal::busy, "the panel is stopping");
        if (actions_.size() >= Limits::max_waiting_actions) {
            return refused(Refusal::busy,
                           "the panel has " + std::to_string(actions_.size()) + " requests waiting already; try again");
        }
        actions_.push_back(action);
    }
    wake_panel_.notify_one();
    // A timeout does not take the action back. A client that repeats a click after this reply may
    // therefore cause two clicks.
    if (answered.wait_for(Limits::answer_wait) != std::future_status::ready)
        return refused(Refusal::busy, "the panel did not answer within " +
                                          std::to_string(Limits::answer_wait.count() / 1000) +
                                          " s; the action may still be carried out");
    return answered.get();
}

// Each turn waits for the frame's time, runs the waiting actions, renews the description if the
// layout changed, draws, and publishes the result for the handlers. The mutex is held only to take
// actions and to publish, not while the panel works, so a handler that reads the latest frame does
// not wait for the drawing of the next.
void PanelServer::panel_loop()
{
    using clock       = std::chrono::steady_clock;
    // At 25 frames per second 1.0 / 25 is 0.04 s, cast to the clock's own ticks: 40 ms.
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    auto       next   = clock::now();
    std::deque<clock::time_point>             recent;        // the frames of the last second
    // Matched with the new frame by place. The pointers are the ones that latest_ holds, so an
    // unchanged window is the same object from frame to frame.
    std::vector<std::shared_ptr<WindowFrame>> before;        // the windows of the frame before
    double                                    work_ms = 0.0; // a running mean of what a frame takes
    for (;;) {
        std::vector<std::shared_ptr<Action>> due;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Only stopping ends the wait early; queued actions are taken when the frame is due.
            // At 25 frames per second an action thus waits up to about 40 ms. When `next` has
            // already passed, the wait returns at once.
            wake_panel_.wait_until(lock, next, [&] { return stopping_; });
            if (stopping_) break;
            // The limit keeps a rush of requests from holding up one frame without bound. What is
            // left stays in its order for the next turn.
            while (!actions_.empty() && due.size() < Limits::max_actions_per_frame) {
                due.push_back(std::move(actions_.front()));
                actions_.pop_front();
            }
        }
        // Run without the mutex, which is needed: the work of get_state locks mutex_ itself, and a
        // std::mutex locked twice by one thread would hang or worse.
        for (const std::shared_ptr<Action>& a : due) a->answer.set_value(a->work(panel_));
        // Read without the lock, since after start only this thread writes it. The description is
        // built before the lock is taken, so that readers are kept waiting only for the move.
        if (panel_.revision() != described_revision_) {
            // The layout changed: what /api/panel says, and which window is which, follow it.
            std::string                       description = panel_.description_json();
            const std::lock_guard<std::mutex> lock(mutex_);
            description_        = std::move(description);
            described_revision_ = panel_.revision();
            // With another number of windows the places no longer match, so all windows count as
            // new.
            if (panel_.config().windows.size() != before.size()) before.clear();
        }
        LiveFrame   frame;
        std::string error;
        if (!panel_.run_frame(frame, error)) {
            // A failed frame ends the loop for good. The flag makes ask refuse, ended_ wakes wait,
            // which hands on the message, and frame_drawn_ releases handlers that wait for a frame
            // that will not come.
            const std::lock_guard<std::mutex> lock(mutex_);
            failed_  = true;
            failure_ = error;
            ended_.notify_all();
            frame_drawn_.notify_all();
            break;
        }
        const auto now = clock::now();
        recent.push_back(now);
        while (recent.size() > 1 && now - recent.front() > std::chrono::seconds(1)) recent.pop_front();
        // The first frame sets the mean, and each later one moves it by a tenth: 10 ms before and
        // 20 ms now give 0.9 * 10 + 0.1 * 20 = 11 ms.
        work_ms = frame.number == 0 ? frame.work_ms : 0.9 * work_ms + 0.1 * frame.work_ms;
        Published published;
        published.number = frame.number;
        published.time   = frame.time;
        // numbers and windows run in parallel: the number at a place is the one by which clients
        // ask for the window there. get_frame searches it to find the place.
        for (const PanelWindow& w : panel_.config().windows) published.numbers.push_back(served_number(w));
        // A window that shows what it showed keeps its frame, and the PNG made of it.
        for (std::size_t i = 0; i < frame.windows.size(); ++i) {
            // Compares which picture it is, not its pixels, so the test costs nothing; it relies
            // on the panel handing out the same picture while a window is unchanged.
            if (i < before.size() && before[i]->picture == frame.windows[i]) {
                published.windows.push_back(before[i]);
                continue;
            }
            // A window that changed its size is sent whole to every viewer.
            const bool resized = i < before.size() && (before[i]->picture->width != frame.windows[i]->width ||
                                                       before[i]->picture->height != frame.windows[i]->height);
            // The tiles that a viewer holds belong to the old size and cannot be patched. This
            // must come before the move below, which takes the picture out of the frame.
            if (resized) frame.changed[i] = all_tiles(*frame.windows[i]);
            // A new object brings an unused once-flag, so the PNG is encoded anew for the new
            // picture.
            auto w     = std::make_shared<WindowFrame>();
            w->picture = std::move(frame.windows[i]);
            published.windows.push_back(std::move(w));
        }
        // Copied before `published` is moved into latest_; afterwards its list of windows could no
        // longer be relied on.
        before = published.windows;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            latest_ = std::move(published);
            // Windows that stay keep their history, new ones start empty and those beyond the end
            // are dropped. It must precede the loop, which indexes by the frame's windows.
            history_.resize(frame.changed.size(), TileHistory(Limits::kept_frames));
            for (std::size_t i = 0; i < frame.changed.size(); ++i)
                history_[i].add(frame.number, std::move(frame.changed[i]));
            // The count of gaps over the time they span: 26 frames whose first and last are 1 s
            // apart give 25. A single frame has no gap, and the division would be by zero.
            measured_fps_ =
                recent.size() < 2
                    ? 0.0
                    : (recent.size() - 1) / std::chrono::duration<double>(recent.back() - recent.front()).count();
            measured_work_ms_ = work_ms;
        }
        frame_drawn_.notify_all();
        // The next frame one period on; time lost to a slow frame is not made up in a burst.
        next += period;
        // With a period of 40 ms and a frame due at 1000 ms: drawn by 1015, the next is due at
        // 1040. Drawn only by 1070, 1040 has passed, so the next is due at 1070 and starts at
        // once, and the plan goes on from there.
        if (next < now) next = now;
    }
    // Whatever still waits is answered.
    std::deque<std::shared_ptr<Action>> left;
    {
        // Taken out under the lock and answered without it. If these were left, their callers
        // would sit out the whole of answer_wait.
        const std::lock_guard<std::mutex> lock(mutex_);
        left.swap(actions_);
    }
    for (const std::shared_ptr<Action>& a : left) a->answer.set_value(refused(Refusal::busy, "the panel is stopping"));
}

// Waits for frame `from` or a later one and gives the latest there is. When the wait runs out or
// the panel stops, that may be an older frame, so the caller must go by out.number. False where
// nothing is drawn yet or the place no longer exists.
bool PanelServer::frame_at(std::size_t window, long long from, Published& out)
{
    std::unique_lock<std::mutex> lock(mutex_);
    frame_drawn_.wait_for(lock, Limits::frame_wait, [&] { return latest_.number >= from || stopping_ || failed_; });
    if (latest_.number < 0 || window >= latest_.windows.size()) return false;
    out.number  = latest_.number;
    out.time    = latest_.time;
    // The result holds this one window, at place 0 of both lists. The shared pointer keeps its
    // picture alive while the panel goes on to other frames.
    out.windows = {latest_.windows[window]};
    out.numbers = {latest_.numbers[window]};
    return true;
}

// ---- starting and stopping ----------------------------------------------------------------

bool PanelServer::start(const std::string& address, int port, std::string& error,
                        const std::vector<std::string>& allowed_hosts)
{
    // Two sets for two questions: own_ says which peers may change the layout, hosts_ which names
    // a request may be addressed to. The names that the user allows go only into hosts_, so they
    // give no right to edit.
    own_   = this_machine();
    hosts_ = own_;
    // The two wildcard addresses mean "all interfaces" and are no name that a request would carry;
    // the real addresses are in own_ already.
    if (address != "0.0.0.0" && address != "::") hosts_.insert(host_form(address));
    for (const std::string& name : allowed_hosts) hosts_.insert(host_form(name));
    // Written without the lock because neither the panel's thread nor the handlers run yet.
    description_        = panel_.description_json();
    described_revision_ = panel_.revision();
    HttpServerSettings settings;
    settings.max_body         = Limits::max_body_bytes;
    settings.handler_threads  = Limits::handler_threads;
    settings.handler_niceness = Limits::handler_niceness;
    // no-store because each answer shows a passing moment and an old one from a cache would
    // mislead; nosniff holds the browser to the content type that is sent.
    settings.every_reply      = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
    http_                     = std::make_unique<HttpServer>(
        [this](const HttpRequest& req, HttpResponse& res) { route(req, res); },
        [](int status, const std::string& message, HttpResponse& res) { answer_error(res, status, message); },
        settings);
    std::string why;
    // Listening comes before the thread is started, so a failure here returns with no thread to
    // end.
    if (!http_->listen(address, port, why)) {
        // With port 0 the system chooses a free port, so a port in use cannot be the cause and the
        // true reason is shown instead.
        error = "cannot listen on " + address + ":" + std::to_string(port) +
                (port == 0 ? ": " + why : " (is another program using the port? --port 0 takes a free one)");
        return false;
    }
    // Asked back from the server, since port 0 becomes a real number only by listening. It must be
    // set before http_->start(), because guard compares each request's Host with it. The panel's
    // thread also starts first, so that the first request finds a loop to answer it.
    port_         = http_->port();
    panel_thread_ = std::thread([this] { panel_loop(); });
    http_->start();
    return true;
}

// Blocks until a stop is requested or a frame fails. True means a stop; `error` is written only on
// a failure, which wins when both have happened. It ends nothing itself: the thread is joined by
// stop.
bool PanelServer::wait(std::string& error)
{
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [&] { return stopping_ || failed_; });
    if (failed_) error = failure_;
    return !failed_;
}

// Only raises the flag and wakes all who wait: wait, the panel's loop and the handlers waiting for
// a frame. It joins nothing and returns at once.
void PanelServer::request_stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock although it is one flag: otherwise a thread that has just tested it
        // and is about to sleep could miss the wake-up.
        stopping_ = true;
    }
    ended_.notify_all();
    wake_panel_.notify_all();
    frame_drawn_.notify_all();
}

// The order matters. The flag first releases handlers that wait for frames; then the HTTP server
// stops while the panel's thread can still answer the actions that are queued; the join comes
// last. It may be called again, as the destructor does, since a joined thread is no longer
// joinable, and http_ is null if start was never called.
void PanelServer::stop()
{
    request_stop();
    if (http_ != nullptr) http_->stop();
    if (panel_thread_.joinable()) panel_thread_.join();
}

// ---- the routes --------------------------------------------------------------------------

void PanelServer::route(const HttpRequest& req, HttpResponse& res)
{
    // Comes before the table, so no handler sees a request that guard has refused.
    if (guard(req, res)) return;
    using Handler = void (PanelServer::*)(const HttpRequest&, HttpResponse&);
    // clang-format off
    struct Route {
        const char* method;
        const char* path;
        Handler     handle;
    };
    // Method and path must match exactly, so a GET on a POST call is answered 404 like an unknown
    // path. A new call needs a row here; its handler gets the checks of guard without asking for
    // them.
    static constexpr Route table[] = {
        {"GET",  "/",             &PanelServer::get_page},
        {"GET",  "/api/panel",    &PanelServer::get_panel},
        {"GET",  "/api/state",    &PanelServer::get_state},
        {"GET",  "/api/gauges",   &PanelServer::get_gauges},
        {"GET",  "/api/events",   &PanelServer::get_events},
        {"GET",  "/api/at",       &PanelServer::get_at},
        {"GET",  "/api/frame",    &PanelServer::get_frame},
        {"POST", "/api/variable", &PanelServer::post_variable},
        {"POST", "/api/named",    &PanelServer::post_named},
        {"POST", "/api/failure",  &PanelServer::post_failure},
        {"POST", "/api/click",    &PanelServer::post_click},
        {"POST", "/api/flight",   &PanelServer::post_flight},
        {"GET",  "/api/layout",   &PanelServer::get_layout},
        {"POST", "/api/edit",     &PanelServer::post_edit},
        {"POST", "/api/undo",     &PanelServer::post_undo},
        {"POST", "/api/redo",     &PanelServer::post_redo},
        {"POST", "/api/save",     &PanelServer::post_save},
        {"POST", "/api/reload",   &PanelServer::post_reload},
        {"GET",  "/api/catalogue", &PanelServer::get_catalogue},
        {"GET",  "/api/thumbnail", &PanelServer::get_thumbnail},
        {"GET",  "/api/bitmaps",  &PanelServer::get_bitmaps},
    };
    // clang-format on
    for (const Route& r : table)
        if (req.method == r.method && req.path == r.path) return (this->*r.handle)(req, res);
    answer_error(res, 404, "no such call: " + shown(req.method) + " " + shown(req.path) + " (see the README)");
}

// Host as a request writes it, NAME:PORT (NAME alone for port 80): one of
// this machine's names, or one the user allowed, and this server's port.
bool PanelServer::names_this_machine(const std::string& host) const
{
    const std::size_t bracket  = host.rfind(']');
    const std::size_t colon    = host.rfind(':');
    // The colons inside an IPv6 address are not a port's. In "[::1]:8080" the last colon stands
    // after the bracket and has_port is true; in "[::1]" it stands before it, and the whole text
    // is the name.
    const bool        has_port = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    const std::string name     = has_port ? host.substr(0, colon) : host;
    // The port is compared as text. A Host without one means HTTP's port 80, so it fits only a
    // server that listens there.
    if (has_port ? host.substr(colon + 1) != std::to_string(port_) : port_ != 80) return false;
    // The set holds lower case, so "LOCALHOST:8080" finds "localhost". A Host of ":8080" has an
    // empty name and is refused.
    return !name.empty() && hosts_.count(lower(name)) != 0;
}

// Only this machine's own names: a page elsewhere that renames itself to
// this address (DNS rebinding) is refused. An action must be JSON, which a
// page of another origin cannot send without asking first, and an origin
// that the request names must be this one. True where it answered the
// request, refusing it.
bool PanelServer::guard(const HttpRequest& req, HttpResponse& res) const
{
    const std::string host = req.header("Host");
    const std::string port = ":" + std::to_string(port_);
    if (!names_this_machine(host)) {
        answer_error(res, 403,
                     "this panel answers only requests addressed to 127.0.0.1" + port + ", localhost" + port +
                         " or another name of this machine (--allow-host NAME adds one), not \"" + shown(host) + "\"");
        return true;
    }
    if (req.method == "POST") {
        const std::string type = req.header("Content-Type");
        if (!is_json_type(type)) {
            answer_error(res, 415, "an action's body must be JSON (Content-Type: application/json)");
            return true;
        }
        const std::string origin = req.header("Origin");
        if (!origin.empty() && origin != "http://" + host) {
            answer_error(res, 403, "actions from another origin (\"" + shown(origin) + "\") are refused");
            return true;
        }
    }
    return false;
}

void PanelServer::get_page(const HttpRequest&, HttpResponse& res)
{
    // The page comes as one text with its script and style inline, hence the two 'unsafe-inline'.
    // Everything not named is blocked by default-src 'none': a font, or a script from another
    // host, would not load until the policy names it.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'unsafe-inline'; style-src "
                   "'unsafe-inline'; img-src 'self' blob:; connect-src 'self'");
    // Keeps other pages from showing this one inside a frame of theirs.
    res.set_header("X-Frame-Options", "DENY");
    res.set_content(serve_page_html, "text/html; charset=utf-8");
}

void PanelServer::get_panel(const HttpRequest&, HttpResponse& res)
{
    // Answered from the copy that panel_loop keeps, without asking the panel, so it does not wait
    // for a frame or take a place in the queue.
    const std::lock_guard<std::mutex> lock(mutex_);
    res.set_content(description_, "application/json");
}

void PanelServer::get_state(const HttpRequest&, HttpResponse& res)
{
    // The lock is taken inside the work, on the panel's thread, because the measured values are
    // guarded by mutex_. This relies on panel_loop running actions without holding it.
    answer(res, ask([this](LivePanel& p) {
               const std::lock_guard<std::mutex> lock(mutex_);
               return p.state(measured_fps_, measured_work_ms_);
           }));
}

void PanelServer::get_gauges(const HttpRequest&, HttpResponse& res)
{
    answer(res, ask([](LivePanel& p) { return p.gauges(); }));
}

void PanelServer::get_events(const HttpRequest& req, HttpResponse& res)
{
    // Without "from" the events are asked for from 0 on.
    const long long none = 0;
    long long       from = 0;
    Reply           bad;
    if (!query_number(req, "from", 0, INT64_MAX, from, bad, &none)) return answer(res, bad);
    answer(res, ask([from](LivePanel& p) { return p.events(from); }));
}

void PanelServer::get_at(const HttpRequest& req, HttpResponse& res)
{
    long long window = 0, x = 0, y = 0;
    Reply     bad;
    // None of the three has a fallback, so each must be given. The pixel may lie outside the
    // window or be negative; the range only ensures that the casts to int below lose nothing.
    if (!query_number(req, "window", 0, max_served_number, window, bad) ||
        !query_number(req, "x", pixel_low, pixel_high, x, bad) ||
        !query_number(req, "y", pixel_low, pixel_high, y, bad))
        return answer(res, bad);
    answer(res, ask([=](LivePanel& p) { return p.look_at(int(window), int(x), int(y)); }));
}

// Finds the window's place by its number, waits for the frame asked for, and sends it as a PNG, as
// raw pixels or as the tiles changed since the frame that the viewer has. The mutex is taken anew
// for each look at shared state and never held while encoding, so the panel's thread is not kept
// from publishing.
void PanelServer::get_frame(const HttpRequest& req, HttpResponse& res)
{
    long long       window = 0, from = 0;
    // Without "from" any drawn frame will do, so the latest is sent with no wait for a new one.
    const long long latest_one = 0;
    Reply           bad;
    if (!query_number(req, "window", 0, max_served_number, window, bad) ||
        !query_number(req, "from", 0, INT64_MAX, from, bad, &latest_one))
        return answer(res, bad);
    const std::string format = req.has_param("format") ? req.param("format") : "png";
    if (format != "png" && format != "rgba" && format != "tiles")
        return answer(res, refused(Refusal::malformed, "the query parameter format must be png, rgba or tiles, not \"" +
                                                           shown(format) + "\""));
    const long long none = -1;
    // -1 stands for a viewer that has no frame yet; frame numbers start at 0.
    long long       have = -1;
    if (!query_number(req, "have", -1, INT64_MAX, have, bad, &none)) return answer(res, bad);
    // A value that no place in the list can have, so it marks "not found" below.
    std::size_t position = SIZE_MAX;
    {
        // Which window is which is known from the first frame on.
        std::unique_lock<std::mutex> lock(mutex_);
        frame_drawn_.wait_for(lock, Limits::frame_wait, [&] { return latest_.number >= 0 || stopping_ || failed_; });
        for (std::size_t i = 0; i < latest_.numbers.size(); ++i)
            if (latest_.numbers[i] == window) position = i;
    }
    if (position == SIZE_MAX)
        return answer(res, refused(Refusal::unknown, "the panel has no " + served_section(int(window))));
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Refused at once, since waiting for a distant frame would hold one of the few handler
        // threads for the whole of frame_wait and still end without it.
        if (from > latest_.number + Limits::max_frames_ahead) {
            return answer(res, refused(Refusal::not_accepted, "frame " + std::to_string(from) +
                                                                  " is not near; the latest is " +
                                                                  std::to_string(latest_.number)));
        }
    }
    Published frame;
    // The lock was released after the search, and the layout may have changed since. The number is
    // therefore compared again, so that another window that moved to this place is not sent under
    // the wrong number.
    if (!frame_at(position, from, frame) || frame.numbers.front() != window)
        return answer(res, refused(Refusal::busy, "no frame is drawn yet"));
    // Both references lead into the object that `frame` shares with other handlers and perhaps
    // with the panel's loop. The picture is only read; the PNG members are written under png_once
    // alone.
    WindowFrame&         w       = *frame.windows.front();
    const WindowPicture& picture = *w.picture;
    // The number of the frame really sent, which may differ from "from". A viewer gives it back as
    // "have" to get only the tiles changed since.
    res.set_header("X-Frame", std::to_string(frame.number));
    res.set_header("X-Time", format_number(frame.time));
    res.set_header("X-Width", std::to_string(picture.width));
    res.set_header("X-Height", std::to_string(picture.height));
    if (format == "rgba") return res.set_content(picture.rgba, "application/octet-stream");
    if (format == "tiles") {
        TileMarks marks;
        {
            // The panel's thread adds to the histories, hence the lock. They may have been resized
            // since the frame was fetched; a place that is gone gets all tiles. Building and
            // packing the body happens after the lock is released.
            const std::lock_guard<std::mutex> lock(mutex_);
            marks =
                position < history_.size() ? history_[position].since(have, frame.number, picture) : all_tiles(picture);
        }
        int         tiles = 0;
        std::string body  = tile_body(picture, marks, tiles);
        res.set_header("X-Tiles", std::to_string(tiles));
        // Packed where the client takes it; the page's browser unpacks it as it reads.
        if (!body.empty() && accepts_deflate(req.header("Accept-Encoding"))) {
            std::string packed;
            // The header is set only once packing has succeeded, together with the swap of the
            // body. If it fails, the plain body goes out without the header, which is just as
            // valid.
            if (deflate_body(body, packed)) {
                res.set_header("Content-Encoding", "deflate");
                body = std::move(packed);
            }
        }
        return res.set_content(std::move(body), "application/octet-stream");
    }
    // Encoded here, once for each frame, in the handlers' time rather than the panel's.
    std::call_once(w.png_once, [&w, &picture] {
        if (!encode_rgba_png(picture.rgba, picture.width, picture.height, w.png, w.png_error)) w.png.clear();
    });
    if (w.png.empty()) return answer_error(res, 500, w.png_error);
    res.set_content(w.png, "image/png");
}

void PanelServer::post_variable(const HttpRequest& req, HttpResponse& res)
{
    Reply       bad;
    std::string name;
    double      value = 0.0;
    if (!read_name_and_value(req, name, value, bad)) return answer(res, bad);
    // The table of variables does not depend on the panel, so an unknown name is refused here
    // without a place in the queue. The action takes the entry's pointer along.
    const VariableInfo* v = find_variable(std::string_view(name));
    if (v == nullptr)
        return answer(res, refused(Refusal::unknown,
                                   "unknown variable '" + shown(name) + "'" + did_you_mean(name, variable_names())));
    answer(res, ask([v, value](LivePanel& p) { return p.set_variable(*v, value); }));
}

void PanelServer::post_named(const HttpRequest& req, HttpResponse& res)
{
    Reply       bad;
    std::string name;
    double      value = 0.0;
    if (!read_name_and_value(req, name, value, bad)) return answer(res, bad);
    // A name this long is refused as unknown before it is queued, which also spares the panel's
    // thread the search for similar names.
    if (name.size() > 256)
        return answer(res, refused(Refusal::unknown, "unknown named variable '" + shown(name) + "'"));
    // Unlike the variables above, the named ones belong to the panel and can be read only on its
    // thread. The suggestion is therefore put together inside the work, and the panel's own
    // message for an unknown name is replaced.
    answer(res, ask([name, value](LivePanel& p) {
               Reply r = p.write_named(name, value);
               // The message names what the request gave, printably.
               if (r.refusal == Refusal::unknown)
                   r = refused(Refusal::unknown, "unknown named variable '" + shown(name) + "'" +
                                                     shown(did_you_mean(name, p.named_variables())));
               return r;
           }));
}

void PanelServer::post_failure(const HttpRequest& req, HttpResponse& res)
{
    Body        body;
    Reply       bad;
    std::string key_word;
    bool        active = false;
    if (!body.read(req, {"key", "active"}, bad) || !body.word("key", key_word, bad) ||
        !body.boolean("active", active, bad))
        return answer(res, bad);
    // The key may come as a name or as a number, which word has turned into text: 12 arrives as
    // "12". A negative result means that neither fits.
    const int32_t key = resolve_failure_key(key_word);
    if (key < 0)
        return answer(res, refused(Refusal::unknown, "unknown failure key '" + shown(key_word) + "'" +
                                                         did_you_mean(key_word, failure_key_names())));
    answer(res, ask([key, active](LivePanel& p) { return p.set_failure(key, active); }));
}

void PanelServer::post_click(const HttpRequest& req, HttpResponse& res)
{
    Body        body;
    Reply       bad;
    long long   window = 0, x = 0, y = 0;
    // Stays "left" when the body has no "mouse". One that is present must be a name or a whole
    // number, and read_mouse_event then decides whether it is an event.
    std::string word  = "left", why;
    uint32_t    event = 0; // the mouse event, a left press where the body names none
    if (!body.read(req, {"window", "x", "y", "mouse"}, bad) ||
        !body.whole("window", 0, max_served_number, window, bad) || !body.whole("x", pixel_low, pixel_high, x, bad) ||
        !body.whole("y", pixel_low, pixel_high, y, bad) || (body.has("mouse") && !body.word("mouse", word, bad)))
        return answer(res, bad);
    if (!read_mouse_event(word, event, why)) return answer(res, refused(Refusal::not_accepted, why));
    answer(res, ask([=](LivePanel& p) { return p.click(int(window), int(x), int(y), event); }));
}

void PanelServer::post_flight(const HttpRequest& req, HttpResponse& res)
{
    Body  body;
    Reply bad;
    if (!body.read(req, {"action"}, bad)) return answer(res, bad);
    const Json* action = body.member("action", bad);
    if (action == nullptr) return answer(res, bad);
    FlightAction what = FlightAction::play;
    // The kind is tested along with the text, so a number or null ends at the refusal. The value
    // that `what` starts with is never used unasked.
    if (action->kind == Json::Kind::string && action->string == "play") what = FlightAction::play;
    else if (action->kind == Json::Kind::string && action->string == "pause") what = FlightAction::pause;
    else if (action->kind == Json::Kind::string && action->string == "step") what = FlightAction::step;
    else return answer(res, refused(Refusal::malformed, "\"action\" must be \"play\", \"pause\" or \"step\""));
    answer(res, ask([what](LivePanel& p) { return p.flight(what); }));
}

// ---- the layout ----------------------------------------------------------------------------

void PanelServer::get_layout(const HttpRequest&, HttpResponse& res)
{
    answer(res, ask([](LivePanel& p) { return p.layout(); }));
}

// The layout calls write panel.cfg, so they are taken only from a page on
// this machine, whatever address serve listens on: --bind lets others see
// and drive the panel, not change its files. False with the refusal.
bool PanelServer::from_this_machine(const HttpRequest& req, HttpResponse& res) const
{
    // Compared with own_ and not with hosts_: a name added by --allow-host lets requests be
    // addressed to it but gives no right to edit.
    if (comes_from(req.peer, own_)) return true;
    answer_error(res, 403,
                 "the layout is changed only from this machine, not from " + shown(req.peer) +
                     " (serve --bind lets others see and drive the panel, not change panel.cfg)");
    return false;
}

void PanelServer::post_edit(const HttpRequest& req, HttpResponse& res)
{
    // Asked before the peer is checked, so that a panel opened without editing gives the same
    // refusal to everyone, wherever the request comes from.
    if (!panel_.editable()) return answer(res, panel_.layout()); // its refusal, read from settings alone
    if (!from_this_machine(req, res)) return;
    LayoutEdit edit;
    Reply      bad;
    if (!read_edit(req, edit, bad)) return answer(res, bad);
    answer(res, ask([edit](LivePanel& p) { return p.edit(edit); }));
}

// A call on the whole layout, with the body {}.
void PanelServer::post_layout_call(const HttpRequest& req, HttpResponse& res, Reply (LivePanel::*call)())
{
    // A panel that is not editable is let through here, and the reply of the call itself answers
    // the request.
    if (panel_.editable() && !from_this_machine(req, res)) return;
    Body  body;
    Reply bad;
    // An empty list of members: the body must still be a JSON object, but anything in it is
    // refused.
    if (!body.read(req, {}, bad)) return answer(res, bad);
    answer(res, ask([call](LivePanel& p) { return (p.*call)(); }));
}

void PanelServer::post_undo(const HttpRequest& req, HttpResponse& res) { post_layout_call(req, res, &LivePanel::undo); }
void PanelServer::post_redo(const HttpRequest& req, HttpResponse& res) { post_layout_call(req, res, &LivePanel::redo); }
void PanelServer::post_save(const HttpRequest& req, HttpResponse& res) { post_layout_call(req, res, &LivePanel::save); }
void PanelServer::post_reload(const HttpRequest& req, HttpResponse& res)
{
    post_layout_call(req, res, &LivePanel::reload);
}

void PanelServer::get_catalogue(const HttpRequest&, HttpResponse& res)
{
    answer(res, ask([](LivePanel& p) { return p.catalogue(); }));
}

void PanelServer::get_thumbnail(const HttpRequest& req, HttpResponse& res)
{
    if (!panel_.editable()) return answer(res, panel_.layout());
    std::string module, name, why;
    // The same two checks for both parameters; each pair holds a pointer, so the converted text
    // lands in the string above. The names go to Windows-1252 as panel.cfg writes them.
    for (const auto& [param, out] : {std::pair{"module", &module}, std::pair{"name", &name}}) {
        if (!req.has_param(param))
            return answer(res,
                          refused(Refusal::malformed, std::string("the query parameter ") + param + " is missing"));
        if (!cp1252_from_utf8(req.param(param), *out, why))
            return answer(res,
                          refused(Refusal::not_accepted, std::string("the query parameter ") + param + ": " + why));
    }
    // Tested before the panel is asked, so a module name that is not a plain one never reaches
    // thumbnail. The message shows the request's own text and not the converted one, since the
    // answer is UTF-8.
    if (!is_plain_module_name(module))
        return answer(res, refused(Refusal::unknown, "no module \"" + shown(req.param("module")) + "\""));
    // Shared and not a local captured by reference: if ask gives up waiting, this handler returns
    // while the thumbnail may still be drawn, and the work would write into a string that is gone.
    // The text is read only after a reply without refusal, when the work has finished.
    auto  png   = std::make_shared<std::string>();
    Reply reply = ask([module, name, png](LivePanel& p) { return p.thumbnail(module, name, *png); });
    if (reply.refusal != Refusal::none) return answer(res, reply);
    res.set_content(*png, "image/png");
}

void PanelServer::get_bitmaps(const HttpRequest&, HttpResponse& res)
{
    answer(res, ask([](LivePanel& p) { return p.bitmaps(); }));
}

} // namespace panelhost
