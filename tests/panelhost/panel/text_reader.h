// text_reader.h - a panel configuration or a flight script read from a
// text in a test: what it gives where it must be taken, and its message
// where it must be refused, the text shown where the verdict is wrong.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace panel_test {

// `parse` is the reader's parse_panel or parse_flight: (text, file name, out, error), true where taken.
template <class Parsed, auto parse>
Parsed taken(const std::string& text, const char* file_name)
{
    Parsed      parsed;
    std::string error;
    EXPECT_TRUE(parse(text, file_name, parsed, error)) << error;
    return parsed;
}

template <class Parsed, auto parse>
std::string refused(const std::string& text, const char* file_name)
{
    Parsed      parsed;
    std::string error;
    EXPECT_FALSE(parse(text, file_name, parsed, error)) << "accepted:\n" << text;
    return error;
}

} // namespace panel_test
