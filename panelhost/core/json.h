// json.h - the little JSON that the host writes, and a reader for it.
//
// Writing: `JsonWriter` writes one JSON text on one line, ", " between the
// entries of an object or array and ": " after a member's name. Strings are
// escaped as JSON requires (they are UTF-8 already: a gauge's Windows-1252
// text goes through utf8_from_cp1252 first); numbers are written in the
// shortest form that reads back as the same double, and a value that is not
// a finite number as null.
//
// Reading: `parse_json` takes one JSON text (object, array, string, number,
// true, false, null) and gives a tree of Json values, or an error with the
// byte offset where it stopped. It is meant for the probe's own lines and
// for tools and tests that read them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace panelhost {

std::string format_number(double value); // shortest round-trip form; "nan", "inf", "-inf"

// Appends one JSON text to a string. Open and close objects and arrays in
// order; inside an object, key() names the value that follows it.
//
//     JsonWriter(out).begin_object().key("pos").integer(0).key("values").begin_array().number(1.5).end_array()
//                    .end_object();   // {"pos": 0, "values": [1.5]}
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& begin_object() { return open('{'); }
    JsonWriter& end_object() { return close('}'); }
    JsonWriter& begin_array() { return open('['); }
    JsonWriter& end_array() { return close(']'); }
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view utf8);
    JsonWriter& number(double value);
    JsonWriter& integer(long long value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

private:
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    void        entry(); // the separator before a value, unless it follows its name
    void        write_string(std::string_view utf8);

    std::string&      out_;
    std::vector<bool> first_; // per open object or array: nothing in it yet
    bool              after_key_ = false;
};

struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind                        kind    = Kind::null;
    bool                        boolean = false;
    double                      number  = 0.0;
    std::string                 string;
    std::vector<Json>           array;
    std::map<std::string, Json> object;

    bool is_null() const { return kind == Kind::null; }
    // The member of an object, or a null value where there is none.
    const Json& operator[](const std::string& key) const;
    // The entry of an array, or a null value beyond its end.
    const Json& operator[](std::size_t index) const;
    std::size_t size() const { return kind == Kind::array ? array.size() : object.size(); }
};

bool parse_json(std::string_view text, Json& out, std::string& error);

} // namespace panelhost
