// The grammar that probe scripts and flight scripts share: words and
// quotes, commands, numbers, and the lines of a text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "panelhost/core/script.h"
#include "panelhost/core/text_file.h"

using Words = std::vector<std::string>;

TEST(script_words, blanks_separate_quotes_group_and_hash_ends_the_line)
{
    // The less obvious rows: a carriage return at the end counts as a blank, an empty pair of
    // quotes still makes a word, a hash inside quotes is kept, and quotes in the middle of a word
    // do not split it, so ab"c d"e is the single word "abc de".
    const struct {
        const char* line;
        Words       words;
    } cases[] = {
        {"set airspeed 12", {"set", "airspeed", "12"}},
        {"  set\tairspeed   12  \r", {"set", "airspeed", "12"}},
        {"update \"Delta NG\"", {"update", "Delta NG"}},
        {"click \"\" 1 2", {"click", "", "1", "2"}},
        {"print \"a # b\" # the rest", {"print", "a # b"}},
        {"print Dial#no blank needed", {"print", "Dial"}},
        {"say ab\"c d\"e", {"say", "abc de"}},
        {"# a comment line", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts with an old word in it, so the test fails if split_words adds to the vector
        // instead of replacing its contents. The empty line and the comment line must leave it
        // empty.
        Words       words{"left from before"};
        std::string error;
        EXPECT_TRUE(panelhost::split_words(c.line, words, error)) << error;
        EXPECT_EQ(words, c.words);
    }
    Words       words;
    std::string error;
    // The quote is still open when the line ends, so the line is refused rather than closed
    // silently.
    EXPECT_FALSE(panelhost::split_words("update \"Phased Gauge", words, error));
    EXPECT_EQ(error, "unterminated quote");
}

TEST(script_commands, a_line_names_a_command_of_the_table_with_its_number_of_words)
{
    // clang-format off
    const panelhost::ScriptCommand table[] = {
        {"set",   3, "set TOKEN_OR_NAME VALUE"},
        {"print", 2, "print GAUGE"},
        {nullptr, 0, nullptr},
    };
    // clang-format on
    const struct {
        // The command itself counts as a word: set has the number 3 in the table for its name and
        // two arguments, so two words are answered with its usage text.
        Words       words;
        const char* found; // null: refused with the error
        const char* error;
    } cases[] = {
        {{"set", "airspeed", "1"}, "set", ""},
        {{"print", "Dial"}, "print", ""},
        {{"set", "airspeed"}, nullptr, "usage: set TOKEN_OR_NAME VALUE"},
        {{"print"}, nullptr, "usage: print GAUGE"},
        {{"Set", "airspeed", "1"}, nullptr, "unknown command 'Set'; did you mean 'set'?"},
        {{"jump"}, nullptr, "unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        // Takes the first word without a check, so each case needs at least one.
        SCOPED_TRACE(c.words[0]);
        std::string                     error;
        const panelhost::ScriptCommand* command = panelhost::match_command(table, c.words, error);
        if (c.found == nullptr) {
            EXPECT_EQ(command, nullptr);
            EXPECT_EQ(error, c.error);
        } else {
            // ASSERT leaves the test here on a null pointer, which the next line would otherwise
            // dereference.
            ASSERT_NE(command, nullptr) << error;
            EXPECT_STREQ(command->name, c.found);
        }
    }
}

// The whole word has to be the number. "12abc" starts with a readable 12 and is still refused, and
// so is " 1", although strtod by itself skips leading blanks.
TEST(script_numbers, numbers_follow_strtod_and_take_the_whole_word)
{
    const struct {
        const char* word;
        bool        ok;
        double      value;
    } cases[] = {
        {"12", true, 12},    {"-0.5", true, -0.5}, {"1e3", true, 1000}, {"0x1p4", true, 16}, {".25", true, 0.25},
        {"12abc", false, 0}, {"", false, 0},       {" 1", false, 0},    {"1 ", false, 0},    {"abc", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        double      value = 0;
        std::string error;
        EXPECT_EQ(panelhost::read_number(c.word, value, error), c.ok);
        if (c.ok) {
            // Exact comparison is right here because each accepted value, such as 0.25 or 0x1p4 =
            // 16, has an exact binary form.
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_EQ(error, std::string("bad number '") + c.word + "'");
        }
    }
}

// The three readers store into different types, so small lambdas without captures drop the value
// and give them one signature. That lets a single table cover them all.
TEST(script_numbers, finite_numbers_pixels_and_switches_say_what_is_wrong)
{
    using Reader        = bool (*)(const char* word, std::string& error);
    const Reader finite = [](const char* w, std::string& e) {
        double v = 0;
        return panelhost::read_finite(w, v, e);
    };
    const Reader pixel = [](const char* w, std::string& e) {
        int v = 0;
        return panelhost::read_pixel(w, v, e);
    };
    const Reader on_off = [](const char* w, std::string& e) {
        bool v = false;
        return panelhost::read_on_off(w, v, e);
    };
    // A pixel is judged by value, not spelling: 1e1 passes as a whole number and 1.5 does not. The
    // limits are those of a 32-bit int, so 2147483647 passes and 2147483648 is refused. A word
    // that is no number at all, like ten, gets the general number message instead.
    const struct {
        const char* what;
        Reader      read;
        const char* word;
        const char* error; // empty: accepted
    } cases[] = {
        {"finite", finite, "2.5", ""},
        {"finite", finite, "-1e300", ""},
        {"finite", finite, "nan", "not a finite number 'nan'"},
        {"finite", finite, "-inf", "not a finite number '-inf'"},
        {"finite", finite, "soon", "bad number 'soon'"},
        {"pixel", pixel, "-17", ""},
        {"pixel", pixel, "2147483647", ""},
        {"pixel", pixel, "1e1", ""},
        {"pixel", pixel, "1.5", "bad pixel coordinate '1.5'"},
        {"pixel", pixel, "2147483648", "bad pixel coordinate '2147483648'"},
        {"pixel", pixel, "-2147483648", ""},
        {"pixel", pixel, "-2147483649", "bad pixel coordinate '-2147483649'"},
        {"pixel", pixel, "nan", "bad pixel coordinate 'nan'"},
        {"pixel", pixel, "ten", "bad number 'ten'"},
        {"on/off", on_off, "on", ""},
        {"on/off", on_off, "off", ""},
        {"on/off", on_off, "On", "fail takes on or off, not 'On'"},
        {"on/off", on_off, "1", "fail takes on or off, not '1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.word);
        std::string error;
        // An empty expected error means the word is accepted. The next check then also requires
        // that a successful read leaves the error text empty.
        EXPECT_EQ(c.read(c.word, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
    // The table above throws the values away, so this checks that one is really stored, sign
    // included.
    int         x = 0;
    std::string error;
    ASSERT_TRUE(panelhost::read_pixel("-17", x, error));
    EXPECT_EQ(x, -17);
}

TEST(text_lines, lines_come_without_their_breaks_numbered_from_one)
{
    // Mixes both kinds of line break, an empty line and a last line with no break, which must
    // still be delivered.
    std::istringstream    in("first\r\nsecond\n\nfourth\r\nlast without a break");
    panelhost::LineReader lines(in);
    const Words           expected = {"first", "second", "", "fourth", "last without a break"};
    std::string           line;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(lines.next(line));
        EXPECT_EQ(line, expected[i]);
        // After a successful next, number() is that of the line just read. The empty third line
        // counts, so "fourth" is number 4.
        EXPECT_EQ(lines.number(), int(i) + 1);
    }
    EXPECT_FALSE(lines.next(line));
}
