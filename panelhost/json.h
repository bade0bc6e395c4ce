// json.h - the little JSON that the probe writes, and a reader for it.
//
// Writing: strings are escaped as JSON requires, numbers are written in the
// shortest form that reads back as the same double; a value that is not a
// finite number is written as null. Texts that gauges write are Windows-1252
// bytes and become UTF-8 on the way out.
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

// Windows-1252 bytes as UTF-8 (0x80-0x9F by the code page's table; the five
// bytes that it leaves undefined become the C1 controls of the same number).
std::string utf8_from_cp1252(std::string_view bytes);

void append_json_string(std::string& out, std::string_view utf8);
void append_json_number(std::string& out, double value);
std::string format_number(double value); // shortest round-trip form; "nan", "inf", "-inf"

struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<Json> array;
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
