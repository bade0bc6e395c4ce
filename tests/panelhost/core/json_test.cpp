// The JSON that the probe writes, and the reader that tools use on it.
#include <gtest/gtest.h>

#include <limits>

#include "panelhost/core/encoding.h"
#include "panelhost/core/json.h"

TEST(json_text, windows_1252_bytes_become_utf8)
{
    // From 0xA0 up a byte keeps its number as a code point, so 0xB0 becomes U+00B0. Between 0x80
    // and 0x9F the code page has its own table, so 0x80 becomes U+20AC.
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"KVX BRG 005\xB0 DIST", "KVX BRG 005\u00B0 DIST"},
        {"\x80", "\u20AC"},
        {"\x85\x96\x97\x9F", "\u2026\u2013\u2014\u0178"},
        {"\x81", "\u0081"}, // undefined in the code page: the C1 control of the same number
        {"\xE9t\xE9", "\u00E9t\u00E9"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(panelhost::utf8_from_cp1252(c.bytes), c.utf8);
    }
}

TEST(json_text, utf8_names_become_windows_1252_bytes_or_are_refused)
{
    // The refusals fall into two groups: well-formed text with a character that the code page
    // lacks, and bytes that are not valid UTF-8 at all. Both must fail outright, since a
    // replacement character would quietly turn one name into another.
    const struct {
        const char* utf8;
        const char* bytes; // null: refused
    } cases[] = {
        {"select1", "select1"},
        {"Caf\xC3\xA9 \xC2\xB0", "Caf\xE9 \xB0"},             // Latin-1 letters
        {"\xE2\x82\xAC\xE2\x80\x9C\xC5\xB8", "\x80\x93\x9F"}, // the code page's own 0x80-0x9F
        {"\xC2\x81", "\x81"},                                 // an undefined byte, as Windows keeps it
        {"\xE4\xB8\x80", nullptr},                            // no byte for it
        {"\xF0\x9F\x98\x80", nullptr},                        // beyond the basic plane
        {"\xC3", nullptr},                                    // cut short
        {"\xC0\xAF", nullptr},                                // an overlong '/'
        {"\xED\xA0\x80", nullptr},                            // a surrogate half
        {"\x80", nullptr},                                    // a follower alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // The output starts with a marker text, so that a refused name can be seen to leave the
        // caller's string as it was.
        std::string bytes = "unchanged", error;
        EXPECT_EQ(panelhost::cp1252_from_utf8(c.utf8, bytes, error), c.bytes != nullptr) << error;
        if (c.bytes != nullptr) {
            EXPECT_EQ(bytes, c.bytes);
            // Converting back must give the very text that went in, so the two tables have to
            // agree, also on the undefined byte 0x81.
            EXPECT_EQ(panelhost::utf8_from_cp1252(bytes), c.utf8);
        } else {
            EXPECT_EQ(bytes, "unchanged");
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(json_writer, strings_are_escaped_and_numbers_written_shortest)
{
    std::string out;
    panelhost::JsonWriter(out).string("a\"b\\c\n\x01\x7F");
    EXPECT_EQ(out, R"("a\"b\\c\n\u0001\u007f")");
    // Shortest means the fewest digits that still read back as the same double: 0.1 stays 0.1,
    // while 27.43200000000003 needs its long tail. JSON has no NaN or infinity, so both become
    // null.
    const struct {
        double      value;
        const char* text;
    } numbers[] = {
        {0.1, "0.1"},
        {27.43200000000003, "27.43200000000003"},
        {-90, "-90"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        std::string text;
        panelhost::JsonWriter(text).number(n.value);
        EXPECT_EQ(text, n.text);
    }
}

TEST(json_writer, separates_entries_and_names_members_on_one_line)
{
    using panelhost::JsonWriter;
    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the cases
        // can stand in an array.
        void (*write)(JsonWriter&);
        const char* text;
        // clang-format off
    } cases[] = {
        {"empty containers", [](JsonWriter& j) { j.begin_object().key("a").begin_array().end_array().key("b")
                                                  .begin_object().end_object().end_object(); },
         R"({"a": [], "b": {}})"},
        {"members of every kind", [](JsonWriter& j) { j.begin_object().key("pos").integer(-3).key("hidden").boolean(true)
                                                       .key("flags").integer(1073741824).key("x").number(0.5)
                                                       .key("t").string("q").end_object(); },
         R"({"pos": -3, "hidden": true, "flags": 1073741824, "x": 0.5, "t": "q"})"},
        {"nested arrays", [](JsonWriter& j) { j.begin_array().begin_array().integer(1).integer(2).end_array()
                                               .begin_object().key("k").boolean(false).end_object().integer(3).end_array(); },
         R"([[1, 2], {"k": false}, 3])"},
        // clang-format on
        {"a value after a name takes no separator of its own",
         [](JsonWriter& j) {
             // The array follows its name without a comma, but once it is closed the next name
             // needs one. The writer therefore has to remember, across the nested array, that the
             // object already holds an entry.
             j.begin_object().key("first").begin_array().number(1).end_array().key("second").number(2).end_object();
         },
         R"({"first": [1], "second": 2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        JsonWriter  json(out);
        c.write(json);
        EXPECT_EQ(out, c.text);
    }
}

TEST(json_reader, reads_what_the_probe_writes)
{
    panelhost::Json json;
    std::string     error;
    ASSERT_TRUE(panelhost::parse_json(R"({"gauge": "Delta NG", "elements": [{"pos": 0, "values": [1.5, -2e3],
        "hidden": true, "text": "\u00b0\"", "x": null}], "events": []})",
                                      json, error))
        << error;
    EXPECT_EQ(json["gauge"].string, "Delta NG");
    EXPECT_EQ(json["elements"][0]["values"][1].number, -2000.0);
    EXPECT_TRUE(json["elements"][0]["hidden"].boolean);
    EXPECT_EQ(json["elements"][0]["text"].string, "\u00B0\"");
    EXPECT_TRUE(json["elements"][0]["x"].is_null());
    EXPECT_EQ(json["events"].size(), 0u);
    // A missing member reads as null, and null can be indexed again, so a chain of lookups needs
    // no check at each step. An index past the end of an array, as below, gives null too.
    EXPECT_TRUE(json["missing"]["deeper"].is_null());
    EXPECT_TRUE(json["elements"][5].is_null());
}

TEST(json_reader, refuses_broken_text_with_the_offset)
{
    // Offsets count from 0. A text that stops too soon is reported at its end, as 7 for the seven
    // characters of the first case; a wrong character at its own place, as 3 for the 2 in the
    // second. An unknown word is reported where it starts.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"a\": 1", "expected ',' or '}' at offset 7"},
        {"[1 2]", "expected ',' or ']' at offset 3"},
        {"\"open", "unterminated string at offset 5"},
        {"{} x", "unexpected text at offset 3"},
        {"tru", "unknown literal at offset 0"},
        {"", "unexpected end at offset 0"},
        {"1.2.3", "bad number at offset 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        panelhost::Json json;
        std::string     error;
        EXPECT_FALSE(panelhost::parse_json(c.text, json, error));
        EXPECT_EQ(error, c.error);
    }
    panelhost::Json json;
    std::string     error;
    // The reader gives up with 257 brackets behind it, not after all 100000, so the depth it goes
    // to is bounded whatever the input holds.
    EXPECT_FALSE(panelhost::parse_json(std::string(100000, '['), json, error));
    EXPECT_EQ(error, "nested too deeply at offset 257");
}
